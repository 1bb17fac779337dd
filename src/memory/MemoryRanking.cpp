#include "memory/MemoryRanking.h"

#include <cmath>

namespace MemoryRanking {

double cosine(const float *a, const float *b, qsizetype size) {
    float dot = 0, aa = 0, bb = 0;
    for (qsizetype i = 0; i < size; ++i) {
        dot += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    if (!(aa > 0 && bb > 0)) return 0;
    const float result = dot / (std::sqrt(aa) * std::sqrt(bb));
    // Huge components overflow the sums; such a pair is treated as unrelated, never as NaN.
    return std::isfinite(result) ? result : 0.0;
}

double cosine(const std::optional<Embedding> &a, const std::optional<Embedding> &b) {
    if (!a || !b || a->isEmpty() || a->size() != b->size()) return 0;
    return cosine(a->constData(), b->constData(), a->size());
}

double score(double overlapShare, double similarity, double importance, double ageDays) {
    const double recency = ageDays >= 0 ? std::exp(-ageDays / recencyScaleDays) : 1.0;
    const double overlap = overlapShare * overlapWeight;
    return recencyWeight * recency + ((overlap + similarityWeight * similarity) + importanceWeight * importance);
}

} // namespace MemoryRanking
