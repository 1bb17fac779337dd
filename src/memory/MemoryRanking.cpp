/*
 * Computes the cosine similarity of float vectors and the weighted relevance score that retrieval
 * ranks records by. cosine() sums the dot product and both squared norms in one index-ordered
 * loop, and finish() turns the three sums into a result, mapping zero, NaN or overflowing cases to
 * 0. cosines() computes the query's norm once and scores four candidate vectors per pass with
 * separate accumulators, then hands any remainder to cosine(). score() blends exponential recency
 * decay with token overlap, similarity and importance.
 */
#include "memory/MemoryRanking.h"

#include <cmath>

namespace MemoryRanking {

namespace {

double finish(float dot, float aa, float bb) {
    // Written as a negated conjunction so that NaN sums, which compare false, also give 0.
    if (!(aa > 0 && bb > 0)) return 0;
    // Taking each root before multiplying keeps the product of two large norms from overflowing
    // where aa * bb alone would.
    const float result = dot / (std::sqrt(aa) * std::sqrt(bb));
    // Huge components overflow the sums; such a pair is treated as unrelated, never as NaN.
    return std::isfinite(result) ? result : 0.0;
}

} // namespace

double cosine(const float *a, const float *b, qsizetype size) {
    float dot = 0, aa = 0, bb = 0;
    for (qsizetype i = 0; i < size; ++i) {
        dot += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return finish(dot, aa, bb);
}

void cosines(const float *q, qsizetype size, const float *const *vectors, qsizetype count, double *out) {
    // Each sum is still accumulated alone and in index order, so results match cosine().
    float qq = 0;
    for (qsizetype i = 0; i < size; ++i) qq += q[i] * q[i];
    qsizetype k = 0;
    // Example: with count 10, passes cover k = 0…3 and 4…7, and the tail loop below scores 8 and 9
    // one at a time.
    for (; k + 4 <= count; k += 4) {
        const float *b0 = vectors[k], *b1 = vectors[k + 1], *b2 = vectors[k + 2], *b3 = vectors[k + 3];
        float d0 = 0, d1 = 0, d2 = 0, d3 = 0, n0 = 0, n1 = 0, n2 = 0, n3 = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const float x = q[i];
            d0 += x * b0[i];
            n0 += b0[i] * b0[i];
            d1 += x * b1[i];
            n1 += b1[i] * b1[i];
            d2 += x * b2[i];
            n2 += b2[i] * b2[i];
            d3 += x * b3[i];
            n3 += b3[i] * b3[i];
        }
        out[k] = finish(d0, qq, n0);
        out[k + 1] = finish(d1, qq, n1);
        out[k + 2] = finish(d2, qq, n2);
        out[k + 3] = finish(d3, qq, n3);
    }
    for (; k < count; ++k) out[k] = cosine(q, vectors[k], size);
}

double cosine(const std::optional<Embedding> &a, const std::optional<Embedding> &b) {
    if (!a || !b || a->isEmpty() || a->size() != b->size()) return 0;
    return cosine(a->constData(), b->constData(), a->size());
}

double score(double overlapShare, double similarity, double importance, double ageDays) {
    // Example: ageDays 45 gives exp(-1) ≈ 0.368, so recency adds about 0.018; with overlapShare
    // 0.5, similarity 0.6 and importance 0.4 the total is 0.018 + 0.11 + 0.348 + 0.06 ≈ 0.536.
    const double recency = ageDays >= 0 ? std::exp(-ageDays / recencyScaleDays) : 1.0;
    const double overlap = overlapShare * overlapWeight;
    // The grouping fixes the order of the floating-point additions, which decides the last bits of
    // the score.
    return recencyWeight * recency + ((overlap + similarityWeight * similarity) + importanceWeight * importance);
}

} // namespace MemoryRanking
