/*
 * Checks how JSONValue reads and writes and how OllamaMessage maps to it. Kinds stay distinct,
 * strings keep escapes, surrogate pairs and byte order marks, and malformed text throws JSONError.
 * Numbers are written to read back exactly, and objects are written compact with sorted keys.
 * fromJsonKeepingText keeps each value's source bytes and writes them back verbatim. The last test
 * feeds truncated and byte-flipped fixture replies to check that each input parses or throws
 * JSONError.
 */
#include "TestPaths.h"
#include "model/JSONValue.h"
#include "model/MizzError.h"
#include "model/OllamaMessage.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {
JSONValue parse(const char *json) { return JSONValue::fromJson(QByteArray(json)); }
QStringList keys(const JSONValue &v) { return v.asObject().keys(); }
} // namespace

TEST(JSONValue, ReadingKeepsTypesApart) {
    const JSONValue v = parse(R"({"a": 1, "b": true, "c": null, "d": [1, "x"], "e": {"f": 2.5}})");
    ASSERT_TRUE(v.isObject());
    const auto &o = v.asObject();
    ASSERT_TRUE(o[QStringLiteral("a")].isNumber());
    EXPECT_EQ(o[QStringLiteral("a")].asNumber(), 1.0);
    ASSERT_TRUE(o[QStringLiteral("b")].isBool());
    EXPECT_TRUE(o[QStringLiteral("b")].asBool());
    EXPECT_TRUE(o[QStringLiteral("c")].isNull());
    const JSONValue::Array d = o[QStringLiteral("d")].asArray();
    ASSERT_EQ(d.size(), 2);
    EXPECT_TRUE(d[0].isNumber());
    EXPECT_EQ(d[1].asString(), QStringLiteral("x"));
    EXPECT_EQ(o[QStringLiteral("e")].asObject()[QStringLiteral("f")].asNumber(), 2.5);

    struct Row {
        const char *json;
        JSONValue::Kind kind;
    };
    // Quoted literals such as "false" and "1" must stay strings, and surrounding whitespace is
    // allowed around a top-level null.
    const Row rows[] = {
        {"false", JSONValue::Kind::boolean},    {"0", JSONValue::Kind::number},
        {"\"false\"", JSONValue::Kind::string}, {"\"1\"", JSONValue::Kind::string},
        {"{}", JSONValue::Kind::object},        {"[]", JSONValue::Kind::array},
        {" null ", JSONValue::Kind::null},      {"-0.5e-3", JSONValue::Kind::number},
    };
    for (const Row &row : rows) EXPECT_EQ(parse(row.json).kind(), row.kind) << row.json;
    EXPECT_FALSE(parse("false").asBool());
    EXPECT_TRUE(parse("{}").asObject().isEmpty());
    EXPECT_TRUE(parse("[]").asArray().isEmpty());
}

