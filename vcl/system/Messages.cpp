/*
 * Each function puts fixed wording around the facts it is given and returns a new string that
 * belongs to the caller. Form faults are put together in steps: FormPlace makes the opening words,
 * a function such as NoSuchProperty or ExpectedValue makes the reason as a fragment without a full
 * stop, and InForm joins the two. The last-resort texts take another path: they are string
 * literals, and WriteLastResort sends one straight to stderr without building a string.
 */
#include "vcl/system/Messages.h"

#include "vcl/system/ProgramIdentity.h"

#include <cstdio>

namespace vcl::msg {
namespace {

// Only adds the marks: a quote or line break inside the text is copied unchanged, so the result is
// for reading, not for parsing back.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Joining with + needs a std::string here, because before C++26 that operator does not accept a
// string_view.
std::string Str(std::string_view text) { return std::string(text); }

} // namespace

std::string CannotOpenDirectory(std::string_view directory, std::string_view cause)
{
    return "Cannot open directory " + Quoted(directory) + ": " + Str(cause);
}

std::string CannotReadDirectory(std::string_view directory, std::string_view cause)
{
    return "Cannot read directory " + Quoted(directory) + ": " + Str(cause);
}

std::string CannotReadCurrentDirectory(std::string_view cause)
{
    return "Cannot read the current directory: " + Str(cause);
}

std::string CannotReadDriveList(std::string_view table, std::string_view cause)
{
    return "Cannot read the list of drives from " + Str(table) + ": " + Str(cause);
}

std::string DriveNoLongerMounted(std::string_view mountPoint)
{
    return "Drive " + Quoted(mountPoint) + " is no longer mounted";
}

std::string AboutFile(std::string_view fileName, std::string_view message)
{
    // Without this case a message with no file name would begin with a bare ": ".
    if (fileName.empty())
        return Str(message);
    return Str(fileName) + ": " + Str(message);
}

std::string NoFileOpen(std::string_view command)
{
    // The command must read on from "Cannot": "play" gives "Cannot play: no file is open in the
    // media player."
    return "Cannot " + Str(command) + ": no file is open in the media player.";
}

std::string CannotDo(std::string_view fileName, std::string_view command)
{
    return Str(fileName) + ": the media device plays sound only; it cannot " + Str(command) + ".";
}

std::string AmbiguousName(std::string_view shown, std::string_view folder, std::size_t count)
{
    // The wording is plural whatever the count, so it suits two or more.
    return "Cannot tell which file " + Quoted(shown) + " is: " + std::to_string(count) + " files in folder " +
           Quoted(folder) + " have names that show this way. Rename them so that their names differ.";
}

std::string FormNotBuiltIn(std::string_view form)
{
    return "Form " + Quoted(form) + " is missing from the program: it was not built in";
}

std::string FormPlace(std::string_view form, std::string_view component, std::string_view property)
{
    // For form "F", component "Edit1" and property "Color" this gives: Form "F", component
    // "Edit1", property "Color". With an empty property the text ends after the component. InForm
    // adds the colon, so none is put here.
    std::string place = "Form " + Quoted(form) + ", component " + Quoted(component);
    if (!property.empty())
        place += ", property " + Quoted(property);
    return place;
}

std::string InForm(std::string_view place, std::string_view what) { return Str(place) + ": " + Str(what); }

std::string WrongFormClass(std::string_view described, std::string_view expected)
{
    // The article is always "a", whatever letter the class name starts with.
    return "the stream describes a " + Str(described) + ", not a " + Str(expected);
}

std::string NoComponentKind(std::string_view className) { return "there is no component kind named " + Str(className); }

std::string UnnamedComponent(std::string_view className)
{
    return "a " + Str(className) + " without a name cannot be linked to the form";
}

std::string NameUsedTwice() { return "the name is used twice"; }

std::string NoComponentFillsMember()
{
    return "the window has a member of this name, but the form has no component to fill it";
}

std::string NoSuchProperty() { return "there is no such property"; }
std::string PropertyTakesNoValue() { return "the property holds an object and takes no value of its own"; }

std::string PropertyHoldsNoObject(std::string_view subProperty)
{
    return "the property holds no object to set " + Quoted(subProperty) + " on";
}

std::string PropertyOfAnotherKind() { return "the property belongs to another kind of object"; }

std::string NoSuchHandler(std::string_view handler) { return "the form has no handler named " + Quoted(handler); }

std::string NoComponentNamed(std::string_view name) { return "there is no component named " + Quoted(name); }

std::string WrongLinkKind(std::string_view linked)
{
    return Quoted(linked) + " is not a component of the kind this link needs";
}

std::string MemberOfAnotherKind() { return "the form's member of that name holds another kind of component"; }

std::string ExpectedValue(std::string_view expected, std::string_view found)
{
    return "expected " + Str(expected) + ", found " + Str(found);
}

std::string UnknownName(std::string_view name, std::string_view kind)
{
    return Quoted(name) + " is not a known " + Str(kind);
}

std::string MadeForAnotherOwner(std::string_view component)
{
    return "Component " + Quoted(component) + " was made for another owner";
}

std::string CannotBePlacedInside(std::string_view component, std::string_view parent)
{
    return "Component " + Quoted(component) + " cannot be placed inside " + Quoted(parent);
}

std::string ResourceEmbeddedTwice(std::string_view resource)
{
    return "Resource " + Quoted(resource) + " is embedded twice in the program; each name must be embedded once";
}

std::string OpensNoUri()
{
    // The name is read at each call, so before SetProgramIdentity has run the text starts with a
    // space.
    return Str(Program().name) + " opens no URI: choose the file in its own window (\"開檔\" or the file list)";
}

// This and the four functions after it return literals, which last for the whole run and must not
// be freed.
const char* ReportFailed() noexcept { return "an error could not be reported"; }

const char* NoApplicationToReport() noexcept { return "an error was raised with no application to report it"; }

const char* EventNotPassedOn() noexcept { return "a playback event could not be passed on"; }

const char* DesktopControlsNotTold() noexcept { return "the desktop's player controls could not be told of a change"; }

const char* DesktopCommandLost() noexcept
{
    return "a command from the desktop's player controls could not be carried out";
}

void WriteLastResort(const char* text) noexcept
{
    const std::string_view name = Program().name;
    // A string_view need not end in a zero byte, so "%.*s" is given the length, as the int it
    // requires. The text is printed with a plain %s and must be a non-null, zero-terminated
    // string.
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(), text);
}

} // namespace vcl::msg
