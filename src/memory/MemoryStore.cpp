/*
 * Holds the memory records on the main thread, loads them once from a JSON file and writes the
 * whole list back after changes. Every public operation is a coroutine that waits at a gate until
 * the load is done and no retrieval is scoring, then runs in call order. Each change bumps a
 * counter and starts a writer that saves snapshots on a single-thread pool until the written count
 * catches up, releasing flush waiters. Retrieval scores on a second thread with the gate shut, and
 * one queued signal per burst of changes reports removed, changed or all records.
 */
#include "memory/MemoryStore.h"

#include "memory/MemoryFile.h"
#include "memory/MemoryRanking.h"
#include "memory/MemoryText.h"
#include "memory/MemoryTransfer.h"
#include "platform/Clock.h"
#include "platform/Files.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <coroutine>
#include <deque>
#include <utility>
#include <vector>

namespace {

using TokenList = std::vector<quint32>;

// What the worker hands back: missing means no file existed, unreadable means reading or decoding
// failed and records stay empty; tokens run parallel to records and were interned into index.
struct LoadOutcome {
    enum class Status { missing, loaded, unreadable };
    Status status = Status::missing;
    QList<MemoryRecord> records;
    std::vector<TokenList> tokens;
    TokenIndex index;
};

// Runs on the worker thread.
std::shared_ptr<LoadOutcome> loadFile(const QString &path, const QString &directoryToCreate) {
    // Only the default location asks for this; the constructor passes an empty directory when a
    // path is given.
    if (!directoryToCreate.isEmpty()) Files::createDirectory(directoryToCreate);
    auto out = std::make_shared<LoadOutcome>();
    // A missing file keeps status missing, so the first write just creates it with nothing moved
    // aside.
    if (!QFileInfo::exists(path)) return out;
    const std::optional<QByteArray> bytes = Files::readFile(path);
    std::optional<QList<MemoryRecord>> records;
    if (bytes) records = MemoryFile::decode(*bytes);
    // A failed read and a failed decode both count as unreadable, which later moves the file aside
    // instead of overwriting it.
    if (!records) {
        out->status = LoadOutcome::Status::unreadable;
        return out;
    }
    out->status = LoadOutcome::Status::loaded;
    out->records = std::move(*records);
    for (MemoryRecord &r : out->records) {
        // Normalised to UTC so loaded records carry the same time spec as the ones add() creates.
        r.createdAt = r.createdAt.toUTC();
        r.lastAccessedAt = r.lastAccessedAt.toUTC();
    }
    out->tokens.reserve(static_cast<size_t>(out->records.size()));
    // Token lists are built here on the worker, so the main thread receives a ready index.
    for (const MemoryRecord &r : std::as_const(out->records)) out->tokens.push_back(out->index.intern(r.text));
    return out;
}

struct WriteOutcome {
    bool movedAside = false;
    bool written = false;
};

// Example: if "memory.json.unreadable-20250304T050607Z" is taken, "-2", then "-3" are tried; a
// dangling symbolic link counts as taken because exists() follows links.
QString freeName(const QString &wanted) {
    QString name = wanted;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = wanted + QLatin1Char('-') + QString::number(n);
    return name;
}

// The copies of unreadable files moved aside from `path` (see moveAsideName and freeName), and
// nothing else that merely resembles them.
QStringList unreadableCopies(const QString &path) {
    const QFileInfo file(path);
    // Matches the escaped file name, ".unreadable-", eight digits, "T", six digits, "Z" and an
    // optional "-n" suffix from freeName.
    const QRegularExpression copyName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(file.fileName()) + QStringLiteral("\\.unreadable-[0-9]{8}T[0-9]{6}Z(-[0-9]+)?")));
    QStringList out;
    const QDir folder = file.absoluteDir();
    // Hidden and System are listed too, so copies of a dot-named file are still found.
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (copyName.match(name).hasMatch()) out.append(folder.filePath(name));
    return out;
}

// Runs on the worker thread. `pending`: the file at `path` is unreadable and not moved aside yet.
bool anyUnreadableCopy(const QString &path, bool pending) {
    // Example: pending true with the file still at `path` answers true even before any copy
    // exists.
    return (pending && QFileInfo::exists(path)) || !unreadableCopies(path).isEmpty();
}

