#include "vcl/mplayer/MPDeviceError.h"

#include <string>

namespace vcl {

// The media layer's messages already name the file and the cause in words
// for the user, so they are passed on as they are.
EMCIDeviceError DeviceError(const mci::Error& error)
{
    return EMCIDeviceError(error.what());
}

EMCIDeviceError NoFileOpen(const char* command)
{
    return EMCIDeviceError(std::string("Cannot ") + command + ": no file is open in the media player.");
}

EMCIDeviceError CannotDo(const char* command, const AnsiString& fileName)
{
    return EMCIDeviceError(std::string("The media device playing \"") + fileName.str() + "\" cannot " + command +
                           ".");
}

} // namespace vcl
