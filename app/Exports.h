#pragma once
// The instance pointers are exported from the executable under their
// underscored names, as other modules and tools expect to find them.

#if defined(_WIN32)
#define EXPORTED_AS(symbol) __declspec(dllexport)
#else
#define EXPORTED_AS(symbol) __asm__(symbol) __attribute__((visibility("default")))
#endif
