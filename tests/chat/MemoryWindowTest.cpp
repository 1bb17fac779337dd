// The memory window on the offscreen platform, against a memory file in a temporary folder and
// an engine whose model answers from the loopback server.

#include "chat/MemoryWindow.h"

#include "assistant/EngineHarness.h"
#include "chat/MemoryDialog.h"
#include "chat/MemoryListModel.h"
#include "memory/MemoryFile.h"
#include "platform/Alerts.h"
#include "support/MarkingTranslator.h"
#include "widgets/MessageBoxAlertPresenter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include "widgets/UniformRowView.h"
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QScrollBar>
#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <atomic>
#include <future>
#include <random>

namespace {

// Hands the window the path a test chose, as a file dialog would.
struct PathChooser : MemoryFileChooser {
    // The path that choose returns, whatever the purpose passed to it.
    QString next;
    QCoro::Task<QString> choose(Purpose, QWidget *) override { co_return next; }
};

// Returns the file's bytes, or an empty array when the file cannot be opened, so a missing file
// and an empty file read the same.
QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates the file before writing. An ASSERT failure here only returns from this helper; the
// calling test keeps running.
void writeAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Sends a press followed by its release, as a real keystroke does, for widgets that act on either
// event.
void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &up);
}

class MemoryWindowTest : public EngineHarness {
protected:
    // The window is destroyed first, while the store and models it was built on still exist in the
    // harness.
    void TearDown() override {
        window.reset();
        EngineHarness::TearDown();
    }

    // A record dated daysAgo days before the harness clock, last used one hour after creation,
    // with importance 0.5 and, by default, unitVector as its embedding.
    MemoryRecord record(MemoryRecord::Kind kind, const QString &text, int daysAgo,
                        std::optional<Embedding> embedding = unitVector()) {
        MemoryRecord r;
        r.id = QUuid::createUuid();
        r.kind = kind;
        r.text = text;
        r.createdAt = clock.now().addDays(-daysAgo);
        r.lastAccessedAt = r.createdAt.addSecs(3600);
        r.importance = 0.5;
        r.embedding = std::move(embedding);
        return r;
    }

    QString memoryPath() const { return dir.filePath(QStringLiteral("memory.json")); }

    // The file holds `records` (oldest first, as the store writes it) before anything opens it.
    void openWindow(const QList<MemoryRecord> &records, bool withModel = true) {
        // Records are written oldest first, so the window's newest-first list shows them in
        // reverse.
        writeAll(memoryPath(), MemoryFile::encode(records));
        makeEngine(Provider::local);
        if (withModel) await(models->discoverModels()); // as the app does at launch
        // When withModel is false, the window receives a null models pointer.
        window = std::make_unique<MemoryWindow>(store, withModel ? models : nullptr, chooser);
        window->present();
        // The window fills its list asynchronously, so the test waits until every record is
        // listed.
        ASSERT_TRUE(spinUntil([&] { return window->listModel()->rowCount() == records.size(); }));
    }

    QStringList shownTexts() const {
        QStringList out;
        for (int row = 0; row < window->filterModel()->rowCount(); ++row)
            out.append(window->filterModel()->index(row, 0).data().toString());
        return out;
    }

    // The first row becomes current and clears any earlier selection; then every listed row, the
    // first included, is added to the selection.
    void selectRows(const QList<int> &rows) {
        QItemSelectionModel *selection = window->list()->selectionModel();
        selection->setCurrentIndex(window->filterModel()->index(rows.first(), 0), QItemSelectionModel::ClearAndSelect);
        for (int row : rows) selection->select(window->filterModel()->index(row, 0), QItemSelectionModel::Select);
    }

    QList<QUuid> idsOf(const QModelIndexList &indexes) const {
        QList<QUuid> out;
        for (const QModelIndex &index : indexes) out.append(index.data(MemoryListModel::RecordIdRole).toUuid());
        return out;
    }

    QList<QUuid> shownIds() const {
        QModelIndexList rows;
        for (int row = 0; row < window->filterModel()->rowCount(); ++row) rows.append(window->filterModel()->index(row, 0));
        return idsOf(rows);
    }

    // What a window opened afresh on the store shows for the same search.
    QList<QUuid> freshIds() {
        // Reference result: a model and filter built from the store's records with the window's
        // current query.
        MemoryListModel model;
        model.setRecords(await(store->records()));
        MemoryFilterModel filter(&model);
        filter.setQuery(window->searchField()->text());
        QModelIndexList rows;
        for (int row = 0; row < filter.rowCount(); ++row) rows.append(filter.index(row, 0));
        return idsOf(rows);
    }

    QList<MemoryRecord> fileRecords() {
        // Flushes the store first so pending writes are on disk; a file that cannot be decoded
        // reads as no records.
        await(store->flush());
        return MemoryFile::decode(readAll(memoryPath())).value_or(QList<MemoryRecord>{});
    }

    std::shared_ptr<PathChooser> chooser = std::make_shared<PathChooser>();
    std::unique_ptr<MemoryWindow> window;
};

