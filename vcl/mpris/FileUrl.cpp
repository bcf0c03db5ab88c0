/*
 * Percent-encodes the path byte by byte, keeping slashes: a space becomes %20.
 */
#include "vcl/mpris/FileUrl.h"

#include <QByteArray>

namespace vcl {

QString FileUrl(std::string_view path)
{
    QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QStringLiteral("file://") + QString::fromLatin1(bytes.toPercentEncoding("/"));
}

} // namespace vcl
