#pragma once
// What the main of a test program that needs Qt runs: its tests in-process on
// Qt's offscreen platform (unless the environment names another), with a
// QApplication alive for them, in a home of its own (PrivateHome), their sound
// kept from the machine's sound server and SDL's devices. `run` runs the
// tests; a suite that needs more around them (an application object, a sound
// file) wraps RUN_ALL_TESTS in it. Most suites link one of the shared mains
// (gui_main, reporting_gui_main) rather than write their own.

#include <filesystem>
#include <functional>

namespace test_support {

int RunGuiTests(int argc, char** argv, const std::function<int()>& run);
int RunGuiTests(int argc, char** argv);

// Sends what plays through SDL to its disk driver (unless the environment
// names another driver), into a file of this process's own, so that test
// programs run side by side share none; the file goes with this object.
class SoundOnDisk {
public:
    SoundOnDisk();
    ~SoundOnDisk();
    SoundOnDisk(const SoundOnDisk&) = delete;
    SoundOnDisk& operator=(const SoundOnDisk&) = delete;

private:
    std::filesystem::path file_;
};

} // namespace test_support
