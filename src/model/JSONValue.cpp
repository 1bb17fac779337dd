/*
 * Parses JSON text into JSONValue trees with a recursive-descent reader and writes trees back as
 * compact JSON. JSONReader moves a single pointer through the bytes: readValue looks at the first
 * byte and hands off to the object, array, string, number or literal readers. Every error goes
 * through fail, which throws JSONError with the byte offset. With keepText, each object and array
 * also records its byte range in a shared copy of the input, and writeValue writes that range back
 * verbatim instead of re-encoding the value. Numbers are checked against the JSON grammar before
 * conversion.
 */
#include "model/JSONValue.h"

#include "model/JSONText.h"
#include "model/MizzError.h"

#include <QStringDecoder>
#include <charconv>
#include <cmath>
#include <system_error>

// A strict RFC 8259 reader. Qt's reader would do for parsing, but it cannot report where a
// value sat in the text, which the gateway's tool calls need to send their extras back unchanged.
class JSONReader {
public:
    // m_json is held by reference and m_p/m_end point into its data, so the caller's array must
    // outlive the reader. The shared copy exists only when source ranges are kept, so offsets
    // taken from m_json remain valid in it.
    JSONReader(const QByteArray &json, bool keepText)
        : m_json(json), m_p(json.constData()), m_end(json.constData() + json.size()) {
        if (keepText) m_shared = std::make_shared<const QByteArray>(json);
    }

    // Whitespace is allowed on both sides of the single top-level value. Empty input fails with
    // "unexpected end at byte 0", and "1 2" fails at byte 2 because bytes remain.
    JSONValue readDocument() {
        skipSpace();
        JSONValue value = readValue(0);
        skipSpace();
        if (m_p != m_end) fail(QStringLiteral("unexpected text after the value"));
        return value;
    }

private:
    // The offset is wherever m_p stands, so callers move m_p to the offending byte before calling
    // this when they want a precise position.
    [[noreturn]] void fail(const QString &reason) const {
        throw JSONError(QStringLiteral("The data isn’t valid JSON (%1 at byte %2).")
                            .arg(reason)
                            .arg(qsizetype(m_p - m_json.constData())));
    }

    // Only the four JSON whitespace bytes are skipped; any other byte, including a non-breaking
    // space, is left for the caller to reject.
    void skipSpace() {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r')) ++m_p;
    }

    // On a mismatch m_p is left untouched, so "tru" fails as an unexpected character at the 't'.
    // "trueX" succeeds here, and the trailing 'X' is rejected later by whoever reads the next
    // token.
    bool consume(const char *word) {
        const char *p = m_p;
        for (; *word; ++word, ++p)
            if (p == m_end || *p != *word) return false;
        m_p = p;
        return true;
    }

    // The range runs from the opening bracket to just past the closing one, because it is taken
    // after the closing byte is consumed. Each value shares the one input copy and only stores two
    // offsets.
    void remember(JSONValue &value, const char *begin) const {
        if (!m_shared) return;
        auto source = std::make_shared<JSONValue::Source>();
        source->text = m_shared;
        source->begin = begin - m_json.constData();
        source->end = m_p - m_json.constData();
        value.m_source = std::move(source);
    }

    // depth counts open containers; only objects and arrays raise it, so a top-level object is
    // depth 1 and the 513th nested container fails against maxDepth. Scalars never recurse, which
    // keeps stack use bounded.
    JSONValue readValue(int depth) {
        if (m_p == m_end) fail(QStringLiteral("unexpected end"));
        switch (*m_p) {
        case '{':
            return readObject(depth + 1);
        case '[':
            return readArray(depth + 1);
        case '"':
            return JSONValue(readString());
        case 't':
            if (consume("true")) return JSONValue(true);
            break;
        case 'f':
            if (consume("false")) return JSONValue(false);
            break;
        case 'n':
            if (consume("null")) return JSONValue::null();
            break;
        default:
            if (*m_p == '-' || (*m_p >= '0' && *m_p <= '9')) return JSONValue(readNumber());
        }
        fail(QStringLiteral("unexpected character"));
    }

