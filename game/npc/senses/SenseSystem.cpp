// The sense memory's storage, lookups and expiry, and the sense volumes' bounds.
#include "game/npc/senses/SenseSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/MatrixInverse.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/npc/NpcClock.h"
#include "platform/processor/PortableMath.h"

namespace SenSys {

namespace {

// Sub ids are matched on their low 16 bits; 0 there matches any.
constexpr uint32_t kSubIdMask = 0xFFFF;
// The object-data flag HasFlaggedEntry looks for.
constexpr uint8_t kFlaggedObject = 0x08;
// The tangent runs towards infinity near 90 degrees; at 89 it is about 57.3, which keeps the
// heights computed from it finite.
constexpr float kLimitDegrees = 89.0f;

// Both wildcards are accepted here, whereas the sweeps' own check knows just kSenseEveryKind.
bool KindMatches(int32_t wanted, int32_t kind) {
  return wanted == kSenseAnyKind || wanted == kSenseEveryKind || wanted == kind;
}

// Masking makes a wanted 0x10003 match sub id 3, and lets a negative sub id compare equal despite
// its sign extension.
bool SubIdMatches(int32_t wanted, int16_t subId) {
  return (static_cast<uint32_t>(wanted) & kSubIdMask) == 0 ||
         (static_cast<uint32_t>(wanted) & kSubIdMask) == (static_cast<uint32_t>(subId) & kSubIdMask);
}

void Merge(zyn::Vector3* min, zyn::Vector3* max, const zyn::Vector3& lo, const zyn::Vector3& hi) {
  min->x = std::min(min->x, lo.x);
  min->y = std::min(min->y, lo.y);
  min->z = std::min(min->z, lo.z);
  max->x = std::max(max->x, hi.x);
  max->y = std::max(max->y, hi.y);
  max->z = std::max(max->z, hi.z);
}

}  // namespace

// The cosine nears zero at 90 degrees, so callers cap the angle first.
float TanDegrees(float degrees) {
  const float radians = degrees * kDegreesToRadians;
  return zyn::Sin(radians) / zyn::Cos(radians);
}

SenseSystem::~SenseSystem() { Clear(); }

// Resolved from the handle on each call, so it turns null once the owner is gone and callers have
// to check.
zyn::Instance* SenseSystem::Owner() const { return zyn::GetInstance(owner); }

// A mismatch in kind or sub id gives null, even though the instance is remembered in another way.
SenseMemoryEntry* SenseSystem::FindEntry(const zyn::Instance* instance, int32_t kind, int32_t subId) {
  if (instance == nullptr) return nullptr;
  // A handle resolves to a live instance exactly when it is that instance's handle, and the
  // memory keeps one entry per instance.
  const size_t found = index_.Find(instance->handle);
  if (found == SenseEntryIndex::kNotFound) return nullptr;
  SenseMemoryEntry& entry = entries_[found];
  return KindMatches(kind, entry.kind) && SubIdMatches(subId, entry.subId) ? &entry : nullptr;
}

// Entries without a live instance, sourceless ones included, are passed over because the flag is
// read from the instance's object data.
bool SenseSystem::HasFlaggedEntry(int32_t kind, int32_t subId) const {
  for (const SenseMemoryEntry& entry : entries_) {
    const zyn::Instance* sensed = zyn::GetInstance(entry.instance);
    if (sensed == nullptr || sensed->objectData == nullptr || (sensed->objectData->flags & kFlaggedObject) == 0)
      continue;
    if (KindMatches(kind, entry.kind) && SubIdMatches(subId, entry.subId)) return true;
  }
  return false;
}

void SenseSystem::ExpireEntries() {
  const uint32_t now = NpcNow();
  for (size_t i = 0; i < entries_.size();) {
    // An entry expiring at 5000 is already dropped when the clock reads 5000.
    if (entries_[i].expiryTime > now) {
      ++i;
      continue;
    }
    // The index must be changed while both handles are still in place. With entries A, B, C and B
    // expired, B leaves the index, C is refiled from 2 to 1, and then C is copied over B and the
    // tail popped.
    index_.Erase(entries_[i].instance);
    if (i + 1 < entries_.size()) index_.Move(entries_.back().instance, i);
    entries_[i] = entries_.back();  // unordered: the last entry takes the place, which is looked at again
    entries_.pop_back();
  }
}

// Resets the watch state and the pending list; the remembered entries, their index and the
// definitions stay.
void SenseSystem::Clear() {
  // No global watch list is kept in this game, so nothing is ever registered there; the flag
  // is only cleared.
  flags &= static_cast<uint8_t>(~kWatchedRegistered);
  watched = {0, 0};
  pending_.clear();
}

// May reallocate, which invalidates earlier pointers into entries_. The new entry is not indexed
// yet; the caller sets its handle and files it.
SenseMemoryEntry& SenseSystem::AppendEntry() {
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.empty() ? 1 : entries_.capacity() * 2);
  entries_.emplace_back();
  return entries_.back();
}

