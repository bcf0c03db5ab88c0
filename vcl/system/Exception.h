#pragma once
// Failures travel as Exception, carrying a message a person can act on.

#include "vcl/system/AnsiString.h"
#include "vcl/system/TObject.h"

#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(AnsiString message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// A form stream that cannot be read: names the form, the component and the property.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// A media device that cannot open or play a file.
class EMCIDeviceError : public Exception {
public:
    using Exception::Exception;
};

// A drive or directory the file-system controls cannot show.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};