// Runs on the worker thread. A file the load could not read is kept under another name
// before anything replaces it; if it cannot be moved, nothing is written this time.
// `forgetCopies`: everything is being forgotten, the unreadable file and its kept copies too.
WriteOutcome writeFile(const QString &path, const QString &moveAsideTo, const QList<MemoryRecord> &records,
                       bool forgetCopies) {
    WriteOutcome out;
    if (!moveAsideTo.isEmpty()) {
        // If renaming fails, both flags stay false and moveAsideTo survives, so the next write
        // tries again; a file already gone counts as moved aside; when forgetting, the unreadable
        // file is overwritten instead of kept.
        if (!forgetCopies && QFileInfo::exists(path) && !QFile::rename(path, freeName(moveAsideTo))) return out;
        out.movedAside = true;
    }
    out.written = Files::writeFileAtomically(path, MemoryFile::encode(records));
    // Runs after the write on the same worker, so a copy made by this call's own move is not among
    // them.
    if (forgetCopies)
        for (const QString &copy : unreadableCopies(path)) QFile::remove(copy);
    return out;
}

// NaN becomes 0, +infinity 1 and -infinity 0; finite values pass unchanged, even outside 0…1.
double repairedImportance(double importance) {
    if (std::isnan(importance)) return 0;
    if (std::isinf(importance)) return importance > 0 ? 1 : 0;
    return importance;
}

bool allFinite(const Embedding &v) {
    return std::all_of(v.cbegin(), v.cend(), [](float f) { return std::isfinite(f); });
}

// Each query id is looked up in the record's list, which binary_search requires to be sorted; a
// duplicate id in the query counts once per occurrence.
size_t sharedTokens(const TokenList &record, const TokenList &query) {
    size_t found = 0;
    for (quint32 id : query) found += std::binary_search(record.begin(), record.end(), id);
    return found;
}

// Runs on the ranking thread. The indices of the best `take` records scoring above the floor,
// best first; equal scores in store order.
std::vector<qsizetype> rank(const QList<MemoryRecord> &records, const std::vector<TokenList> *tokens,
                            const TokenList &queryTokens, int distinct, const std::optional<Embedding> &embedding,
                            qint64 nowMs, qsizetype take) {
    // Similarities first, in one batched pass over the comparable embeddings.
    std::vector<double> similarity(size_t(records.size()), 0.0);
    // Only records whose embedding has the query's length join the batch; owners maps each batch
    // slot back to its record, and all others keep similarity 0.
    if (embedding) {
        std::vector<const float *> vectors;
        std::vector<qsizetype> owners;
        for (qsizetype i = 0; i < records.size(); ++i) {
            const auto &v = records[i].embedding;
            if (!v || v->size() != embedding->size()) continue;
            vectors.push_back(v->constData());
            owners.push_back(i);
        }
        std::vector<double> values(vectors.size());
        MemoryRanking::cosines(embedding->constData(), embedding->size(), vectors.data(), qsizetype(vectors.size()),
                               values.data());
        for (size_t k = 0; k < owners.size(); ++k) similarity[size_t(owners[k])] = values[k];
    }

    std::vector<std::pair<double, qsizetype>> scored;
    scored.reserve(static_cast<size_t>(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const MemoryRecord &r = records[i];
        // Example: 3 distinct query tokens of which 2 appear in the record give 0.667; with no
        // distinct tokens the share is 0 rather than a division by zero.
        const double share =
            distinct == 0 ? 0.0 : double(sharedTokens((*tokens)[size_t(i)], queryTokens)) / double(distinct);
        // Example: a record created 90 days before nowMs gets ageDays 90.0.
        const double ageDays = double(nowMs - r.createdAt.toMSecsSinceEpoch()) / 1000.0 / MemoryRanking::secondsPerDay;
        scored.emplace_back(MemoryRanking::score(share, similarity[size_t(i)], r.importance, ageDays), i);
    }
    // Highest score first, equal scores in store order: the same order as a stable sort.
    std::partial_sort(scored.begin(), scored.begin() + take, scored.end(), [](const auto &a, const auto &b) {
        return a.first > b.first || (a.first == b.first && a.second < b.second);
    });
    // take never exceeds the record count because retrieveFrom clamps it, so the sort bound and
    // scored[k] stay in range; the loop stops at the first score at or below the floor, as
    // everything after it scores no higher.
    std::vector<qsizetype> best;
    for (qsizetype k = 0; k < take && scored[size_t(k)].first > MemoryRanking::scoreFloor; ++k)
        best.push_back(scored[size_t(k)].second);
    return best;
}

} // namespace

