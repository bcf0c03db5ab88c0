#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace mci {

// Why a module cannot serve, in the loader's own words.
class ModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A shared object of the player's own, loaded at run time so that the
// libraries only it links are not loaded at start-up. It stays mapped to the
// end of the process, even once closed: what it made may be released after
// the handle, the libraries it brings keep threads and state of their own,
// and the sanitizers' reports at exit name its frames.
class SharedModule {
public:
    // Throws ModuleError when the file is missing or does not load.
    explicit SharedModule(const std::filesystem::path& file);

    // The address of the C symbol `name`; throws ModuleError when it has none.
    void* Symbol(const char* name) const;

private:
    struct Unload {
        void operator()(void* handle) const noexcept;
    };

    std::unique_ptr<void, Unload> handle_;
};

// The running executable's own path. Throws ModuleError when it cannot be read.
std::filesystem::path RunningProgram();

} // namespace mci
