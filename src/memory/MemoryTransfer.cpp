/*
 * Turns memory records into a readable Markdown export, reads and vets a JSON import file, and
 * merges imported records into a store's list. readImport() checks size and content before
 * anything can be merged and reports a refusal as an English message that shownError() translates
 * when it is displayed. commonWidth() finds the embedding width a caller can pass to merge(),
 * which cleans each incoming record, settles id clashes by recency and keeps the list ordered by
 * creation.
 */
#include "memory/MemoryTransfer.h"

#include "memory/MemoryFile.h"
#include "memory/MemoryText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace {
// Sets the order of the Markdown sections, independent of the enum's numbering.
const MemoryRecord::Kind sectionOrder[] = {MemoryRecord::Kind::semantic, MemoryRecord::Kind::procedural,
                                           MemoryRecord::Kind::summary, MemoryRecord::Kind::episodic};

QString sectionTitle(MemoryRecord::Kind kind) {
    switch (kind) {
    case MemoryRecord::Kind::semantic:
        return QCoreApplication::translate("MemoryTransfer", "Facts");
    case MemoryRecord::Kind::procedural:
        return QCoreApplication::translate("MemoryTransfer", "Ways of working");
    case MemoryRecord::Kind::summary:
        return QCoreApplication::translate("MemoryTransfer", "Summaries");
    case MemoryRecord::Kind::episodic:
        return QCoreApplication::translate("MemoryTransfer", "Conversations");
    }
    // Reached only for a value outside the four kinds; such records would get a section with an
    // empty title.
    return {};
}
} // namespace

QByteArray MemoryTransfer::markdown(const QList<MemoryRecord> &records) {
    QList<const MemoryRecord *> sorted;
    for (const MemoryRecord &r : records) sorted.append(&r);
    // Sorts pointers into `records` rather than copies; the sort is stable, so records created at
    // the same moment keep store order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const MemoryRecord *a, const MemoryRecord *b) { return a->createdAt > b->createdAt; });
    QString out = QCoreApplication::translate("MemoryTransfer", "# Dodav’s memories") + u'\n';
    for (MemoryRecord::Kind kind : sectionOrder) {
        QString section;
        for (const MemoryRecord *r : std::as_const(sorted)) {
            if (r->kind != kind) continue;
            // Continuation lines are indented so a line break stays inside its item.
            QString text = r->text;
            text.replace(u'\n', QStringLiteral("\n  "));
            // Two spaces before the line break make a hard break in Markdown, and the indented
            // line wrapped in underscores puts the dates and importance in italics, e.g.
            // "importance 0.70".
            section += QStringLiteral("- ") + text + QStringLiteral("  \n  _") +
                       QCoreApplication::translate("MemoryTransfer", "made %1 · last used %2 · importance %3")
                           .arg(QString::fromLatin1(MemoryFile::formatDate(r->createdAt)),
                                QString::fromLatin1(MemoryFile::formatDate(r->lastAccessedAt)),
                                QString::number(r->importance, 'f', 2)) +
                       QStringLiteral("_\n");
        }
        // Kinds with no records get no heading at all.
        if (!section.isEmpty()) out += u'\n' + QStringLiteral("## ") + sectionTitle(kind) + QStringLiteral("\n\n") + section;
    }
    return out.toUtf8();
}

namespace {
// Why an import is refused, in English; shownError() looks it up when it is shown.
const char *const couldNotOpen =
    QT_TRANSLATE_NOOP("MemoryTransfer", "The file could not be opened. Nothing was changed.");
const char *const tooLarge =
    QT_TRANSLATE_NOOP("MemoryTransfer", "The file is too large to be a memory export. Nothing was changed.");
const char *const notAnExport =
    QT_TRANSLATE_NOOP("MemoryTransfer", "This file is not a memory export or it is damaged. Nothing was changed.");
const char *const tooMany =
    QT_TRANSLATE_NOOP("MemoryTransfer", "The file holds more memories than Dodav can take in. Nothing was changed.");
} // namespace

QString MemoryTransfer::shownError(const QString &error) {
    // The English message is the lookup key; when no translation exists, translate() returns it
    // unchanged.
    return QCoreApplication::translate("MemoryTransfer", error.toUtf8().constData());
}