// Shared through shared_ptr by the store and every pending coroutine, so it outlives the store
// while work is pending.
struct MemoryStore::State {
    QString path;
    Clock *clock = nullptr;
    // One thread: the load and every write run one after another, in order.
    QThreadPool worker;
    // Retrieval scores here, so it never queues behind a long write.
    QThreadPool ranker;

    bool loaded = false;
    bool ranking = false; // a retrieval is scoring on `ranker`; other operations wait for it
    // Suspended operations, resumed front first to keep call order.
    std::deque<std::coroutine_handle<>> waiters;
    // Stops a nested resumeWaiters call, as made by a retrieval that finishes inside the loop,
    // from draining the queue out of order.
    bool resuming = false;

    QList<MemoryRecord> records;
    std::vector<TokenList> tokens; // parallel to `records`
    TokenIndex index;

    // Cleared only after a successful move, so a failed move is retried on the next write.
    QString moveAsideTo;       // where an unreadable file goes before the first write
    bool forgetCopies = false; // the next write also deletes the unreadable copies
    bool writing = false;
    // changes counts save() calls; written is the change count whose snapshot the writer last
    // finished.
    quint64 changes = 0;
    quint64 written = 0;
    // Each flush's target change count with the coroutine to resume once written reaches it.
    std::vector<std::pair<quint64, std::coroutine_handle<>>> flushWaiters;

    std::unique_ptr<MemoryStoreNotifier> notifier = std::make_unique<MemoryStoreNotifier>();
    // At most one signal is queued; changes made before it runs are folded into it.
    bool changePosted = false;
    // What the next change signal tells: ids forgotten, ids added or edited (never both).
    QSet<QUuid> removedIds;
    QSet<QUuid> changedIds;
    // Set by merge and removeAll; the signal then carries no ids.
    bool changedEverything = false;
    // Bumped by each removal that forgot something; mark() exposes it so add() can refuse text
    // forgotten after the caller's mark.
    quint64 removals = 0;
    QHash<QString, quint64> forgotten; // kind and case-folded text -> the removal that forgot it

    State() {
        worker.setMaxThreadCount(1);
        ranker.setMaxThreadCount(1);
    }
    // Falls back to the system clock when none was given.
    Clock &now() const { return clock ? *clock : Clock::system(); }
};

