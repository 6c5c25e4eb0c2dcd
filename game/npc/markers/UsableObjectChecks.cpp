/*
 * Tests whether a usable object can be taken, from its flags, owner, occupant, release time and
 * surroundings. CanBeUsedBy starts with IsUsable and adds the questions about one user.
 * CandidateSpotDistance runs its own filter without the owner's condition or the hazard probe, so
 * a distance from it does not mean that IsUsable would agree. Occupancy is read through
 * UsableObjectInstance, which turns a stale occupant into null.
 */
#include "game/npc/markers/UsableObjectChecks.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/FlammableComponent.h"
#include "engine/instance/components/FlammableComponentArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/units/UnitAiData.h"
#include "game/npc/NpcClock.h"
#include "game/npc/markers/MarkerPlaces.h"
#include "game/npc/markers/UnitMarkers.h"

namespace zyn {
namespace {

/// An intro id of 0 names no owner.
constexpr uint32_t kNoOwner = 0;
/// An owner standing with less than this health, or this share of its maximum, is down.
constexpr int32_t kLeastHealth = 1;
constexpr float kLeastHealthShare = 0.5f;

/// The instance's own component, else its composite's first section's.
template <typename Component, Component* (*Find)(const Instance*)>
Component* OwnOrFirstSection(const Instance* instance) {
  if (Component* own = Find(instance)) return own;
  const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
  return composite != nullptr ? Find(composite->GetSectionInstance(0)) : nullptr;
}

// An owner with neither component stands: each test counts only when its component is found on the
// owner or its first section.
bool OwnerStands(const Instance& owner) {
  const FlammableComponent* fire = OwnOrFirstSection<FlammableComponent, FindFlammableComponent>(&owner);
  if (fire != nullptr && fire->IsBurning()) return false;
  const HealthComponent* health = OwnOrFirstSection<HealthComponent, FindHealthComponent>(&owner);
  if (health == nullptr) return true;
  // With a maximum of 80, 40 stands and 39 does not. The first test matters when the maximum is 0,
  // where the share alone would let 0 health pass.
  return health->currentHealth >= kLeastHealth &&
         static_cast<float>(health->currentHealth) >= kLeastHealthShare * static_cast<float>(health->maximumHealth);
}

// A squared distance is never negative, so -1 cannot be mistaken for one. Callers looking for the
// smallest value must drop negative results first.
constexpr float kNoCandidate = -1.0f;

}  // namespace

bool IsUsable(const UsableObject* object) {
  if (object == nullptr || (object->flags & UsableObject::kDisabled) != 0) return false;
  if (object->attachIntroId != kNoOwner) {
    const Instance* owner = FindInstanceByIntroID(object->attachIntroId);
    if (owner == nullptr || !OwnerStands(*owner)) return false;
  }
  // Elements 12 to 14 are the translation of the stored 4x4 frame.
  const Vector3 place = {object->frame[12], object->frame[13], object->frame[14], 0.0f};
  return !ProbeHazard(nullptr, &place, nullptr);
}

bool CanBeUsedBy(const UsableObject* object, int32_t kind, const Instance* user) {
  if (!IsUsable(object) || NpcNow() < object->releaseTime) return false;
  const UsableObjectDef* def = object->def.Get();
  // A negative kind skips the list, as does an object without a definition.
  if (kind >= 0 && def != nullptr && def->kindCount > 0) {
    const uint32_t* kinds = def->kinds.Get();
    bool listed = false;
    for (uint32_t i = 0; i < def->kindCount && !listed; ++i) listed = kinds[i] == static_cast<uint32_t>(kind);
    if (!listed) return false;
  }
  const Instance* current = UsableObjectInstance(*object);
  // The present user passes, so the question can be asked again while holding the object.
  return current == nullptr || current == user;
}

float CandidateSpotDistance(const UsableObject& spot, const Vector3& position, int32_t groupId, const Instance* owner,
                            int32_t category) {
  if ((spot.flags & UsableObject::kDisabled) != 0) return kNoCandidate;
  if ((spot.startFlags & UsableObject::kAlwaysAvailable) == 0 && NpcNow() < spot.releaseTime) return kNoCandidate;
  if (UsableObjectInstance(spot) != nullptr) return kNoCandidate;
  // Asking for group 3 also refuses an object of group 0; only the request can be a wildcard, not
  // the object. The category works the same way.
  if (groupId > 0 && spot.groupId != groupId) return kNoCandidate;
  if (category > 0 && spot.category != category) return kNoCandidate;
  // An object attached to nothing passes for any owner.
  if (owner != nullptr && spot.attachIntroId != kNoOwner && owner->uniqueId != spot.attachIntroId) return kNoCandidate;
  const Matrix frame = UsableObjectFrame(spot);
  return DistanceSquared3({frame.m[3][0], frame.m[3][1], frame.m[3][2], 0.0f}, position);
}

}  // namespace zyn
