#include "vcl/classes/internal/QtString.h"

#include <QByteArray>

namespace vcl {

QString ToQString(const AnsiString& text) { return QString::fromUtf8(text.c_str(), text.Length()); }

AnsiString FromQString(const QString& text) { return AnsiString(text.toUtf8().toStdString()); }

} // namespace vcl