// The filter keeps its own list of shown rows. Through removals, insertions, narrowing and
// widening searches and kind filters, it must show what a fresh filter shows, keep the model
// rules Qt's tester checks, and keep a view's persistent index on its memory.
TEST(MemoryFilterModelTest, FollowsEveryChangeAsAFreshFilterWould) {
    // A fixed seed makes the 300 steps repeat exactly, so any failing step can be reproduced.
    std::mt19937 rng(11);
    // Includes both 'tea' and an accented 'téa', so searches run across accents.
    const QStringList words = {u"tea"_qs, u"téa"_qs, u"walk"_qs, u"garden"_qs, u"cat"_qs, u"rain"_qs};
    const auto makeRecord = [&](int n) {
        MemoryRecord r;
        r.id = QUuid::createUuid();
        r.kind = MemoryRecord::Kind(rng() % 4);
        r.text = u"Note %1: %2 and %3."_qs.arg(n).arg(words[rng() % words.size()], words[rng() % words.size()]);
        // Records are one minute apart by n, so a lower n means an older record.
        r.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + n * 60, Qt::UTC);
        r.lastAccessedAt = r.createdAt;
        r.importance = 0.5;
        return r;
    };
    QList<MemoryRecord> records;
    for (int n = 0; n < 60; ++n) records.append(makeRecord(n));
    MemoryListModel model;
    model.setRecords(records);
    MemoryFilterModel filter(&model);
    QAbstractItemModelTester tester(&filter, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QString query;
    // One bit per kind for the four kinds; 0xF sets all four bits, so every kind starts shown.
    unsigned kinds = 0xF;

    const auto shownIds = [](const QAbstractItemModel &m) {
        QList<QUuid> out;
        for (int row = 0; row < m.rowCount(); ++row)
            out.append(m.index(row, 0).data(MemoryListModel::RecordIdRole).toUuid());
        return out;
    };
    // Rebuilds from the model's current rows, applies the same query and kind bits, and lists what
    // that fresh filter shows.
    const auto freshIds = [&] {
        QList<MemoryRecord> now;
        for (int row = 0; row < model.rowCount(); ++row) now.append(model.record(row));
        MemoryListModel freshModel;
        freshModel.setRecords(now, false);
        MemoryFilterModel fresh(&freshModel);
        fresh.setQuery(query);
        for (int kind = 0; kind < 4; ++kind) fresh.setKindShown(MemoryRecord::Kind(kind), kinds & (1u << kind));
        return shownIds(fresh);
    };

    // What the store holds, and the forgets whose change it has not sent yet: the list drops
    // rows ahead of that change, at rows it saw them at or, when those moved, wherever they are.
    QSet<QUuid> stored;
    // stored tracks what the store holds after each step; the list must end every step holding
    // exactly these ids.
    for (const MemoryRecord &r : records) stored.insert(r.id);
    QList<QList<QUuid>> unsent;
    // Applies the queued removals in the order they were made, as the store delivers its changes.
    const auto storeSends = [&] {
        for (const QList<QUuid> &ids : std::exchange(unsent, {})) {
            MemoryChange change;
            change.removed = ids;
            model.apply(change);
        }
    };

    int next = 60;
    for (int step = 0; step < 300; ++step) {
        // A persistent index on the middle shown row. After the step it must point at the same
        // memory, or be invalid if that memory is gone or hidden.
        QPersistentModelIndex held = filter.index(filter.rowCount() / 2, 0);
        const QUuid heldId = held.data(MemoryListModel::RecordIdRole).toUuid();
        switch (rng() % 5) {
        case 0: { // forget a few rows, some of them next to each other
            QSet<QUuid> gone;
            QList<int> seenAt;
            // A run of one to three rows from a random start, plus one more random row that may
            // repeat one of them.
            const int first = model.rowCount() ? int(rng() % model.rowCount()) : 0;
            for (int row = first; row < std::min(model.rowCount(), first + int(rng() % 3) + 1); ++row)
                seenAt.append(row);
            if (model.rowCount()) seenAt.append(int(rng() % model.rowCount()));
            for (int row : seenAt) gone.insert(model.record(row).id);
            // After the shift every given position is off by one, and the last may point one past
            // the final row, so removeIds has to locate the ids some other way.
            if (rng() % 3 == 0) // the rows moved since they were seen
                for (int &row : seenAt) ++row;
            stored -= gone;
            if (rng() % 4 == 0) { // forgotten elsewhere: only the store's change says so
                // Queued changes are sent first, so this removal cannot overtake them.
                storeSends();
                MemoryChange change;
                change.removed = gone.values();
                model.apply(change);
                break;
            }
            // Otherwise the list drops the rows now and the store's matching change is queued. The
            // queue is sent at once half the time, and otherwise in a later step.
            model.removeIds(gone, seenAt);
            unsent.append(gone.values());
            if (rng() % 2) storeSends();
            break;
        }
        case 1: { // new memories, one of them older than some shown (or forgotten and brought back)
            storeSends(); // the store sends its changes in order
            MemoryChange change;
            change.changed.append(makeRecord(next++));
            // Dated by a random n under 60, which can place it below rows that are already shown.
            MemoryRecord older = makeRecord(int(rng() % 60));
            change.changed.append(older);
            for (const MemoryRecord &r : std::as_const(change.changed)) stored.insert(r.id);
            model.apply(change);
            break;
        }
        case 2: { // type or delete letters
            const QString word = words[rng() % words.size()];
            // A third of the time the search is cleared. Otherwise either two letters are appended
            // after a space, which narrows it, or a prefix of one to four letters replaces it,
            // which may widen it.
            query = rng() % 3 == 0 ? QString() : rng() % 2 ? query + u' ' + word.left(2) : word.left(int(rng() % 4) + 1);
            filter.setQuery(query);
            break;
        }
        case 3: { // a kind filter
            const int kind = int(rng() % 4);
            // Flips one kind's bit and applies that kind's new state to the filter.
            kinds ^= 1u << kind;
            filter.setKindShown(MemoryRecord::Kind(kind), kinds & (1u << kind));
            break;
        }
        case 4: // read again with the same rows, or a new set
            // Either the same rows are read again, or 40 new records replace everything.
            if (rng() % 2) {
                QList<MemoryRecord> now;
                for (int row = 0; row < model.rowCount(); ++row) now.append(model.record(row));
                model.setRecords(now);
            } else {
                records.clear();
                for (int n = 0; n < 40; ++n) records.append(makeRecord(next++));
                stored.clear();
                for (const MemoryRecord &r : std::as_const(records)) stored.insert(r.id);
                model.setRecords(records);
            }
            break;
        }
        QSet<QUuid> listed;
        for (int row = 0; row < model.rowCount(); ++row) listed.insert(model.record(row).id);
        // After every step the list must hold exactly the stored ids, the filter must match a
        // fresh one, and the held index must follow its memory.
        ASSERT_EQ(listed, stored) << "step " << step;
        ASSERT_EQ(shownIds(filter), freshIds()) << "step " << step;
        const int heldSource = model.rowOf(heldId);
        // The held memory's place in the filter now: invalid if it was forgotten or filtered out.
        const QModelIndex heldNow = heldSource < 0 ? QModelIndex() : filter.mapFromSource(model.index(heldSource));
        ASSERT_EQ(QModelIndex(held), heldNow) << "step " << step;
        if (heldNow.isValid()) {
            // mapToSource must lead back to the same source row.
            ASSERT_EQ(filter.mapToSource(heldNow).row(), heldSource);
        }
    }
}

