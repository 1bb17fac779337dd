#include "model/JSONText.h"

namespace JSONText {

// Returns the character that follows a backslash decodes to, or 0 for any letter not listed here,
// 'u' included.
char simpleEscape(char letter) {
    switch (letter) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case '/':
        return '/';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return 0;
    }
}

namespace {

// Needs four bytes before end; a negative from hexDigit makes the whole value -1. E.g. "00e9"
// gives 233.
int hex4(const char *p, const char *end) {
    if (end - p < 4) return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(p[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool isHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

int readUnicodeEscape(const char *&p, const char *end) {
    const int unit = hex4(p, end);
    if (unit < 0) return -1;
    p += 4;
    if (isHighSurrogate(unit) && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
        const int low = hex4(p + 2, end);
        if (isLowSurrogate(low)) {
            p += 6;
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return unit;
}

char *writeQuoted(char *p, QByteArrayView utf8) {
    static constexpr char hex[] = "0123456789abcdef";
    const char *s = utf8.data();
    const char *const e = s + utf8.size();
    *p++ = '"';
    while (s < e) {
        const auto c = static_cast<unsigned char>(*s++);
        // Bytes from 0x80 up pass through, so multi-byte UTF-8 sequences are copied unchanged; '/'
        // is never escaped.
        if (c >= 0x20 && c != '"' && c != '\\') {
            *p++ = static_cast<char>(c);
            continue;
        }
        *p++ = '\\';
        switch (c) {
        case '"':
            *p++ = '"';
            break;
        case '\\':
            *p++ = '\\';
            break;
        case '\n':
            *p++ = 'n';
            break;
        case '\r':
            *p++ = 'r';
            break;
        case '\t':
            *p++ = 't';
            break;
        case '\b':
            *p++ = 'b';
            break;
        case '\f':
            *p++ = 'f';
            break;
        default:
            *p++ = 'u';
            *p++ = '0';
            *p++ = '0';
            *p++ = hex[c >> 4];
            *p++ = hex[c & 15];
        }
    }
    *p++ = '"';
    return p;
}

void appendQuoted(QByteArray &out, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    const qsizetype at = out.size();
    // Grows by the bound first, then truncates to the end pointer that writeQuoted returns.
    out.resize(at + maxQuotedSize(utf8.size()));
    char *const end = writeQuoted(out.data() + at, utf8);
    out.truncate(end - out.constData());
}

bool isValidUtf8(const char *begin, const char *end) {
    auto s = reinterpret_cast<const unsigned char *>(begin);
    const auto e = reinterpret_cast<const unsigned char *>(end);
    while (s < e) {
        const unsigned c = *s;
        if (c < 0x80) {
            ++s;
            continue;
        }
        int extra;
        unsigned min;
        unsigned cp;
        // The lead byte gives how many continuation bytes follow and the smallest code point that
        // length may encode; stray continuation bytes and leads from 0xF8 up fail here.
        if ((c & 0xE0) == 0xC0)
            extra = 1, min = 0x80, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, min = 0x800, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, min = 0x10000, cp = c & 0x07;
        else
            return false;
        // The lead needs `extra` bytes after it, so a sequence cut off at end fails.
        if (e - s <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((s[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (s[i] & 0x3F);
        }
        // Rejects overlong forms below min, values past 0x10FFFF (which catches leads 0xF5 to
        // 0xF7) and encoded surrogates.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        s += extra + 1;
    }
    return true;
}

void appendUtf8(std::string &out, char32_t cp) {
    // E.g. 0xE9 needs two bytes and gives 0xC3 0xA9.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace JSONText