namespace {

using State = MemoryStore::State;

// Operations run one at a time in call order: after the load, and never while a retrieval
// scores off the main thread (it reads the records there).
struct Gate {
    State *s;
    // Also requires an empty queue, so a new caller cannot overtake operations already waiting.
    bool await_ready() const noexcept { return s->loaded && !s->ranking && s->waiters.empty(); }
    void await_suspend(std::coroutine_handle<> h) { s->waiters.push_back(h); }
    void await_resume() const noexcept {}
};

// The condition is checked again after each resume because a resumed retrieval sets ranking and
// suspends, which halts the drain until it finishes and calls this again.
void resumeWaiters(State *s) {
    if (s->resuming) return;
    s->resuming = true;
    while (s->loaded && !s->ranking && !s->waiters.empty()) {
        const std::coroutine_handle<> h = s->waiters.front();
        s->waiters.pop_front();
        h.resume();
    }
    s->resuming = false;
}

struct FlushGate {
    State *s;
    quint64 target;
    // Ready at once when every change up to the target is already written.
    bool await_ready() const noexcept { return s->written >= target; }
    void await_suspend(std::coroutine_handle<> h) { s->flushWaiters.emplace_back(target, h); }
    void await_resume() const noexcept {}
};

// Example: a formatted date "2025-03-04T05:06:07Z" loses its dashes and colons, giving path +
// ".unreadable-20250304T050607Z", the shape unreadableCopies matches.
QString moveAsideName(const QString &path, const QDateTime &now) {
    QByteArray stamp = MemoryFile::formatDate(now);
    stamp.replace('-', "").replace(':', "");
    return path + QStringLiteral(".unreadable-") + QString::fromLatin1(stamp);
}

QCoro::Task<> applyLoad(std::shared_ptr<State> s, QFuture<std::shared_ptr<LoadOutcome>> future) {
    const std::shared_ptr<LoadOutcome> outcome = co_await future;
    // An unreadable file leaves records empty and schedules the move aside for the first write; a
    // missing file needs nothing.
    if (outcome->status == LoadOutcome::Status::unreadable) s->moveAsideTo = moveAsideName(s->path, s->now().now());
    s->records = std::move(outcome->records);
    s->tokens = std::move(outcome->tokens);
    s->index = std::move(outcome->index);
    s->loaded = true;
    // Operations that arrived during the load run now, in the order they were called.
    resumeWaiters(s.get());
}

// upTo is read before each write, so changes made while it runs trigger another pass with a newer
// snapshot.
QCoro::Task<> runWriter(std::shared_ptr<State> s) {
    s->writing = true;
    while (s->written < s->changes) {
        const quint64 upTo = s->changes;
        // The snapshot is the newest state; edits made meanwhile copy on write.
        const WriteOutcome outcome = co_await QtConcurrent::run(&s->worker, writeFile, s->path, s->moveAsideTo,
                                                                s->records, std::exchange(s->forgetCopies, false));
        if (outcome.movedAside) s->moveAsideTo.clear();
        // written advances whether or not the file was written, so flush waiters are released
        // either way.
        s->written = upTo;
        std::vector<std::coroutine_handle<>> ready;
        // Due waiters are collected first and resumed after, since resumed code may call save or
        // flush and change flushWaiters.
        std::erase_if(s->flushWaiters, [&](const auto &waiter) {
            if (waiter.first > upTo) return false;
            ready.push_back(waiter.second);
            return true;
        });
        for (std::coroutine_handle<> h : ready) h.resume();
    }
    s->writing = false;
}

// An id sits in at most one set and the latest event wins: removed then restored is reported as
// changed.
void noteRemoved(State *s, const QUuid &id) {
    s->changedIds.remove(id);
    s->removedIds.insert(id);
}

void noteChanged(State *s, const QUuid &id) {
    s->removedIds.remove(id);
    s->changedIds.insert(id);
}

// Changed records are copied from the current list when the signal runs, so they show their latest
// contents; an everything change returns without ids.
MemoryChange takeChange(State *s) {
    MemoryChange change;
    const QSet<QUuid> removed = std::exchange(s->removedIds, {});
    const QSet<QUuid> changed = std::exchange(s->changedIds, {});
    change.everything = std::exchange(s->changedEverything, false);
    if (change.everything) return change;
    change.removed = removed.values();
    if (!changed.isEmpty())
        for (const MemoryRecord &r : std::as_const(s->records))
            if (changed.contains(r.id)) change.changed.append(r);
    return change;
}

// The queued call runs after the current code returns, so several changes in a row post one
// signal; with the notifier as context, Qt drops the call if the notifier is gone.
void save(const std::shared_ptr<State> &s) {
    ++s->changes;
    if (!s->writing) runWriter(s);
    if (std::exchange(s->changePosted, true)) return;
    State *state = s.get();
    QMetaObject::invokeMethod(
        s->notifier.get(),
        [state] {
            state->changePosted = false;
            Q_EMIT state->notifier->changed(takeChange(state));
        },
        Qt::QueuedConnection);
}

QCoro::Task<QList<MemoryRecord>> retrieveFrom(std::shared_ptr<State> s, QString query,
                                              std::optional<Embedding> embedding, int limit, bool touch);

// Example: a semantic record "Likes Tea" keys as "semantic\nlikes tea"; case folding makes case
// variants share one entry.
QString forgottenKey(MemoryRecord::Kind kind, const QString &text) {
    return MemoryRecord::rawValue(kind) + u'\n' + text.toCaseFolded();
}

// Rebuilds the token lists after records were replaced or reordered.
void reindex(State *s) {
    s->tokens.clear();
    s->tokens.reserve(size_t(s->records.size()));
    for (const MemoryRecord &r : std::as_const(s->records)) s->tokens.push_back(s->index.intern(r.text));
}

qsizetype indexOf(const State *s, const QUuid &id) {
    for (qsizetype i = 0; i < s->records.size(); ++i)
        if (s->records[i].id == id) return i;
    return -1;
}

// Where a record created at `createdAt` goes: after every record not newer than it.
qsizetype placeFor(const State *s, const QDateTime &createdAt) {
    qsizetype at = s->records.size();
    while (at > 0 && s->records[at - 1].createdAt > createdAt) --at;
    return at;
}

// Inserts the token list at the same position so tokens stay parallel to records.
void insertRecord(State *s, MemoryRecord record) {
    const qsizetype at = placeFor(s, record.createdAt);
    s->tokens.insert(s->tokens.begin() + at, s->index.intern(record.text));
    s->records.insert(at, std::move(record));
}

} // namespace