TEST(JSONValue, ReadsStringsWithEscapesAndUnicode) {
    EXPECT_EQ(parse(R"("a\"b\\c\/d\n\u00e9\ud83d\ude00")").asString(),
              QStringLiteral("a\"b\\c/d\n") + QChar(0xE9) + QString::fromUtf8("\xF0\x9F\x98\x80"));
    EXPECT_EQ(parse("\"caf\xC3\xA9 \xE2\x80\x94\"").asString(), QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x94"));
    // A lone surrogate escape cannot become text; it is replaced, the rest kept.
    EXPECT_EQ(parse(R"("x\ud800y")").asString(),
              QStringLiteral("x") + QChar(QChar::ReplacementCharacter) + QStringLiteral("y"));
}

TEST(JSONValue, RejectsMalformedText) {
    // Each entry breaks one grammar rule: trailing commas, single quotes, leading zeros, bare
    // dots, a leading plus, a raw tab inside a string, unknown escapes, trailing content, and the
    // NaN and Infinity words.
    const char *bad[] = {
        "",
        "  ",
        "{",
        "[1,]",
        "{\"a\":1,}",
        "{'a':1}",
        "tru",
        "nul",
        "01",
        "1.",
        ".5",
        "-",
        "1e",
        "+1",
        "\"unterminated",
        "\"tab\there\"",
        "\"bad \\x escape\"",
        "\"\\u12g4\"",
        "[1] [2]",
        "{\"a\" 1}",
        "NaN",
        "Infinity",
    };
    for (const char *json : bad) EXPECT_THROW(parse(json), JSONError) << json;
    // Hostile text (deep nesting, huge numbers, invalid UTF-8) is in HostileInputTest.cpp.
    // Tiny numbers round to zero instead of failing.
    EXPECT_EQ(parse("1e-400").asNumber(), 0.0);
}

TEST(JSONValue, WritesNumbersExactly) {
    struct Row {
        double value;
        const char *text;
    };
    // Integers up to 9007199254740992 are written without exponent or fraction, while 1e17 and
    // 1e21 take exponent form. Negative zero keeps its sign as "-0".
    const Row rows[] = {
        {4096, "4096"},
        {0, "0"},
        {-3, "-3"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {1e21, "1e+21"},
        {123456789, "123456789"},
        {-0.000125, "-0.000125"},
        {100000, "100000"},
        {-2e6, "-2000000"},
        {9007199254740992.0, "9007199254740992"},
        {1e17, "1e+17"},
        {-0.0, "-0"},
    };
    for (const Row &row : rows) EXPECT_EQ(JSONValue(row.value).toJson(), QByteArray(row.text)) << row.text;
    // The extremes, including the smallest subnormal and the largest double of each sign, must
    // read back as identical doubles.
    for (double v : {0.1, 1.0 / 3, 6.02214076e23, 5e-324, std::numeric_limits<double>::max(), -1.7976931348623157e308})
        EXPECT_EQ(JSONValue::fromJson(JSONValue(v).toJson()).asNumber(), v);
}

TEST(JSONValue, KeepsEveryCharacterOfAStringByteOrderMarksIncluded) {
    // U+FEFF as raw UTF-8, at the start, after an escape, and alone.
    for (const char *text : {"\"\xEF\xBB\xBFx\"", "\"a\\n\xEF\xBB\xBF\"", "\"\xEF\xBB\xBF\""}) {
        const QString read = JSONValue::fromJson(QByteArray(text)).asString();
        EXPECT_TRUE(read.contains(QChar(0xFEFF))) << text;
        // Writing and reading again keeps U+FEFF, so it is treated as string content and never
        // stripped as a leading mark.
        EXPECT_EQ(JSONValue::fromJson(JSONValue(read).toJson()).asString(), read) << text;
    }
    EXPECT_EQ(JSONValue::fromJson("\"\xEF\xBB\xBFx\"").asString(), QString(QChar(0xFEFF)) + u'x');
}

TEST(JSONValue, NonFiniteNumbersCannotBeWritten) {
    for (double v : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // Non-finite numbers throw even when nested in an array inside an object, so one bad value
        // aborts the whole write.
        EXPECT_THROW(JSONValue(v).toJson(), JSONError);
        EXPECT_THROW(JSONValue(JSONValue::Object{{QStringLiteral("t"), JSONValue(JSONValue::Array{v})}}).toJson(),
                     JSONError);
    }
}

TEST(JSONValue, WritesCompactTextThatReadsBack) {
    const JSONValue v(JSONValue::Object{
        {QStringLiteral("s"), QStringLiteral("q\"\\\n\x01 é")},
        {QStringLiteral("b"), false},
        {QStringLiteral("n"), JSONValue::null()},
        {QStringLiteral("a"), JSONValue::Array{1, QStringLiteral("x"), JSONValue::Object{}}},
    });
    EXPECT_EQ(v.toJson(),
              QByteArray("{\"a\":[1,\"x\",{}],\"b\":false,\"n\":null,\"s\":\"q\\\"\\\\\\n\\u0001 \xC3\xA9\"}"));
    EXPECT_EQ(JSONValue::fromJson(v.toJson()), v);
}

TEST(JSONValue, KeepingTextWritesTheSourceVerbatim) {
    const QByteArray source = "{ \"google\" : {\"thought_signature\":\"<Sig\\u0041>\", \"n\": 1.50} }";
    const JSONValue kept = JSONValue::fromJsonKeepingText("  " + source + "\n");
    EXPECT_EQ(kept.toJson(), source);
    EXPECT_EQ(kept.asObject()[QStringLiteral("google")].sourceText(),
              QByteArray("{\"thought_signature\":\"<Sig\\u0041>\", \"n\": 1.50}"));
    // Inside a larger value it is still written as it came.
    const JSONValue outer(JSONValue::Object{{QStringLiteral("extra_content"), kept}});
    EXPECT_EQ(outer.toJson(), "{\"extra_content\":" + source + "}");
    EXPECT_FALSE(JSONValue::fromJson(source).sourceText());
}

TEST(OllamaMessage, ReadsPresenceRules) {
    const auto msg = [](const char *json) { return OllamaMessage::fromJSONValue(parse(json)); };
    // role and content are required, and content must be a string, not null. An array is not a
    // message at all.
    EXPECT_THROW(msg(R"({"role":"assistant"})"), JSONError);
    EXPECT_THROW(msg(R"({"role":"assistant","content":null})"), JSONError);
    EXPECT_THROW(msg(R"({"content":""})"), JSONError);
    EXPECT_THROW(msg(R"([])"), JSONError);

    // An empty tool_calls array is kept as present but empty, which differs from an absent key.
    // Unknown keys such as "extra" are ignored.
    const OllamaMessage empty = msg(R"({"role":"assistant","content":"","tool_calls":[]})");
    ASSERT_TRUE(empty.toolCalls.has_value());
    EXPECT_TRUE(empty.toolCalls->isEmpty());
    const OllamaMessage none = msg(R"({"role":"assistant","content":"hi","extra":1})");
    EXPECT_FALSE(none.toolCalls.has_value());
    EXPECT_FALSE(none.toolName.has_value());
    EXPECT_FALSE(none.toolCallID.has_value());

    const OllamaMessage call = msg(R"({"role":"assistant","content":"","tool_calls":[
        {"function":{"name":"get_weather","arguments":{"city":"Tokyo","days":2}}}]})");
    ASSERT_EQ(call.toolCalls->size(), 1);
    EXPECT_FALSE(call.toolCalls->at(0).id.has_value());
    EXPECT_EQ(call.toolCalls->at(0).function.name, QStringLiteral("get_weather"));
    EXPECT_EQ(call.toolCalls->at(0).function.arguments[QStringLiteral("days")].asNumber(), 2.0);

    // A tool call needs a function with both a name and an object of arguments. A string of JSON
    // is refused. tool_calls must be an array and tool_name a string.
    const char *badCalls[] = {
        R"({"role":"a","content":"","tool_calls":[{"id":"x"}]})",
        R"({"role":"a","content":"","tool_calls":[{"function":{"arguments":{}}}]})",
        R"({"role":"a","content":"","tool_calls":[{"function":{"name":"n"}}]})",
        R"({"role":"a","content":"","tool_calls":[{"function":{"name":"n","arguments":"{}"}}]})",
        R"({"role":"a","content":"","tool_calls":{}})",
        R"({"role":"a","content":"","tool_name":3})",
    };
    for (const char *json : badCalls) EXPECT_THROW(msg(json), JSONError) << json;
}

