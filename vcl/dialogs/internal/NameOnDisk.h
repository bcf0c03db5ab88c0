#pragma once
// Qt shows file names decoded from their bytes, and where those are not
// valid UTF-8 it decodes them lossily: the path the file dialog answers may
// name no file on disk. NameOnDisk maps such a path back to the bytes of the
// entries it was decoded from, component by component.

#include <QString>

#include <string>

namespace vcl {

// The path on disk whose decoded form is `shown`. A component that decodes
// without loss is its own encoding; one that holds a replacement character
// is looked up among the entries of its folder. A component no entry matches
// is kept as encoded, so that opening it says the file does not exist.
// Throws Exception when several entries of one folder decode to the same name.
std::string NameOnDisk(const QString& shown);

} // namespace vcl
