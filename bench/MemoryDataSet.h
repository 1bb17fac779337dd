#pragma once

// The benchmarks' working-size memory: 1,000 records (750 episodes, 48 summaries, the rest
// facts and procedures) of about 700 characters with 1,024-dimension embeddings.
#include "memory/MemoryRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <random>

namespace benchdata {

constexpr int kRecords = 1000;
constexpr int kDimensions = 1024;

QStringList vocabulary() {
    static const QStringList words = [] {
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

const QList<MemoryRecord> &dataSet() {
    static const QList<MemoryRecord> records = [] {
        std::mt19937 rng(42);
        QList<MemoryRecord> out;
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-80);
        for (int i = 0; i < kRecords; ++i) {
            MemoryRecord r;
            r.id = QUuid::createUuid();
            r.kind = i < 750   ? MemoryRecord::Kind::episodic
                     : i < 798 ? MemoryRecord::Kind::summary
                     : i % 2   ? MemoryRecord::Kind::semantic
                               : MemoryRecord::Kind::procedural;
            r.text = sentence(rng, 700);
            r.createdAt = start.addSecs(i * 6000);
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