TEST(OllamaMessage, WritesOnlyPresentKeysAndRoundTrips) {
    const OllamaMessage plain{QStringLiteral("user"), QString(), std::nullopt, std::nullopt, std::nullopt};
    // Absent optionals write no key at all, and an empty content is still written.
    EXPECT_EQ(keys(plain.toJSONValue()), (QStringList{QStringLiteral("content"), QStringLiteral("role")}));
    EXPECT_EQ(plain.toJSONValue().toJson(), QByteArray(R"({"content":"","role":"user"})"));

    OllamaToolCall call{QStringLiteral("call_1"),
                        {QStringLiteral("remember"), {{QStringLiteral("fact"), QStringLiteral("likes tea")}}},
                        JSONValue(JSONValue::Object{{QStringLiteral("k"), true}}),
                        QStringLiteral("{\"fact\":\"likes tea\"}")};
    const OllamaMessage withCalls{QStringLiteral("assistant"), QString(), QList<OllamaToolCall>{call}, std::nullopt,
                                  std::nullopt};
    EXPECT_EQ(keys(withCalls.toJSONValue()),
              (QStringList{QStringLiteral("content"), QStringLiteral("role"), QStringLiteral("tool_calls")}));
    EXPECT_EQ(keys(withCalls.toJSONValue().asObject()[QStringLiteral("tool_calls")].asArray()[0]),
              (QStringList{QStringLiteral("function"), QStringLiteral("gatewayExtraContent"),
                           QStringLiteral("gatewayRawArguments"), QStringLiteral("id")}));

    // The round trip goes through text, so the gateway fields must survive a write and a read, not
    // only a copy.
    const OllamaMessage back = OllamaMessage::fromJSONValue(JSONValue::fromJson(withCalls.toJSONValue().toJson()));
    ASSERT_TRUE(back.toolCalls && back.toolCalls->size() == 1);
    const OllamaToolCall &c = back.toolCalls->at(0);
    EXPECT_EQ(c.id, call.id);
    EXPECT_EQ(c.function.name, call.function.name);
    EXPECT_EQ(c.function.arguments, call.function.arguments);
    EXPECT_EQ(c.gatewayExtraContent, call.gatewayExtraContent);
    EXPECT_EQ(c.gatewayRawArguments, call.gatewayRawArguments);

    const OllamaMessage tool{QStringLiteral("tool"), QStringLiteral("done"), std::nullopt, QStringLiteral("remember"),
                             QStringLiteral("call_1")};
    // A tool-role message keeps toolName and toolCallID, and leaves toolCalls absent rather than
    // empty.
    const OllamaMessage toolBack = OllamaMessage::fromJSONValue(tool.toJSONValue());
    EXPECT_EQ(toolBack.toolName, tool.toolName);
    EXPECT_EQ(toolBack.toolCallID, tool.toolCallID);
    EXPECT_FALSE(toolBack.toolCalls.has_value());
}