// An empty path selects the default location and asks the loader to create its folder; the load
// starts at once and the gate stays shut until applyLoad finishes.
MemoryStore::MemoryStore(const QString &filePath, Clock *clock) : d(std::make_shared<State>()) {
    d->clock = clock;
    QString directory;
    if (filePath.isEmpty()) {
        directory = Files::applicationSupportDirectory() + QStringLiteral("/MizzPet");
        d->path = directory + QStringLiteral("/memory.json");
    } else {
        d->path = filePath;
    }
    applyLoad(d, QtConcurrent::run(&d->worker, loadFile, d->path, directory));
}

// Pending operations and writes keep the state alive until they finish.
MemoryStore::~MemoryStore() = default;

QString MemoryStore::filePath() const { return d->path; }

QCoro::Task<> MemoryStore::waitUntilLoaded() {
    const auto s = d;
    co_await Gate{s.get()};
}

QCoro::Task<> MemoryStore::flush() {
    const auto s = d;
    co_await Gate{s.get()};
    // The target is read after the gate, so it covers every change made by operations called
    // before this flush.
    co_await FlushGate{s.get(), s->changes};
}

QCoro::Task<QList<MemoryRecord>> MemoryStore::records() {
    const auto s = d;
    co_await Gate{s.get()};
    // A copy: QCoro 0.8 moves from a non-const lvalue handed to co_return.
    co_return QList<MemoryRecord>(s->records);
}

QCoro::Task<int> MemoryStore::count() {
    const auto s = d;
    co_await Gate{s.get()};
    co_return static_cast<int>(s->records.size());
}

QCoro::Task<> MemoryStore::add(MemoryRecord::Kind kind, QString text, double importance,
                               std::optional<Embedding> embedding, std::optional<quint64> seenAt) {
    const auto s = d;
    co_await Gate{s.get()};
    const QString trimmed = text.trimmed();
    // Text with fewer than 3 characters after trimming is ignored.
    if (!MemoryText::hasAtLeastCharacters(trimmed, 3)) co_return;
    // seenAt is a value from mark(). Example: mark 4, then this kind and text forgotten by removal
    // 5: 5 > 4, so the add is dropped.
    if (seenAt) {
        const auto forgotten = s->forgotten.constFind(forgottenKey(kind, trimmed));
        if (forgotten != s->forgotten.cend() && *forgotten > *seenAt) co_return;
    }
    // JSON cannot hold NaN or infinity: such an importance is pinned to the nearest bound and
    // such an embedding is dropped, so the file always loads again in full.
    importance = repairedImportance(importance);
    if (embedding && !allFinite(*embedding)) embedding.reset();
    const QDateTime now = s->now().now().toUTC();

    const QList<MemoryRecord> &records = s->records;
    // A record of the same kind and case-insensitively equal text is refreshed instead of
    // duplicated: access time bumped, importance raised but never lowered, text and embedding
    // kept.
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records[i].kind != kind || records[i].text.compare(trimmed, Qt::CaseInsensitive) != 0) continue;
        MemoryRecord &found = s->records[i];
        found.lastAccessedAt = now;
        found.importance = std::max(found.importance, importance);
        noteChanged(s.get(), found.id);
        save(s);
        co_return;
    }

    MemoryRecord record;
    record.id = QUuid::createUuid();
    record.kind = kind;
    record.text = trimmed;
    record.createdAt = now;
    record.lastAccessedAt = now;
    // A new record's importance is held to 0…1.
    record.importance = std::clamp(importance, 0.0, 1.0);
    record.embedding = std::move(embedding);
    // Tokens are interned before the record is moved into the list, while record.text is still
    // intact.
    s->tokens.push_back(s->index.intern(record.text));
    noteChanged(s.get(), record.id);
    s->records.append(std::move(record));
    save(s);
}

