#pragma once
// What game code reaches of the scene: its cell groups, the cells and occluders registered
// by id, the occluders' switches, the terrain callback, the view's light and draw filters and
// origin shifts. The scene of the process is the slot's; the world makes and installs it at
// start-up.
//
//   if (zyn::SceneCell* cell = zyn::GetScene().FindCellById(12)) cell->SetActive(false);
//   zyn::GetScene().SetOccluderEnabled(900, true);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class ISceneTerrainCallback;
class SceneCell;
class SceneCellGroup;

class IScene {
 public:
  virtual ~IScene() = default;
  /// Deletes the scene.
  virtual void Release() = 0;
  /// The cell or occluder registered under the id, or null.
  virtual void* FindById(uint16_t id) const = 0;
  /// The cell registered under the id, or null (also when the id is an occluder's).
  virtual SceneCell* FindCellById(uint16_t id) const = 0;
  virtual uint32_t GetCellGroupCount() const = 0;
  /// The cell group at the index, or null past the end.
  virtual SceneCellGroup* GetCellGroup(uint32_t index) const = 0;
  /// Sets the enabled bit of the occluder registered under the id; nothing for another id.
  virtual void SetOccluderEnabled(uint16_t id, bool on) = 0;
  /// The enabled bit of the id's occluder; false for another id.
  virtual bool IsOccluderEnabled(uint16_t id) const = 0;
  virtual void SetTerrainCallback(ISceneTerrainCallback* callback) = 0;
  virtual ISceneTerrainCallback* GetTerrainCallback() const = 0;
  virtual uint32_t GetLightMask() const = 0;
  virtual void SetLightMask(uint32_t mask) = 0;
  virtual void SetLightFilterMask(uint32_t mask) = 0;
  virtual void SetLightFilterValue(uint32_t value) = 0;
  virtual void SetDrawFilterMask(uint32_t mask) = 0;
  virtual void SetDrawFilterValue(uint32_t value) = 0;
  /// Moves every cell group by the offset.
  virtual void ShiftOrigin(const Vector4& offset) = 0;
  /// Sets the links-dirty flag; returns whether it was set before.
  virtual bool MarkLinksDirty() = 0;
};

/// The scene of the process: an empty scene of its own until the world installs its scene.
ServiceSlot<IScene>& SceneSlot();
inline IScene& GetScene() { return SceneSlot().Get(); }

}  // namespace zyn
