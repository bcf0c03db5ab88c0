#pragma once
// Bytes written so a reader can check them by eye: hex pairs, and 'quoted
// ASCII' for characters. Length bytes are spelled out in hex, as in "05 'Color'".

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

inline std::vector<std::uint8_t> Bytes(std::string_view notation)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < notation.size();) {
        const char c = notation[i];
        if (c == ' ' || c == '\n') {
            ++i;
        } else if (c == '\'') {
            const std::size_t close = notation.find('\'', i + 1);
            if (close == std::string_view::npos)
                throw std::invalid_argument("unclosed quote in byte notation");
            bytes.insert(bytes.end(), notation.begin() + i + 1, notation.begin() + close);
            i = close + 1;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(notation.substr(i, 2)), nullptr, 16)));
            i += 2;
        }
    }
    return bytes;
}

inline std::string Hex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += digits[b >> 4];
        text += digits[b & 15];
        text += ' ';
    }
    return text;
}
