#pragma once
// The one crossing between the program's strings and Qt's: AnsiString holds
// UTF-8, so text for the eye decodes as UTF-8 and comes back encoded so.
// File names cross only for the eye (DisplayName); they stay bytes (see NameOnDisk).

#include "vcl/system/AnsiString.h"

#include <QString>

#include <string_view>

namespace vcl {

QString ToQString(const AnsiString& text);
AnsiString FromQString(const QString& text);

// How a name's bytes are shown: decoded as UTF-8, each invalid byte as the
// replacement character, and control characters (a newline in a file name)
// as their visible pictures, so every name stays on its one line. Only for
// the eye: the bytes themselves are what the controls keep and hand on.
QString DisplayName(std::string_view bytes);

} // namespace vcl
