// Hostile JSON text, as a model server, a settings file or a manifest may hand it over: each
// input reads or fails with a JSONError in bounded time, and the next read works.
#include "model/JSONValue.h"
#include "model/MizzError.h"

#include <QElapsedTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray nested(qsizetype depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

} // namespace

TEST(HostileJson, EachInputReadsOrFailsCleanlyAndTheNextReadWorks) {
    struct Row {
        const char *name;
        std::function<QByteArray()> make;             // made per row, so only one large input lives at a time
        std::function<void(const JSONValue &)> check; // empty: the read fails with a JSONError
    };
    const Row rows[] = {
        {"200,000 nested brackets", [] { return nested(200'000); }, {}},
        {"one level too deep", [] { return nested(JSONValue::maxDepth + 1); }, {}},
        {"nesting at the limit", [] { return nested(JSONValue::maxDepth); },
         [](const JSONValue &v) { EXPECT_TRUE(v.isArray()); }},
        {"a 100 MB string", [] { return '"' + QByteArray(100 * 1024 * 1024, 'a') + '"'; },
         [](const JSONValue &v) { EXPECT_EQ(v.asString().size(), 100 * 1024 * 1024); }},
        {"invalid UTF-8", [] { return QByteArray("\"\xC3\x28\""); }, {}},
        {"a byte never in UTF-8", [] { return QByteArray("\"\xFF\""); }, {}},
        {"an encoded surrogate", [] { return QByteArray("\"\xED\xA0\x80\""); }, {}},
        {"1e999", [] { return QByteArray("1e999"); }, {}},
        {"1e400", [] { return QByteArray("1e400"); }, {}},
        {"-0", [] { return QByteArray("-0"); },
         [](const JSONValue &v) {
             EXPECT_EQ(v.asNumber(), 0.0);
             EXPECT_TRUE(std::signbit(v.asNumber()));
             EXPECT_EQ(v.toJson(), QByteArray("-0"));
         }},
        {"duplicate keys", [] { return QByteArray(R"({"a":1,"b":2,"a":3})"); },
         [](const JSONValue &v) {
             EXPECT_EQ(v.asObject().keys(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
             EXPECT_EQ(v.asObject()[QStringLiteral("a")].asNumber(), 3.0);
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QElapsedTimer clock;
        clock.start();
        {
            const QByteArray text = row.make();
            if (row.check) {
                try {
                    row.check(JSONValue::fromJson(text));
                } catch (const JSONError &e) {
                    ADD_FAILURE() << e.description().toStdString();
                }
            } else {
                EXPECT_THROW(JSONValue::fromJson(text), JSONError);
            }
        }
        EXPECT_LT(clock.elapsed(), 20'000); // a hang, not a speed figure
        EXPECT_EQ(JSONValue::fromJson(R"({"next":[1,2]})").asObject()[QStringLiteral("next")].asArray().size(), 2);
    }
}
