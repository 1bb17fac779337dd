/*
 * Tests the ranking arithmetic, tokenization, and the store's retrieve and prune against a fixture
 * with a controllable clock. MemoryRanking and MemoryText are called directly with tables of
 * expected values. Store tests add records, advance the clock, and check returned order and
 * lastAccessedAt stamps. A rewrite is detected by deleting the file and checking whether flush
 * recreates it.
 */
#include "MemoryTestSupport.h"

#include "memory/MemoryFile.h"
#include "memory/MemoryRanking.h"
#include "memory/MemoryText.h"

#include <cmath>
#include <limits>
#include <random>

namespace {

using Records = QList<MemoryRecord>;

// Converts UTF-8 literals into a list comparable with texts() output.
QStringList words(std::initializer_list<const char *> list) {
    QStringList out;
    for (const char *w : list) out.append(QString::fromUtf8(w));
    return out;
}

// Keeps only each record's text, in order.
QStringList texts(const Records &records) {
    QStringList out;
    for (const MemoryRecord &r : records) out.append(r.text);
    return out;
}

// The rows pin a weighted sum. Recency alone at age 0 gives 0.05. Importance 0.3 adds 0.045, a
// weight of 0.15. A share of 0.5 adds 0.11, a weight of 0.22. Similarity -1 subtracts 0.58. At 45
// days recency falls to 0.05/e, and a future date scores like age 0. The weights
// 0.22+0.58+0.15+0.05 sum to 1.0 for "everything".
TEST(MemoryRanking, ScoreMixesOverlapSimilarityImportanceAndRecency) {
    struct Row {
        const char *name;
        double share, similarity, importance, ageDays, expected;
    };
    const std::vector<Row> rows = {
        {"nothing but recency", 0, 0, 0, 0, 0.05},
        {"importance 0.3", 0, 0, 0.3, 0, 0.095},
        {"45 days old", 0, 0, 0, 45, 0.05 / M_E},
        {"one of two query tokens", 0.5, 0, 0, 0, 0.05 + 0.11},
        {"dated in the future", 0, 0, 0, -3, 0.05},
        {"opposite embedding", 0, -1, 0, 0, 0.05 - 0.58},
        {"everything", 1, 1, 1, 0, 1.0},
    };
    for (const Row &row : rows) {
        EXPECT_NEAR(MemoryRanking::score(row.share, row.similarity, row.importance, row.ageDays), row.expected, 1e-12)
            << row.name;
    }
}

// Cosine gives 0 rather than NaN or infinity for every input where the two vectors are not
// comparable. That covers an absent or empty vector, different lengths, a zero norm, sums that
// overflow (1e30 squared exceeds float), and any NaN.
TEST(MemoryRanking, CosineIsZeroUnlessBothVectorsAreComparable) {
    const float huge = 1e30f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char *name;
        std::optional<Embedding> a, b;
        double expected;
    };
    const std::vector<Row> rows = {
        {"absent query", std::nullopt, Embedding{1, 0}, 0},
        {"absent record", Embedding{1, 0}, std::nullopt, 0},
        {"empty", Embedding{}, Embedding{}, 0},
        {"768 against 1024", Embedding(768, 1.0f), Embedding(1024, 1.0f), 0},
        {"zero vector", Embedding{0, 0, 0}, Embedding{1, 2, 3}, 0},
        {"same direction", Embedding{1, 2, 3}, Embedding{2, 4, 6}, 1},
        {"opposite", Embedding{1, 0}, Embedding{-3, 0}, -1},
        {"orthogonal", Embedding{1, 0}, Embedding{0, 5}, 0},
        {"overflowing sums", Embedding{huge, huge}, Embedding{huge, huge}, 0},
        {"NaN component", Embedding{nan, 1}, Embedding{1, 1}, 0},
    };
    for (const Row &row : rows) {
        EXPECT_NEAR(MemoryRanking::cosine(row.a, row.b), row.expected, 1e-6) << row.name;
    }
    // 32-bit accumulation, widened at the end.
    const double third = MemoryRanking::cosine(Embedding{1, 1, 1}, Embedding{1, 0, 0});
    // The expected value is computed entirely in float and widened only at the end, so an exact
    // match requires the same precision.
    EXPECT_EQ(third, double(1.0f / (std::sqrt(3.0f) * std::sqrt(1.0f))));
}