MemoryTransfer::ImportFile MemoryTransfer::readImport(const QString &path) {
    ImportFile out;
    const QFileInfo info(path);
    // False both for a missing path and for a directory, and both are refused as unopenable.
    if (!info.isFile()) {
        out.error = QString::fromUtf8(couldNotOpen);
        return out;
    }
    if (info.size() > maxImportBytes) {
        out.error = QString::fromUtf8(tooLarge);
        return out;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.error = QString::fromUtf8(couldNotOpen);
        return out;
    }
    // Read at most one byte past the limit: the file may have grown since it was measured.
    const QByteArray bytes = file.read(maxImportBytes + 1);
    if (bytes.size() > maxImportBytes) {
        out.error = QString::fromUtf8(tooLarge);
        return out;
    }
    std::optional<QList<MemoryRecord>> records = MemoryFile::decode(bytes);
    // An empty optional from decode() means the bytes could not be read as records.
    if (!records) {
        out.error = QString::fromUtf8(notAnExport);
        return out;
    }
    if (records->size() > maxImportRecords) {
        out.error = QString::fromUtf8(tooMany);
        return out;
    }
    // A single record with no id or an invalid date refuses the whole file, so nothing from it is
    // merged.
    for (const MemoryRecord &r : std::as_const(*records)) {
        if (r.id.isNull() || !r.createdAt.isValid() || !r.lastAccessedAt.isValid()) {
            out.error = QString::fromUtf8(notAnExport);
            return out;
        }
    }
    out.records = std::move(records);
    return out;
}

std::optional<qsizetype> MemoryTransfer::commonWidth(const QList<MemoryRecord> &records) {
    QHash<qsizetype, int> counts;
    for (const MemoryRecord &r : records)
        if (r.embedding && !r.embedding->isEmpty()) ++counts[r.embedding->size()];
    std::optional<qsizetype> best;
    int bestCount = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Ties go to the smaller width, so the result does not depend on QHash iteration order;
        // e.g. three 768-wide and three 384-wide vectors give 384. The first width seen always
        // beats the empty start because bestCount begins at 0.
        if (it.value() > bestCount || (it.value() == bestCount && best && it.key() < *best)) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

MemoryMergeReport MemoryTransfer::merge(QList<MemoryRecord> &records, QList<MemoryRecord> incoming,
                                        std::optional<qsizetype> width) {
    MemoryMergeReport report;
    // Both sets start from the existing records and grow as incoming records are kept, so later
    // incoming records are checked against earlier ones too: a second record with the same id is
    // compared with the first.
    QSet<QString> texts;
    QHash<QUuid, qsizetype> positions;
    for (qsizetype i = 0; i < records.size(); ++i) {
        texts.insert(records[i].text);
        positions.insert(records[i].id, i);
    }
    const auto newer = [](const MemoryRecord &a, const MemoryRecord &b) {
        // Compares last use first and creation only on a tie; equal pairs are not newer, so
        // re-importing an identical record skips it.
        return std::pair(a.lastAccessedAt, a.createdAt) > std::pair(b.lastAccessedAt, b.createdAt);
    };
    const auto finite = [](const Embedding &v) { return std::all_of(v.cbegin(), v.cend(), [](float f) { return std::isfinite(f); }); };
    bool reorder = false;
    for (MemoryRecord &r : incoming) {
        r.text = r.text.trimmed();
        // NaN is tested first because std::clamp hands NaN back unchanged.
        r.importance = std::isnan(r.importance) ? 0 : std::clamp(r.importance, 0.0, 1.0);
        if (r.embedding && (r.embedding->isEmpty() || !finite(*r.embedding) || (width && r.embedding->size() != *width)))
            r.embedding.reset();
        // Cleaning comes first, so the length test sees the trimmed text; fewer than three
        // characters is skipped.
        if (r.id.isNull() || !MemoryText::hasAtLeastCharacters(r.text, 3)) {
            ++report.skipped;
            continue;
        }
        const auto found = positions.constFind(r.id);
        if (found != positions.cend()) {
            MemoryRecord &mine = records[*found];
            if (!newer(r, mine)) {
                ++report.skipped;
                continue;
            }
            // An import without a vector keeps the stored one only when the text is the same.
            if (!r.embedding && mine.text == r.text) r.embedding = mine.embedding;
            texts.insert(r.text);
            // Only a changed creation time can move a replaced record out of order.
            reorder = reorder || mine.createdAt != r.createdAt;
            if (!r.embedding) report.needEmbedding.append(r.id);
            mine = std::move(r);
            ++report.replaced;
            continue;
        }
        // Word-for-word duplicates are checked only for new ids, after trimming, and
        // case-sensitively.
        if (texts.contains(r.text)) {
            ++report.skipped;
            continue;
        }
        texts.insert(r.text);
        if (!r.embedding) report.needEmbedding.append(r.id);
        positions.insert(r.id, records.size());
        records.append(std::move(r));
        reorder = true;
        ++report.added;
    }
    // Stable sort by creation: ties keep existing records ahead of appended ones, and the list is
    // left untouched when nothing could have moved.
    if (reorder)
        std::stable_sort(records.begin(), records.end(),
                         [](const MemoryRecord &a, const MemoryRecord &b) { return a.createdAt < b.createdAt; });
    return report;
}
