/*
 * Collects targets as parallel arrays and picks out, for one sensor at a time, those worth a
 * closer look. A sweep sets one bit per target, first by distance and then by slot membership, and
 * reads the bits back as an ascending list, so a target that meets both tests is listed once. The
 * bits and the list belong to the last sweep; adding a target or clearing does not refresh them.
 */
#include "engine/script/natives/instances/SensorTargetList.h"

#include <emmintrin.h>

namespace zyn {

namespace {

constexpr uint32_t kLanes = 4;
constexpr uint32_t kMarkBits = 64;
constexpr uint32_t kNoTarget = ~0u;

}  // namespace

SensorTargetList::SensorTargetList() : targetOfSlot_(kInstanceSlots, kNoTarget) {}

void SensorTargetList::Clear() {
  // The handles say which slot entries to undo, so this runs before they are cleared; it touches
  // the used slots only, not the whole table.
  for (const InstanceHandle& handle : handles_)
    if (handle.slotIndex < kInstanceSlots) targetOfSlot_[handle.slotIndex] = kNoTarget;
  xs_.clear();
  ys_.clear();
  zs_.clear();
  handles_.clear();
}

void SensorTargetList::Add(const InstanceHandle& handle, const Vector3& position) {
  const uint32_t target = Count();
  xs_.push_back(position.x);
  ys_.push_back(position.y);
  zs_.push_back(position.z);
  handles_.push_back(handle);
  if (handle.slotIndex < kInstanceSlots) targetOfSlot_[handle.slotIndex] = target;
}

void SensorTargetList::MarkWithin(const Vector3& centre, float rangeSquared) {
  // Lane by lane the same operations, in the same order, as WithinRange.
  const __m128 cx = _mm_set1_ps(centre.x);
  const __m128 cy = _mm_set1_ps(centre.y);
  const __m128 cz = _mm_set1_ps(centre.z);
  const __m128 range = _mm_set1_ps(rangeSquared);
  const float* xs = xs_.data();
  const float* ys = ys_.data();
  const float* zs = zs_.data();
  uint64_t* marks = marks_.data();
  const uint32_t count = Count();
  const uint32_t grouped = count / kLanes * kLanes;
  for (uint32_t t = 0; t < grouped; t += kLanes) {
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(xs + t), cx);
    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(ys + t), cy);
    const __m128 dz = _mm_sub_ps(_mm_loadu_ps(zs + t), cz);
    const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const auto within = static_cast<uint64_t>(_mm_movemask_ps(_mm_cmpge_ps(range, sum)));
    // Groups start at multiples of 4 and a word has 64 bits, so four lane bits never straddle two
    // words: t = 68 shifts them to bits 4 to 7 of word 1.
    marks[t / kMarkBits] |= within << (t % kMarkBits);
  }
  for (uint32_t t = grouped; t < count; ++t)
    if (WithinRange(centre, PositionAt(t), rangeSquared)) marks[t / kMarkBits] |= uint64_t{1} << (t % kMarkBits);
}

uint32_t SensorTargetList::Sweep(uint32_t from, const Vector3& centre, float rangeSquared, bool testable,
                                 const SensorSlotSet& insideSlots) {
  const uint32_t count = Count();
  const uint32_t words = (count + kMarkBits - 1) / kMarkBits;
  marks_.assign(words, 0);
  candidates_.resize(count);
  if (testable) MarkWithin(centre, rangeSquared);
  insideSlots.ForEach([&](uint32_t slot) {
    const uint32_t target = targetOfSlot_[slot];
    if (target != kNoTarget) marks_[target / kMarkBits] |= uint64_t{1} << (target % kMarkBits);
  });
  uint32_t listed = 0;
  for (uint32_t w = from / kMarkBits; w < words; ++w) {
    uint64_t bits = marks_[w];
    // The first word may also hold targets before the start: from = 70 begins in word 1 and drops
    // its low 6 bits.
    if (w == from / kMarkBits) bits &= ~uint64_t{0} << (from % kMarkBits);
    for (; bits != 0; bits &= bits - 1) candidates_[listed++] = w * kMarkBits + static_cast<uint32_t>(__builtin_ctzll(bits));
  }
  return listed;
}

}  // namespace zyn