// Changes the first definition whose kind equals key, and does nothing if there is none. The
// pointer is stored as given, so the list must outlive its use here.
void SenseSystem::SetSenseCones(int32_t key, const NpcSenseShapeList* cones) {
  for (NpcSenseDefinition& definition : definitions_) {
    if (definition.kind != key) continue;
    definition.shapes = cones;
    return;
  }
}

namespace {

bool WithinReach(const zyn::Vector3& point, const zyn::Vector3& eye, const NpcSenseShape& cone, float extraRange) {
  const float dx = point.x - eye.x;
  const float dy = point.y - eye.y;
  // A slab ignores height at this stage, so its reach is a vertical cylinder; the height limits
  // come with the angle tests.
  const float dz = cone.slab != 0 ? 0.0f : point.z - eye.z;
  const float reach = cone.range + extraRange;
  return dx * dx + dy * dy + dz * dz <= reach * reach;
}

// The angle tests of a point within reach, in the eye's frame.
bool IsInConeAngles(const zyn::Vector3& local, const NpcSenseShape& cone) {
  // A slab has the same floor and ceiling at every distance: with range 1000 and an upper angle of
  // 45 degrees, the ceiling is 1000 above the eye even close by.
  if (cone.slab != 0) {
    const float up = TanDegrees(std::min(cone.upperAngle, kLimitDegrees)) * cone.range;
    const float down = -TanDegrees(std::min(cone.lowerAngle, kLimitDegrees)) * cone.range;
    if (local.z < down || local.z > up) return false;
  } else {
    // For a true cone the limits are angles above and below the eye's horizontal plane, so the
    // allowed height grows with distance.
    const float elevation = zyn::FastAtan2(local.z, std::sqrt(local.x * local.x + local.y * local.y));
    if (elevation > cone.upperAngle * kDegreesToRadians || elevation < -cone.lowerAngle * kDegreesToRadians)
      return false;
  }
  // Forward is -y in the eye's frame: a point at (0, -5) has heading 0, and one at (5, -5) has 45
  // degrees, the edge of a 90-degree field of view.
  const float heading = zyn::FastAtan2(local.x, -local.y);
  return std::fabs(heading) <= cone.fieldOfView * kDegreesToRadians * 0.5f;
}

}  // namespace

// The cheap distance test comes first and spares the inverse for points out of reach.
bool IsInVisionCone(const zyn::Vector3& point, const zyn::Matrix& eyeMatrix, const NpcSenseShape& cone,
                    float extraRange) {
  if (!WithinReach(point, eyeMatrix.GetTranslation(), cone, extraRange)) return false;
  zyn::Matrix toEye;
  zyn::MatrixOrthoInverse(&toEye, eyeMatrix);
  return IsInConeAngles(zyn::TransformPoint(point, toEye), cone);
}

