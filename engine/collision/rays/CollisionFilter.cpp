#include "engine/collision/rays/CollisionFilter.h"

#include <cstring>

#include "engine/collision/CollisionPrimRef.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

constexpr uint32_t kMaskBits = 16;
constexpr uint32_t kLowHalf = 0xffff;

constexpr bool Has(uint32_t word, uint32_t n) { return (word & (1u << n)) != 0; }

/// Ray flag bits the owner rules read.
enum : uint32_t { kOwnerRay3 = 3, kOwnerRay9 = 9, kOwnerRay17 = 17, kOwnerRay19 = 19, kOwnerRay23 = 23, kOwnerRay25 = 25, kOwnerRay28 = 28 };

/// Object flag bits (the object data's flag word) the owner rules read.
enum : uint32_t { kObjectHiddenFromRays = 3, kObjectRayBit9 = 9, kObjectRayBit27 = 27 };

/// Proxy flag bits: seen by rays of bit 25 / bit 28.
enum : uint32_t { kProxySeenBy25 = 3, kProxySeenBy28 = 9 };

/// Collide component bits: ignored by the cast running now; collision switched off.
constexpr uint32_t kCollideIgnoredOrOff = 0x1 | 0x8;

/// Surface types that rays of bit 25 pass through.
constexpr uint8_t kSurfaceSeeThroughA = 7;
constexpr uint8_t kSurfaceSeeThroughB = 9;

/// Primitive flag bit that rays of bit 19 skip on objects with flag bit 9.
constexpr uint32_t kPrimFlagSkippedBy19 = 15;

/// Ancestors whose object flags also hide an instance from rays.
constexpr int kHiddenAncestors = 3;

uint32_t ObjectFlags(const Instance* instance) {
  return instance != nullptr && instance->objectData != nullptr ? instance->objectData->flagWord : 0;
}

bool HiddenFromRays(const Instance* instance) {
  for (int i = 0; i <= kHiddenAncestors && instance != nullptr; ++i, instance = instance->parent) {
    if (Has(ObjectFlags(instance), kObjectHiddenFromRays)) return true;
  }
  return false;
}

/// Offsets of the flag word in the records of the kinds that have one.
bool FlagWordOffset(uint8_t kind, uint32_t& offset) {
  constexpr uint32_t kSphere = 0, kBox = 48, kCapsule = 32, kConvex = 84;
  switch (kind) {
    case kPrimSphere:
      offset = kSphere;
      return true;
    case kPrimBox:
      offset = kBox;
      return true;
    case kPrimCapsule:
      offset = kCapsule;
      return true;
    case kPrimConvex:
      offset = kConvex;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool CollisionFilterAllows(const CollisionFilter& a, const CollisionFilter& b) {
  if (a.group == b.group && a.group != 0) return a.group > 0;
  return (b.category & a.collideMask) != 0 && (b.category & a.excludeMask) == 0 && (a.category & b.collideMask) != 0 &&
         (a.category & b.excludeMask) == 0;
}

CollisionFilterWords ToFilterWords(const CollisionFilter& filter) {
  return {static_cast<uint32_t>(filter.collideMask) | static_cast<uint32_t>(filter.excludeMask) << kMaskBits,
          filter.category, filter.group};
}

CollisionFilter FromFilterWords(const CollisionFilterWords& words) {
  return {static_cast<uint16_t>(words.masks & kLowHalf), static_cast<uint16_t>(words.masks >> kMaskBits),
          static_cast<uint16_t>(words.category & kLowHalf), words.group};
}

uint16_t PrimitiveFlagWord(const CollisionPrimRef& primitive) {
  uint32_t offset = 0;
  if (primitive.data.Get() == nullptr || !FlagWordOffset(primitive.Kind(), offset)) return 0;
  uint16_t word = 0;
  std::memcpy(&word, primitive.data.Get() + offset, sizeof word);
  return word;
}

bool DynamicRayOwnerAllows(const RayFilterOwner& owner, uint32_t flags) {
  const CollisionPrimRef* primitive = owner.primitive;
  if (primitive != nullptr) {
    if (!primitive->IsEnabled()) return false;
    const uint8_t surface = CollisionPrimRef::GetSurfaceType(*primitive);
    if (Has(flags, kOwnerRay25) && (surface == kSurfaceSeeThroughA || surface == kSurfaceSeeThroughB ||
                               CollisionPrimRef::GetMode(*primitive, 1) != 0)) {
      return false;
    }
    if (Has(flags, kOwnerRay17) && CollisionPrimRef::GetMode(*primitive, 0) != 0) return false;
  }
  if (owner.hasProxy && ((Has(flags, kOwnerRay25) && !Has(owner.proxyFlags, kProxySeenBy25)) ||
                         (Has(flags, kOwnerRay28) && !Has(owner.proxyFlags, kProxySeenBy28)))) {
    return false;
  }
  const uint32_t objectFlags = ObjectFlags(owner.instance);
  if (!Has(flags, kOwnerRay9) && HiddenFromRays(owner.instance)) return false;
  if (Has(flags, kOwnerRay23) && Has(objectFlags, kObjectRayBit9) &&
      !(!Has(flags, kOwnerRay3) && Has(objectFlags, kObjectRayBit27))) {
    return false;
  }
  if (Has(flags, kOwnerRay19) && (primitive == nullptr || (Has(objectFlags, kObjectRayBit9) &&
                                                      Has(PrimitiveFlagWord(*primitive), kPrimFlagSkippedBy19)))) {
    return false;
  }
  if (owner.hasCollide && (owner.collideFlags & kCollideIgnoredOrOff) != 0) return false;
  return true;
}

}  // namespace zyn
