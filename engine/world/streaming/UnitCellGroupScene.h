#pragma once
// What a unit's scene registration needs of the scene: the unit's cell group made from the
// cell-group record its data leads to and given the world's record, its origin, its name and the nine light vectors of
// the unit's environment, and released when the unit unloads. Cell groups are the scene's
// objects, opaque here. Until the scene lands the least scene makes none.
//
//   zyn::ScopedService<zyn::UnitCellGroupScene> use(zyn::UnitCellGroupSceneSlot(), fake);

#include <cstddef>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class CellGroupUserData;
struct UnitData;

class UnitCellGroupScene {
 public:
  static constexpr int kLightVectorCount = 9;

  virtual ~UnitCellGroupScene() = default;
  /// Cell groups were added or removed: the links between them are rebuilt later.
  virtual void CellGroupsChanged() = 0;
  /// A new cell group built from the unit's cell-group record, checked against the unit's
  /// `size` bytes of data; null without a scene, a record or when the record is refused.
  virtual void* CreateCellGroup(const UnitData& data, size_t size) = 0;
  virtual void ReleaseCellGroup(void* group) = 0;
  virtual void SetUserData(void* group, CellGroupUserData* data) = 0;
  /// The unit's world offset.
  virtual void SetOrigin(void* group, const Vector3& origin) = 0;
  virtual void SetName(void* group, const char* name) = 0;
  virtual void SetLightVectors(void* group, const Vector4 (&vectors)[kLightVectorCount], float scale) = 0;
};
ServiceSlot<UnitCellGroupScene>& UnitCellGroupSceneSlot();

}  // namespace zyn
