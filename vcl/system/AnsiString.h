#pragma once
// The program's string: 8-bit bytes, UTF-8 on Linux. File names stay bytes end
// to end, so nothing here converts or validates encodings.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* text) : bytes_(text ? text : "") {}
    AnsiString(std::string text) : bytes_(std::move(text)) {}
    AnsiString(std::string_view text) : bytes_(text) {}

    const char* c_str() const noexcept { return bytes_.c_str(); }
    const std::string& str() const noexcept { return bytes_; }
    int Length() const noexcept { return static_cast<int>(bytes_.size()); }
    bool IsEmpty() const noexcept { return bytes_.empty(); }

    AnsiString& operator+=(const AnsiString& other)
    {
        bytes_ += other.bytes_;
        return *this;
    }
    friend AnsiString operator+(AnsiString left, const AnsiString& right) { return left += right; }
    friend bool operator==(const AnsiString&, const AnsiString&) = default;
    friend std::strong_ordering operator<=>(const AnsiString&, const AnsiString&) = default;

private:
    std::string bytes_;
};
