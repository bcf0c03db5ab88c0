#include "vcl/filectrl/filesystem/FileMask.h"

#include "vcl/classes/AsciiCase.h"

namespace vcl {
namespace {

// Length of the character starting at name[at]: '?' stands for one character,
// not one byte, so a CJK name matches "??.mp3" the way it reads. A stray byte
// that starts no valid sequence counts as one character.
std::size_t CharLength(std::string_view name, std::size_t at)
{
    auto lead = static_cast<unsigned char>(name[at]);
    std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    std::size_t end = at + 1;
    while (end < name.size() && end < at + length && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        ++end;
    return end - at;
}

// '*' any run of bytes, '?' one character, everything else itself.
bool Glob(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::string_view::npos, resumeAt = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += CharLength(name, n);
        } else if (p < pattern.size() && AsciiLower(pattern[p]) == AsciiLower(name[n])) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

bool HasExtension(std::string_view name)
{
    std::size_t dot = name.rfind('.');
    return dot != std::string_view::npos && dot != 0;
}

bool MatchesOne(std::string_view pattern, std::string_view name)
{
    if (Glob(pattern, name))
        return true;
    bool anyExtension = pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*";
    if (anyExtension && !HasExtension(name))
        return Glob(pattern.substr(0, pattern.size() - 2), name);
    bool noExtension = pattern.size() >= 2 && pattern.back() == '.' && pattern[pattern.size() - 2] != '.';
    if (noExtension && !HasExtension(name))
        return Glob(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

FileMask::FileMask(std::string_view mask)
{
    for (;;) {
        std::size_t end = mask.find(';');
        std::string_view pattern = Trim(mask.substr(0, end));
        if (!pattern.empty())
            patterns_.emplace_back(pattern);
        if (end == std::string_view::npos)
            break;
        mask.remove_prefix(end + 1);
    }
    if (patterns_.empty())
        patterns_.emplace_back("*");
}

bool FileMask::Matches(std::string_view name) const
{
    for (const auto& pattern : patterns_)
        if (MatchesOne(pattern, name))
            return true;
    return false;
}

} // namespace vcl
