#pragma once
// The world units' cell groups in a scene: each unit that arrives with a cell-group record
// gets a group built from it (the record checked whole against the unit's data first), moved
// to the unit's world offset and named after the unit; the group goes when the unit unloads.
//
//   static zyn::SceneUnitCellGroups units(scene);
//   zyn::UnitCellGroupSceneSlot().Install(units);
//   ...
//   zyn::LogSceneSummary(*scene, units);   // "[Scene] cell groups 3 (attached 2, released 0), ..."

#include <cstddef>
#include <cstdint>

#include "engine/world/streaming/UnitCellGroupScene.h"

namespace zyn {

class Scene;

class SceneUnitCellGroups final : public UnitCellGroupScene {
 public:
  explicit SceneUnitCellGroups(Scene* scene) : scene_(scene) {}

  /// Marks the scene's links dirty: they are rebuilt once the groups settle.
  void CellGroupsChanged() override;
  void* CreateCellGroup(const UnitData& data, size_t size) override;
  void ReleaseCellGroup(void* group) override;
  /// The world keeps its record with the unit; the group needs none of it.
  void SetUserData(void*, CellGroupUserData*) override {}
  /// Moves the group so that its origin offset is the unit's world offset.
  void SetOrigin(void* group, const Vector3& origin) override;
  void SetName(void* group, const char* name) override;
  /// The ambient light of the unit's cells is sampled from their light records instead.
  void SetLightVectors(void*, const Vector4 (&)[kLightVectorCount], float) override {}

  uint32_t Attached() const { return attached_; }
  uint32_t Released() const { return released_; }
  uint32_t Refused() const { return refused_; }

 private:
  Scene* scene_;
  uint32_t attached_ = 0;
  uint32_t released_ = 0;
  uint32_t refused_ = 0;
};

/// What the scene holds now.
struct SceneContentCounts {
  uint32_t groups = 0;
  uint32_t cells = 0;
  uint32_t portals = 0;  ///< static portals
  uint32_t occluders = 0;
};
SceneContentCounts CountSceneContents(const Scene& scene);

/// Logs "[Scene] cell groups G (attached A, released R), cells C, portals P, occluders O".
void LogSceneSummary(const Scene& scene, const SceneUnitCellGroups& units);

}  // namespace zyn
