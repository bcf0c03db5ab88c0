#include "syserror/SystemError.h"

#include <cstring>

std::string SystemErrorText(int error)
{
    char buffer[256];
    // The GNU strerror_r: it may return a static text of its own rather than fill the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}
