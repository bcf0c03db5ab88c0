#include "vcl/mplayer/MPDeviceError.h"

namespace vcl {

EMCIDeviceError DeviceError(const AnsiString& fileName, const std::string& message)
{
    if (fileName.IsEmpty() || message.find(fileName.str()) != std::string::npos)
        return EMCIDeviceError(message);
    return EMCIDeviceError(fileName.str() + ": " + message);
}

EMCIDeviceError NoFileOpen(const char* command)
{
    return EMCIDeviceError(std::string("Cannot ") + command + ": no file is open in the media player.");
}

EMCIDeviceError CannotDo(const char* command, const AnsiString& fileName)
{
    return EMCIDeviceError(fileName.str() + ": the media device plays sound only; it cannot " + command + ".");
}

} // namespace vcl