// Returns the first cone in list order that holds the point, so where cones overlap the order
// decides whose noSightNeeded applies. The result points into the list itself. The extra range
// widens the reach but not the angles or a slab's heights.
const NpcSenseShape* FindContainingCone(const zyn::Vector3& point, const zyn::Matrix& eyeMatrix,
                                        const NpcSenseShapeList* cones, float extraRange,
                                        const zyn::Matrix* eyeInverse) {
  if (cones == nullptr) return nullptr;
  const NpcSenseShape* shapes = cones->shapes.Get();
  const zyn::Vector3 eye = eyeMatrix.GetTranslation();
  zyn::Matrix toEye;
  // The eye's inverse, made once for the list and only when needed.
  const zyn::Matrix* inverse = eyeInverse;
  for (uint32_t i = 0; i < cones->count && shapes != nullptr; ++i) {
    if (!WithinReach(point, eye, shapes[i], extraRange)) continue;
    // Reached when the caller gave no inverse; the one made here is kept for the remaining cones.
    if (inverse == nullptr) {
      zyn::MatrixOrthoInverse(&toEye, eyeMatrix);
      inverse = &toEye;
    }
    if (IsInConeAngles(zyn::TransformPoint(point, *inverse), shapes[i])) return &shapes[i];
  }
  return nullptr;
}

// All eight corners are needed, as a turned box can have any of them outermost. The bits of corner
// choose the sides: 5 is binary 101 and takes max x, min y and max z.
void TransformedBoxBounds(zyn::Vector3* outMin, zyn::Vector3* outMax, const zyn::Vector3& boxMin,
                          const zyn::Vector3& boxMax, const zyn::Matrix& matrix) {
  for (uint32_t corner = 0; corner < 8; ++corner) {
    const zyn::Vector3 local = {(corner & 1) != 0 ? boxMax.x : boxMin.x, (corner & 2) != 0 ? boxMax.y : boxMin.y,
                                (corner & 4) != 0 ? boxMax.z : boxMin.z, 0.0f};
    const zyn::Vector3 p = zyn::TransformPoint(local, matrix);
    if (corner == 0) {
      *outMin = p;
      *outMax = p;
    } else {
      Merge(outMin, outMax, p, p);
    }
  }
}

// Grows a world-space box from the owner's position over the volume of each definition. Without a
// live owner the old bounds stay.
void SenseSystem::UpdateBounds() {
  const zyn::Instance* ownerInstance = Owner();
  if (ownerInstance == nullptr) return;
  const zyn::Vector3 at = ownerInstance->position;
  boundsMin = at;
  boundsMax = at;
  for (const NpcSenseDefinition& definition : definitions_) {
    if (definition.shapes == nullptr) {
      // The clamp keeps a negative square from becoming NaN.
      const float half = std::sqrt(std::max(definition.rangeSquared, 0.0f));
      Merge(&boundsMin, &boundsMax, {at.x - half, at.y - half, at.z - half, 0.0f},
            {at.x + half, at.y + half, at.z + half, 0.0f});
      continue;
    }
    const NpcSenseShape* shapes = definition.shapes->shapes.Get();
    for (uint32_t i = 0; i < definition.shapes->count && shapes != nullptr; ++i) {
      const NpcSenseShape& cone = shapes[i];
      // A 60-degree field with range 1000 gives a half width of sin(30) * 1000 = 500.
      const float w = zyn::Sin(cone.fieldOfView * 0.5f * kDegreesToRadians) * cone.range;
      const float below = -TanDegrees(std::min(cone.lowerAngle, kLimitDegrees)) * cone.range;
      const float above = TanDegrees(std::min(cone.upperAngle, kLimitDegrees)) * cone.range;
      zyn::Vector3 lo;
      zyn::Vector3 hi;
      // The box is laid out in the eye's frame, reaching forward along -y from the eye, and then
      // turned into world space.
      TransformedBoxBounds(&lo, &hi, {-w, -cone.range, below, 0.0f}, {w, 0.0f, above, 0.0f}, eyeMatrix);
      Merge(&boundsMin, &boundsMax, lo, hi);
    }
  }
}

}  // namespace SenSys
