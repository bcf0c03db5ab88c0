#pragma once
// The system's own words for an errno value ("Permission denied"), as strerror
// gives them but from no shared buffer, so any thread may ask. The one place
// the product and its build-time tools turn an errno into text.

#include <string>

namespace mci {

std::string SystemErrorText(int error);

} // namespace mci
