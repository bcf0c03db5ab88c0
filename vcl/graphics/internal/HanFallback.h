#pragma once
// The family start-up found for Han characters (the menu's captions). Every
// form's font lists it after its own, so Qt takes it at once for them rather
// than loading one installed font after another until one has the glyphs.
// Set once on the GUI thread before the first window; empty until then.

#include <QString>

namespace vcl {

void SetHanFallbackFamily(const QString& family);
const QString& HanFallbackFamily();

} // namespace vcl
