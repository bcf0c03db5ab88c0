// A file's URL keeps the path's bytes: every byte a URL may not hold as it
// is, a name that is not UTF-8 included, is percent-encoded, and decoding
// gives the path back.

#include "vcl/mpris/FileUrl.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <string>

namespace {

struct UrlCase {
    const char* what;
    std::string path;
    const char* url;
};

TEST(FileUrl, EncodesEveryByteAUrlCannotHold)
{
    const UrlCase cases[] = {
        {"plain", "/music/tone.mp3", "file:///music/tone.mp3"},
        {"space", "/my music/a b.mp3", "file:///my%20music/a%20b.mp3"},
        {"URL syntax", "/a/%#?;&=+.mp3", "file:///a/%25%23%3F%3B%26%3D%2B.mp3"},
        {"unreserved kept", "/a-b_c.d~e/", "file:///a-b_c.d~e/"},
        {"UTF-8", "/\xc3\xa4.mp3", "file:///%C3%A4.mp3"},
        {"not UTF-8", "/t\xe9st\xff.mp3", "file:///t%E9st%FF.mp3"},
        {"control byte", "/a\nb.mp3", "file:///a%0Ab.mp3"},
    };
    for (const UrlCase& c : cases) {
        QString url = vcl::FileUrl(c.path);
        EXPECT_EQ(url.toStdString(), c.url) << c.what;
        QByteArray back = QByteArray::fromPercentEncoding(url.mid(7).toLatin1());
        EXPECT_EQ(back.toStdString(), c.path) << c.what << ": decoding does not give the path back";
    }
}

} // namespace
