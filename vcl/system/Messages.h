#pragma once
// Every text the component library shows a person, in one place: each is a
// function named for the fault, taking the facts (the file, directory, drive,
// form, component or property, and the cause) and giving the words. The code
// that raises a fault calls the function here and adds no words of its own.
//
// What the media layer reports comes worded already: mci cannot see this
// library, so it keeps a table of its own (mci/Messages.h) and its errors
// carry their text; the media player control only puts the file's name in
// front of a text that names none (AboutFile).
//
// The form-stream codecs (vcl/stream) keep their texts ("Form "TMAINFORM",
// component "Edit1": the stream ends inside the object name") beside the
// grammar that finds the fault: the stream is made from the program's text
// forms at build time, so only its developers meet those texts. Their
// messages name the form, the component and the property all the same.

#include <string>
#include <string_view>

namespace vcl::msg {

// ---- File-system controls ----
// `cause` is the system's reason, as ErrorText gives it ("permission denied").
std::string CannotOpenDirectory(std::string_view directory, std::string_view cause);
std::string CannotReadDirectory(std::string_view directory, std::string_view cause);
std::string CannotReadCurrentDirectory(std::string_view cause);
std::string CannotReadDriveList(std::string_view table, std::string_view cause);
std::string DriveNoLongerMounted(std::string_view mountPoint);

// ---- Media player control ----
// The media layer's `message`, which names no file, as said of `fileName`: led by the name when there is one.
std::string AboutFile(std::string_view fileName, std::string_view message);
// `command` is what was asked: "play", "go to the end"...
std::string NoFileOpen(std::string_view command);
std::string CannotDo(std::string_view fileName, std::string_view command);

// ---- File dialog ----
// `count` entries of `folder` have names that show as the last part of `shown`.
std::string AmbiguousName(std::string_view shown, std::string_view folder, std::size_t count);

// ---- Forms: building a window from its form stream ----
std::string FormNotBuiltIn(std::string_view form);
// Where in a form a fault lies, as every form-stream message begins: `component`
// is a component's name or a description ("the root object"); `property` may be empty.
std::string FormPlace(std::string_view form, std::string_view component, std::string_view property);
// A fault at that place.
std::string InForm(std::string_view place, std::string_view what);
// What is wrong there.
std::string WrongFormClass(std::string_view described, std::string_view expected);
std::string NoComponentKind(std::string_view className);
std::string UnnamedComponent(std::string_view className);
std::string NameUsedTwice();
std::string NoComponentFillsMember();
std::string NoSuchProperty();
std::string PropertyTakesNoValue();
std::string PropertyHoldsNoObject(std::string_view subProperty);
std::string PropertyOfAnotherKind();
std::string NoSuchHandler(std::string_view handler);
std::string NoComponentNamed(std::string_view name);
std::string WrongLinkKind(std::string_view linked);
std::string MemberOfAnotherKind();
std::string ExpectedValue(std::string_view expected, std::string_view found);
std::string UnknownName(std::string_view name, std::string_view kind);
std::string MadeForAnotherOwner(std::string_view component);
std::string CannotBePlacedInside(std::string_view component, std::string_view parent);
std::string ResourceEmbeddedTwice(std::string_view resource);

// ---- Desktop player controls ----
// The answer to a request to open a URI, which the player does not take.
std::string OpensNoUri();

// ---- Last resorts, written to the standard error stream ----
// Static texts: these are written when there may be no memory left for a string.
const char* ReportFailed() noexcept;
const char* NoApplicationToReport() noexcept;
const char* EventNotPassedOn() noexcept;
const char* DesktopControlsNotTold() noexcept;
const char* DesktopCommandLost() noexcept;
// Writes one of them as a line of its own, after the program's name; allocates nothing.
void WriteLastResort(const char* text) noexcept;

} // namespace vcl::msg
