#pragma once
// The media device's failures as the program sees them: EMCIDeviceError,
// with a message that names the file and says what is wrong.

#include "mci/Error.h"
#include "vcl/system/Exception.h"

namespace vcl {

EMCIDeviceError DeviceError(const mci::Error& error);
// A command that needs an open file, given while none is open.
EMCIDeviceError NoFileOpen(const char* command);
// A command the device cannot carry out on `fileName`.
EMCIDeviceError CannotDo(const char* command, const AnsiString& fileName);

} // namespace vcl
