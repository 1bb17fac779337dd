#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <string>

// Pieces of JSON string text shared by the general JSON value and the memory file's own
// reader and writer. Byte-level and allocation-free where they sit on the memory file's path.
namespace JSONText {

// The value of one hex digit, or -1.
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character a one-letter escape stands for ('n' gives '\n'), or 0 for any other letter
// ('u' included).
char simpleEscape(char letter);

// Reads the hex digits of a \u escape at `p` (just past "\u"). A high surrogate followed by
// the escape of a low one becomes one code point and both are consumed; an unpaired surrogate
// comes back as is, with only its own digits consumed. -1 when the first four are not hex.
int readUnicodeEscape(const char *&p, const char *end);

// The most bytes writeQuoted writes for `utf8Size` bytes of text.
constexpr qsizetype maxQuotedSize(qsizetype utf8Size) { return utf8Size * 6 + 2; }
// Writes `utf8` as a quoted JSON string at `out`, which has room for maxQuotedSize bytes;
// returns the end. Quotes, backslashes and control characters are escaped, nothing else.
char *writeQuoted(char *out, QByteArrayView utf8);
void appendQuoted(QByteArray &out, const QString &text);

// Well-formed UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
bool isValidUtf8(const char *begin, const char *end);
void appendUtf8(std::string &out, char32_t codePoint);

} // namespace JSONText