quint64 MemoryStore::mark() const { return d->removals; }

MemoryStoreNotifier *MemoryStore::notifier() const { return d->notifier.get(); }

QCoro::Task<QList<MemoryRecord>> MemoryStore::remove(QList<QUuid> ids) {
    const auto s = d;
    co_await Gate{s.get()};
    QList<MemoryRecord> removed;
    QList<MemoryRecord> &records = s->records;
    // A forget names a few ids: comparing with each costs less than ordering them, and each is
    // dropped where it is (the records after it move as plain memory).
    if (ids.size() <= 16) {
        // Walking backwards keeps the indices of unvisited records valid, and prepending leaves
        // removed in store order.
        for (qsizetype i = records.size() - 1; i >= 0; --i) {
            if (!ids.contains(std::as_const(records)[i].id)) continue; // read without a copy
            removed.prepend(records.takeAt(i));
            s->tokens.erase(s->tokens.begin() + i);
        }
    } else {
        // Compacted in one pass: every record after the first forgotten one moves once.
        std::sort(ids.begin(), ids.end());
        // Count of records kept so far and the slot the next kept record moves into.
        qsizetype kept = 0;
        for (qsizetype i = 0; i < records.size(); ++i) {
            // ids were sorted above so binary_search can test each record.
            if (std::binary_search(ids.cbegin(), ids.cend(), std::as_const(records)[i].id)) {
                removed.append(std::move(records[i]));
                continue;
            }
            if (kept != i) {
                records[kept] = std::move(records[i]);
                s->tokens[size_t(kept)] = std::move(s->tokens[size_t(i)]);
            }
            ++kept;
        }
        // Drops the moved-from tail left by compaction.
        records.resize(kept);
        s->tokens.resize(size_t(kept));
    }
    // When nothing matched, no removal number is used and nothing is saved.
    if (removed.isEmpty()) co_return removed;
    // One number per call: every record forgotten here shares it.
    ++s->removals;
    for (const MemoryRecord &r : std::as_const(removed)) {
        s->forgotten.insert(forgottenKey(r.kind, r.text), s->removals);
        noteRemoved(s.get(), r.id);
    }
    save(s);
    co_return removed;
}

QCoro::Task<> MemoryStore::restore(QList<MemoryRecord> records) {
    const auto s = d;
    co_await Gate{s.get()};
    bool changed = false;
    for (MemoryRecord &r : records) {
        // Records with a null id or an id already present are skipped, so restoring twice adds
        // nothing.
        if (r.id.isNull() || indexOf(s.get(), r.id) >= 0) continue;
        // Clears the forgotten entry so a later add carrying an older mark is accepted again.
        s->forgotten.remove(forgottenKey(r.kind, r.text));
        noteChanged(s.get(), r.id);
        insertRecord(s.get(), std::move(r));
        changed = true;
    }
    if (changed) save(s);
}

QCoro::Task<bool> MemoryStore::update(MemoryRecord record) {
    const auto s = d;
    co_await Gate{s.get()};
    const qsizetype at = indexOf(s.get(), record.id);
    record.text = record.text.trimmed();
    // Returns false for an unknown id or text under 3 characters after trimming.
    if (at < 0 || !MemoryText::hasAtLeastCharacters(record.text, 3)) co_return false;
    record.importance = std::clamp(repairedImportance(record.importance), 0.0, 1.0);
    if (record.embedding && !allFinite(*record.embedding)) record.embedding.reset();
    // Compared after the repairs, so an update that changes nothing returns true without a write
    // or signal.
    if (s->records[at] == record) co_return true;
    s->tokens[size_t(at)] = s->index.intern(record.text);
    noteChanged(s.get(), record.id);
    s->records[at] = std::move(record);
    save(s);
    co_return true;
}

