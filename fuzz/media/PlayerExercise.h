#pragma once

#include <cstdint>
#include <string>

namespace fuzz {

// What a user can make the device do with the player bar, on the file at
// path: open, play a little, Next, Prev, seek to point/255 of the length,
// play to the end, close while playing. Sound goes to a memory device as fast
// as it comes. Faults on a broken promise or a wait that never ends; a file
// the player refuses to open is fine.
void ExercisePlayer(const std::string& path, std::uint8_t point);

} // namespace fuzz
