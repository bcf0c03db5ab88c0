#pragma once
// The media device's failures as the program sees them: EMCIDeviceError,
// with a message that names the file and says what is wrong.

#include "vcl/system/Exception.h"

#include <string>

namespace vcl {

// `fileName` is the file the device holds or was asked to open; it leads the
// message when the media layer's own words leave it out (no sound output,
// a lost device).
EMCIDeviceError DeviceError(const AnsiString& fileName, const std::string& message);
// A command that needs an open file, given while none is open.
EMCIDeviceError NoFileOpen(const char* command);
// A command the device cannot carry out on `fileName`.
EMCIDeviceError CannotDo(const AnsiString& fileName, const char* command);

} // namespace vcl