TEST_F(MemoryWindowTest, ListsNewestFirstAndFiltersByKindAndAccentlessWords) {
    // Created 9, 5, 3 and 1 days ago, so the list shows them in the reverse of this order.
    openWindow({record(MemoryRecord::Kind::episodic, u"User: hi\nDodav: hello"_qs, 9),
                record(MemoryRecord::Kind::semantic, u"Le café de Zoë ferme à midi."_qs, 5),
                record(MemoryRecord::Kind::procedural, u"Answer in SHORT lists."_qs, 3),
                record(MemoryRecord::Kind::semantic, u"The user likes cafe au lait."_qs, 1)});
    // The episode's line break is shown as a space in its row.
    EXPECT_EQ(shownTexts(), (QStringList{u"The user likes cafe au lait."_qs, u"Answer in SHORT lists."_qs,
                                         u"Le café de Zoë ferme à midi."_qs, u"User: hi Dodav: hello"_qs}));
    // Read as kind and text.
    EXPECT_EQ(window->filterModel()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
              u"Way of working: Answer in SHORT lists."_qs);

    // Each entry types a search and lists what must remain, newest first. Case and accents are
    // ignored, every word must appear however they are spaced, and a word can match inside another
    // word.
    const struct {
        QString typed;
        QStringList shown;
    } searches[] = {
        {u"CAFÉ"_qs, {u"The user likes cafe au lait."_qs, u"Le café de Zoë ferme à midi."_qs}},
        {u"zoe  cafe"_qs, {u"Le café de Zoë ferme à midi."_qs}},
        {u"short"_qs, {u"Answer in SHORT lists."_qs}},
        {u"ort lis"_qs, {u"Answer in SHORT lists."_qs}}, // anywhere in the text
        {u"tea"_qs, {}},
    };
    for (const auto &search : searches) {
        window->searchField()->setText(search.typed);
        EXPECT_EQ(shownTexts(), search.shown) << search.typed.toStdString();
    }
    window->searchField()->setText(u"cafe"_qs);
    // With 'cafe' typed and semantic memories hidden, both café records drop out.
    window->kindFilter(MemoryRecord::Kind::semantic)->setChecked(false);
    EXPECT_TRUE(shownTexts().isEmpty());
    window->searchField()->clear();
    // Clearing the search leaves the kind filter in place, so the two semantic records stay
    // hidden.
    EXPECT_EQ(shownTexts(), (QStringList{u"Answer in SHORT lists."_qs, u"User: hi Dodav: hello"_qs}));
}

