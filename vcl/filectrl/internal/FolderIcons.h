#pragma once
// The directory list's folder pictures, drawn here: the style's own icons come
// from the desktop's icon theme, whose first lookup costs more than building
// the whole window.

#include <QIcon>

namespace vcl {

QIcon ClosedFolderIcon();
QIcon OpenFolderIcon();

} // namespace vcl
