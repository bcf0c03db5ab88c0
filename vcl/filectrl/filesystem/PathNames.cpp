#include "vcl/filectrl/filesystem/PathNames.h"

#include "syserror/SystemError.h"
#include "vcl/classes/AsciiCase.h"
#include "vcl/system/Exception.h"
#include "vcl/system/Messages.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace vcl {

std::string JoinPath(std::string_view directory, std::string_view name)
{
    std::string path(directory);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

std::string ParentPath(std::string_view path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string LastName(std::string_view path)
{
    if (path == "/")
        return "/";
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string NormalPath(std::string_view path)
{
    std::string full = !path.empty() && path.front() == '/' ? std::string(path) : JoinPath(CurrentDirectory(), path);
    std::vector<std::string_view> names;
    std::string_view rest = full;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view name = rest.substr(0, slash);
        if (name == "..") {
            if (!names.empty())
                names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    std::string normal;
    for (auto name : names) {
        normal += '/';
        normal += name;
    }
    return normal.empty() ? "/" : normal;
}

std::vector<std::string> PathLevels(std::string_view path)
{
    std::vector<std::string> levels{"/"};
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        if (slash == std::string_view::npos) {
            if (path.size() > 1)
                levels.emplace_back(path);
            break;
        }
        levels.emplace_back(path.substr(0, slash));
    }
    return levels;
}

bool IsWithin(std::string_view path, std::string_view directory)
{
    if (directory == "/")
        return !path.empty() && path.front() == '/';
    return path.substr(0, directory.size()) == directory &&
           (path.size() == directory.size() || path[directory.size()] == '/');
}

std::string CurrentDirectory()
{
    std::string buffer(256, '\0');
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            throw EInOutError(msg::CannotReadCurrentDirectory(ErrorText(errno)));
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

std::string StartingDirectory()
{
    try {
        return CurrentDirectory();
    } catch (const EInOutError&) {
        return "/";
    }
}

std::string ErrorText(int error)
{
    std::string text = SystemErrorText(error);
    // "Permission denied" reads "permission denied" after a colon; "I/O error" stays.
    if (text.size() > 1 && IsAsciiUpper(text[0]) && IsAsciiLower(text[1]))
        text[0] = AsciiLower(text[0]);
    return text;
}

} // namespace vcl
