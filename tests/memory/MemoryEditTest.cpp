// Forgetting, restoring, correcting and merging single records, and the change signal.

#include "MemoryTestSupport.h"
#include "memory/MemoryFile.h"


namespace {

using MemoryEditTest = MemoryStoreFixture;

// Keeps only each record's text, in order, so assertions check contents and order without
// depending on random ids or timestamps.
QList<QString> texts(const QList<MemoryRecord> &records) {
    QList<QString> out;
    for (const MemoryRecord &r : records) out.append(r.text);
    return out;
}

// Builds a semantic record with a fresh random id, both timestamps set to the given instant and
// importance 0.5. It is handed straight to restore or merge, so add is never involved, and it has
// no embedding unless one is passed.
MemoryRecord recordWith(const QString &text, const QDateTime &at, std::optional<Embedding> embedding = std::nullopt) {
    MemoryRecord r;
    r.id = QUuid::createUuid();
    r.kind = kSemantic;
    r.text = text;
    r.createdAt = at;
    r.lastAccessedAt = at;
    r.importance = 0.5;
    r.embedding = std::move(embedding);
    return r;
}

// Three records are added a day apart. Two are removed in reversed order, along with an id that
// was never stored. remove returns the records it found in store order and ignores the unknown id.
// Removing an already-gone id returns an empty list. Restoring the returned list twice must
// rebuild the original list exactly, in memory and in the flushed file.
TEST_F(MemoryEditTest, RemovedRecordsComeBackExactlyInTheirPlace) {
    auto store = open();
    for (const char *text : {"The user likes tea.", "The user lives in Lyon.", "The user has a cat."}) {
        await(store->add(kSemantic, QString::fromUtf8(text), 0.7, Embedding{1, 2}));
        advanceDays(1);
    }
    const QList<MemoryRecord> before = await(store->records());
    int changed = 0;
    // Connected only after the adds, so the counter sees just what the removes below cause.
    QObject::connect(store->notifier(), &MemoryStoreNotifier::changed, [&] { ++changed; });

    const QList<MemoryRecord> removed = await(store->remove({before[1].id, before[0].id, QUuid::createUuid()}));
    EXPECT_EQ(texts(removed), (QList<QString>{before[0].text, before[1].text}));
    EXPECT_EQ(texts(await(store->records())), QList<QString>{before[2].text});
    EXPECT_TRUE(await(store->remove({before[0].id})).isEmpty());
    // One signal for the burst, after the operations, from the event loop.
    EXPECT_EQ(changed, 0);
    // Two remove calls ran above, yet the event loop must deliver exactly one signal for them.
    ASSERT_TRUE(spinUntil([&] { return changed == 1; }));

    await(store->restore(removed));
    await(store->restore(removed)); // already back: nothing doubles
    // Whole-record equality checks ids, timestamps and position, not just the text.
    EXPECT_EQ(await(store->records()), before);
    await(store->flush());
    // Decoding the flushed bytes shows the file agrees with memory after the restores.
    EXPECT_EQ(MemoryFile::decode(readBytes(path())), before);
}

TEST_F(MemoryEditTest, ForgettingAFewOrManyKeepsEveryOtherRecordFindableByItsOwnWords) {
    // A few ids and many take different paths through the store; both keep each record's
    // keywords beside it.
    const auto word = [](int i) { return QStringLiteral("marker") + QChar(u'a' + i / 26) + QChar(u'a' + i % 26); };
    // The three cases are one id, three scattered ids, and every even index (20 ids). word(i)
    // gives each record a unique suffix, for example i = 27 gives "markerbb".
    const std::vector<std::vector<int>> cases = {{3}, {0, 17, 39}, [] {
                                                     std::vector<int> half;
                                                     for (int i = 0; i < 40; i += 2) half.push_back(i);
                                                     return half;
                                                 }()};
    for (const std::vector<int> &forget : cases) {
        auto store = open();
        // Emptying first makes each case start from exactly the 40 records restored below.
        await(store->removeAll());
        QList<MemoryRecord> all;
        for (int i = 0; i < 40; ++i) all.append(recordWith(QStringLiteral("The user noted %1 today.").arg(word(i)), clock.now()));
        await(store->restore(all));
        QList<QUuid> ids;
        QList<MemoryRecord> expectedGone;
        for (int i : forget) ids.append(all[i].id);
        for (int i = 0; i < 40; ++i)
            if (std::find(forget.begin(), forget.end(), i) != forget.end()) expectedGone.append(all[i]);
        std::reverse(ids.begin(), ids.end()); // the order asked does not matter
        EXPECT_EQ(await(store->remove(ids)), expectedGone) << forget.size();
        const QList<MemoryRecord> kept = await(store->records());
        EXPECT_EQ(kept.size(), 40 - qsizetype(forget.size()));
        for (int i = 0; i < 40; ++i) {
            const bool gone = std::find(forget.begin(), forget.end(), i) != forget.end();
            // Each record's unique marker is searched with limit 3. A kept record must rank first
            // and a removed one must not appear. Together these show that forgotten records leave
            // no keyword entries behind and survivors keep theirs.
            const QList<QString> found = texts(await(store->peek(word(i), std::nullopt, 3)));
            if (gone)
                EXPECT_FALSE(found.contains(all[i].text)) << i;
            else
                EXPECT_EQ(found.value(0), all[i].text) << i;
        }
    }
}

// The edit pads the text with spaces, changes the kind, sets a negative importance and clears the
// vector. update must trim the text, clamp -3 to 0.0 and reindex keywords, so "coffee" finds the
// record and "green" no longer does.
TEST_F(MemoryEditTest, UpdateCorrectsAnExistingRecordAndItsKeywordsOnly) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("The user likes green tea."), 0.5, Embedding{1, 0}));
    MemoryRecord edited = await(store->records()).first();
    edited.text = QStringLiteral("  The user likes black coffee.  ");
    edited.kind = kProcedural;
    edited.importance = -3;
    edited.embedding.reset();
    ASSERT_TRUE(await(store->update(edited)));

    const MemoryRecord stored = await(store->records()).first();
    EXPECT_EQ(stored.text, QStringLiteral("The user likes black coffee."));
    EXPECT_EQ(stored.kind, kProcedural);
    EXPECT_EQ(stored.importance, 0.0);
    EXPECT_FALSE(stored.embedding);
    EXPECT_EQ(await(store->peek(QStringLiteral("coffee"), std::nullopt, 5)).size(), 1);
    EXPECT_TRUE(await(store->peek(QStringLiteral("green"), std::nullopt, 5)).isEmpty());

    // Too short, or gone: refused, and nothing is added in its place.
    MemoryRecord tooShort = stored;
    // A two-character text is refused. Updating a record after it was removed also returns false.
    // The final count of 0 shows neither refusal inserted anything.
    tooShort.text = QStringLiteral("ok");
    EXPECT_FALSE(await(store->update(tooShort)));
    await(store->remove({stored.id}));
    EXPECT_FALSE(await(store->update(stored)));
    EXPECT_EQ(await(store->count()), 0);
}

