/*
 * Exercises the record file codec. decode returns an empty optional when any part of the bytes is
 * malformed, and an engaged list otherwise. encode writes a pretty-printed array with sorted keys,
 * whole-second UTC dates, upper-case ids and shortest floats. Most cases are built by editing one
 * valid record through substring replacement. Round-trip and float tests compare decode against
 * encode and std::from_chars bit for bit. parseDate and formatDate are tested directly.
 */
#include "memory/MemoryFile.h"

#include <QTimeZone>
#include <bit>
#include <charconv>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace {

// The one valid record all cases derive from. Its id, kind, dates, text and embedding are the
// exact substrings that withChange targets.
const QByteArray kGoodRecord =
    R"({"createdAt":"2026-01-01T00:00:00Z","id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","importance":0.5,)"
    R"("kind":"semantic","lastAccessedAt":"2026-01-02T03:04:05Z","text":"Likes tea","embedding":[0.5,-1.25]})";

// Replaces every occurrence of from in the good record and wraps the result in a one-element
// array. If from does not occur, the record is left as it was.
QByteArray withChange(const char *from, const char *to) {
    QByteArray record = kGoodRecord;
    record.replace(from, to);
    return "[" + record + "]";
}

// Expected instants are built in UTC. Parsed offsets must land on the same instant to compare
// equal.
QDateTime utc(int y, int mo, int d, int h, int mi, int s) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

TEST(MemoryFile, ReadsAWellFormedRecord) {
    const auto records = MemoryFile::decode("[" + kGoodRecord + "]");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1);
    const MemoryRecord &r = records->first();
    EXPECT_EQ(r.id, QUuid(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}")));
    EXPECT_EQ(r.kind, MemoryRecord::Kind::semantic);
    EXPECT_EQ(r.text, QStringLiteral("Likes tea"));
    EXPECT_EQ(r.createdAt, utc(2026, 1, 1, 0, 0, 0));
    EXPECT_EQ(r.lastAccessedAt, utc(2026, 1, 2, 3, 4, 5));
    EXPECT_EQ(r.importance, 0.5);
    EXPECT_EQ(r.embedding, std::optional<Embedding>(Embedding{0.5f, -1.25f}));
}

