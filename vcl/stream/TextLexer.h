#pragma once
// Splits the text form into tokens, each with its line for messages.

#include "vcl/stream/StringSpelling.h"

#include <string>
#include <string_view>

namespace vcl::stream {

enum class TokenKind { End, Word, Number, String, Binary, Symbol };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;     // Word, Number, Symbol; Binary: the decoded bytes
    SpelledString string; // String: adjacent quoted and #n pieces, with their mark
    int line = 0;
};

class TextLexer {
public:
    TextLexer(std::string_view text, std::string_view fileName);

    Token Next();
    [[noreturn]] void Fail(int line, const std::string& what) const;

private:
    std::string_view text_;
    std::string fileName_;
    std::size_t pos_ = 0;
    int line_ = 1;

    char At(std::size_t offset = 0) const;
    void SkipSpace();
    Token Word();
    Token Number();
    void StringPieces(Token& token);
    void QuotedPiece(Token& token);
    void CodePiece(Token& token);
    Token BinaryData();
};

} // namespace vcl::stream
