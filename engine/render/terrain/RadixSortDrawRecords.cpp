/*
 * Orders terrain draw records by the low bits of their keys with counting passes that swap between
 * the caller's two arrays, then closes the array with a sentinel record.
 */
#include "engine/render/terrain/RadixSortDrawRecords.h"

#include <cstring>

namespace zyn {

namespace {

constexpr uint32_t kSmallDigitBits = 5;
constexpr uint32_t kLargeDigitBits = 10;
constexpr uint32_t kLargestDigitCount = 1u << kLargeDigitBits;
constexpr uint32_t kLeastSortedCount = 2;

/// One stable counting pass of `bits` bits at `shift` from `from` into `to`.
void RadixPass(const TerrainDrawEntry* from, TerrainDrawEntry* to, uint32_t count, uint32_t shift, uint32_t bits,
               uint32_t* counts) {
  const uint32_t digits = 1u << bits;
  const uint32_t mask = digits - 1;
  std::memset(counts, 0, digits * sizeof(uint32_t));
  for (uint32_t i = 0; i < count; ++i) ++counts[(from[i].key >> shift) & mask];
  // Turns the counts into first positions: counts 2, 0, 3 become 0, 2, 2.
  uint32_t total = 0;
  for (uint32_t d = 0; d < digits; ++d) {
    const uint32_t here = counts[d];
    counts[d] = total;
    total += here;
  }
  // Walking forward and bumping the position keeps equal digits in input order, which later passes
  // rely on to preserve the order of the lower digits.
  for (uint32_t i = 0; i < count; ++i) to[counts[(from[i].key >> shift) & mask]++] = from[i];
}

}  // namespace

void RadixSortDrawRecords(TerrainDrawEntry* records, uint32_t count, TerrainDrawEntry* scratch) {
  if (count >= kLeastSortedCount) {
    uint32_t counts[kLargestDigitCount];
    // Small arrays take more passes but clear and sum 32 counters in each instead of 1024.
    const uint32_t bits = count <= kTerrainSmallSortLimit ? kSmallDigitBits : kLargeDigitBits;
    // An even number of passes leaves the result where it started.
    TerrainDrawEntry* from = records;
    TerrainDrawEntry* to = scratch;
    for (uint32_t shift = 0; shift < kTerrainSortBits; shift += bits) {
      RadixPass(from, to, count, shift, bits, counts);
      TerrainDrawEntry* swap = from;
      from = to;
      to = swap;
    }
  }
  // Written for counts 0 and 1 too, so even an empty list ends in a sentinel.
  records[count] = TerrainDrawEntry{nullptr, nullptr, 0, kTerrainSentinelKey};
}

}  // namespace zyn
