/*
 * Finds an instance's current collision set and rewrites two flag bits on the primitives that pass
 * a selector and a surface filter. The instance-level calls build a selector, fetch the set for
 * the current model and hand both to the one loop that writes. Lookup by id walks the same set but
 * changes nothing.
 */
#include "game/components/parts/PrimitiveSwitches.h"

#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideInstanceParts.h"

namespace zyn {

namespace primitive_switches {

constexpr int32_t kAny = -1;
// Markers are never switched by kind.
constexpr int32_t kMarkerKind = 8;
constexpr uint8_t kSecondFlagBit = 0x2;

bool Picks(const CollisionPrimRef& primitive, const PrimitiveSelector& selector) {
  // Group mode ignores b and doesn't look at the kind, so it can pick a marker that kind mode
  // refuses. In kind mode, a = 2 with b = -1 picks every primitive of kind 2, whatever its
  // sub-group.
  if (selector.mode == PrimitiveSelector::kByGroup)
    return selector.a == kAny || selector.a == CollisionPrimRef::GetGroup(primitive);
  if (selector.mode != PrimitiveSelector::kByKind) return false;
  const int32_t kind = primitive.Kind();
  if (kind == kMarkerKind || kind != selector.a) return false;
  return selector.b == kAny || selector.b == CollisionPrimRef::GetSubGroup(primitive);
}

CollisionSet* CurrentSet(Instance& instance) {
  const CollideComponent* collide = FindCollideComponent(&instance);
  if (collide == nullptr) return nullptr;
  // The set belongs to the model current at this moment, so a switch made now addresses that
  // model's primitives only.
  return collide->GetCollisionSet(GetCollideInstanceParts().CurrentCollisionModel(instance));
}

}  // namespace primitive_switches

uint32_t SwitchCollisionPrims(CollisionSet& set, const PrimitiveSelector& selector, int32_t surface,
                              const PrimitiveSwitch& values) {
  using namespace primitive_switches;
  if (set.entries == nullptr) return 0;
  uint32_t switched = 0;
  for (uint32_t i = 0; i < set.count; ++i) {
    CollisionPrimRef& primitive = set.entries[i];
    if (!Picks(primitive, selector)) continue;
    if (surface != kAny && surface != CollisionPrimRef::GetSurfaceType(primitive)) continue;
    primitive.SetEnabled(values.enable);
    // Only bit 1 changes: 0x5 becomes 0x7 when set and 0x7 returns to 0x5 when cleared.
    primitive.tag1 = static_cast<uint8_t>(values.secondBit ? primitive.tag1 | kSecondFlagBit
                                                           : primitive.tag1 & ~kSecondFlagBit);
    // Counts the primitives picked, including those whose bits already had the wanted values.
    ++switched;
  }
  return switched;
}

uint32_t SetCollisionPrimFlags(Instance& instance, bool enable, int32_t group, int32_t surface, bool secondBit) {
  return SetCollisionPrimFlagsByPrimitive(instance, enable, {PrimitiveSelector::kByGroup, group, 0}, surface,
                                          secondBit);
}

uint32_t SetCollisionPrimFlagsByPrimitive(Instance& instance, bool enable, const PrimitiveSelector& selector,
                                          int32_t surface, bool secondBit) {
  CollisionSet* set = primitive_switches::CurrentSet(instance);
  return set != nullptr ? SwitchCollisionPrims(*set, selector, surface, {enable, secondBit}) : 0;
}

CollisionPrimRef* FindCollisionPrimById(Instance& instance, int32_t id) {
  // A negative id is refused here, so -1 isn't a wildcard as it is for the switches.
  CollisionSet* set = id >= 0 ? primitive_switches::CurrentSet(instance) : nullptr;
  if (set == nullptr || set->entries == nullptr) return nullptr;
  for (uint32_t i = 0; i < set->count; ++i) {
    if (CollisionPrimRef::GetGroup(set->entries[i]) == id) return &set->entries[i];
  }
  return nullptr;
}

}  // namespace zyn