TEST_F(MemoryWindowTest, ALongMemoryIsElidedInItsRowInsteadOfScrollingSideways) {
    QString longText;
    while (longText.size() < 400) longText += u"The user keeps a long list of teas for the winter. "_qs;
    openWindow({record(MemoryRecord::Kind::semantic, longText, 1)});
    window->resize(420, 500);
    const QImage rows = window->list()->viewport()->grab().toImage();
    // No sideways scrolling: the scroll bar's range is zero and the row ends within the viewport.
    EXPECT_EQ(window->list()->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(window->list()->visualRect(window->filterModel()->index(0, 0)).right(),
              window->list()->viewport()->width());
    // grab must still produce an image of the rows.
    EXPECT_FALSE(rows.isNull());
}

TEST_F(MemoryWindowTest, KeyboardFindsSearchesForgetsAndCloses) {
    openWindow({record(MemoryRecord::Kind::semantic, u"The user likes tea."_qs, 2),
                record(MemoryRecord::Kind::semantic, u"The user has a cat."_qs, 1)});
    window->activateWindow();
    // Keyboard shortcuts need an active window, so the test waits for activation.
    ASSERT_TRUE(spinUntil([&] { return window->isActiveWindow(); }));
    window->list()->setFocus();
    // Ctrl+F on the list moves focus to the search field.
    press(window->list(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->searchField()->hasFocus());

    window->list()->setFocus();
    // Two Down presses leave the older memory current, and the editor shows its text.
    press(window->list(), Qt::Key_Down);
    press(window->list(), Qt::Key_Down);
    EXPECT_EQ(window->textEditor()->toPlainText(), u"The user likes tea."_qs);
    // Delete forgets the memory, shows the undo button, and leaves one record on file.
    press(window->list(), Qt::Key_Delete);
    ASSERT_TRUE(spinUntil([&] { return window->undoButton()->isVisible(); }));
    EXPECT_EQ(fileRecords().size(), 1);
    EXPECT_EQ(shownTexts(), QStringList{u"The user has a cat."_qs});

    // Every control can be reached with Tab and has a name a screen reader reads.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Only visible, enabled controls that take focus and belong to the listed kinds are
        // checked.
        if (!w->isVisible() || w->focusPolicy() == Qt::NoFocus || !w->isEnabled()) continue;
        // The line edit inside a spin box is read as the spin box.
        if (w->parentWidget() && w->parentWidget()->inherits("QAbstractSpinBox")) continue;
        if (!w->inherits("QAbstractButton") && !w->inherits("QLineEdit") && !w->inherits("QAbstractItemView") &&
            !w->inherits("QPlainTextEdit") && !w->inherits("QComboBox") && !w->inherits("QAbstractSpinBox"))
            continue;
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus) << w->metaObject()->className();
        // A button's visible text counts as its name; every other control needs an accessible
        // name.
        const bool named = !w->accessibleName().isEmpty() || (w->inherits("QAbstractButton") &&
                                                              !w->property("text").toString().isEmpty());
        EXPECT_TRUE(named) << w->metaObject()->className();
    }

    // Escape on the list hides the window.
    press(window->list(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MemoryWindowTest, ForgettingASelectionAndUndoRestoresExactlyWhatWasThere) {
    // Shown newest first: row 0 is 'Answer briefly.', row 1 the summary about cats, and row 2 the
    // tea fact.
    const QList<MemoryRecord> records{record(MemoryRecord::Kind::semantic, u"The user likes tea."_qs, 3),
                                      record(MemoryRecord::Kind::summary, u"They talked about cats."_qs, 2),
                                      record(MemoryRecord::Kind::procedural, u"Answer briefly."_qs, 1)};
    openWindow(records);
    // Forgetting rows 0 and 2 leaves only the summary about cats.
    selectRows({0, 2});
    await(window->forgetSelected());
    EXPECT_EQ(fileRecords(), QList<MemoryRecord>{records[1]});
    EXPECT_TRUE(window->undoButton()->isVisible());

    window->undoButton()->click();
    ASSERT_TRUE(spinUntil([&] { return window->listModel()->rowCount() == 3; }));
    EXPECT_FALSE(window->undoButton()->isVisible());
    // Undo restores the records exactly, with ids and dates, in their original order.
    EXPECT_EQ(fileRecords(), records);
}

// Delete held down: forgets that come faster than the window shows them never lay out a memory
// on its way out in the editor, only the one left current.
TEST_F(MemoryWindowTest, ForgetsInQuickSuccessionShowOnlyTheMemoryLeftCurrent) {
    const QStringList texts{u"The user likes tea."_qs, u"The user has a cat."_qs, u"The user walks at dawn."_qs,
                            u"The user reads novels."_qs};
    QList<MemoryRecord> records;
    // Dated i + 1 days ago, so texts[0] is the newest and is shown first.
    for (int i = 0; i < texts.size(); ++i) records.append(record(MemoryRecord::Kind::semantic, texts[i], i + 1));
    openWindow(records);
    selectRows({0});
    ASSERT_TRUE(spinUntil([&] { return window->textEditor()->toPlainText() == texts[0]; }));
    QStringList laidOut;
    // Records every text the editor receives from this point on.
    QObject::connect(window->textEditor(), &QPlainTextEdit::textChanged, window.get(),
                     [&] { laidOut.append(window->textEditor()->toPlainText()); });

    // Three forgets in a row, each removing the current memory and leaving the next one current.
    for (int i = 0; i < 3; ++i) {
        QCoro::Task<> forget = window->forgetSelected();
        ASSERT_TRUE(forget.isReady()); // the store is idle: each forget is done when the call returns
    }
    ASSERT_TRUE(spinUntil([&] { return window->textEditor()->toPlainText() == texts[3]; }));
    EXPECT_EQ(shownTexts(), QStringList{texts[3]});
    // Neither of the two intermediate memories was ever laid out in the editor.
    EXPECT_FALSE(laidOut.contains(texts[1]));
    EXPECT_FALSE(laidOut.contains(texts[2]));
    EXPECT_TRUE(window->textEditor()->isEnabled());
    EXPECT_EQ(fileRecords(), QList<MemoryRecord>{records[3]});
}

TEST_F(MemoryWindowTest, FollowsTheStoreRowByRowUnderASearchKeepingTheSelection) {
    QList<MemoryRecord> records;
    // Indices not divisible by 3 mention tea (1, 2, 4, 5 and 7), while 0, 3 and 6 are about
    // walking. Dated 20 − i days ago, so index 7 is the newest.
    for (int i = 0; i < 8; ++i)
        records.append(record(MemoryRecord::Kind::semantic,
                              (i % 3 ? u"The user drinks tea, note %1."_qs : u"The user walks, note %1."_qs).arg(i), 20 - i));
    // Opened without a model, so the window receives a null models pointer.
    openWindow(records, false);
    window->searchField()->setText(u"TEA"_qs);
    ASSERT_EQ(shownIds(), freshIds());
    int resets = 0;
    // The list model must never reset; every change below is applied row by row.
    QObject::connect(window->listModel(), &QAbstractItemModel::modelAboutToBeReset, window.get(), [&] { ++resets; });
    int changes = 0;
    QObject::connect(store->notifier(), &MemoryStoreNotifier::changed, window.get(), [&] { ++changes; });
    // Waits for one more changed signal from the store than has been seen so far.
    const auto nextChange = [&] {
        const int seen = changes;
        return spinUntil([&] { return changes > seen; });
    };
    QItemSelectionModel *selection = window->list()->selectionModel();

    // Forget: the row after it becomes the current and only selected one, and can be forgotten next.
    selectRows({1});
    const QList<QUuid> before = shownIds();
    await(window->forgetSelected());
    ASSERT_TRUE(nextChange());
    EXPECT_EQ(shownIds(), freshIds());
    // After row 1 is forgotten, the row that was second becomes the current and only selected row.
    EXPECT_EQ(idsOf({selection->currentIndex()}), QList<QUuid>{before[2]});
    EXPECT_EQ(idsOf(selection->selectedIndexes()), QList<QUuid>{before[2]});
    // The editor follows once the list has shown the change.
    EXPECT_TRUE(spinUntil([&] {
        return window->textEditor()->toPlainText() == selection->currentIndex().data().toString();
    }));

    // Undo: back in its place, and selected.
    await(window->undoForget());
    ASSERT_TRUE(nextChange());
    // Undo puts the memory back in its row and selects it again.
    EXPECT_EQ(shownIds(), before);
    EXPECT_EQ(idsOf(selection->selectedIndexes()), QList<QUuid>{before[1]});

    // Edited elsewhere: changed in place. A row no longer matching stays until the search changes.
    MemoryRecord edited = records.last(); // shown first
    // The newest record, index 7, heads the list.
    ASSERT_EQ(before.first(), edited.id);
    edited.text = u"The user now drinks coffee."_qs;
    ASSERT_TRUE(await(store->update(edited)));
    ASSERT_TRUE(nextChange());
    // The edited row no longer matches 'TEA', yet it keeps its place with the new text, and the
    // selection is unchanged.
    EXPECT_EQ(shownIds(), before);
    EXPECT_EQ(window->filterModel()->index(0, 0).data().toString(), edited.text);
    EXPECT_EQ(idsOf(selection->selectedIndexes()), QList<QUuid>{before[1]});
    // A new search recomputes the matches and drops the edited row; going back to 'TEA' keeps it
    // out.
    window->searchField()->setText(u"TEA NOTE"_qs);
    EXPECT_EQ(shownIds(), freshIds());
    EXPECT_FALSE(shownIds().contains(edited.id));
    window->searchField()->setText(u"TEA"_qs);
    EXPECT_EQ(shownIds(), freshIds());

    // A new memory comes in at the top when it matches, and not at all when it does not.
    await(store->add(MemoryRecord::Kind::semantic, u"The user likes teapots."_qs, 0.5, std::nullopt));
    await(store->add(MemoryRecord::Kind::semantic, u"The user likes bikes."_qs, 0.5, std::nullopt));
    // One changed signal is awaited after both adds.
    ASSERT_TRUE(nextChange());
    EXPECT_EQ(window->filterModel()->index(0, 0).data().toString(), u"The user likes teapots."_qs);
    EXPECT_EQ(shownIds(), freshIds());
    window->searchField()->setText(u"TEA N"_qs); // narrows from the rows shown
    EXPECT_EQ(shownIds(), freshIds());
    window->searchField()->clear();
    EXPECT_EQ(shownIds(), freshIds());
    // None of these changes reset the list model.
    EXPECT_EQ(resets, 0);

    // Forgetting everything reads the store again.
    await(store->removeAll());
    ASSERT_TRUE(spinUntil([&] { return window->listModel()->rowCount() == 0; }));
}

TEST_F(MemoryWindowTest, AnOpenMemorySheetCountsWhatTheWindowForgets) {
    openWindow({record(MemoryRecord::Kind::semantic, u"The user likes tea."_qs, 2),
                record(MemoryRecord::Kind::semantic, u"The user has a cat."_qs, 1)},
               false);
    // The sheet's alerts are parented to a separate shown widget, so its box can be found there.
    QWidget chat;
    chat.show();
    MessageBoxAlertPresenter alerts(&chat);
    // The sheet is shown while the window is open, and its message counts the store's records.
    MemoryDialog sheet(store, [] {}, &alerts);
    auto shown = sheet.show();
    QMessageBox *box = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (box = chat.findChild<QMessageBox *>()) != nullptr; }));
    EXPECT_EQ(box->text(), u"Dodav remembers 2 items"_qs);

    selectRows({0});
    await(window->forgetSelected());
    // Forgetting in the window updates the open sheet's count, which switches to the singular for
    // one item.
    ASSERT_TRUE(spinUntil([&] { return box->text() == u"Dodav remembers 1 item"_qs; }));
    // The box's accessible name follows its changing text.
    EXPECT_EQ(box->accessibleName(), box->text());
    for (QAbstractButton *button : box->buttons())
        if (button->text() == u"Done"_qs) button->click();
    // Clicking Done makes show answer false.
    EXPECT_FALSE(await(std::move(shown)));
}

