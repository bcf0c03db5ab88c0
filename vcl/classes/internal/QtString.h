#pragma once
// The one crossing between the program's strings and Qt's: AnsiString holds
// UTF-8, so text for the eye decodes as UTF-8 and comes back encoded so.
// File names do not cross here; they stay bytes (see DisplayName, NameOnDisk).

#include "vcl/system/AnsiString.h"

#include <QString>

namespace vcl {

QString ToQString(const AnsiString& text);
AnsiString FromQString(const QString& text);

} // namespace vcl
