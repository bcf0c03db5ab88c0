#pragma once

#if defined(__linux__)
#include <pthread.h>
#endif

namespace mci {

// Names the calling thread, for debuggers and for the tests that check it sleeps.
inline void NameThisThread([[maybe_unused]] const char* name)
{
#if defined(__linux__)
    pthread_setname_np(pthread_self(), name);
#endif
}

} // namespace mci
