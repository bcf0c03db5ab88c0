#pragma once
// The one way from a Qt callback into component or program code. Whatever the
// code throws is reported through the application's default handling and the
// event loop goes on: no C++ exception ever crosses a Qt frame.

#include "vcl/classes/TComponent.h"

#include <functional>

namespace vcl {

void Guarded(const std::function<void()>& action) noexcept;
// Raises a component's event: runs its handler, if bound, through Guarded.
void Fire(const TNotifyEvent& event, TObject* sender) noexcept;

} // namespace vcl
