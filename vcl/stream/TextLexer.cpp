/*
 * Cuts the text into tokens on demand, moving one position forward and counting lines as it skips
 * space. Next looks at the first character or two and hands over to the method for that kind of
 * token, which leaves the position just behind it. Errors are thrown with file name and line, so
 * no partial token is returned. The text is only viewed and must outlive the lexer, while tokens
 * own their strings.
 */
#include "vcl/stream/TextLexer.h"

#include "vcl/stream/Identifier.h"
#include "vcl/system/Exception.h"

#include <charconv>

namespace vcl::stream {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsIdentifierChar(static_cast<unsigned char>(c)); }

int HexValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

TextLexer::TextLexer(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName)
{
    // Steps over a UTF-8 byte order mark, so the first token starts behind it.
    if (text_.starts_with("\xEF\xBB\xBF"))
        pos_ = 3;
}

void TextLexer::Fail(int line, const std::string& what) const
{
    throw EReadError(fileName_ + ", line " + std::to_string(line) + ": " + what);
}

// Gives '\0' past the end, so callers can look ahead without a bounds check. A real zero byte
// looks the same; code that must tell them apart compares pos_ with the size.
char TextLexer::At(std::size_t offset) const { return pos_ + offset < text_.size() ? text_[pos_ + offset] : '\0'; }

void TextLexer::SkipSpace()
{
    while (pos_ < text_.size() && (At() == ' ' || At() == '\t' || At() == '\r' || At() == '\n')) {
        if (At() == '\n')
            ++line_;
        ++pos_;
    }
}

Token TextLexer::Next()
{
    SkipSpace();
    Token token;
    token.line = line_;
    // The token still has its default kind, End, and further calls give End again.
    if (pos_ >= text_.size())
        return token;
    const char c = At();
    if (IsIdentifierStart(static_cast<unsigned char>(c)))
        return Word();
    if (IsDigit(c) || (c == '-' && IsDigit(At(1))))
        return Number();
    if (c == '\'' || c == '#') {
        token.kind = TokenKind::String;
        StringPieces(token);
        return token;
    }
    if (c == '{')
        return BinaryData();
    if (std::string_view("=:[](),<>+").find(c) != std::string_view::npos) {
        token.kind = TokenKind::Symbol;
        token.text = c;
        ++pos_;
        return token;
    }
    Fail(line_, std::string("unexpected character '") + c + "'");
}

Token TextLexer::Word()
{
    Token token{TokenKind::Word, {}, {}, line_};
    const std::size_t start = pos_;
    // A dot joins the word only if a name can start after it, so "Font.Size" is one word and a
    // trailing dot is left over.
    while (IsAlnum(At()) || (At() == '.' && IsIdentifierStart(static_cast<unsigned char>(At(1)))))
        ++pos_;
    token.text = text_.substr(start, pos_ - start);
    // A mark must touch its string: "wide'abc'" is one String token, "wide 'abc'" a Word and then
    // a String.
    if (At() == '\'' || At() == '#') {
        if (!IsStringMark(token.text))
            Fail(line_, "\"" + token.text + "\" is no string mark (ansi, wide or utf8)");
        token.kind = TokenKind::String;
        token.string.mark = token.text;
        token.text.clear();
        StringPieces(token);
    }
    return token;
}

// Sign, digits, letters and dots; a sign only right after a decimal exponent.
Token TextLexer::Number()
{
    Token token{TokenKind::Number, {}, {}, line_};
    const std::size_t start = pos_;
    ++pos_;
    // In raw hex an E is a digit, so "0x1E+2" stops before the '+', while "1E+2" is taken whole.
    const bool raw = text_.substr(start).starts_with("0x");
    for (;;) {
        if (IsAlnum(At()) || At() == '.')
            ++pos_;
        else if (!raw && (At() == '+' || At() == '-') && (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E'))
            ++pos_;
        else
            break;
    }
    token.text = text_.substr(start, pos_ - start);
    return token;
}

void TextLexer::StringPieces(Token& token)
{
    while (At() == '\'' || At() == '#') {
        if (At() == '\'')
            QuotedPiece(token);
        else
            CodePiece(token);
    }
}

void TextLexer::QuotedPiece(Token& token)
{
    ++pos_;
    for (;;) {
        if (pos_ >= text_.size() || At() == '\n' || At() == '\r')
            Fail(line_, "a string is not closed on its line");
        if (At() == '\'') {
            // A quote followed by another is one quote character: the first is skipped and the
            // second stored, so 'it''s' yields the four codes of it's.
            if (At(1) != '\'') {
                ++pos_;
                return;
            }
            ++pos_;
        }
        if (static_cast<unsigned char>(At()) >= 0x80)
            Fail(line_, "a quoted string holds a byte above 127; write such characters as #codes");
        token.string.codes.push_back(static_cast<unsigned char>(At()));
        ++pos_;
    }
}

void TextLexer::CodePiece(Token& token)
{
    ++pos_;
    const std::size_t start = pos_;
    while (IsDigit(At()))
        ++pos_;
    std::uint32_t code = 0;
    const auto result = std::from_chars(text_.data() + start, text_.data() + pos_, code);
    // Also catches a code too large for 32 bits. The tighter limit of each string type is checked
    // later, in StringValue.
    if (pos_ == start || result.ec != std::errc())
        Fail(line_, "'#' must be followed by a character code in decimal");
    token.string.codes.push_back(code);
}

Token TextLexer::BinaryData()
{
    Token token{TokenKind::Binary, {}, {}, line_};
    ++pos_;
    // The first digit of a byte waiting for its second, or -1. Space may fall between them: {4 1}
    // gives 4 * 16 + 1 = 65, one byte.
    int high = -1;
    for (;;) {
        SkipSpace();
        // Names the line of the opening brace, because line_ has by now run on to the end of the
        // text.
        if (pos_ >= text_.size())
            Fail(token.line, "binary data opened with '{' is not closed with '}'");
        if (At() == '}')
            break;
        const int digit = HexValue(At());
        if (digit < 0)
            Fail(line_, std::string("binary data holds '") + At() + "', not a hex digit");
        if (high < 0) {
            high = digit;
        } else {
            token.text += static_cast<char>(high * 16 + digit);
            high = -1;
        }
        ++pos_;
    }
    if (high >= 0)
        Fail(line_, "binary data has an odd number of hex digits");
    ++pos_;
    return token;
}

} // namespace vcl::stream
