/*
 * Converts text between AnsiString and QString as UTF-8, and makes control characters visible in
 * names that are displayed.
 */
#include "vcl/classes/internal/QtString.h"

#include <QByteArray>

namespace vcl {

QString ToQString(const AnsiString& text) { return QString::fromUtf8(text.c_str(), text.Length()); }

AnsiString FromQString(const QString& text) { return AnsiString(text.toUtf8().toStdString()); }

QString DisplayName(std::string_view bytes)
{
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    // Taken by reference so the replacement lands in text itself; one unit replaces one unit, so
    // the length stays.
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode()); // U+2400.. control pictures: ␀ ␁ .. ␊ ..
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
    return text;
}

} // namespace vcl
