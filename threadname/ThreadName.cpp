#include "threadname/ThreadName.h"

#if defined(__linux__)
#include <pthread.h>
#endif

void NameThisThread([[maybe_unused]] const char* name) noexcept
{
#if defined(__linux__)
    pthread_setname_np(pthread_self(), name);
#endif
}
