#include "mci/outputs/OutputModule.h"

#include <string>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "mci/outputs/ModuleEntry.h"

namespace mci {
namespace {

// Kept here for the module, which takes them as it loads.
SoundServerNames shown;

const OutputModuleTable& TableOf(const SharedModule& module, const std::filesystem::path& file)
{
    try {
        using Entry = decltype(&tolvar_output_drivers);
        return *reinterpret_cast<Entry>(module.Symbol(kOutputModuleEntry))();
    } catch (const ModuleError& error) {
        throw Error(ErrorKind::NoOutput, msg::OutputModuleCannotLoad(file.string(), error.what()));
    }
}

SharedModule Load(const std::filesystem::path& file)
{
    try {
        return SharedModule(file);
    } catch (const ModuleError& error) {
        throw Error(ErrorKind::NoOutput, msg::OutputModuleCannotLoad(file.string(), error.what()));
    }
}

} // namespace

OutputModule::OutputModule(const std::filesystem::path& file) : module_(Load(file))
{
    const OutputModuleTable& table = TableOf(module_, file);
    if (table.version != kOutputModuleVersion)
        throw Error(ErrorKind::NoOutput,
                    msg::OutputModuleOtherVersion(file.string(), table.version, kOutputModuleVersion));
    table.name_sound_server_clients(shown);
    drivers_ = std::span(table.drivers, table.count);
}

void NameSoundServerClients(const SoundServerNames& names) noexcept { shown = names; }

std::filesystem::path InstalledOutputModule()
{
    try {
        return (RunningProgram().parent_path() / TOLVAR_OUTPUT_MODULE).lexically_normal();
    } catch (const ModuleError& error) {
        throw Error(ErrorKind::NoOutput, msg::ProgramNotFound(error.what()));
    }
}

std::span<const OutputDriver> LoadedOutputDrivers()
{
    static const OutputModule module(InstalledOutputModule());
    return module.Drivers();
}

} // namespace mci
