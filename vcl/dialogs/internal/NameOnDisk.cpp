/*
 * Rebuilds a path from its first component downwards, because each lookup lists the folder
 * resolved just before it. Components without a replacement character are encoded directly and
 * need no disk access; the others are compared with the decoded names in that folder, and more
 * than one match throws.
 */
#include "vcl/dialogs/internal/NameOnDisk.h"

#include "vcl/system/Exception.h"
#include "vcl/system/Messages.h"

#include <QFile>

#include <filesystem>
#include <system_error>
#include <vector>

namespace vcl {
namespace {

std::string Encoded(const QString& name) { return QFile::encodeName(name).toStdString(); }

// The entries of `folder` (bytes) whose names decode to `shown`.
std::vector<std::string> EntriesShownAs(const std::string& folder, const QString& shown)
{
    std::vector<std::string> found;
    std::error_code error;
    // A folder that cannot be opened or read further ends the loop without an exception; the
    // caller then works with the matches found so far.
    for (std::filesystem::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (QFile::decodeName(QByteArray::fromStdString(name)) == shown)
            found.push_back(std::move(name));
    }
    return found;
}

// Only a replacement character can stand for bytes that were not UTF-8; any
// other name has exactly one encoding.
std::string EntryShownAs(const std::string& folder, const QString& shown, const QString& whole)
{
    if (!shown.contains(QChar::ReplacementCharacter))
        return Encoded(shown);
    std::vector<std::string> found = EntriesShownAs(folder, shown);
    if (found.size() > 1)
        throw Exception(msg::AmbiguousName(whole.toStdString(), folder, found.size()));
    return found.empty() ? Encoded(shown) : found.front();
}

} // namespace

std::string NameOnDisk(const QString& shown)
{
    std::string path = shown.startsWith(u'/') ? "/" : "";
    for (const QString& part : shown.split(u'/', Qt::SkipEmptyParts)) {
        std::string entry = EntryShownAs(path, part, shown);
        // "/" already ends in a slash and a relative path starts empty, so "/a/b" grows as "/",
        // "/a", "/a/b", while "a/b" gets no slash in front.
        if (!path.empty() && path.back() != '/')
            path += '/';
        path += entry;
    }
    return path;
}

} // namespace vcl
