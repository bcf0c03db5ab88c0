#include "mci/modules/SharedModule.h"

#include <dlfcn.h>

#include <string>
#include <system_error>

namespace mci {
namespace {

std::string LastLoadError()
{
    const char* reason = dlerror();
    return reason ? reason : "no reason given";
}

} // namespace

SharedModule::SharedModule(const std::filesystem::path& file)
    : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
{
    if (!handle_)
        throw ModuleError(LastLoadError());
}

void* SharedModule::Symbol(const char* name) const
{
    void* symbol = dlsym(handle_.get(), name);
    if (!symbol)
        throw ModuleError(LastLoadError());
    return symbol;
}

void SharedModule::Unload::operator()(void* handle) const noexcept { dlclose(handle); }

std::filesystem::path RunningProgram()
{
    constexpr const char* kLink = "/proc/self/exe";
    std::error_code error;
    auto program = std::filesystem::read_symlink(kLink, error);
    if (error)
        throw ModuleError(std::string(kLink) + ": " + error.message());
    return program;
}

} // namespace mci