TEST_F(MemoryWindowTest, AnEditIsSavedThroughTheStoreAndGetsANewVector) {
    // A vector different from unitVector, so the old vector can be told apart from a recomputed
    // one.
    const Embedding old{0, 1, 0, 0};
    openWindow({record(MemoryRecord::Kind::semantic, u"The user likes green tea."_qs, 1, old)});
    selectRows({0});
    window->textEditor()->setPlainText(u"The user likes black coffee."_qs);
    // The kind is picked in the combo box by its data value.
    window->kindEditor()->setCurrentIndex(window->kindEditor()->findData(int(MemoryRecord::Kind::procedural)));
    window->importanceEditor()->setValue(0.9);
    ASSERT_TRUE(await(window->saveEdit()));

    const MemoryRecord saved = fileRecords().value(0);
    EXPECT_EQ(saved.text, u"The user likes black coffee."_qs);
    EXPECT_EQ(saved.kind, MemoryRecord::Kind::procedural);
    EXPECT_DOUBLE_EQ(saved.importance, 0.9);
    // The old vector went with the old text; the model gives one for the new text.
    ASSERT_TRUE(spinUntil([&] { return window->pendingEmbeddings() == 0; }));
    EXPECT_EQ(fileRecords().value(0).embedding, unitVector());
    EXPECT_EQ(shownTexts(), QStringList{u"The user likes black coffee."_qs});
}