// Eleven 37-component vectors are used, scaled by k+1, with index 4 all zeros. Batched cosines
// over raw pointers must equal cosine() exactly, so both must sum in the same order and precision.
TEST(MemoryRanking, BatchedCosinesMatchOneAtATimeBitForBit) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> component(-1, 1);
    const int size = 37;
    Embedding query(size);
    for (float &f : query) f = component(rng);
    std::vector<Embedding> vectors(11, Embedding(size));
    vectors[4].fill(0);
    for (size_t k = 0; k < vectors.size(); ++k)
        if (k != 4)
            for (float &f : vectors[k]) f = component(rng) * float(k + 1);
    std::vector<const float *> pointers;
    for (const Embedding &v : vectors) pointers.push_back(v.constData());
    std::vector<double> batched(vectors.size());
    MemoryRanking::cosines(query.constData(), size, pointers.data(), qsizetype(pointers.size()), batched.data());
    for (size_t k = 0; k < vectors.size(); ++k) EXPECT_EQ(batched[k], MemoryRanking::cosine(query, vectors[k])) << k;
}

// Both lists are sorted, so only the set of tokens matters. Repeats collapse and case folds. "×"
// and "-" split words. e plus a combining accent equals é. Emoji and punctuation vanish. The kanji
// and katakana run stays one token.
TEST(MemoryText, TokensAreDistinctLowerCasedUnicodeWords) {
    const std::vector<std::pair<const char *, std::vector<const char *>>> rows = {
        {"Tea, tea! TEA?", {"tea"}},
        {"Café-au-lait 42×3", {"café", "au", "lait", "42", "3"}},
        {"Cafe\xCC\x81 caf\xC3\xA9", {"café"}}, // decomposed and composed accents agree
        {"Привет, мир! 東京タワー", {"привет", "мир", "東京タワー"}},
        {"I ❤️ 🐱cats", {"i", "cats"}},
        {"... !!! 🎉", {}},
        {"", {}},
    };
    for (const auto &[text, expected] : rows) {
        QStringList got = MemoryText::tokens(QString::fromUtf8(text));
        got.sort();
        QStringList want;
        for (const char *w : expected) want.append(QString::fromUtf8(w));
        want.sort();
        EXPECT_EQ(got, want) << text;
    }
}

class MemoryRetrievalTest : public MemoryStoreFixture {
protected:
    // Adds one record per text, each a second apart.
    void addAll(MemoryStore &store, const std::vector<std::tuple<MemoryRecord::Kind, QString, double>> &rows,
                std::optional<Embedding> embedding = std::nullopt) {
        // The one-second step gives each record a distinct creation time.
        for (const auto &[kind, text, importance] : rows) {
            await(store.add(kind, text, importance, embedding));
            clock.advance(std::chrono::seconds(1));
        }
    }
};

// With no shared words and no vector, the score is 0.05 recency plus importance times 0.15.
// Importance 0 scores 0.05 and is left out, while 0.3 scores 0.095 and is returned, so the floor
// lies between. The file is removed so each row starts empty.
TEST_F(MemoryRetrievalTest, OnlyScoresAboveTheFloorAreReturned) {
    struct Row {
        double importance;
        bool returned;
    };
    for (const Row row : {Row{0.0, false}, Row{0.3, true}}) {
        SCOPED_TRACE(row.importance);
        QFile::remove(path());
        auto store = open();
        await(store->add(kSemantic, QStringLiteral("Plays chess"), row.importance, std::nullopt));
        const Records found = await(store->retrieve(QStringLiteral("weather today?"), std::nullopt, 6));
        EXPECT_EQ(found.size(), row.returned ? 1 : 0);
    }
}

TEST_F(MemoryRetrievalTest, RanksByOverlapAndSimilarityAndKeepsStoreOrderOnTies) {
    auto store = open();
    await(store->add(kEpisodic, QStringLiteral("First tie"), 0.5, std::nullopt));
    await(store->add(kSemantic, QStringLiteral("Loves green tea"), 0.5, std::nullopt));
    await(store->add(kProcedural, QStringLiteral("Second tie"), 0.5, std::nullopt));
    await(store->add(kSummary, QStringLiteral("Similar vector"), 0.5, Embedding{1, 0, 0}));
    await(store->add(kSemantic, QStringLiteral("Vector of another size"), 0.5, Embedding{1, 0}));

    // The query's tokens are {tea, green}. "Similar vector" has cosine about 0.994, and 0.58×0.994
    // beats full overlap at 0.22. The two ties and the two-component vector (cosine 0) all score
    // alike and keep the order they were added.
    const Records found = await(store->retrieve(QStringLiteral("Tea? Green, green tea"), Embedding{0.9f, 0.1f, 0}, 6));
    EXPECT_EQ(texts(found),
              words({"Similar vector", "Loves green tea", "First tie", "Second tie", "Vector of another size"}));
    EXPECT_EQ(texts(await(store->retrieve(QStringLiteral("tea"), std::nullopt, 2))),
              words({"Loves green tea", "First tie"}));
}

