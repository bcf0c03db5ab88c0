#pragma once
// Who the program is, as people and the desktop know it. The start-up gives
// it once, before anything else runs; every part that names the program to
// the outside (a report's caption, the session bus, the window's desktop
// entry) reads it here rather than spelling it out.

#include <string_view>

namespace vcl {

struct ProgramIdentity {
    std::string_view name;      // what people read: captions, the desktop's player controls
    std::string_view command;   // the executable, its icon and application id
    std::string_view busName;   // the last part of its name on the session bus
    std::string_view desktopId; // its desktop entry, without ".desktop"
};

// Called once, on the main thread, before any other thread starts. The texts
// must live for the rest of the run.
void SetProgramIdentity(const ProgramIdentity& identity) noexcept;
// Empty names until the start-up has given them (tests that need them give their own).
const ProgramIdentity& Program() noexcept;

} // namespace vcl
