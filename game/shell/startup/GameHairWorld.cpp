/*
 * Answers the hair simulation's questions about the game world: wind at a hair root, capsules to
 * collide with, and cinematic state. The hair knows only its render model, so wind and collision
 * first go through OwnerOf, which finds the instance whose drawable holds that model and remembers
 * where it was. Without an owner the answers are no wind and no capsules.
 */
#include "game/shell/startup/GameHairWorld.h"

#include <algorithm>

#include "engine/cinematic/CinematicHandler.h"
#include "engine/cinematic/CinematicHandlerImpl.h"
#include "engine/collision/CollisionPrimRef.h"
#include "engine/collision/CollisionSet.h"
#include "engine/core/math/Quaternion.h"
#include "engine/fx/WindSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/instance/objects/MeshCollisionTables.h"
#include "game/physics/collision/CollisionSet.h"

namespace zyn {

namespace {

/// The hair collides with the primitives of its owner's first model.
constexpr uint32_t kHairCollisionModel = 0;

bool DrawableHolds(const InstanceDrawable& drawable, const RenderModelInstance* model) {
  const RenderModelInstance* const* models = drawable.models.get();
  if (models != nullptr && std::find(models, models + drawable.modelCount, model) != models + drawable.modelCount) {
    return true;
  }
  for (uint32_t i = 0; i < drawable.extraModelCount; ++i) {
    if (drawable.extraModels[i].model == model) return true;
  }
  return false;
}

// The fourth component carries the radius at one end and its square at the other: radius 3 gives 3
// and 9.
HairCapsule CapsuleOf(const Vector3& a, const Vector3& b, float radius) {
  return HairCapsule{{a.x, a.y, a.z, radius}, {b.x, b.y, b.z, radius * radius}};
}

}  // namespace

// Fills out in the order of the set and stops at kMaxHairCapsules; primitives other than spheres
// and capsules are skipped and take up no place.
uint32_t HairCapsulesOfSet(const CollisionSet& set, HairCapsule out[kMaxHairCapsules]) {
  uint32_t count = 0;
  for (uint32_t i = 0; i < set.count && count < kMaxHairCapsules; ++i) {
    const CollisionPrimRef& prim = set.entries[i];
    const Vector3 centre = PrimitiveCentre(prim);
    const float radius = PrimitiveRadius(prim);
    if (prim.Kind() == kPrimSphere) {
      // A sphere is a capsule whose two ends coincide.
      out[count++] = CapsuleOf(centre, centre, radius);
    } else if (prim.Kind() == kPrimCapsule) {
      // The capsule's axis is its local z, its length the distance between the two ends.
      const Vector3 half =
          QuaternionRotate(PrimitiveOrientation(prim), Vector3{0.0f, 0.0f, PrimitiveLength(prim) * 0.5f, 0.0f});
      // The ends lie half the length to either side of the centre: an unrotated capsule of length
      // 10 runs from z - 5 to z + 5.
      const Vector3 a{centre.x - half.x, centre.y - half.y, centre.z - half.z, 0.0f};
      const Vector3 b{centre.x + half.x, centre.y + half.y, centre.z + half.z, 0.0f};
      out[count++] = CapsuleOf(a, b, radius);
    }
  }
  return count;
}

Instance* GameHairWorld::OwnerOf(const RenderModelInstance* model) {
  if (model == nullptr) return nullptr;
  ComponentTable<InstanceDrawable>& table = DrawableTable();
  // The remembered slot is looked up together with its id, and the drawable is checked for the
  // model again, because either may have changed since the last call.
  if (model == lastModel_) {
    InstanceDrawable* drawable = table.Find(lastSlot_, lastId_);
    if (drawable != nullptr && drawable->owner != nullptr && DrawableHolds(*drawable, model)) return drawable->owner;
  }
  // Forgotten before the search, so that a model without an owner leaves no stale entry behind.
  lastModel_ = nullptr;
  for (uint16_t slot = table.FirstUsedSlot(); slot != kNoLink; slot = table.NextUsedSlot(slot)) {
    InstanceDrawable* drawable = table.ComponentAt(slot);
    if (drawable->owner == nullptr || !DrawableHolds(*drawable, model)) continue;
    lastModel_ = model;
    lastSlot_ = slot;
    lastId_ = table.OwnerOf(slot);
    return drawable->owner;
  }
  return nullptr;
}

Vector3 GameHairWorld::WindAtRoot(const RenderModelInstance* model, const Vector3& root) {
  const Instance* owner = OwnerOf(model);
  if (owner == nullptr) return Vector3{0.0f, 0.0f, 0.0f, 0.0f};
  const Vector4 wind = GetWindAtInstance(*owner, &root);
  return Vector3{wind.x, wind.y, wind.z, 0.0f};
}

uint32_t GameHairWorld::CollisionCapsules(const RenderModelInstance* model, HairCapsule out[kMaxHairCapsules]) {
  const Instance* owner = OwnerOf(model);
  if (owner == nullptr) return 0;
  // The table may be missing for this owner; the hair then collides with nothing.
  const CollisionSet* set = MeshCollisionTablesSlot().Get().TableOf(*owner, kHairCollisionModel);
  return set != nullptr ? HairCapsulesOfSet(*set, out) : 0;
}

bool GameHairWorld::IsCinematicActive() { return IsGlobalCinematicActive(); }

bool GameHairWorld::CinematicRequestsReset() {
  // A camera cut may put the actors anywhere: the hair starts again from their new pose.
  const auto* cinematic = dynamic_cast<const CinematicHandlerImpl*>(GetGlobalCinematicHandler());
  // A null handler or one of another type makes the cast null, which means no reset.
  return cinematic != nullptr && cinematic->IsPlayingCut();
}

GameHairWorld& GetGameHairWorld() {
  // One object for all callers, made on first use; they share its remembered model, so alternating
  // between models repeats the full search.
  static GameHairWorld world;
  return world;
}

}  // namespace zyn
