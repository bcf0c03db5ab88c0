#include "vcl/mplayer/MPDeviceError.h"

#include "mci/Error.h"
#include "mci/EventSink.h"
#include "vcl/system/Messages.h"

namespace vcl {
namespace {

EMCIDeviceError Said(const AnsiString& fileName, const std::string& message, bool namesItsFile)
{
    return EMCIDeviceError(namesItsFile ? message : msg::AboutFile(fileName.str(), message));
}

} // namespace

EMCIDeviceError DeviceError(const AnsiString& fileName, const mci::Error& error)
{
    return Said(fileName, error.what(), !error.Path().empty());
}

EMCIDeviceError DeviceError(const AnsiString& fileName, mci::Event event, const std::string& message)
{
    return Said(fileName, message, event == mci::Event::DecodeFailed);
}

EMCIDeviceError NoFileOpen(const char* command) { return EMCIDeviceError(msg::NoFileOpen(command)); }

EMCIDeviceError CannotDo(const AnsiString& fileName, const char* command)
{
    return EMCIDeviceError(msg::CannotDo(fileName.str(), command));
}

} // namespace vcl