// setEmbedding names the text the vector was computed for. After the text becomes "mint tea", a
// vector for the old text is rejected, a vector with a NaN component is rejected, and only a
// finite vector for the current text is stored.
TEST_F(MemoryEditTest, ANewVectorLandsOnlyOnTheTextItWasComputedFor) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("The user likes tea."), 0.5, std::nullopt));
    MemoryRecord r = await(store->records()).first();
    r.text = QStringLiteral("The user likes mint tea.");
    ASSERT_TRUE(await(store->update(r)));
    EXPECT_FALSE(await(store->setEmbedding(r.id, QStringLiteral("The user likes tea."), Embedding{1, 0})));
    EXPECT_FALSE(await(store->setEmbedding(r.id, r.text, Embedding{NAN, 0})));
    EXPECT_TRUE(await(store->setEmbedding(r.id, r.text, Embedding{0, 1})));
    EXPECT_EQ(await(store->records()).first().embedding, (Embedding{0, 1}));
}

// Three days after creation, peek and retrieve must return the same list. Only retrieve moves
// lastAccessedAt forward: a peek three more days later leaves the stamp that retrieve set.
TEST_F(MemoryEditTest, PeekRanksLikeRetrieveWithoutMarkingUse) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("The user likes tea."), 0.5, std::nullopt));
    const QDateTime made = await(store->records()).first().lastAccessedAt;
    advanceDays(3);
    EXPECT_EQ(texts(await(store->peek(QStringLiteral("tea"), std::nullopt, 6))),
              texts(await(store->retrieve(QStringLiteral("tea"), std::nullopt, 6))));
    EXPECT_GT(await(store->records()).first().lastAccessedAt, made);
    const QDateTime used = await(store->records()).first().lastAccessedAt;
    advanceDays(3);
    await(store->peek(QStringLiteral("tea"), std::nullopt, 6));
    EXPECT_EQ(await(store->records()).first().lastAccessedAt, used);
}