QCoro::Task<bool> MemoryStore::setEmbedding(QUuid id, QString text, Embedding embedding) {
    const auto s = d;
    co_await Gate{s.get()};
    const qsizetype at = indexOf(s.get(), id);
    // Refused when the record's text is no longer exactly `text`, or the embedding is empty or
    // holds a non-finite value.
    if (at < 0 || s->records[at].text != text || embedding.isEmpty() || !allFinite(embedding)) co_return false;
    s->records[at].embedding = std::move(embedding);
    noteChanged(s.get(), id);
    save(s);
    co_return true;
}

QCoro::Task<MemoryMergeReport> MemoryStore::merge(QList<MemoryRecord> incoming, std::optional<qsizetype> width) {
    const auto s = d;
    co_await Gate{s.get()};
    const MemoryMergeReport report = MemoryTransfer::merge(s->records, std::move(incoming), width);
    // A merge that added and replaced nothing leaves tokens, signal and file alone.
    if (report.added + report.replaced == 0) co_return report;
    // Token lists are rebuilt from the whole list and the signal reports everything.
    reindex(s.get());
    s->changedEverything = true;
    save(s);
    co_return report;
}

QCoro::Task<> MemoryStore::removeAll() {
    const auto s = d;
    co_await Gate{s.get()};
    ++s->removals;
    // Every current text is forgotten under one removal number, even when the store is already
    // empty.
    for (const MemoryRecord &r : std::as_const(s->records)) s->forgotten.insert(forgottenKey(r.kind, r.text), s->removals);
    s->records.clear();
    s->tokens.clear();
    s->index.clear();
    // The next write overwrites an unreadable file instead of moving it aside and deletes the
    // copies already kept.
    s->forgetCopies = true;
    s->changedEverything = true;
    save(s);
}

QCoro::Task<bool> MemoryStore::hasUnreadableCopies() {
    const auto s = d;
    co_await Gate{s.get()};
    // On the worker, after the writes queued so far; an unreadable file not yet moved aside counts.
    QFuture<bool> found = QtConcurrent::run(&s->worker, anyUnreadableCopy, s->path, !s->moveAsideTo.isEmpty());
    const bool any = co_await found;
    co_return any;
}

// Retrieval that also stamps the returned records as accessed.
QCoro::Task<QList<MemoryRecord>> MemoryStore::retrieve(QString query, std::optional<Embedding> embedding, int limit) {
    return retrieveFrom(d, std::move(query), std::move(embedding), limit, true);
}

// Same ranking as retrieve without touching access times or saving.
QCoro::Task<QList<MemoryRecord>> MemoryStore::peek(QString query, std::optional<Embedding> embedding, int limit) {
    return retrieveFrom(d, std::move(query), std::move(embedding), limit, false);
}

namespace {
QCoro::Task<QList<MemoryRecord>> retrieveFrom(std::shared_ptr<State> s, QString query,
                                              std::optional<Embedding> embedding, int limit, bool touch) {
    co_await Gate{s.get()};
    // Example: limit -3 gives 0 and an empty result; limit 10 with 4 records gives 4.
    const qsizetype take = std::min<qsizetype>(std::max(limit, 0), s->records.size());
    if (take == 0) co_return {};

    int distinct = 0;
    TokenList queryTokens = s->index.lookup(query, distinct);
    // An empty or non-finite embedding is dropped, so ranking uses overlap, importance and recency
    // only.
    if (embedding && (embedding->isEmpty() || !allFinite(*embedding))) embedding.reset();
    const QDateTime now = s->now().now().toUTC();

    // The records stay as they are meanwhile: every other operation waits at the gate.
    s->ranking = true;
    // The records go as an implicitly shared copy and the tokens by pointer; the pointer stays
    // valid because every other operation waits while ranking is set.
    const std::vector<qsizetype> best =
        co_await QtConcurrent::run(&s->ranker, rank, s->records, &s->tokens, std::move(queryTokens), distinct,
                                   std::move(embedding), now.toMSecsSinceEpoch(), take);
    s->ranking = false;

    QList<MemoryRecord> result;
    std::vector<QUuid> ids;
    // Result in rank order, best first.
    for (qsizetype i : best) {
        result.append(s->records[i]);
        ids.push_back(result.last().id);
    }
    // Every returned record gets the same access time and one save covers them all; ids are sorted
    // for binary_search.
    if (touch && !result.isEmpty()) {
        std::sort(ids.begin(), ids.end());
        const QList<MemoryRecord> &records = s->records;
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (!std::binary_search(ids.begin(), ids.end(), records[i].id)) continue;
            s->records[i].lastAccessedAt = now;
            noteChanged(s.get(), records[i].id);
        }
        save(s);
    }
    // Releases operations that queued during scoring, after the result is complete.
    resumeWaiters(s.get());
    co_return result;
}
} // namespace

