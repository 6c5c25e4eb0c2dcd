#include "bfx/runtime/nbody/NBodySet.h"

#include <cstring>

#include "bfx/runtime/geometry/Scalars.h"
#include "bfx/runtime/memory/MemoryCategory.h"

namespace bfx {

namespace {

/// The sort order of one axis: by value, and on equal values every minimum before every
/// maximum, so boxes that touch lie interleaved and count as overlapping.
inline bool SortsAfter(const NBodyEndpoint& a, const NBodyEndpoint& b) {
  return a.value > b.value || (a.value == b.value && a.IsMax() && !b.IsMax());
}

/// Whether the two bodies lie apart on `axis`, by their entries' places in its array.
inline bool ApartByPlace(const NBody& a, const NBody& b, int32_t axis) {
  return a.Max(axis) < b.Min(axis) || a.Min(axis) > b.Max(axis);
}

/// Whether the boxes lie apart on `axis` by value (touching boxes overlap).
inline bool ApartByValue(const NBody& a, const NBody& b, int32_t axis) {
  return b.Min(axis)->value > a.Max(axis)->value || b.Max(axis)->value < a.Min(axis)->value;
}

/// Overwrites `body` in the list with the last element; false when it was not there.
bool RemovePartner(Array<NBody*>& pairs, const NBody* body) {
  for (int32_t i = 0; i < pairs.Count(); ++i) {
    if (pairs[i] != body) continue;
    pairs.RemoveBySwap(i);
    return true;
  }
  return false;
}

/// Exchanges two adjacent entries of `axis` that are out of order, first adding or removing
/// the pair when a minimum and a maximum pass each other.
inline void SwapEntries(int32_t axis, NBodyEndpoint* lower, NBodyEndpoint* upper) {
  if (lower->IsMax() != upper->IsMax()) {
    NBody& a = *lower->body;
    NBody& b = *upper->body;
    const int32_t other1 = axis == 0 ? 1 : 0;
    const int32_t other2 = axis == 2 ? 1 : 2;
    if (!ApartByPlace(a, b, other1) && !ApartByPlace(a, b, other2)) {
      if (ApartByValue(a, b, axis)) {
        if (RemovePartner(a.pairs, &b)) RemovePartner(b.pairs, &a);
      } else {
        a.pairs.Push(&b);
        b.pairs.Push(&a);
      }
    }
  }
  const NBodyEndpoint held = *lower;
  *lower = *upper;
  *upper = held;
  lower->body->endpoints[lower->slot] = lower;
  upper->body->endpoints[upper->slot] = upper;
}

}  // namespace

NBody::NBody(void* userWord) : pairs(kCategoryNBodyPairs), user(userWord) {}

NBodySet::NBodySet()
    : axes_{Array<NBodyEndpoint>(kCategoryNBodyEndpoints), Array<NBodyEndpoint>(kCategoryNBodyEndpoints),
            Array<NBodyEndpoint>(kCategoryNBodyEndpoints)} {}

void NBodySet::Init() {
  for (Array<NBodyEndpoint>& axis : axes_) axis.ClearAndFree();
}

void NBodySet::Destroy() {
  for (Array<NBodyEndpoint>& axis : axes_) axis.ClearAndFree();
}

void NBodySet::RepointAll() {
  for (Array<NBodyEndpoint>& axis : axes_) {
    for (NBodyEndpoint& entry : axis) entry.body->endpoints[entry.slot] = &entry;
  }
}

NBody* NBodySet::Add(const Box& box, void* userWord) {
  auto* body = new (kCategoryNBody) NBody(userWord);
  for (int32_t slot = 0; slot < kNBodySlotCount; ++slot) axes_[slot >> 1].Push({kMaxFloat, slot, body});
  // A push may have moved an array's storage.
  RepointAll();
  // Until its z entries take their places, the body's later axes sit at the arrays' ends and
  // part it from everyone, so each pair is recorded once, on the z pass.
  Move(body, box);
  return body;
}

void NBodySet::Move(NBody* body, const Box& box) {
  MoveAxis(body, 0, box.min.x, box.max.x);
  MoveAxis(body, 1, box.min.y, box.max.y);
  MoveAxis(body, 2, box.min.z, box.max.z);
}

void NBodySet::MoveAxis(NBody* body, int32_t axis, float newMin, float newMax) {
  // An inverted box (a negative reach) spans its two ends: a minimum passing its own maximum
  // would leave the pair lists naming the body itself.
  if (newMin > newMax) {
    const float low = newMax;
    newMax = newMin;
    newMin = low;
  }
  Array<NBodyEndpoint>& entries = axes_[axis];
  NBodyEndpoint* const first = entries.begin();
  NBodyEndpoint* const last = entries.end() - 1;
  body->endpoints[2 * axis]->value = newMin;
  body->endpoints[2 * axis + 1]->value = newMax;
  // Growth before shrinking, so the minimum never passes its own maximum.
  for (NBodyEndpoint* m = body->endpoints[2 * axis]; m > first && SortsAfter(m[-1], *m); --m) {
    SwapEntries(axis, m - 1, m);
  }
  for (NBodyEndpoint* m = body->endpoints[2 * axis + 1]; m < last && SortsAfter(*m, m[1]); ++m) {
    SwapEntries(axis, m, m + 1);
  }
  for (NBodyEndpoint* m = body->endpoints[2 * axis]; m < last && SortsAfter(*m, m[1]); ++m) {
    SwapEntries(axis, m, m + 1);
  }
  for (NBodyEndpoint* m = body->endpoints[2 * axis + 1]; m > first && SortsAfter(m[-1], *m); --m) {
    SwapEntries(axis, m - 1, m);
  }
}

void NBodySet::Remove(NBody* body) {
  for (NBody* partner : body->pairs) RemovePartner(partner->pairs, body);
  for (int32_t slot = kNBodySlotCount; slot-- > 0;) {
    Array<NBodyEndpoint>& entries = axes_[slot >> 1];
    NBodyEndpoint* entry = body->endpoints[slot];
    const size_t later = static_cast<size_t>(entries.end() - (entry + 1));
    std::memmove(entry, entry + 1, later * sizeof(NBodyEndpoint));
    entries.PopBack();
  }
  RepointAll();
  delete body;
}

}  // namespace bfx
