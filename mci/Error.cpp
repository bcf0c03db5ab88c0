#include "mci/Error.h"

namespace mci {

Error::Error(ErrorKind kind, const std::string& cause) : std::runtime_error(cause), kind_(kind) {}

} // namespace mci
