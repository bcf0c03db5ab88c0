#pragma once

namespace vcl {

// glibc gives a thread that allocates while the others' arenas are busy an
// arena of its own, up to eight a core, and an arena keeps the pages of its
// busiest moment. The player's workers come and go with every file, folder
// and sound-server connection (playback, length scan, the server's loop,
// listers, Qt's pool), so the more of them ever overlapped, the more arenas
// each hold a peak's worth: resident memory that rises by the minute on a
// busy machine. None of them allocates often enough to wait on a shared
// arena, and the audio path allocates nothing. So the GUI thread keeps the
// main arena and every other thread shares one more. Called first in main,
// before any thread.
inline constexpr int kMallocArenas = 2;
void ShareMallocArenas();

} // namespace vcl
