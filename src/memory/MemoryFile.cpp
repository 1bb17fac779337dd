/*
 * Turns memory records into a fixed-shape JSON array and reads that array back with a strict,
 * hand-written parser. encode sizes a Writer from an estimate and writes each record's keys in
 * alphabetical order, with times as whole-second UTC strings ending in Z, ids as uppercase hex
 * UUIDs and numbers from to_chars. decode runs Parser over the whole buffer: the top level must be
 * an array of objects, each object must carry all six bit-flagged keys, and unknown keys are
 * skipped. Any grammar or value error makes the whole decode return nullopt. The writer and
 * parseDate share the calendar arithmetic below, so a time written by one is read back by the
 * other.
 */
#include "memory/MemoryFile.h"

#include "model/JSONText.h"

#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace MemoryFile {

namespace {

// ---- calendar arithmetic (proleptic Gregorian, days since 1970-01-01) ----

constexpr qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Counts days from 1970-01-01 by shifting the year to start in March, so any leap day falls at the
// end of the year. Worked through for 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306 and doe
// 135080, and 4*146097 + 135080 - 719468 gives 0.
constexpr qint64 daysFromCivil(qint64 y, unsigned m, unsigned d) {
    // January and February count as months 11 and 12 of the previous year.
    y -= m <= 2;
    const qint64 era = floorDiv(y, 400);
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // doy is the day index counted from March 1, using the 153-days-per-five-months pattern.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

// A calendar date with month 1..12 and day 1..31.
struct Civil {
    qint64 year;
    unsigned month, day;
};

// Inverse of daysFromCivil, valid for negative day counts because floorDiv rounds toward minus
// infinity.
constexpr Civil civilFromDays(qint64 z) {
    z += 719468;
    const qint64 era = floorDiv(z, 146097);
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days within the 400-year era before dividing by 365, so the last day of a
    // leap cycle stays in its own year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Months 1 and 2 belong to the next civil year in the March-based count.
    return {static_cast<qint64>(yoe) + era * 400 + (m <= 2), m, d};
}

constexpr bool isLeap(qint64 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m must be 1..12. parseDate checks the month range before calling this.
constexpr unsigned daysInMonth(qint64 y, unsigned m) {
    constexpr unsigned table[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : table[m - 1];
}

// Years the four-digit form can hold; a clock gone wild is pinned rather than written unreadably.
constexpr qint64 kFirstDay = daysFromCivil(1, 1, 1);
constexpr qint64 kLastDay = daysFromCivil(9999, 12, 31);

// Writes exactly kDateLength bytes as yyyy-MM-ddTHH:mm:ssZ in UTC and returns the end.
// Milliseconds are floored away, so an instant 1 ms before the epoch becomes 1969-12-31T23:59:59Z.
char *writeDate(char *p, const QDateTime &date) {
    const qint64 secs = floorDiv(date.toMSecsSinceEpoch(), 1000);
    qint64 days = floorDiv(secs, 86400);
    qint64 secOfDay = secs - days * 86400;
    if (days < kFirstDay) days = kFirstDay, secOfDay = 0;
    // Clamping keeps the year within 1..9999, so it always fits four digits.
    if (days > kLastDay) days = kLastDay, secOfDay = 86399;
    const Civil c = civilFromDays(days);
    auto two = [&p](unsigned v) {
        *p++ = char('0' + v / 10);
        *p++ = char('0' + v % 10);
    };
    // After clamping, the unsigned cast is exact. Splitting the year into two two-digit halves
    // gives leading zeros, e.g. year 42 becomes "00" then "42".
    const unsigned y = static_cast<unsigned>(c.year);
    two(y / 100);
    two(y % 100);
    *p++ = '-';
    two(c.month);
    *p++ = '-';
    two(c.day);
    *p++ = 'T';
    two(static_cast<unsigned>(secOfDay / 3600));
    *p++ = ':';
    two(static_cast<unsigned>(secOfDay / 60 % 60));
    *p++ = ':';
    two(static_cast<unsigned>(secOfDay % 60));
    *p++ = 'Z';
    return p;
}

// 19 characters of date and time plus the trailing Z. There is no terminating NUL.
constexpr int kDateLength = 20;

// ---- writer ----

class Writer {
public:
    // The buffer starts at no less than 64 bytes. m_p marks the end of what is written and m_end
    // the end of the capacity.
    explicit Writer(qsizetype reserve) {
        m_buf.resize(std::max<qsizetype>(reserve, 64));
        m_p = m_buf.data();
        m_end = m_p + m_buf.size();
    }
    // Makes room for n more bytes and returns where to write them.
    char *room(qsizetype n) {
        // Grows to at least double the size so repeated small writes stay amortized. The pointers
        // are rebuilt from data() because resizing may move the buffer.
        if (m_end - m_p < n) {
            const qsizetype used = m_p - m_buf.data();
            m_buf.resize(std::max(m_buf.size() * 2, used + n));
            m_p = m_buf.data() + used;
            m_end = m_buf.data() + m_buf.size();
        }
        return m_p;
    }
    // Commits bytes a caller wrote directly into the space returned by room.
    void advanceTo(char *p) { m_p = p; }
    void put(const char *s, qsizetype n) {
        std::memcpy(room(n), s, static_cast<size_t>(n));
        m_p += n;
    }
    template <size_t N> void lit(const char (&s)[N]) { put(s, N - 1); }
    // Cuts the unused capacity and moves the buffer out, so the Writer must not be used afterward.
    QByteArray finish() {
        m_buf.truncate(m_p - m_buf.data());
        return std::move(m_buf);
    }

private:
    QByteArray m_buf;
    char *m_p = nullptr;
    char *m_end = nullptr;
};

void writeEscaped(Writer &w, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    // Reserves the worst-case quoted size first, so writeQuoted can fill the space without checks
    // and return its end.
    w.advanceTo(JSONText::writeQuoted(w.room(JSONText::maxQuotedSize(utf8.size())), utf8));
}

// 38 bytes cover two quotes, 32 hex digits and 4 dashes. Dashes before bytes 4, 6, 8 and 10 give
// the 8-4-4-4-12 grouping that uuid() expects when reading.
void writeUuid(Writer &w, const QUuid &id) {
    const QByteArray raw = id.toRfc4122();
    char *p = w.room(38);
    *p++ = '"';
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) *p++ = '-';
        const auto b = static_cast<unsigned char>(raw[i]);
        *p++ = "0123456789ABCDEF"[b >> 4];
        *p++ = "0123456789ABCDEF"[b & 15];
    }
    *p++ = '"';
    w.advanceTo(p);
}

template <typename F> char *writeNumber(char *p, F value) {
    // JSON has no NaN or infinity; the store never keeps them, so this is only a last guard.
    if (!std::isfinite(value)) value = 0;
    // 32 bytes is the room each caller reserves. to_chars writes the shortest text that reads back
    // to the same value.
    return std::to_chars(p, p + 32, value).ptr;
}

// Keys go out in a fixed alphabetical order. The embedding key is left out entirely when the
// record has none, which the reader accepts because it carries no required bit.
void writeRecord(Writer &w, const MemoryRecord &r) {
    w.lit("  {\n    \"createdAt\" : \"");
    w.advanceTo(writeDate(w.room(kDateLength), r.createdAt));
    w.lit("\",\n");
    if (r.embedding) {
        w.lit("    \"embedding\" : [");
        const float *v = r.embedding->constData();
        const qsizetype n = r.embedding->size();
        // to_chars writes at most 15 characters for a float, plus ", ".
        char *p = w.room(n * 17 + 8);
        for (qsizetype i = 0; i < n; ++i) {
            if (i) *p++ = ',', *p++ = ' ';
            p = writeNumber(p, v[i]);
        }
        w.advanceTo(p);
        w.lit("],\n");
    }
    w.lit("    \"id\" : ");
    writeUuid(w, r.id);
    w.lit(",\n    \"importance\" : ");
    w.advanceTo(writeNumber(w.room(32), r.importance));
    w.lit(",\n    \"kind\" : \"");
    const QByteArray kind = MemoryRecord::rawValue(r.kind).toLatin1();
    w.put(kind.constData(), kind.size());
    w.lit("\",\n    \"lastAccessedAt\" : \"");
    w.advanceTo(writeDate(w.room(kDateLength), r.lastAccessedAt));
    w.lit("\",\n    \"text\" : ");
    writeEscaped(w, r.text);
    w.lit("\n  }");
}

// ---- reader ----

enum Field : unsigned {
    // Each required key sets one bit in record's seen mask. fRequired is the OR of all six, so a
    // record missing any of them is rejected.
    fCreatedAt = 1,
    fId = 2,
    fImportance = 4,
    fKind = 8,
    fLastAccessedAt = 16,
    fText = 32,
    fRequired = 63,
};

class Parser {
public:
    Parser(const char *b, const char *e) : m_p(b), m_end(e) {}

    // Rejects the whole input unless it is a UTF-8 BOM, then whitespace, then one array of
    // records, then nothing but whitespace.
    std::optional<QList<MemoryRecord>> document() {
        if (m_end - m_p >= 3 && std::memcmp(m_p, "\xEF\xBB\xBF", 3) == 0) m_p += 3;
        QList<MemoryRecord> records;
        skipSpace();
        if (!take('[')) return std::nullopt;
        skipSpace();
        if (!take(']')) {
            for (;;) {
                MemoryRecord r;
                if (!record(r)) return std::nullopt;
                records.append(std::move(r));
                skipSpace();
                if (take(']')) break;
                if (!take(',')) return std::nullopt;
                skipSpace();
            }
        }
        skipSpace();
        if (m_p != m_end) return std::nullopt;
        return records;
    }

private:
    // Caps nesting of skipped unknown values, so deeply nested input cannot exhaust the stack
    // through skipValue's recursion.
    static constexpr int kMaxDepth = 256;

    void skipSpace() {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t')) ++m_p;
    }
    bool take(char c) {
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }
    bool literal(std::string_view word) {
        if (static_cast<size_t>(m_end - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0)
            return false;
        m_p += word.size();
        return true;
    }

    // A JSON string: `out` views the input when there is no escape, else `scratch`.
    bool string(std::string_view &out, std::string &scratch) {
        if (!take('"')) return false;
        const char *start = m_p;
        while (m_p < m_end && *m_p != '"' && *m_p != '\\') {
            if (static_cast<unsigned char>(*m_p) < 0x20) return false;
            ++m_p;
        }
        // The input ended inside the string.
        if (m_p >= m_end) return false;
        // Checks the unescaped run before returning a view that points straight into the input.
        if (!JSONText::isValidUtf8(start, m_p)) return false;
        if (*m_p == '"') {
            out = std::string_view(start, static_cast<size_t>(m_p - start));
            ++m_p;
            return true;
        }
        // When an escape appears, the text so far is copied into scratch. out then refers to
        // scratch, so it stays valid only until scratch is reused.
        scratch.assign(start, m_p);
        while (m_p < m_end) {
            const char c = *m_p;
            if (c == '"') {
                ++m_p;
                out = scratch;
                return true;
            }
            if (c == '\\') {
                if (++m_p >= m_end) return false;
                const char esc = *m_p++;
                if (esc == 'u') {
                    // Text must stay valid: a surrogate without its partner rejects the file.
                    const int cp = JSONText::readUnicodeEscape(m_p, m_end);
                    if (cp < 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
                    JSONText::appendUtf8(scratch, char32_t(cp));
                } else if (const char plain = JSONText::simpleEscape(esc)) {
                    scratch += plain;
                } else {
                    return false;
                }
                continue;
            }
            const char *run = m_p;
            while (m_p < m_end && *m_p != '"' && *m_p != '\\') {
                if (static_cast<unsigned char>(*m_p) < 0x20) return false;
                ++m_p;
            }
            if (!JSONText::isValidUtf8(run, m_p)) return false;
            scratch.append(run, m_p);
        }
        // The input ended before the closing quote.
        return false;
    }

    // Checks the JSON number grammar and returns its extent; `magnitude` is the decimal
    // exponent of the leading significant digit (to tell underflow from overflow).
    bool numberSpan(const char *&begin, long &magnitude, bool &isZero) {
        // Reads digits and signs only. The conversion itself is left to from_chars in number, on
        // exactly this span.
        begin = m_p;
        take('-');
        const char *intStart = m_p;
        if (take('0')) {
        } else if (m_p < m_end && *m_p >= '1' && *m_p <= '9') {
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
        } else {
            return false;
        }
        const long intDigits = m_p - intStart;
        long leadingFractionZeros = 0;
        bool fractionNonZero = false;
        if (take('.')) {
            const char *f = m_p;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') ++m_p;
            if (m_p == f) return false;
            for (const char *q = f; q < m_p; ++q) {
                if (*q != '0') {
                    fractionNonZero = true;
                    break;
                }
                ++leadingFractionZeros;
            }
        }
        long exponent = 0;
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            bool negative = false;
            if (!take('+')) negative = take('-');
            const char *x = m_p;
            while (m_p < m_end && *m_p >= '0' && *m_p <= '9') {
                // Once the exponent passes 100000 it stops growing, so the long cannot overflow,
                // and magnitude still clearly marks an underflow or an overflow.
                if (exponent < 100000) exponent = exponent * 10 + (*m_p - '0');
                ++m_p;
            }
            if (m_p == x) return false;
            if (negative) exponent = -exponent;
        }
        const bool intZero = intDigits == 1 && *intStart == '0';
        isZero = intZero && !fractionNonZero;
        // Worked numbers: "0.00123" gives -3, "45.6" gives 1, and "1.5e400" gives 400.
        magnitude = (intZero ? -(leadingFractionZeros + 1) : intDigits - 1) + exponent;
        return true;
    }

    template <typename F> bool number(F &out) {
        const char *begin;
        long magnitude;
        bool isZero;
        if (!numberSpan(begin, magnitude, isZero)) return false;
        // numberSpan has already enforced the JSON grammar, so from_chars only sees forms JSON
        // allows. ptr == m_p below confirms that it consumed the whole span.
        const auto [ptr, ec] = std::from_chars(begin, m_p, out);
        // A negative magnitude means the value is too small rather than too large. "1e-50" read as
        // a float becomes 0, while "1e50" is rejected.
        if (ec == std::errc::result_out_of_range && magnitude < 0) {
            out = *begin == '-' ? -F(0) : F(0); // too small for the type: it rounds to zero
            return true;
        }
        return ec == std::errc() && ptr == m_p && std::isfinite(out);
    }

    // The common shape of an embedding component ("-0.01234567": no exponent, at most 19
    // digits) read in one pass, exactly as from_chars would: the quotient of two exact doubles is
    // correctly rounded, and rounding it again to float can only go wrong when it sits exactly
    // on a midpoint between two floats, which is left to the general path, as is every other
    // shape. False without consuming anything.
    bool plainFloat(float &out) {
        static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const char *p = m_p;
        const bool negative = p < m_end && *p == '-';
        p += negative;
        auto digit = [&](const char *q) { return q < m_end && *q >= '0' && *q <= '9'; };
        if (!digit(p)) return false;
        quint64 mantissa = 0;
        int digits = 0, fraction = 0;
        if (*p == '0') {
            ++p;
        } else {
            for (; digit(p); ++p, ++digits) mantissa = mantissa * 10 + quint64(*p - '0');
        }
        if (p < m_end && *p == '.') {
            ++p;
            if (!digit(p)) return false;
            for (;;) {
                quint32 eight;
                // The digits <= 11 check keeps the count at 19 or below after adding eight more,
                // so the mantissa cannot overflow 64 bits.
                if (digits <= 11 && eightDigits(p, eight)) {
                    mantissa = mantissa * 100000000 + eight;
                    p += 8, digits += 8, fraction += 8;
                } else if (digit(p)) {
                    mantissa = mantissa * 10 + quint64(*p - '0');
                    ++p, ++digits, ++fraction;
                } else {
                    break;
                }
            }
        }
        // Up to 2^53, the mantissa is exact in a double, and so is every power of ten up to 1e22.
        // That makes the single division correctly rounded.
        if (digits > 19 || fraction > 22 || mantissa > (quint64(1) << 53)) return false;
        // An exponent, a second dot or digits after a lone leading zero send the number to the
        // general path, which accepts or rejects it under full JSON rules.
        if (p < m_end && (*p == 'e' || *p == 'E' || *p == '.' || (*p >= '0' && *p <= '9'))) return false;
        const double value = double(mantissa) / powers[fraction];
        if (value != 0 && value < 0x1p-125) return false; // float's subnormal range
        // A double keeps 29 more fraction bits than a float. When exactly the top one of those
        // bits is set, the value sits on a midpoint between two floats, and the conversion could
        // round differently from from_chars.
        if ((std::bit_cast<quint64>(value) & ((quint64(1) << 29) - 1)) == (quint64(1) << 28)) return false;
        const float f = float(value);
        out = negative ? -f : f;
        // Input is consumed only on success, so embedding can retry the same text with number.
        m_p = p;
        return true;
    }

    // Eight ASCII digits at `p` as one number, read at once (SWAR, little-endian loads);
    // false when fewer than eight bytes are left or any of them is not a digit.
    bool eightDigits(const char *p, quint32 &out) const {
        if (m_end - p < 8) return false;
        quint64 chunk;
        std::memcpy(&chunk, p, 8);
        if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) chunk = qbswap(chunk);
        // A byte passes only if its high nibble is 3 and adding 6 leaves that nibble 3, which
        // holds exactly for '0' through '9'.
        if (((chunk & 0xF0F0F0F0F0F0F0F0) | (((chunk + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4)) !=
            0x3333333333333333)
            return false;
        chunk -= 0x3030303030303030;
        // Loaded little-endian, the first character is the lowest byte. Each byte pair becomes a
        // two-digit value, then the next line folds pairs into four and then eight digits in the
        // upper 32 bits. "12345678" yields 12345678.
        chunk = chunk * 10 + (chunk >> 8); // pairs of digits
        chunk = (((chunk & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
                 (((chunk >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
                32;
        out = quint32(chunk);
        return true;
    }

    // Checks the grammar of a value under an unknown key and discards it. Any character that does
    // not start another kind of value is tried as a number, which rejects non-number input.
    bool skipValue(int depth) {
        if (depth > kMaxDepth || m_p >= m_end) return false;
        std::string_view s;
        std::string scratch;
        switch (*m_p) {
        case '"':
            return string(s, scratch);
        case '{':
            ++m_p;
            skipSpace();
            if (take('}')) return true;
            for (;;) {
                skipSpace();
                if (!string(s, scratch)) return false;
                skipSpace();
                if (!take(':')) return false;
                skipSpace();
                if (!skipValue(depth + 1)) return false;
                skipSpace();
                if (take('}')) return true;
                if (!take(',')) return false;
            }
        case '[':
            ++m_p;
            skipSpace();
            if (take(']')) return true;
            for (;;) {
                skipSpace();
                if (!skipValue(depth + 1)) return false;
                skipSpace();
                if (take(']')) return true;
                if (!take(',')) return false;
            }
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default: {
            double ignored;
            return number(ignored);
        }
        }
    }

    // "null" clears the embedding and "[]" gives an empty one. No bit is set here, and a repeated
    // key replaces the earlier value.
    bool embedding(std::optional<Embedding> &out) {
        if (literal("null")) {
            out.reset();
            return true;
        }
        if (!take('[')) return false;
        // Components go into a reused buffer first, then into the record in one copy: appending
        // to the list one float at a time costs more than reading the number.
        m_components.clear();
        skipSpace();
        if (!take(']')) {
            for (;;) {
                float f;
                // plainFloat takes the fast common shape. When it declines, number reads from the
                // same position because plainFloat consumed nothing.
                if (!plainFloat(f) && !number(f)) return false;
                m_components.push_back(f);
                skipSpace();
                if (take(']')) break;
                if (!take(',')) return false;
                skipSpace();
            }
        }
        out = Embedding(m_components.begin(), m_components.end());
        return true;
    }

    // Needs exactly 36 characters, with dashes at 8, 13, 18 and 23 and hex pairs everywhere else.
    // The 16 bytes come out in the same order writeUuid emits them.
    static bool uuid(std::string_view s, QUuid &out) {
        if (s.size() != 36) return false;
        uchar bytes[16];
        int n = 0;
        for (size_t i = 0; i < 36;) {
            if (i == 8 || i == 13 || i == 18 || i == 23) {
                if (s[i] != '-') return false;
                ++i;
                continue;
            }
            const int hi = JSONText::hexDigit(s[i]), lo = JSONText::hexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return false;
            bytes[n++] = static_cast<uchar>(hi * 16 + lo);
            i += 2;
        }
        out = QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char *>(bytes), 16));
        return true;
    }

    // Keys may come in any order. A repeated required key is accepted and its last value wins. An
    // empty object fails the required-key check.
    bool record(MemoryRecord &r) {
        if (!take('{')) return false;
        unsigned seen = 0;
        std::string_view key;
        std::string keyScratch;
        skipSpace();
        if (!take('}')) {
            for (;;) {
                if (!string(key, keyScratch)) return false;
                skipSpace();
                if (!take(':')) return false;
                skipSpace();
                if (!member(r, key, seen)) return false;
                skipSpace();
                if (take('}')) break;
                if (!take(',')) return false;
                skipSpace();
            }
        }
        return (seen & fRequired) == fRequired;
    }

    bool member(MemoryRecord &r, std::string_view key, unsigned &seen) {
        std::string_view value;
        if (key == "createdAt" || key == "lastAccessedAt") {
            if (!string(value, m_scratch)) return false;
            // A string with a ±hh:mm offset is converted to UTC, so the record keeps only the
            // instant.
            auto date = parseDate(QByteArrayView(value.data(), static_cast<qsizetype>(value.size())));
            if (!date) return false;
            if (key == "createdAt")
                r.createdAt = *date, seen |= fCreatedAt;
            else
                r.lastAccessedAt = *date, seen |= fLastAccessedAt;
            return true;
        }
        if (key == "embedding") return embedding(r.embedding);
        if (key == "id") {
            // The bit is set before validation, but a failure fails the whole decode, so the bit
            // never marks a bad value.
            seen |= fId;
            return string(value, m_scratch) && uuid(value, r.id);
        }
        if (key == "importance") {
            seen |= fImportance;
            return number(r.importance);
        }
        if (key == "kind") {
            if (!string(value, m_scratch)) return false;
            const auto kind =
                MemoryRecord::kindFromRaw(QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
            if (!kind) return false;
            r.kind = *kind;
            seen |= fKind;
            return true;
        }
        if (key == "text") {
            if (!string(value, m_scratch)) return false;
            r.text = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
            seen |= fText;
            return true;
        }
        // Unknown keys are skipped rather than rejected, so files with extra fields still load.
        return skipValue(0);
    }

    const char *m_p;
    const char *m_end;
    std::string m_scratch;
    std::vector<float> m_components;
};

} // namespace

// The estimate only sizes the first allocation, and the Writer grows if it is too small. 220 bytes
// cover the fixed keys of one record.
QByteArray encode(const QList<MemoryRecord> &records) {
    qsizetype estimate = 8;
    for (const MemoryRecord &r : records) {
        estimate += 220 + r.text.size() * 3 / 2;
        if (r.embedding) estimate += r.embedding->size() * 13;
    }
    Writer w(estimate);
    if (records.isEmpty()) {
        w.lit("[]\n");
        return w.finish();
    }
    w.lit("[\n");
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i) w.lit(",\n");
        writeRecord(w, records[i]);
    }
    w.lit("\n]\n");
    return w.finish();
}

// Returns either every record or nullopt. Nothing is salvaged from a partly valid file.
std::optional<QList<MemoryRecord>> decode(QByteArrayView bytes) {
    return Parser(bytes.data(), bytes.data() + bytes.size()).document();
}

// Returns exactly 20 bytes in the same form the file uses.
QByteArray formatDate(const QDateTime &date) {
    char buf[kDateLength];
    writeDate(buf, date);
    return QByteArray(buf, kDateLength);
}

std::optional<QDateTime> parseDate(QByteArrayView text) {
    // yyyy-MM-ddTHH:mm:ss then Z or ±hh:mm; nothing else (no fractions, no missing zone).
    const char *s = text.data();
    const qsizetype n = text.size();
    // The two accepted lengths are the Z form (20) and the ±hh:mm form (25). Every index the
    // checks below read lies within these lengths.
    if (n != 20 && n != 25) return std::nullopt;
    auto digits = [s](int at, int count, int &out) {
        out = 0;
        for (int i = at; i < at + count; ++i) {
            if (s[i] < '0' || s[i] > '9') return false;
            out = out * 10 + (s[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, sec;
    if (!digits(0, 4, y) || s[4] != '-' || !digits(5, 2, mo) || s[7] != '-' || !digits(8, 2, d) || s[10] != 'T' ||
        !digits(11, 2, h) || s[13] != ':' || !digits(14, 2, mi) || s[16] != ':' || !digits(17, 2, sec))
        return std::nullopt;
    // Year 0, hour 24 and a 60th second are rejected. The four-digit year makes this range match
    // what writeDate can produce.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > static_cast<int>(daysInMonth(y, static_cast<unsigned>(mo))) ||
        h > 23 || mi > 59 || sec > 59)
        return std::nullopt;
    int offset = 0;
    if (n == 20) {
        if (s[19] != 'Z') return std::nullopt;
    } else {
        int oh, om;
        if ((s[19] != '+' && s[19] != '-') || !digits(20, 2, oh) || s[22] != ':' || !digits(23, 2, om) || oh > 23 ||
            om > 59)
            return std::nullopt;
        // The offset is subtracted from local time to reach UTC: "…T10:00:00+02:00" gives offset
        // 7200 and becomes 08:00:00 UTC.
        offset = (oh * 3600 + om * 60) * (s[19] == '-' ? -1 : 1);
    }
    const qint64 secs = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 +
                        mi * 60 + sec - offset;
    return QDateTime::fromMSecsSinceEpoch(secs * 1000, Qt::UTC);
}

} // namespace MemoryFile
