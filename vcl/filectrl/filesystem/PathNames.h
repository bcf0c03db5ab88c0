#pragma once
// Paths as the file-system controls keep them: absolute, byte strings, never
// decoded. ".." is resolved by name, so the path shows the way the user came
// (through a link to a directory, say) rather than where the link leads.

#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// "/a/b" + "c" -> "/a/b/c"; "/" + "c" -> "/c".
std::string JoinPath(std::string_view directory, std::string_view name);
// "/a/b" -> "/a"; "/a" -> "/"; "/" -> "/".
std::string ParentPath(std::string_view path);
// The last name of a path: "/a/b" -> "b"; "/" -> "/".
std::string LastName(std::string_view path);
// Absolute, with no ".", "..", doubled or trailing '/'. A relative path is
// taken from the process's current directory.
std::string NormalPath(std::string_view path);
// Every directory from the root down to `path`: "/a/b" -> {"/", "/a", "/a/b"}.
std::vector<std::string> PathLevels(std::string_view path);
// Whether `path` is `directory` or lies below it.
bool IsWithin(std::string_view path, std::string_view directory);

// The process's current directory; throws EInOutError when it cannot be read
// (it was removed, say).
std::string CurrentDirectory();
// Where the controls start: the current directory, or the root when the
// current directory is gone.
std::string StartingDirectory();
// The text of an errno value, as it goes after a colon: "permission denied".
std::string ErrorText(int error);

} // namespace vcl
