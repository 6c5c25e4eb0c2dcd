#pragma once
// What a bullet strike needs of the gameplay components not built yet beyond a spawn's parts
// (SpawnParts.h): the object data already loaded and the weapon component. The least parts know no loaded object, so no strike is born.
//
//   const zyn::ObjectData* data = zyn::BulletStrikePartsSlot().Get().LoadedObjectData(effectId);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct ObjectData;

class BulletStrikeParts {
 public:
  virtual ~BulletStrikeParts() = default;
  /// The object's data when it is loaded; null otherwise (nothing is loaded on demand).
  virtual const ObjectData* LoadedObjectData(uint16_t objectId) = 0;
  /// Moves the world marker of the instance's weapon component to `point`; false without one.
  virtual bool MoveWeaponMarker(Instance& instance, const Vector3& point) = 0;
};

class LeastBulletStrikeParts final : public BulletStrikeParts {
 public:
  const ObjectData* LoadedObjectData(uint16_t) override { return nullptr; }
  bool MoveWeaponMarker(Instance&, const Vector3&) override { return false; }
};

ServiceSlot<BulletStrikeParts>& BulletStrikePartsSlot();

}  // namespace zyn