TEST(JSONValue, MangledRepliesFailCleanly) {
    // Real replies, truncated and with bytes flipped: every result is a value or a JSONError.
    const QDir wire(QStringLiteral(MIZZPET_FIXTURES_DIR "/wire"));
    // A fixed seed makes every truncation and flip the same on each run, so a failure can be
    // reproduced.
    std::mt19937 random(20261212);
    int parsed = 0;
    for (const QString &name : wire.entryList(QDir::Files)) {
        QFile file(wire.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray original = file.readAll();
        if (original.isEmpty()) continue;
        for (int round = 0; round < 200; ++round) {
            // Prefix lengths run from 0 to the full size inclusive, so whole unchanged replies are
            // among the inputs.
            QByteArray text = original.left(qsizetype(random() % (original.size() + 1)));
            // Odd rounds also overwrite three random positions with random bytes, which may repeat
            // a position.
            if (round % 2 && !text.isEmpty())
                for (int flips = 0; flips < 3; ++flips) text[qsizetype(random() % text.size())] = char(random() % 256);
            try {
                const JSONValue value = JSONValue::fromJsonKeepingText(text);
                (void)value.toJson();
                ++parsed;
            } catch (const JSONError &) {
            }
        }
    }
    // At least one input must parse, which shows the loop reached successful reads and did not
    // reject everything.
    EXPECT_GT(parsed, 0);
}
