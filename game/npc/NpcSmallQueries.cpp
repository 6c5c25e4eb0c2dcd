/*
 * Small stateless tests and record resets, with random draws and the secondary-health lookup as
 * the outside inputs.
 */
#include "game/npc/NpcSmallQueries.h"

#include <cmath>

#include "engine/core/random/Random.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcSeams.h"

// The cast drops the fraction: keys 2.9 and 2.0 give 0, while 4.5 and 2.0 give 2.
int32_t CompareBySortKey(const SortKeyed& a, const SortKeyed& b) { return static_cast<int32_t>(a.sortKey - b.sortKey); }

bool ApplyCompareMode(bool value, int32_t mode) {
  if (mode == 0) return !value;
  if (mode == 1) return value;
  return true;
}

bool ShortList::ContainsOrEmpty(const ShortList& list, uint16_t key) {
  if (list.count == 0) return true;
  for (uint16_t i = 0; i < list.count; ++i)
    if (list.ids[i] == key) return true;
  return false;
}

void SetFloatMin(float* value, float x) {
  if (x < *value) *value = x;
}

void SetFloatMax(float* value, float x) {
  if (x > *value) *value = x;
}

bool IsKindInSet(int32_t kind) {
  return (kind >= 27 && kind <= 29) || (kind >= 40 && kind <= 42) || (kind >= 44 && kind <= 51);
}

bool IsWithinArrivalRadius(const zyn::Vector3& a, const zyn::Vector3& b, int32_t mode, const ArrivalParams& params) {
  const float radius = mode == 1 ? params.radius1 : params.radius2;
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  // With radius 100 and limit 50, offsets (60, 70, 50) arrive, as 8500 < 10000; with limit 0 the
  // height counts too and 11000 fails. A height equal to the limit passes, but a distance equal to
  // the radius does not.
  if (params.heightLimit > 0.0f) {
    if (std::fabs(a.z - b.z) > params.heightLimit) return false;
    return dx * dx + dy * dy < radius * radius;
  }
  const float dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz < radius * radius;
}

void RandomRange::Init(const RandomRange& source) {
  a = source.a;
  min = source.min;
  max = source.max;
  d = source.d;
  // The value is drawn before the bit; swapping them changes what a given random sequence yields.
  value = zyn::RandomFloatInRange(min, max);
  bit = zyn::RandomBelow(2) != 0;
}

void RandomToggle::Tick(float dt) {
  value -= dt;
  // Overshoot is dropped and one call flips at most once: 0.1 left with dt 0.5 flips once, then
  // starts a full new duration.
  if (value > 0.0f) return;
  flag = !flag;
  value = zyn::RandomFloatInRange(min, max);
}

void TargetRecord::Clear() {
  // Keeps the top three bits, so 0xE5 becomes 0xE0.
  flags &= static_cast<uint8_t>(~kLowFlags);
  value = -1.0f;
  handle = {0, 0};
  index = -1;
  word = 0;
}

void NpcNotification::Init(int32_t kindOf, const zyn::Instance* instance) {
  kind = kindOf;
  npc = zyn::HandleOf(instance);
  second = {0, 0};
}

bool SecondaryHealthAtLeast(const zyn::Instance& instance, float fraction) {
  // A maximum below one health point counts as full.
  constexpr float kLeastMaximum = 1.0f;
  float value = 0.0f;
  float maximum = 0.0f;
  // Discards anything a failed read may have written, so the share below becomes 1.
  if (!NpcSecondaryHealthSlot().Get().Read(instance, &value, &maximum)) maximum = 0.0f;
  // The minimum also prevents division by zero; 30 of 120 gives 0.25, which meets a fraction of
  // 0.25.
  const float share = maximum < kLeastMaximum ? 1.0f : value / maximum;
  return share >= fraction;
}
