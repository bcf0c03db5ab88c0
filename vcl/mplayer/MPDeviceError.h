#pragma once
// The media device's failures as the program sees them: EMCIDeviceError,
// with a message that names the file and says what is wrong.

#include "vcl/system/Exception.h"

#include <string>

namespace mci {
class Error;
} // namespace mci

namespace vcl {

// `fileName` is the file the device holds or was asked to open: the one an
// error about a file is about, and the one said of an error about none (no
// sound output, nothing to play with). It leads the error's cause.
EMCIDeviceError DeviceError(const AnsiString& fileName, const mci::Error& error);
// A failure the device reported on its own while it held `fileName`.
EMCIDeviceError DeviceError(const AnsiString& fileName, const std::string& message);
// A command that needs an open file, given while none is open.
EMCIDeviceError NoFileOpen(const char* command);
// A command the device cannot carry out on `fileName`.
EMCIDeviceError CannotDo(const AnsiString& fileName, const char* command);

} // namespace vcl
