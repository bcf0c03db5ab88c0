#pragma once
// What accessibility tools (and the end-to-end tests) see of a file-system
// list: a list whose children are its rows, each a list item named by what
// it shows, selected and focused as the view is, whose press action opens it
// as Enter or a double-click does and whose toggle action selects it or not.

class QAccessibleInterface;
class QObject;
class QString;

namespace vcl {

// The accessibility factory for the lists' view; installed once by the view.
QAccessibleInterface* EntryAccessibleFactory(const QString& className, QObject* object);

} // namespace vcl