TEST_F(MemoryWindowTest, TheEditorShowsEachMemoryExactlyWithNothingToUndoIntoTheOneBefore) {
    // Several lines with a blank line between them, to check that the editor keeps the text
    // exactly.
    const QString lines = u"The user keeps two lists:\nteas for the winter\n\nand books for the train."_qs;
    openWindow({record(MemoryRecord::Kind::semantic, lines, 2),
                record(MemoryRecord::Kind::semantic, u"The user has a cat."_qs, 1)});
    QPlainTextEdit *editor = window->textEditor();
    // Rows 1, 0 and then 1 again. Each time the memory is loaded fresh: cursor at the start,
    // document unmodified, and no undo history, including from the memory shown before.
    for (const int row : {1, 0, 1}) {
        selectRows({row});
        EXPECT_EQ(editor->toPlainText(), row == 1 ? lines : u"The user has a cat."_qs) << row;
        EXPECT_EQ(editor->textCursor().position(), 0);
        EXPECT_FALSE(editor->document()->isModified());
        EXPECT_FALSE(editor->document()->isUndoAvailable());
    }
    // What the user typed can be undone; the memory shown before cannot.
    editor->setFocus();
    QTest::keyClicks(editor, u"x"_qs);
    EXPECT_TRUE(editor->document()->isModified());
    // Three undos: one removes the 'x', and the others find nothing more, since loading the memory
    // left no undo step.
    for (int i = 0; i < 3; ++i) press(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->toPlainText(), lines);
}

TEST_F(MemoryWindowTest, RelatedShowsWhatATurnWouldRecall) {
    openWindow({record(MemoryRecord::Kind::semantic, u"The user likes green tea."_qs, 2),
                record(MemoryRecord::Kind::semantic, u"The user has a cat named Miso."_qs, 1, Embedding{0, 1, 0, 0})});
    // value(0) is the tea memory, the oldest and therefore first in the file.
    const QDateTime used = fileRecords().value(0).lastAccessedAt;
    window->searchField()->setText(u"tea"_qs);
    // Typing a search shows the related list once its results arrive.
    ASSERT_TRUE(spinUntil([&] { return window->relatedList()->isVisible(); }));
    // peek with the same query, vector and limit of 6 is the reference, and the related list must
    // match it row for row.
    const QList<MemoryRecord> wouldRecall = await(store->peek(u"tea"_qs, unitVector(), 6));
    ASSERT_EQ(window->relatedModel()->rowCount(), wouldRecall.size());
    for (int row = 0; row < wouldRecall.size(); ++row)
        EXPECT_EQ(window->relatedModel()->record(row).id, wouldRecall[row].id);
    // Looking does not count as using.
    EXPECT_EQ(fileRecords().value(0).lastAccessedAt, used);
    window->searchField()->clear();
    // Clearing the search hides the related list.
    EXPECT_FALSE(window->relatedList()->isVisible());
}

