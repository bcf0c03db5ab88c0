#pragma once
// What a form can show as its menu bar: a component holding a Qt menu bar.
// The menus' TMainMenu is one; the form names no menu kind itself.

#include "vcl/classes/TComponent.h"

class QMenuBar;

namespace vcl {

class FormMenu : public TComponent {
public:
    using TComponent::TComponent;

    virtual QMenuBar* Bar() const noexcept = 0;
};

} // namespace vcl
