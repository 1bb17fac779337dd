#pragma once

#include "model/MizzError.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

// Raised when a JSON value cannot be written or read as the expected record.
class JSONError : public MizzError {
public:
    using MizzError::MizzError;
};

// An arbitrary JSON tree. Numbers are always 64-bit floats; JSON's types stay apart
// (true is never 1, "1" stays a string). Cases in declaration order: string, number,
// bool, object, array, null.
class JSONValue {
public:
    using Object = QMap<QString, JSONValue>;
    using Array = QList<JSONValue>;
    struct Null {
        bool operator==(const Null &) const = default;
    };
    enum class Kind { string, number, boolean, object, array, null };

    JSONValue() : m_value(Null{}) {}
    JSONValue(Null) : m_value(Null{}) {}
    JSONValue(const QString &s) : m_value(s) {}
    JSONValue(const char16_t *s) : m_value(QString::fromUtf16(s)) {}
    JSONValue(double n) : m_value(n) {}
    JSONValue(int n) : m_value(double(n)) {}
    JSONValue(bool b) : m_value(b) {}
    JSONValue(Object o) : m_value(std::move(o)) {}
    JSONValue(Array a) : m_value(std::move(a)) {}

    static JSONValue null() { return JSONValue(Null{}); }

    Kind kind() const { return Kind(m_value.index()); }
    bool isString() const { return kind() == Kind::string; }
    bool isNumber() const { return kind() == Kind::number; }
    bool isBool() const { return kind() == Kind::boolean; }
    bool isObject() const { return kind() == Kind::object; }
    bool isArray() const { return kind() == Kind::array; }
    bool isNull() const { return kind() == Kind::null; }

    // Payload access; only valid for the matching kind (check first).
    const QString &asString() const { return std::get<QString>(m_value); }
    double asNumber() const { return std::get<double>(m_value); }
    bool asBool() const { return std::get<bool>(m_value); }
    const Object &asObject() const { return std::get<Object>(m_value); }
    const Array &asArray() const { return std::get<Array>(m_value); }

    // Compact JSON text. Whole numbers are written without a fraction (4096, not 4096.0);
    // other numbers in the shortest form that reads back to the same double.
    // Throws JSONError for a non-finite number.
    QByteArray toJson() const;
    // Parses one JSON text. Throws JSONError when it is not valid JSON (bad syntax, invalid
    // UTF-8, a number beyond the double range, nesting deeper than maxDepth).
    static JSONValue fromJson(const QByteArray &json);

    // Like fromJson, but every object and array remembers the exact text it was read from,
    // and toJson() writes that text again verbatim. For values a server wants back byte for byte.
    static JSONValue fromJsonKeepingText(const QByteArray &json);
    // The exact source text of an object or array read by fromJsonKeepingText.
    std::optional<QByteArray> sourceText() const;

    // Compares the values only (not any remembered source text).
    bool operator==(const JSONValue &other) const { return m_value == other.m_value; }

    static constexpr int maxDepth = 512;

private:
    friend class JSONReader;
    struct Source {
        std::shared_ptr<const QByteArray> text;
        qsizetype begin = 0;
        qsizetype end = 0;
    };

    std::variant<QString, double, bool, Object, Array, Null> m_value;
    std::shared_ptr<const Source> m_source;
};
