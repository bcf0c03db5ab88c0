#include "StaticFormLibrary.h"

std::string_view StaticLibraryFormName() { return "TLIBRARYFORM"; }
