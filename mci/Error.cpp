#include "mci/Error.h"

namespace mci {

Error::Error(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

} // namespace mci
