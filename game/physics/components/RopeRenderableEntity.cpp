// The scene entity a rope is drawn with.
#include "engine/core/math/Matrix.h"
#include "game/physics/components/RopeObject.h"
#include "game/physics/components/RopeScene.h"

namespace zyn {

namespace {

/// The entity flags of a drawn rope, and the one added when it sits in a unit's cell.
constexpr uint32_t kRopeEntityFlags = 0x5B;
constexpr uint32_t kInUnitCell = 0x4;
constexpr int32_t kGlobalCell = 0;
constexpr int32_t kUnitCell = 2;

}  // namespace

RopeSceneEntity* RopeObject::CreateRopeRenderable(Instance* instance) {
  RopeScene& scene = RopeSceneSlot().Get();
  RopeSceneEntity* entity = scene.NewEntity();
  if (entity == nullptr) return nullptr;
  scene.NameEntity(entity, "RopeRenderable");
  RopeDrawableRecord* drawable = scene.NewRopeDrawable();
  if (drawable == nullptr) {
    // An entity without its drawable would be drawn from nothing: give it back.
    scene.ReleaseEntity(entity);
    return nullptr;
  }
  Matrix identity;
  identity.SetIdentity();
  const bool inUnit = instance != nullptr && scene.UnitLoaded(*instance);
  scene.InitEntity(entity, kRopeEntityFlags | (inUnit ? kInUnitCell : 0u), identity, drawable);
  scene.PlaceInCell(entity, inUnit ? instance : nullptr, inUnit ? kUnitCell : kGlobalCell);
  return entity;
}

}  // namespace zyn