    JSONValue readObject(int depth) {
        if (depth > JSONValue::maxDepth) fail(QStringLiteral("nested too deeply"));
        // begin keeps the '{' for remember. A trailing comma such as {"a":1,} loops back and fails
        // with "expected a key" at the '}'.
        const char *begin = m_p++;
        JSONValue::Object object;
        skipSpace();
        if (m_p != m_end && *m_p == '}') {
            ++m_p;
        } else {
            for (;;) {
                skipSpace();
                if (m_p == m_end || *m_p != '"') fail(QStringLiteral("expected a key"));
                QString key = readString();
                skipSpace();
                if (m_p == m_end || *m_p != ':') fail(QStringLiteral("expected “:”"));
                ++m_p;
                skipSpace();
                object.insert(key, readValue(depth)); // a repeated key: the last one wins
                skipSpace();
                if (m_p != m_end && *m_p == ',') {
                    ++m_p;
                    continue;
                }
                if (m_p != m_end && *m_p == '}') {
                    ++m_p;
                    break;
                }
                fail(QStringLiteral("expected “,” or “}”"));
            }
        }
        JSONValue value(std::move(object));
        remember(value, begin);
        return value;
    }

    JSONValue readArray(int depth) {
        if (depth > JSONValue::maxDepth) fail(QStringLiteral("nested too deeply"));
        // In [1,] the loop calls readValue on ']', which fails as an unexpected character. Empty
        // arrays are handled only by the check before the loop.
        const char *begin = m_p++;
        JSONValue::Array array;
        skipSpace();
        if (m_p != m_end && *m_p == ']') {
            ++m_p;
        } else {
            for (;;) {
                skipSpace();
                array.append(readValue(depth));
                skipSpace();
                if (m_p != m_end && *m_p == ',') {
                    ++m_p;
                    continue;
                }
                if (m_p != m_end && *m_p == ']') {
                    ++m_p;
                    break;
                }
                fail(QStringLiteral("expected “,” or “]”"));
            }
        }
        JSONValue value(std::move(array));
        remember(value, begin);
        return value;
    }

    // A stateless decoder reports a sequence cut off at the piece's end as an error. Pieces are
    // split only at '"' or '\\', which are ASCII and never sit inside a multi-byte UTF-8 sequence,
    // so valid text is never split mid-character.
    void appendUtf8(QString &out, const char *begin, const char *end) {
        if (begin == end) return;
        // Each piece starts a fresh decoder, which would drop a U+FEFF at its start as a byte-order mark.
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString part = decoder.decode(QByteArrayView(begin, end - begin));
        if (decoder.hasError()) fail(QStringLiteral("invalid UTF-8"));
        out += part;
    }

    // Unescaped bytes are collected as a run starting at run and decoded in one go when an escape
    // or the closing quote ends it. Escaped characters are appended directly between runs.
    QString readString() {
        ++m_p; // opening quote
        QString out;
        const char *run = m_p;
        for (;;) {
            if (m_p == m_end) fail(QStringLiteral("unterminated string"));
            const unsigned char c = static_cast<unsigned char>(*m_p);
            if (c == '"') {
                appendUtf8(out, run, m_p);
                ++m_p;
                return out;
            }
            // Raw bytes below 0x20 (tab and newline included) must be escaped in JSON. Bytes 0x80
            // and up pass here and are checked by the UTF-8 decoder.
            if (c < 0x20) fail(QStringLiteral("control character in a string"));
            if (c != '\\') {
                ++m_p;
                continue;
            }
            appendUtf8(out, run, m_p);
            ++m_p;
            if (m_p == m_end) fail(QStringLiteral("unterminated string"));
            const char e = *m_p++;
            if (e == 'u') {
                const int codePoint = JSONText::readUnicodeEscape(m_p, m_end);
                if (codePoint < 0) fail(QStringLiteral("bad \\u escape"));
                // A lone surrogate cannot become valid text; keep the rest of the string.
                if (QChar::isSurrogate(char32_t(codePoint)))
                    out += QChar(QChar::ReplacementCharacter);
                else
                    out += QStringView(QChar::fromUcs4(char32_t(codePoint)));
            } else if (const char plain = JSONText::simpleEscape(e)) {
                out += QLatin1Char(plain);
            } else {
                fail(QStringLiteral("bad escape"));
            }
            run = m_p;
        }
    }

