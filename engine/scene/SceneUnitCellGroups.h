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

#include "engine/scene/cells/SceneUserObject.h"
#include "engine/world/streaming/UnitCellGroupScene.h"

namespace zyn {

class Scene;
class SceneCellGroup;

/// The world's record of a unit on the unit's cell group; the world keeps the record itself
/// and releases the group before it.
class UnitGroupRecord final : public SceneUserObject {
 public:
  explicit UnitGroupRecord(CellGroupUserData* unitRecord) : record(unitRecord) {}
  CellGroupUserData* const record;

 protected:
  void OnUnused() override { delete this; }
};

/// The world's record of the unit whose cell group this is, or null.
CellGroupUserData* UnitRecordOf(const SceneCellGroup* group);

class SceneUnitCellGroups final : public UnitCellGroupScene {
 public:
  explicit SceneUnitCellGroups(Scene* scene) : scene_(scene) {}

  /// Marks the scene's links dirty: they are rebuilt once the groups settle.
  void CellGroupsChanged() override;
  void* CreateCellGroup(const UnitData& data, size_t size) override;
  void ReleaseCellGroup(void* group) override;
  /// The group holds the world's record of the unit (null: none).
  void SetUserData(void* group, CellGroupUserData* data) override;
  /// Moves the group so that its origin offset is the unit's world offset.
  void SetOrigin(void* group, const Vector3& origin) override;
  void SetName(void* group, const char* name) override;
  void SetLightVectors(void* group, const Vector4 (&vectors)[kLightVectorCount], float scale) override;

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