// Uses the store's clock and a default Retention.
QCoro::Task<> MemoryStore::prune() {
    // The inner task holds the state, so nothing here touches `this` after a suspension.
    co_await prune(d->now().now());
}

// Semantic and procedural records are always kept; episodes created at or after the cutoff keep
// the best maxEpisodes by importance, then latest access; summaries keep the newest maxSummaries.
QCoro::Task<int> MemoryStore::prune(QDateTime now, Retention retention) {
    const auto s = d;
    co_await Gate{s.get()};
    const QList<MemoryRecord> &records = s->records;
    const qsizetype before = records.size();
    // Example: episodeMaxAgeDays 30 puts the cutoff 2,592,000,000 ms before now.
    const double cutoffMs =
        double(now.toMSecsSinceEpoch()) - retention.episodeMaxAgeDays * MemoryRanking::secondsPerDay * 1000.0;

    std::vector<qsizetype> durable, episodes, summaries;
    for (qsizetype i = 0; i < before; ++i) {
        switch (records[i].kind) {
        case MemoryRecord::Kind::semantic:
        case MemoryRecord::Kind::procedural:
            durable.push_back(i);
            break;
        case MemoryRecord::Kind::episodic:
            if (double(records[i].createdAt.toMSecsSinceEpoch()) >= cutoffMs) episodes.push_back(i);
            break;
        case MemoryRecord::Kind::summary:
            summaries.push_back(i);
            break;
        }
    }
    // Stable, so episodes equal in both keys keep store order.
    std::stable_sort(episodes.begin(), episodes.end(), [&](qsizetype a, qsizetype b) {
        if (records[a].importance != records[b].importance) return records[a].importance > records[b].importance;
        return records[a].lastAccessedAt > records[b].lastAccessedAt;
    });
    // A negative limit counts as zero and removes every episode.
    episodes.resize(std::min(episodes.size(), size_t(std::max(retention.maxEpisodes, 0))));
    std::stable_sort(summaries.begin(), summaries.end(),
                     [&](qsizetype a, qsizetype b) { return records[a].createdAt > records[b].createdAt; });
    summaries.resize(std::min(summaries.size(), size_t(std::max(retention.maxSummaries, 0))));

    std::vector<qsizetype> kept = std::move(durable);
    kept.insert(kept.end(), episodes.begin(), episodes.end());
    kept.insert(kept.end(), summaries.begin(), summaries.end());
    // Put back in creation order; equal times keep the list's order, durable first, then episodes
    // by rank, then summaries.
    std::stable_sort(kept.begin(), kept.end(),
                     [&](qsizetype a, qsizetype b) { return records[a].createdAt < records[b].createdAt; });

    // Flags kept records so every other one is reported as removed.
    std::vector<char> keep(size_t(before), 0);
    for (qsizetype i : kept) keep[size_t(i)] = 1;
    for (qsizetype i = 0; i < before; ++i)
        if (!keep[size_t(i)]) noteRemoved(s.get(), records[i].id);
    QList<MemoryRecord> nextRecords;
    std::vector<TokenList> nextTokens;
    nextRecords.reserve(qsizetype(kept.size()));
    nextTokens.reserve(kept.size());
    for (qsizetype i : kept) {
        nextRecords.append(records[i]);
        // Tokens are moved, not copied; the old list is replaced right after.
        nextTokens.push_back(std::move(s->tokens[size_t(i)]));
    }
    s->records = std::move(nextRecords);
    s->tokens = std::move(nextTokens);
    const int removed = int(before - s->records.size());
    // Saves only when something was dropped and returns how many were.
    if (removed != 0) save(s);
    co_return removed;
}
