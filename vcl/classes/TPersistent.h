#pragma once
// An object whose published properties can be set from a form stream.

#include "vcl/system/TObject.h"

namespace vcl {
class PropertyTable;
}

class TPersistent : public TObject {
public:
    // The properties a form stream may set on this class. Every class with
    // properties of its own declares both: the static table chains to its base's.
    static const vcl::PropertyTable& ClassProperties();
    virtual const vcl::PropertyTable& Properties() const { return ClassProperties(); }
};