    // The grammar is checked by hand first, because std::from_chars would accept forms JSON
    // forbids, such as "01", "1." or ".5". For "01" the leading '0' ends the integer part, so the
    // number is "0" and the '1' fails later as extra text.
    double readNumber() {
        const char *begin = m_p;
        const char *p = m_p;
        auto digits = [&] {
            const char *start = p;
            while (p != m_end && *p >= '0' && *p <= '9') ++p;
            return p != start;
        };
        // A lone "-" reaches the digit check and fails there with m_p moved past the sign.
        if (*p == '-') ++p;
        if (p == m_end) fail(QStringLiteral("bad number"));
        if (*p == '0') {
            ++p;
        } else if (!digits()) {
            m_p = p;
            fail(QStringLiteral("bad number"));
        }
        bool negativeExponent = false;
        if (p != m_end && *p == '.') {
            ++p;
            if (!digits()) {
                m_p = p;
                fail(QStringLiteral("bad number"));
            }
        }
        if (p != m_end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != m_end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
            if (!digits()) {
                m_p = p;
                fail(QStringLiteral("bad number"));
            }
        }
        double value = 0;
        const auto [end, ec] = std::from_chars(begin, p, value);
        // from_chars reports out of range for both underflow and overflow. A negative exponent or
        // a leading zero integer part is taken as underflow: "1e-400" becomes 0.0 and "-1e-400"
        // becomes -0.0, while "1e400" fails.
        if (ec == std::errc::result_out_of_range) {
            // Too small rounds to zero; too large has no 64-bit value.
            const bool tiny = negativeExponent || begin[*begin == '-' ? 1 : 0] == '0';
            if (!tiny) fail(QStringLiteral("number out of range"));
            value = *begin == '-' ? -0.0 : 0.0;
        } else if (ec != std::errc() || end != p) {
            fail(QStringLiteral("bad number"));
        }
        m_p = p;
        return value;
    }

    const QByteArray &m_json;
    const char *m_p;
    const char *m_end;
    std::shared_ptr<const QByteArray> m_shared;
};

namespace {

// NaN and infinity have no JSON form, so they throw; a partly written out is discarded with the
// exception by toJson.
void writeNumber(QByteArray &out, double n) {
    if (!std::isfinite(n)) throw JSONError(QStringLiteral("A number that is not finite cannot be written as JSON."));
    // Whole numbers that a double holds exactly come out as plain integers (100000, not 1e+05);
    // anything else as the shortest text that reads back to the same double.
    constexpr double exactIntegers = 9007199254740992.0; // 2^53
    char buffer[32];
    // Above 2^53, not every integer is representable and the long long cast could lose the value,
    // so larger numbers take the double path: 100000.0 writes "100000", 1e300 writes "1e+300".
    // -0.0 also takes that path so its sign survives as "-0".
    const bool whole = n == std::trunc(n) && std::fabs(n) <= exactIntegers && !(n == 0 && std::signbit(n));
    const auto [end, ec] = whole ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(n))
                                 : std::to_chars(buffer, buffer + sizeof buffer, n);
    if (ec != std::errc()) throw JSONError(QStringLiteral("A number could not be written as JSON."));
    out.append(buffer, end - buffer);
}

void writeValue(QByteArray &out, const JSONValue &value);

} // namespace

// Builds a fresh buffer; an exception from a non-finite number leaves nothing behind.
QByteArray JSONValue::toJson() const {
    QByteArray out;
    writeValue(out, *this);
    return out;
}

// Returns a copy of the recorded byte range from the shared input; values not read by
// fromJsonKeepingText have no source and give nullopt.
std::optional<QByteArray> JSONValue::sourceText() const {
    if (!m_source) return std::nullopt;
    return m_source->text->mid(m_source->begin, m_source->end - m_source->begin);
}

namespace {
void writeValue(QByteArray &out, const JSONValue &value) {
    // A remembered source takes precedence over the value itself, so whitespace, original key
    // order and repeated keys come out exactly as read.
    if (const auto text = value.sourceText()) {
        out += *text;
        return;
    }
    switch (value.kind()) {
    case JSONValue::Kind::string:
        JSONText::appendQuoted(out, value.asString());
        break;
    case JSONValue::Kind::number:
        writeNumber(out, value.asNumber());
        break;
    case JSONValue::Kind::boolean:
        out += value.asBool() ? "true" : "false";
        break;
    case JSONValue::Kind::null:
        out += "null";
        break;
    case JSONValue::Kind::object: {
        out += '{';
        const auto &object = value.asObject();
        bool first = true;
        // Object is a QMap, so keys come out in sorted key order, not input order; {"b":1,"a":2}
        // re-encodes as {"a":2,"b":1}.
        for (auto it = object.cbegin(); it != object.cend(); ++it) {
            if (!first) out += ',';
            first = false;
            JSONText::appendQuoted(out, it.key());
            out += ':';
            writeValue(out, it.value());
        }
        out += '}';
        break;
    }
    case JSONValue::Kind::array: {
        out += '[';
        bool first = true;
        for (const JSONValue &element : value.asArray()) {
            if (!first) out += ',';
            first = false;
            writeValue(out, element);
        }
        out += ']';
        break;
    }
    }
}
} // namespace

// Both entry points differ only in whether containers remember their source text.
JSONValue JSONValue::fromJson(const QByteArray &json) { return JSONReader(json, false).readDocument(); }

JSONValue JSONValue::fromJsonKeepingText(const QByteArray &json) { return JSONReader(json, true).readDocument(); }
