#include "mci/decoders/DecoderModule.h"

#include <memory>
#include <mutex>
#include <thread>

#include "mci/Error.h"
#include "mci/Messages.h"
#include "threadname/ThreadName.h"
#include "mci/decoders/DecoderModuleEntry.h"

namespace mci {
namespace {

SharedModule Load(const std::filesystem::path& file)
{
    try {
        return SharedModule(file);
    } catch (const ModuleError& error) {
        throw ModuleError(msg::DecoderModuleCannotLoad(file.string(), error.what()));
    }
}

const DecoderModuleTable& TableOf(const SharedModule& module, const std::filesystem::path& file)
{
    try {
        using Entry = decltype(&tolvar_media_opener);
        return *reinterpret_cast<Entry>(module.Symbol(kDecoderModuleEntry))();
    } catch (const ModuleError& error) {
        throw ModuleError(msg::DecoderModuleCannotLoad(file.string(), error.what()));
    }
}

// The one module of the process, and the thread that loads it ahead.
struct Loaded {
    std::mutex mutex; // held while loading
    std::unique_ptr<const DecoderModule> module;
    std::jthread ahead;
};

Loaded& TheLoaded()
{
    static Loaded loaded;
    return loaded;
}

} // namespace

DecoderModule::DecoderModule(const std::filesystem::path& file) : module_(Load(file))
{
    const DecoderModuleTable& table = TableOf(module_, file);
    if (table.version != kDecoderModuleVersion)
        throw ModuleError(msg::DecoderModuleOtherVersion(file.string(), table.version, kDecoderModuleVersion));
    open_ = table.open;
}

std::filesystem::path InstalledDecoderModule()
{
    try {
        return (RunningProgram().parent_path() / TOLVAR_DECODER_MODULE).lexically_normal();
    } catch (const ModuleError& error) {
        throw ModuleError(msg::DecoderModuleNotFound(error.what()));
    }
}

const DecoderModule& LoadedDecoderModule()
{
    Loaded& loaded = TheLoaded();
    const std::lock_guard lock(loaded.mutex);
    if (!loaded.module)
        loaded.module = std::make_unique<const DecoderModule>(InstalledDecoderModule());
    return *loaded.module;
}

void LoadDecodersAhead() noexcept
{
    Loaded& loaded = TheLoaded();
    const std::lock_guard lock(loaded.mutex);
    if (loaded.module || loaded.ahead.joinable())
        return;
    try {
        loaded.ahead = std::jthread([] {
            NameThisThread("mci-load");
            try {
                LoadedDecoderModule();
            } catch (...) {
                // The next Open loads it again and reports why it cannot.
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the first Open loads it.
    }
}

OpenedMedia OpenMediaThroughModule(const std::string& path)
{
    const DecoderModule* module = nullptr;
    try {
        module = &LoadedDecoderModule();
    } catch (const ModuleError& error) {
        throw Error(ErrorKind::Other, error.what());
    }
    return module->Open(path);
}

} // namespace mci