// Each row changes one detail the format allows. decode must still yield exactly one record, and
// the row's check inspects the changed field. For example, 01:30 at +01:30 and 22:00 on the
// previous day at -02:00 both equal midnight UTC.
TEST(MemoryFile, AcceptsWhatTheFormatAllows) {
    struct Row {
        const char *name;
        QByteArray file;
        std::function<void(const MemoryRecord &)> check;
    };
    const std::vector<Row> rows = {
        {"numeric offset", withChange("2026-01-01T00:00:00Z", "2026-01-01T01:30:00+01:30"),
         [](const MemoryRecord &r) { EXPECT_EQ(r.createdAt, utc(2026, 1, 1, 0, 0, 0)); }},
        {"negative offset", withChange("2026-01-01T00:00:00Z", "2025-12-31T22:00:00-02:00"),
         [](const MemoryRecord &r) { EXPECT_EQ(r.createdAt, utc(2026, 1, 1, 0, 0, 0)); }},
        {"lower-case uuid", withChange("6F9619FF-8B86-D011-B42D-00C04FC964FF", "6f9619ff-8b86-d011-b42d-00c04fc964ff"),
         [](const MemoryRecord &r) { EXPECT_EQ(r.id, QUuid(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"))); }},
        {"null embedding", withChange("[0.5,-1.25]", "null"), [](const MemoryRecord &r) { EXPECT_FALSE(r.embedding); }},
        {"no embedding", withChange(R"(,"embedding":[0.5,-1.25])", ""),
         [](const MemoryRecord &r) { EXPECT_FALSE(r.embedding); }},
        {"empty embedding", withChange("[0.5,-1.25]", "[ ]"),
         [](const MemoryRecord &r) { EXPECT_EQ(r.embedding, std::optional<Embedding>(Embedding{})); }},
        {"unknown keys of any shape", withChange(R"("kind")", R"("mood":{"a":[1,true,null,{"b":"\u00e9"}]},"kind")"),
         [](const MemoryRecord &r) { EXPECT_EQ(r.text, QStringLiteral("Likes tea")); }},
        {"escapes", withChange("Likes tea", R"(Caf\u00e9 \"tea\"\n\ud83d\ude00\/)"),
         [](const MemoryRecord &r) { EXPECT_EQ(r.text, QString::fromUtf8("Café \"tea\"\n😀/")); }},
        {"integer importance", withChange("0.5", "1"), [](const MemoryRecord &r) { EXPECT_EQ(r.importance, 1.0); }},
        {"float too small for 32 bits", withChange("[0.5,-1.25]", "[1e-60,-2.5E-3]"),
         [](const MemoryRecord &r) {
             // 1e-60 is below the smallest float and reads as zero instead of failing. An
             // upper-case E exponent is accepted too.
             EXPECT_EQ(r.embedding, std::optional<Embedding>(Embedding{0.0f, -0.0025f}));
         }},
        {"leap day", withChange("2026-01-01T00:00:00Z", "2024-02-29T23:59:59Z"),
         [](const MemoryRecord &r) { EXPECT_EQ(r.createdAt, utc(2024, 2, 29, 23, 59, 59)); }},
        {"white space and byte order mark", "\xEF\xBB\xBF \n[\r\n\t" + kGoodRecord + " ]\n",
         [](const MemoryRecord &r) { EXPECT_EQ(r.kind, MemoryRecord::Kind::semantic); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto records = MemoryFile::decode(row.file);
        ASSERT_TRUE(records);
        ASSERT_EQ(records->size(), 1);
        row.check(records->first());
    }
    // An empty array is an engaged optional holding an empty list, which is distinct from the
    // failure result.
    EXPECT_EQ(MemoryFile::decode("[]"), std::optional<QList<MemoryRecord>>(QList<MemoryRecord>{}));
}

// Any single fault fails the whole decode. In "one bad record among good ones", mid(1) drops the
// edited file's leading bracket, so the bytes read "[good,bad]" and even the good first record is
// lost.
TEST(MemoryFile, RejectsTheWholeFileForAnyFault) {
    const QByteArray good = "[" + kGoodRecord + "]";
    const std::vector<std::pair<const char *, QByteArray>> rows = {
        {"empty file", ""},
        {"truncated", good.left(good.size() / 2)},
        {"truncated after the array", good.chopped(1)},
        {"trailing garbage", good + "x"},
        {"top-level object", kGoodRecord},
        {"one bad record among good ones", "[" + kGoodRecord + "," + withChange("semantic", "dream").mid(1)},
        {"unknown kind", withChange("semantic", "dream")},
        {"kind in another case", withChange("semantic", "Semantic")},
        {"importance as string", withChange("0.5", "\"0.5\"")},
        {"importance as boolean", withChange("0.5", "true")},
        {"importance null", withChange("0.5", "null")},
        {"importance NaN", withChange("0.5", "NaN")},
        {"importance too large", withChange("0.5", "1e400")},
        {"number with leading zero", withChange("0.5", "00.5")},
        {"number with bare point", withChange("0.5", "5.")},
        {"text as number", withChange("\"Likes tea\"", "42")},
        {"text with raw control character", withChange("Likes tea", "Likes\ttea")},
        {"text with invalid UTF-8", withChange("Likes tea", "Likes \xC3\x28 tea")},
        {"text with lone surrogate escape", withChange("Likes tea", "Likes \\ud83d tea")},
        {"embedding as string", withChange("[0.5,-1.25]", "\"0.5\"")},
        {"embedding with string", withChange("[0.5,-1.25]", "[0.5,\"x\"]")},
        {"embedding beyond 32-bit range", withChange("[0.5,-1.25]", "[0.5,1e39]")},
        {"embedding with trailing comma", withChange("[0.5,-1.25]", "[0.5,]")},
        {"id with braces",
         withChange("\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"", "\"{6F9619FF-8B86-D011-B42D-00C04FC964FF}\"")},
        {"id not hex", withChange("6F9619FF", "6F9619FG")},
        {"id as number", withChange("\"6F9619FF-8B86-D011-B42D-00C04FC964FF\"", "7")},
        {"missing text", withChange(R"(,"text":"Likes tea")", "")},
        {"missing lastAccessedAt", withChange(R"("lastAccessedAt":"2026-01-02T03:04:05Z",)", "")},
        {"fractional seconds", withChange("2026-01-01T00:00:00Z", "2026-01-01T00:00:00.500Z")},
        {"no zone", withChange("2026-01-01T00:00:00Z", "2026-01-01T00:00:00")},
        {"date only", withChange("2026-01-01T00:00:00Z", "2026-01-01")},
        {"space instead of T", withChange("2026-01-01T00:00:00Z", "2026-01-01 00:00:00Z")},
        {"February 30", withChange("2026-01-01T00:00:00Z", "2026-02-30T00:00:00Z")},
        {"hour 24", withChange("2026-01-01T00:00:00Z", "2026-01-01T24:00:00Z")},
        {"date as number", withChange("\"2026-01-01T00:00:00Z\"", "1767225600")},
        {"deep nesting in an unknown key", withChange(R"("kind")", QByteArray(100000, '[') + R"(],"kind")")},
    };
    for (const auto &[name, file] : rows) {
        EXPECT_FALSE(MemoryFile::decode(file)) << name;
    }
}

TEST(MemoryFile, WritesSortedKeysWholeSecondsUpperCaseIdsAndShortFloats) {
    MemoryRecord with;
    with.id = QUuid(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
    with.kind = MemoryRecord::Kind::episodic;
    with.text = QString::fromUtf8("Said \"hi\"\n\tand 😀");
    with.createdAt = QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
    with.lastAccessedAt = QDateTime(QDate(2025, 3, 4), QTime(7, 6, 7), QTimeZone(7200));
    with.importance = 0.1;
    with.embedding = Embedding{0.0123456f, 1.0f / 3.0f, -2.0f, 1e-7f};
    MemoryRecord without = with;
    without.kind = MemoryRecord::Kind::summary;
    without.embedding.reset();

    const QByteArray expected = "[\n"
                                "  {\n"
                                "    \"createdAt\" : \"2025-03-04T05:06:07Z\",\n"
                                "    \"embedding\" : [0.0123456, 0.33333334, -2, 1e-07],\n"
                                "    \"id\" : \"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\n"
                                "    \"importance\" : 0.1,\n"
                                "    \"kind\" : \"episodic\",\n"
                                "    \"lastAccessedAt\" : \"2025-03-04T05:06:07Z\",\n"
                                "    \"text\" : \"Said \\\"hi\\\"\\n\\tand \xF0\x9F\x98\x80\"\n"
                                "  },\n"
                                "  {\n"
                                "    \"createdAt\" : \"2025-03-04T05:06:07Z\",\n"
                                "    \"id\" : \"6F9619FF-8B86-D011-B42D-00C04FC964FF\",\n"
                                "    \"importance\" : 0.1,\n"
                                "    \"kind\" : \"summary\",\n"
                                "    \"lastAccessedAt\" : \"2025-03-04T05:06:07Z\",\n"
                                "    \"text\" : \"Said \\\"hi\\\"\\n\\tand \xF0\x9F\x98\x80\"\n"
                                "  }\n"
                                "]\n";
    EXPECT_EQ(MemoryFile::encode({with, without}), expected);
    // An empty list still ends with a newline.
    EXPECT_EQ(MemoryFile::encode({}), QByteArray("[]\n"));
}

// Indexes 0–3 are cast to Kind. The texts carry control characters, a backslash, a quote, U+2028
// and a character outside the BMP. Even indexes get extreme floats: the largest finite value, the
// smallest normal, the smallest subnormal and negative zero.
TEST(MemoryFile, ReadsBackWhatItWrites) {
    QList<MemoryRecord> records;
    for (int i = 0; i < 4; ++i) {
        MemoryRecord r;
        r.id = QUuid::createUuid();
        r.kind = MemoryRecord::Kind(i);
        r.text = QString::fromUtf8("r\u00e9cord %1 \x01\x1f \\ \" \u2028 \U0001F431").arg(i);
        r.createdAt = QDateTime::fromSecsSinceEpoch(1700000000 + i * 86400, Qt::UTC);
        r.lastAccessedAt = r.createdAt.addSecs(59);
        r.importance = 1.0 / (i + 3);
        if (i % 2 == 0) r.embedding = Embedding{1.0f / (i + 7), -3.4028235e38f, 1.1754944e-38f, 1e-45f, -0.0f};
        records.append(r);
    }
    EXPECT_EQ(MemoryFile::decode(MemoryFile::encode(records)), std::optional(records));
}

// Components are read by a fast path for the usual shape and by from_chars for the rest; both
// must give from_chars's float, including next to midpoints and at the subnormal edge.
TEST(MemoryFile, EmbeddingComponentsReadExactlyAsFromChars) {
    // The hand-picked strings cover both signed zeros, 16777217 (2^24+1, which must round), the
    // float limits, and long decimals. These include one exactly halfway between 0.5 and the next
    // float, and one a hair above that.
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "0.0",
                                      "-0.0",
                                      "1",
                                      "0.1",
                                      "-0.30000001",
                                      "0.012345678",
                                      "123456789.5",
                                      "16777217",
                                      "16777219",
                                      "0.000000000000000000001",
                                      "1.17549435e-38",
                                      "1e-45",
                                      "3.4028235e38",
                                      "0.33333334326744079589843750",
                                      "9007199254740993",
                                      "0.5000000298023223876953125",
                                      "0.50000002980232238769531250001",
                                      "0.00000000000000000000000000000000000001175494210692441"};
    // The fixed seed makes the generated list the same on every run.
    std::mt19937 rng(11);
    std::normal_distribution<float> normal(0.0f, 0.03f);
    for (int i = 0; i < 4000; ++i) {
        char buffer[32];
        // Odd i draws small normal values like typical embedding components. Even i reinterprets
        // random bits masked with 0x7f7fffff, which clears the sign and caps the exponent field at
        // 254, so the value is never infinite or NaN.
        const float f = i % 2 ? normal(rng) : std::bit_cast<float>(quint32(rng()) & 0x7f7fffffu);
        // to_chars writes the shortest string that reads back to f.
        texts.emplace_back(buffer, std::to_chars(buffer, buffer + sizeof buffer, f).ptr);
        if (i % 7 == 0) texts.emplace_back(std::to_string(double(f))); // fixed six decimals
    }
    QByteArray embedding = "[";
    for (const std::string &t : texts) embedding += QByteArray::fromStdString(t) + ",";
    // Overwrites the trailing comma with the closing bracket.
    embedding.back() = ']';
    // All strings become one record's embedding, so a single decode parses every case.
    const auto records = MemoryFile::decode(withChange("[0.5,-1.25]", embedding.constData()));
    ASSERT_TRUE(records);
    const Embedding &read = *records->first().embedding;
    ASSERT_EQ(read.size(), qsizetype(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i) {
        float expected = 0;
        std::from_chars(texts[i].data(), texts[i].data() + texts[i].size(), expected);
        // Comparing bit patterns makes -0 against 0 and any one-ulp difference fail.
        EXPECT_EQ(std::bit_cast<quint32>(read[qsizetype(i)]), std::bit_cast<quint32>(expected)) << texts[i];
    }
}

// formatDate truncates rather than rounds, so 23:59:59.999 stays in 1969, and 21:30 at -01:00
// becomes 22:30Z. parseDate applies -00:30 by adding half an hour. The rejected inputs are 1900
// (not a leap year), month 13, minute 60, second 60, an offset without a colon, a lower-case z,
// year 0000 and a one-digit month.
TEST(MemoryFile, DatesAreWholeSecondUtcAndStrict) {
    EXPECT_EQ(MemoryFile::formatDate(QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)),
              QByteArray("1969-12-31T23:59:59Z"));
    EXPECT_EQ(MemoryFile::formatDate(QDateTime(QDate(2026, 12, 12), QTime(21, 30, 0), QTimeZone(-3600))),
              QByteArray("2026-12-12T22:30:00Z"));
    EXPECT_EQ(MemoryFile::parseDate("2000-02-29T12:00:00-00:30"), utc(2000, 2, 29, 12, 30, 0));
    for (const char *bad :
         {"1900-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "2026-01-01T00:60:00Z", "2026-01-01T00:00:60Z",
          "2026-01-01T00:00:00+0100", "2026-01-01T00:00:00z", "0000-01-01T00:00:00Z", "2026-1-01T00:00:00Z"}) {
        EXPECT_FALSE(MemoryFile::parseDate(bad)) << bad;
    }
}

} // namespace
