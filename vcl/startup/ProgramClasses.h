#pragma once
// Every component kind the program's forms name, as the table the form
// loader is handed. The start-up's table puts each media player it makes on
// the session bus; the plain one leaves them off it, for a program (or a
// test) that does not want the desktop to see them.

#include "vcl/forms/ComponentClasses.h"

namespace vcl {

ComponentClasses ProgramClasses();
ComponentClasses ProgramClassesOnTheBus();

} // namespace vcl
