#pragma once
// The family start-up found for Han characters (the menu's captions), and
// whether this machine has the forms' default family. Every form's font
// lists the Han family after its own, so Qt takes it at once for them rather
// than loading one installed font after another until one has the glyphs.
// Where the default family is missing, Qt would come to the Han family for
// every script anyway, after having fontconfig sort every installed font for
// each of them: the Han family then stands in its place, and no sort is made.
// Set once on the GUI thread before the first window; empty until then.

#include <QString>
#include <QStringList>

namespace vcl {

// `missingDefault`: the forms' default family where this machine has no font
// of it, else empty.
void SetHanFallbackFamily(const QString& family, const QString& missingDefault);
const QString& HanFallbackFamily();

// The families Qt is asked for, best first, for a form's font named `name`.
QStringList FormFontFamilies(const QString& name);

} // namespace vcl
