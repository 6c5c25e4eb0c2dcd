#pragma once
// The scene's cell groups as level logic switches them: a group found by its 16-bit id is
// enabled or disabled, and bit 0 of a group's flags (its occluder switch) is set or cleared
// by id. Until the scene lands, the least scene holds no group: nothing is found and setting
// a flag changes nothing.
//
//   if (zyn::ISceneCellGroup* group = zyn::GetScene().FindCellGroup(12)) group->SetEnabled(false);
//   zyn::GetScene().SetCellGroupFlag(12, true);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class ISceneCellGroup {
 public:
  virtual ~ISceneCellGroup() = default;
  virtual void SetEnabled(bool on) = 0;
};

class IScene {
 public:
  virtual ~IScene() = default;
  /// The cell group of the id, or null.
  virtual ISceneCellGroup* FindCellGroup(uint16_t id) = 0;
  /// Sets or clears bit 0 of the group's flags; nothing for an id it does not hold.
  virtual void SetCellGroupFlag(uint16_t id, bool on) = 0;
};

class LeastScene final : public IScene {
 public:
  ISceneCellGroup* FindCellGroup(uint16_t) override { return nullptr; }
  void SetCellGroupFlag(uint16_t, bool) override {}
};

ServiceSlot<IScene>& SceneSlot();
inline IScene& GetScene() { return SceneSlot().Get(); }

}  // namespace zyn