// The match is 400 days old, yet its full share lifts it. The returned copy keeps the old stamp
// while the stored record gets clock.now(). The unreturned record keeps its stamp. Reopening after
// flush shows the new stamp was saved.
TEST_F(MemoryRetrievalTest, StampsTheStoreButNotTheReturnedCopiesAndSaves) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("Lives in Lyon"), 0.5, std::nullopt));
    await(store->add(kSemantic, QStringLiteral("Unrelated"), 0.0, std::nullopt));
    const QDateTime created = clock.now();
    advanceDays(400);

    const Records found = await(store->retrieve(QStringLiteral("lyon"), std::nullopt, 6));
    ASSERT_EQ(texts(found), QStringList{QStringLiteral("Lives in Lyon")});
    EXPECT_EQ(found[0].lastAccessedAt, created);
    const Records stored = await(store->records());
    EXPECT_EQ(stored[0].lastAccessedAt, clock.now());
    EXPECT_EQ(stored[1].lastAccessedAt, created);
    await(store->flush());
    EXPECT_EQ(await(open()->records()), stored);
}

TEST_F(MemoryRetrievalTest, NothingIsStampedOrWrittenWhenNothingIsReturned) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("Lives in Lyon"), 0.0, std::nullopt));
    await(store->flush());
    const Records before = await(store->records());
    QFile::remove(path());
    advanceDays(1);
    struct Row {
        const char *query;
        int limit;
    };
    // Limit 0, a negative limit, no overlap and a query with no tokens all return nothing. The
    // file staying deleted after flush proves nothing was stamped or written.
    for (const Row row : {Row{"lyon", 0}, Row{"lyon", -3}, Row{"weather", 6}, Row{"?!", 6}}) {
        EXPECT_TRUE(await(store->retrieve(QString::fromUtf8(row.query), std::nullopt, row.limit)).isEmpty())
            << row.query << " " << row.limit;
    }
    await(store->flush());
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(await(store->records()), before);
    EXPECT_EQ(await(store->retrieve(QStringLiteral("lyon"), std::nullopt, 6)).size(), 1) << "the share alone lifts it";
}

TEST_F(MemoryRetrievalTest, ANonFiniteQueryEmbeddingCountsAsNone) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("Vector"), 0.0, Embedding{1, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN query vector counts as absent. Importance 0 with no overlap leaves only 0.05, which is
    // below the floor. A finite {1,0} matches with cosine 1.
    EXPECT_TRUE(await(store->retrieve(QStringLiteral("x"), Embedding{nan, 0}, 6)).isEmpty());
    EXPECT_EQ(await(store->retrieve(QStringLiteral("x"), Embedding{1, 0}, 6)).size(), 1);
}

// 800 episodes are added a second apart. The 50 lower-case re-adds merge into existing records,
// because the match ignores case, and refresh their use time. Prune then removes 50, leaving 750,
// and drops the least recently used: "Episode 50" to "Episode 99".
TEST_F(MemoryRetrievalTest, PruneKeepsTheMostRecentlyUsedOfEqualEpisodes) {
    auto store = open();
    for (int i = 0; i < 800; ++i) {
        await(store->add(kEpisodic, QStringLiteral("Episode %1").arg(i), 0.5, std::nullopt));
        clock.advance(std::chrono::seconds(1));
    }
    // Merging into the first 50 makes them the most recently used.
    for (int i = 0; i < 50; ++i) await(store->add(kEpisodic, QStringLiteral("episode %1").arg(i), 0.1, std::nullopt));
    await(store->flush());

    EXPECT_EQ(await(store->prune(clock.now())), 50);
    const Records kept = await(store->records());
    ASSERT_EQ(kept.size(), 750);
    EXPECT_EQ(kept.first().text, QStringLiteral("Episode 0"));
    EXPECT_EQ(kept[49].text, QStringLiteral("Episode 49"));
    EXPECT_EQ(kept[50].text, QStringLiteral("Episode 100"));
    await(store->flush());
    EXPECT_EQ(await(open()->count()), 750);
}