TEST_F(MemoryWindowTest, ExportsReadBackIdenticalAndImportMerges) {
    const QList<MemoryRecord> records{record(MemoryRecord::Kind::semantic, u"The user likes tea."_qs, 3),
                                      record(MemoryRecord::Kind::episodic, u"User: hi\nDodav: hello"_qs, 2),
                                      record(MemoryRecord::Kind::procedural, u"Answer briefly."_qs, 1)};
    openWindow(records);
    const QString json = dir.filePath(u"export.json"_qs);
    const QString markdown = dir.filePath(u"export.md"_qs);
    ASSERT_TRUE(await(window->exportJson(json)));
    // The JSON export decodes back to records equal to the originals, in the file's order.
    EXPECT_EQ(MemoryFile::decode(readAll(json)), records);
    ASSERT_TRUE(await(window->exportMarkdown(markdown)));
    const QString md = QString::fromUtf8(readAll(markdown));
    // Markdown groups the records by kind under headings, with facts before ways of working. A
    // conversation's second line is indented two spaces under its bullet.
    EXPECT_LT(md.indexOf(u"## Facts\n\n- The user likes tea."_qs), md.indexOf(u"## Ways of working\n\n- Answer"_qs));
    EXPECT_TRUE(md.contains(u"## Conversations\n\n- User: hi\n  Dodav: hello"_qs));

    // An import: one record newer than ours, one of ours word for word under another id, one
    // new with another model's width.
    MemoryRecord newer = records[0];
    newer.text = u"The user likes mint tea."_qs;
    newer.lastAccessedAt = clock.now();
    // records[2]'s text under a new id, which the merge treats as already present.
    MemoryRecord copy = records[2];
    copy.id = QUuid::createUuid();
    // Three elements, against the four of the other vectors in these tests.
    MemoryRecord other = record(MemoryRecord::Kind::semantic, u"The user plays chess."_qs, 0, Embedding{1, 2, 3});
    const QString incoming = dir.filePath(u"incoming.json"_qs);
    writeAll(incoming, MemoryFile::encode({newer, copy, other}));
    chooser->next = incoming;
    // Clicks the Import… button, which gets the path set above from chooser.
    for (QPushButton *button : window->findChildren<QPushButton *>())
        if (button->text() == u"Import…"_qs) button->click();
    // Waits for the new record to be listed and for its vector to be recomputed.
    ASSERT_TRUE(spinUntil([&] { return window->listModel()->rowCount() == 4 && window->pendingEmbeddings() == 0; }));

    const QList<MemoryRecord> merged = fileRecords();
    ASSERT_EQ(merged.size(), 4);
    // The merged file keeps the original order: newer takes records[0]'s place, the copy is
    // dropped, and the new record comes last.
    EXPECT_EQ(merged[0], newer);
    EXPECT_EQ(merged[1], records[1]);
    EXPECT_EQ(merged[2], records[2]);
    EXPECT_EQ(merged[3].text, other.text);
    EXPECT_EQ(merged[3].embedding, unitVector()); // computed again at this model's width
    // The status counts one new record, the chess fact, and one updated record, the newer tea
    // text.
    EXPECT_TRUE(window->statusLabel()->text().contains(u"1 new and 1 updated"_qs));
}

TEST_F(MemoryWindowTest, HostileImportsAreRefusedAndChangeNothing) {
    openWindow({record(MemoryRecord::Kind::semantic, u"The user likes tea."_qs, 1)});
    // Flushed first so that before holds the file exactly as the store last wrote it.
    await(store->flush());
    const QByteArray before = readAll(memoryPath());
    const QByteArray valid = MemoryFile::encode({record(MemoryRecord::Kind::semantic, u"A new fact."_qs, 0)});

    const struct {
        const char *name;
        // Each case gives either bytes written as they are or a make function that prepares the
        // path, for cases that are not plain file contents.
        QByteArray bytes; // empty: the file is made by `make`
        std::function<void(const QString &)> make;
    } cases[] = {
        {"not JSON", "this is not json", {}},
        {"an object", R"({"id":"x"})", {}},
        {"a truncated export", valid.left(valid.size() / 2), {}},
        {"an unknown kind", QByteArray(valid).replace("\"semantic\"", "\"secret\""), {}},
        {"a bad date", QByteArray(valid).replace("Z\"", "\""), {}},
        {"a bad id", QByteArray(valid).replace("\"id\" : \"", "\"id\" : \"zz"), {}},
        {"text as a number", R"([{"createdAt":"2026-01-01T00:00:00Z","id":"6A1F6A1E-5B2C-4A3B-9C1D-0E1F2A3B4C5D","importance":0.5,"kind":"semantic","lastAccessedAt":"2026-01-01T00:00:00Z","text":12}])", {}},
        {"too large", {}, [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Resized to 65 MiB; QFile fills the added space with zeros, with nothing written
             // explicitly.
             ASSERT_TRUE(f.resize(65 * 1024 * 1024));
         }},
        {"a folder", {}, [](const QString &p) { ASSERT_TRUE(QDir().mkpath(p)); }},
        {"missing", {}, [](const QString &) {}},
    };
    int n = 0;
    for (const auto &c : cases) {
        // Each case gets its own numbered file.
        const QString path = dir.filePath(QStringLiteral("hostile-%1.json").arg(++n));
        if (c.make)
            c.make(path);
        else
            writeAll(path, c.bytes);
        // Every import must be refused, say that nothing was changed, and leave both the memory
        // file (byte for byte) and the one-row list as they were.
        EXPECT_FALSE(await(window->importFile(path))) << c.name;
        EXPECT_TRUE(window->statusLabel()->text().endsWith(u"Nothing was changed."_qs)) << c.name;
        await(store->flush());
        EXPECT_EQ(readAll(memoryPath()), before) << c.name;
        EXPECT_EQ(window->listModel()->rowCount(), 1) << c.name;
    }
}

