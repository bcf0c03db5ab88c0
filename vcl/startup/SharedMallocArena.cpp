#include "vcl/startup/SharedMallocArena.h"

#include <malloc.h>

namespace vcl {

void ShareMallocArenas() { mallopt(M_ARENA_MAX, kMallocArenas); }

} // namespace vcl
