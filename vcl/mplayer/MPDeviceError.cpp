#include "vcl/mplayer/MPDeviceError.h"

#include "mci/Error.h"
#include "vcl/system/Messages.h"

namespace vcl {

EMCIDeviceError DeviceError(const AnsiString& fileName, const mci::Error& error)
{
    return EMCIDeviceError(msg::AboutFile(fileName.str(), error.what()));
}

EMCIDeviceError DeviceError(const AnsiString& fileName, const std::string& message)
{
    return EMCIDeviceError(msg::AboutFile(fileName.str(), message));
}

EMCIDeviceError NoFileOpen(const char* command) { return EMCIDeviceError(msg::NoFileOpen(command)); }

EMCIDeviceError CannotDo(const AnsiString& fileName, const char* command)
{
    return EMCIDeviceError(msg::CannotDo(fileName.str(), command));
}

} // namespace vcl