// The old episode, 91 days old, goes despite importance 1.0. The fact and the habit stay despite
// importance 0. The 50 summaries lose their two oldest, making 3 removals. In the loop, caps of 0
// drop the 48 summaries and the fresh episode. Caps of -1 also drop the fresh episode, just as 0
// does.
TEST_F(MemoryRetrievalTest, PruneAgesOutEpisodesAndCapsSummariesButKeepsDurableRecords) {
    auto store = open();
    addAll(*store, {{kEpisodic, QStringLiteral("Old episode"), 1.0},
                    {kSemantic, QStringLiteral("Old fact"), 0.0},
                    {kProcedural, QStringLiteral("Old habit"), 0.0}});
    advanceDays(1);
    for (int i = 0; i < 50; ++i) {
        await(store->add(kSummary, QStringLiteral("Summary %1").arg(i), 0.5, std::nullopt));
        clock.advance(std::chrono::seconds(1));
    }
    advanceDays(90);
    EXPECT_EQ(await(store->prune(clock.now())), 3);
    const Records kept = await(store->records());
    ASSERT_EQ(kept.size(), 50);
    EXPECT_EQ(texts(kept).mid(0, 3), words({"Old fact", "Old habit", "Summary 2"}));
    EXPECT_EQ(kept.last().text, QStringLiteral("Summary 49"));

    struct Row {
        int maxEpisodes, maxSummaries, removed;
    };
    for (const Row row : {Row{0, 0, 48}, Row{-1, -1, 0}}) {
        await(store->add(kEpisodic, QStringLiteral("Fresh episode"), 0.5, std::nullopt));
        EXPECT_EQ(await(store->prune(clock.now(), {row.maxEpisodes, 90, row.maxSummaries})), row.removed + 1);
    }
    EXPECT_EQ(texts(await(store->records())), words({"Old fact", "Old habit"}));
}

// The file lists records out of creation order. Prune sorts them by createdAt in memory. With
// nothing removed, it writes nothing, which the still-missing file shows. A cap of one episode
// then drops "Low" and keeps "High".
TEST_F(MemoryRetrievalTest, PruneReordersByCreationButWritesOnlyWhenSomethingWentAway) {
    // A file listed out of creation order (edited by hand, or merged from elsewhere).
    auto record = [&](MemoryRecord::Kind kind, const char *text, double importance, int daysAgo) {
        MemoryRecord r;
        r.id = QUuid::createUuid();
        r.kind = kind;
        r.text = QString::fromUtf8(text);
        r.createdAt = clock.now().addDays(-daysAgo);
        r.lastAccessedAt = r.createdAt;
        r.importance = importance;
        return r;
    };
    writeBytes(path(),
               MemoryFile::encode({record(kSummary, "Newest summary", 0.5, 1), record(kEpisodic, "Low", 0.1, 3),
                                   record(kEpisodic, "High", 0.9, 2), record(kSemantic, "Oldest fact", 0.0, 400)}));
    auto store = open();
    QFile::remove(path());
    EXPECT_EQ(await(store->prune(clock.now())), 0);
    await(store->flush());
    EXPECT_FALSE(QFile::exists(path())) << "nothing removed, nothing written";
    EXPECT_EQ(texts(await(store->records())), words({"Oldest fact", "Low", "High", "Newest summary"}));

    EXPECT_EQ(await(store->prune(clock.now(), {.maxEpisodes = 1})), 1);
    EXPECT_EQ(texts(await(store->records())), words({"Oldest fact", "High", "Newest summary"}));
    await(store->flush());
    EXPECT_EQ(await(open()->records()), await(store->records()));
}

TEST_F(MemoryRetrievalTest, EnginePruneUsesItsLimits) {
    auto store = open();
    await(store->add(kEpisodic, QStringLiteral("Ancient"), 1.0, std::nullopt));
    await(store->add(kSemantic, QStringLiteral("Ancient fact"), 1.0, std::nullopt));
    // Just past 90 days, the no-argument prune's own limits drop the ancient episode despite
    // importance 1.0 and keep the fact.
    advanceDays(90.01);
    await(store->add(kEpisodic, QStringLiteral("Recent"), 0.0, std::nullopt));
    await(store->prune());
    EXPECT_EQ(texts(await(store->records())), words({"Ancient fact", "Recent"}));
}

} // namespace
