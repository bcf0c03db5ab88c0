/*
 * Builds an error's text and notes where its cause begins.
 */
#include "mci/Error.h"

#include "mci/Messages.h"

namespace mci {

Error::Error(ErrorKind kind, const std::string& cause) : std::runtime_error(cause), kind_(kind) {}

// For "a.mp3: bad", 10 - 3 puts cause_at_ at 7.
Error::Error(ErrorKind kind, const std::string& path, const std::string& cause)
    : std::runtime_error(msg::AboutFile(path, cause)),
      kind_(kind),
      cause_at_(std::string_view(what()).size() - cause.size())
{
}

} // namespace mci
