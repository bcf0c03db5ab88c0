#pragma once
// Names the calling thread, for debuggers and for the tests' thread watch
// (tests/support/ThreadActivity), which finds a layer's workers by the prefix
// of their names ("mci-", "vcl-"). The kernel keeps 15 bytes of a name. In no
// namespace of a layer, as both layers ask it.

void NameThisThread(const char* name) noexcept;