TEST_F(MemoryWindowTest, TheWindowAndItsStatusLineFollowAChangeOfLanguage) {
    openWindow({record(MemoryRecord::Kind::semantic, u"The user likes tea."_qs, 1)});
    QLabel *status = window->statusLabel();
    // Importing a missing file sets the refusal message that is translated below.
    EXPECT_FALSE(await(window->importFile(dir.filePath(QStringLiteral("missing.json")))));
    const QString refused = status->text();
    EXPECT_EQ(refused, u"The file could not be opened. Nothing was changed."_qs);
    {
        // While the marking translator for the MemoryTransfer context is installed, the status
        // shows the marked text. Once the translator is destroyed at the end of the scope, the
        // plain text returns.
        const MarkingTranslator marking({QStringLiteral("MemoryTransfer")});
        ASSERT_TRUE(spinUntil([&] { return status->text() == MarkingTranslator::marked(refused); }));
    }
    ASSERT_TRUE(spinUntil([&] { return status->text() == refused; }));

    EXPECT_TRUE(await(window->exportJson(dir.filePath(QStringLiteral("export.json")))));
    // The export's status message is looked up in the MemoryWindow context, so only this
    // translator marks it.
    const MarkingTranslator marking({QStringLiteral("MemoryWindow")});
    ASSERT_TRUE(spinUntil([&] { return status->text() == MarkingTranslator::marked(u"Exported 1 memories."_qs); }));
    // The window's own words follow too, without reopening it.
    EXPECT_EQ(window->windowTitle(), MarkingTranslator::marked(u"Memories"_qs));
    EXPECT_EQ(window->list()->accessibleName(), MarkingTranslator::marked(u"Memories"_qs));
    EXPECT_EQ(window->searchField()->placeholderText(), MarkingTranslator::marked(u"Search memories"_qs));
}

TEST_F(MemoryWindowTest, TheNextTurnRecallsTheEditAndNotWhatWasForgotten) {
    // Every chat request is answered with 'Noted.'.
    server.route("/api/chat", [](const LoopbackServer::Request &) { return ollamaChat(u"Noted."_qs); });
    openWindow({record(MemoryRecord::Kind::semantic, u"The user drinks green tea."_qs, 1)});
    // Reads the content of the first message in the last request to /api/chat, the system prompt.
    const auto systemPromptOfLastTurn = [&] {
        const auto requests = server.requests("/api/chat");
        return jsonBody(requests.back()).value(u"messages"_qs).toArray().first()[u"content"_qs].toString();
    };

    selectRows({0});
    window->textEditor()->setPlainText(u"The user drinks black coffee."_qs);
    ASSERT_TRUE(await(window->saveEdit()));
    await(engine->respond(u"What do I drink?"_qs));
    // The edited text, tagged by its kind, reaches the next turn's prompt, and the old text is
    // gone.
    EXPECT_TRUE(systemPromptOfLastTurn().contains(u"[semantic] The user drinks black coffee."_qs));
    EXPECT_FALSE(systemPromptOfLastTurn().contains(u"green tea"_qs));

    // Waits for the turn's memory work, which adds an episode and makes two rows.
    await(engine->memoryWorkFinished());
    ASSERT_TRUE(spinUntil([&] { return window->listModel()->rowCount() == 2; })); // the turn's episode
    // The 'coffee' search puts the edited memory at row 0 instead of the new episode.
    window->searchField()->setText(u"coffee"_qs);
    selectRows({0});
    await(window->forgetSelected());
    await(engine->respond(u"What do I drink?"_qs));
    // After the forget, the next turn no longer recalls the memory.
    EXPECT_FALSE(systemPromptOfLastTurn().contains(u"[semantic] The user drinks black coffee."_qs));
}

TEST_F(MemoryWindowTest, ATurnRunningDuringAForgetDoesNotWriteItBack) {
    // The memory is exactly the episode the turn will write.
    std::promise<void> release;
    // The handler blocks on this future until the test releases it, which holds the turn in the
    // middle of its request.
    std::shared_future<void> released = release.get_future().share();
    // Atomic because the handler sets it while the test's wait loop reads it.
    std::atomic<bool> asked = false;
    server.route("/api/chat", [&asked, released](const LoopbackServer::Request &) {
        asked = true;
        released.wait();
        return ollamaChat(u"Hi!"_qs);
    });
    openWindow({record(MemoryRecord::Kind::episodic, u"User: Hello\nDodav: Hi!"_qs, 1)});
    bool answered = false;
    // The turn runs as a coroutine task, so the test can forget the memory while the turn waits on
    // the server.
    auto turn = [](AssistantEngine &engine, bool &answered) -> QCoro::Task<> {
        co_await engine.respond(u"Hello"_qs);
        answered = true;
    }(*engine, answered);
    // The turn must have reached the server before the forget happens.
    ASSERT_TRUE(spinUntil([&] { return asked.load(); }));
    selectRows({0});
    await(window->forgetSelected());
    // The turn gets its reply only now.
    release.set_value();
    ASSERT_TRUE(spinUntil([&] { return answered; }));
    await(engine->memoryWorkFinished());
    // The turn's episode is the same as the forgotten memory, yet the file stays empty.
    EXPECT_TRUE(fileRecords().isEmpty());
}

TEST_F(MemoryWindowTest, TheMemorySheetOpensTheWindow) {
    makeEngine(Provider::local);
    ScriptedAlertPresenter alerts;
    // The scripted answer is the third button.
    alerts.answer(AlertPresenter::firstButton + 2);
    MemoryDialog sheet(store, [] {}, &alerts);
    int asked = 0;
    QObject::connect(&sheet, &MemoryDialog::showMemoriesRequested, [&] { ++asked; });
    EXPECT_FALSE(await(sheet.show()));
    // The third button is 'Show Memories…'; choosing it emits showMemoriesRequested once, while
    // show answers false.
    EXPECT_EQ(alerts.requests().value(0).buttons.value(2), u"Show Memories…"_qs);
    EXPECT_EQ(asked, 1);
}

} // namespace
