#pragma once

#include "model/Embedding.h"

#include <optional>

// How retrieval weighs a record against a query.
namespace MemoryRanking {

inline constexpr double overlapWeight = 0.22;
inline constexpr double similarityWeight = 0.58;
inline constexpr double importanceWeight = 0.15;
inline constexpr double recencyWeight = 0.05;
inline constexpr double recencyScaleDays = 45;
inline constexpr double secondsPerDay = 86400;
inline constexpr double scoreFloor = 0.08; // returned only when strictly above

// Cosine similarity accumulated in 32-bit floats in index order; 0 when either side is
// absent, empty, of another length, all zeros, or the result is not a finite number.
double cosine(const float *a, const float *b, qsizetype size);
double cosine(const std::optional<Embedding> &a, const std::optional<Embedding> &b);
// cosine(query, vectors[k], size) into out[k] for every k, bit for bit, several vectors per
// pass so the additions of one do not wait for another's.
void cosines(const float *query, qsizetype size, const float *const *vectors, qsizetype count, double *out);

// `overlapShare` is the share (0…1) of query tokens found in the record; a negative age
// (a record dated in the future) counts as brand new.
double score(double overlapShare, double similarity, double importance, double ageDays);

} // namespace MemoryRanking