TEST_F(MemoryEditTest, WritesStartedBeforeAForgetDoNotBringItBack) {
    auto store = open();
    await(store->add(kSemantic, QStringLiteral("The user likes tea."), 0.5, std::nullopt));
    // The mark is taken before the forget, and passing it to add says the write began at that
    // point.
    const quint64 turnStart = store->mark();
    await(store->remove({await(store->records()).first().id}));

    // The turn that began before the forget writes the same text, in another case.
    await(store->add(kSemantic, QStringLiteral("the user likes TEA."), 0.9, std::nullopt, turnStart));
    // The older turn's add differs from the forgotten text only in case and is still dropped, so
    // the match ignores case.
    EXPECT_EQ(await(store->count()), 0);
    // Another kind is another memory; a turn begun after the forget may learn it again.
    await(store->add(kProcedural, QStringLiteral("The user likes tea."), 0.9, std::nullopt, turnStart));
    await(store->add(kSemantic, QStringLiteral("The user likes tea."), 0.9, std::nullopt, store->mark()));
    // Both adds land: the procedural one despite the old mark, and the semantic one because its
    // mark is fresh.
    EXPECT_EQ(await(store->count()), 2);

    // Forget Everything counts as a forget too.
    const quint64 before = store->mark();
    await(store->removeAll());
    await(store->add(kSemantic, QStringLiteral("The user likes tea."), 0.9, std::nullopt, before));
    // The mark taken before removeAll blocks the same text from coming back.
    EXPECT_EQ(await(store->count()), 0);
}

// The store holds "older" (tea, a three-component vector) and "kept" (Lyon). newer shares older's
// id with a later lastAccessedAt and replaces it. stale shares kept's id but is earlier, so it is
// skipped. sameText repeats a stored text under a new id and is skipped. The second fresh is
// skipped, making three skips. otherWidth's two components do not match the 3 passed to merge, so
// it is added without a vector and listed in needEmbedding. Added is 2: otherWidth and fresh.
TEST_F(MemoryEditTest, MergeKeepsOneRecordPerIdTheNewerAndSkipsKnownTexts) {
    auto store = open();
    const QDateTime t0 = clock.now();
    const MemoryRecord older = recordWith(QStringLiteral("The user likes tea."), t0, Embedding{1, 0, 0});
    const MemoryRecord kept = recordWith(QStringLiteral("The user lives in Lyon."), t0.addDays(1));
    await(store->restore({older, kept}));

    MemoryRecord newer = older;
    newer.text = QStringLiteral("The user likes mint tea.");
    newer.lastAccessedAt = t0.addDays(5);
    newer.embedding = Embedding{0, 0, 1};
    MemoryRecord stale = kept;
    stale.text = QStringLiteral("The user lives in Paris.");
    stale.lastAccessedAt = t0.addDays(-1);
    const MemoryRecord sameText = recordWith(QStringLiteral("The user lives in Lyon."), t0.addDays(2));
    const MemoryRecord otherWidth = recordWith(QStringLiteral("The user has a cat."), t0.addDays(3), Embedding{1, 2});
    const MemoryRecord fresh = recordWith(QStringLiteral("The user plays chess."), t0.addDays(4), Embedding{0, 1, 0});

    const MemoryMergeReport report = await(store->merge({newer, stale, sameText, otherWidth, fresh, fresh}, 3));
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(report.replaced, 1);
    EXPECT_EQ(report.skipped, 3);
    EXPECT_EQ(report.needEmbedding, QList<QUuid>{otherWidth.id});

    MemoryRecord cat = otherWidth;
    cat.embedding.reset();
    // The replacement keeps older's slot at the front, and new records follow in input order.
    EXPECT_EQ(await(store->records()), (QList<MemoryRecord>{newer, kept, cat, fresh}));
}

} // namespace
