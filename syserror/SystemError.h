#pragma once
// The system's own words for an errno value ("Permission denied"), as strerror
// gives them but from no shared buffer, so any thread may ask. The one place
// the product and its build-time tools turn an errno into text; beside
// strerror, in no namespace of a layer, as every layer and tool asks it.

#include <string>

std::string SystemErrorText(int error);
