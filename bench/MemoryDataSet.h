/*
 * Builds a seeded synthetic memory set for the benchmarks: `vocabulary` makes 3,000 invented words
 * once, `sentence` strings random ones together, and `vector` fills a normally distributed
 * embedding. `dataSet` builds the list for a count on its first request and caches it per count,
 * so later calls return that same list. Ids and timestamps still differ from run to run.
 */
#pragma once

// The benchmarks' memory: 1,000 records at working size, 10,000 for a heavy user's year
// (750 episodes, 48 summaries, the rest facts and procedures, which are never pruned), each of
// about 700 characters with a 1,024-dimension embedding.
#include "memory/MemoryRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <map>
#include <random>

namespace benchdata {

constexpr int kRecords = 1000;
constexpr int kHeavyRecords = 10000;
constexpr int kDimensions = 1024;

QStringList vocabulary() {
    static const QStringList words = [] {
        // Fixed seed, so the word list is identical on every run.
        std::mt19937 rng(7);
        const char *syllables[] = {"ka", "lo", "mi",  "ren", "to", "sa",  "vel", "dor", "qui", "ne",
                                   "pa", "zu", "tem", "ol",  "ri", "ban", "ce",  "gho", "ly",  "wen"};
        QStringList out;
        for (int i = 0; i < 3000; ++i) {
            QString w;
            const int parts = 1 + int(rng() % 4);
            for (int p = 0; p < parts; ++p) w += QLatin1String(syllables[rng() % 20]);
            out.append(w);
        }
        return out;
    }();
    return words;
}

QString sentence(std::mt19937 &rng, int characters) {
    const QStringList &words = vocabulary();
    QString text;
    while (text.size() < characters) {
        // About one gap in nine becomes a full stop; the text can overrun `characters` by up to
        // one word.
        if (!text.isEmpty()) text += (rng() % 9 == 0) ? QStringLiteral(". ") : QStringLiteral(" ");
        text += words[int(rng() % words.size())];
    }
    return text;
}

Embedding vector(std::mt19937 &rng) {
    std::normal_distribution<float> normal(0.0f, 0.03f);
    Embedding v(kDimensions);
    for (float &f : v) f = normal(rng);
    return v;
}

const QList<MemoryRecord> &dataSet(int count = kRecords) {
    static std::map<int, QList<MemoryRecord>> made;
    // `made[count]` inserts an empty list the first time, which the check below then fills.
    auto &records = made[count];
    if (records.isEmpty())
        records = [count] {
            std::mt19937 rng(42);
            QList<MemoryRecord> out;
            const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-80);
            // At 1,000 records they are 6,000 s apart and at 10,000 they are 600 s apart: both
            // span 6,000,000 s, about 69 days, inside the 80.
            const int spacing = 6000 * kRecords / count; // the same span at every size
            for (int i = 0; i < count; ++i) {
                MemoryRecord r;
                r.id = QUuid::createUuid();
                // Records 0–749 are episodic and 750–797 summaries; the rest alternate, odd
                // semantic and even procedural.
                r.kind = i < 750   ? MemoryRecord::Kind::episodic
                         : i < 798 ? MemoryRecord::Kind::summary
                         : i % 2   ? MemoryRecord::Kind::semantic
                                   : MemoryRecord::Kind::procedural;
                r.text = sentence(rng, 700);
                r.createdAt = start.addSecs(qint64(i) * spacing);
                r.lastAccessedAt = r.createdAt.addSecs(int(rng() % 5000));
                r.importance = double(rng() % 1000) / 1000.0;
                r.embedding = vector(rng);
                out.append(r);
            }
            return out;
        }();
    return records;
}

} // namespace benchdata
