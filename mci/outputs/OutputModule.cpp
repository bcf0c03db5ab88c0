#include "mci/outputs/OutputModule.h"

#include <dlfcn.h>

#include <string>
#include <system_error>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/outputs/ModuleEntry.h"

namespace mci {
namespace {

// Kept here for the module, which takes them as it loads.
SoundServerNames shown;

std::string LastLoadError()
{
    const char* reason = dlerror();
    return reason ? reason : "no reason given";
}

} // namespace

// Never unmapped, even once closed: outputs it made may be released after the
// handle, libpulse and SDL keep threads and state of their own to the end of
// the process, and the sanitizers' reports at exit name their frames.
OutputModule::OutputModule(const std::filesystem::path& file)
    : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
{
    if (!handle_)
        throw Error(ErrorKind::NoOutput, msg::OutputModuleCannotLoad(file.string(), LastLoadError()));
    using Entry = decltype(&tolvar_output_drivers);
    const auto entry = reinterpret_cast<Entry>(dlsym(handle_.get(), kOutputModuleEntry));
    if (!entry)
        throw Error(ErrorKind::NoOutput, msg::OutputModuleCannotLoad(file.string(), LastLoadError()));
    const OutputModuleTable* table = entry();
    if (table->version != kOutputModuleVersion)
        throw Error(ErrorKind::NoOutput,
                    msg::OutputModuleOtherVersion(file.string(), table->version, kOutputModuleVersion));
    table->name_sound_server_clients(shown);
    drivers_ = std::span(table->drivers, table->count);
}

void NameSoundServerClients(const SoundServerNames& names) noexcept { shown = names; }

void OutputModule::Unload::operator()(void* handle) const noexcept { dlclose(handle); }

std::filesystem::path InstalledOutputModule()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        throw Error(ErrorKind::NoOutput, msg::ProgramNotFound("/proc/self/exe", error.message()));
    return (program.parent_path() / TOLVAR_OUTPUT_MODULE).lexically_normal();
}

std::span<const OutputDriver> LoadedOutputDrivers()
{
    static const OutputModule module(InstalledOutputModule());
    return module.Drivers();
}

} // namespace mci
