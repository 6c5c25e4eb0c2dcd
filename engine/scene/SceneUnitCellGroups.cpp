/*
 * Ties units to the scene's cell groups. CreateCellGroup turns a unit's record into a group and
 * hands it out as an untyped pointer, which the setters cast back without a null check and
 * ReleaseCellGroup finally gives up. Running totals of attached, refused and released groups are
 * kept along the way, and the free functions below read the scene back for a logged summary.
 */
#include "engine/scene/SceneUnitCellGroups.h"

#include "engine/core/log/Log.h"
#include "engine/instance/units/UnitData.h"
#include "engine/scene/Scene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/scene/cells/SceneCellGroup.h"

namespace zyn {

void SceneUnitCellGroups::CellGroupsChanged() { scene_->MarkLinksDirty(); }

void* SceneUnitCellGroups::CreateCellGroup(const UnitData& data, size_t size) {
  const SceneCellGroupRecord* record = data.cellGroupRecord.Get();
  // A unit without a record is no refusal: it gets null with nothing counted or logged.
  if (record == nullptr) return nullptr;
  const char* why = nullptr;
  SceneCellGroup* group = scene_->CreateCellGroup(record, &data, size, &why);
  if (group == nullptr) {
    ++refused_;
    Log("[Scene] The cell group of unit %d is refused: %s", data.unitId, why != nullptr ? why : "");
    return nullptr;
  }
  ++attached_;
  return group;
}

void SceneUnitCellGroups::ReleaseCellGroup(void* group) {
  if (group == nullptr) return;
  static_cast<SceneCellGroup*>(group)->Release();
  ++released_;
}

// The group takes a shift, not a position, so the difference is passed: from x 10 to x 15 it
// shifts by 5. An unchanged origin makes no call.
void SceneUnitCellGroups::SetOrigin(void* group, const Vector3& origin) {
  auto* cells = static_cast<SceneCellGroup*>(group);
  const Vector4& now = cells->GetOrigin();
  const Vector4 delta{origin.x - now.x, origin.y - now.y, origin.z - now.z, 0.0f};
  if (delta.x != 0.0f || delta.y != 0.0f || delta.z != 0.0f) cells->ShiftOrigin(delta);
}

// The wrapper gives the record a type that UnitRecordOf can recognise; null data is passed on as
// null.
void SceneUnitCellGroups::SetUserData(void* group, CellGroupUserData* data) {
  static_cast<SceneCellGroup*>(group)->SetUserData(data != nullptr ? new UnitGroupRecord(data) : nullptr);
}

void SceneUnitCellGroups::SetLightVectors(void* group, const Vector4 (&vectors)[kLightVectorCount], float scale) {
  static_assert(static_cast<uint32_t>(kLightVectorCount) == SceneCellGroup::kLightVectorCount);
  static_cast<SceneCellGroup*>(group)->SetLightVectors(vectors, scale);
}

// Yields null for a null group, for one without user data and for user data of another type, since
// dynamic_cast gives null for the last two.
CellGroupUserData* UnitRecordOf(const SceneCellGroup* group) {
  const auto* held = group != nullptr ? dynamic_cast<const UnitGroupRecord*>(group->GetUserData()) : nullptr;
  return held != nullptr ? held->record : nullptr;
}

void SceneUnitCellGroups::SetName(void* group, const char* name) { static_cast<SceneCellGroup*>(group)->SetName(name); }

SceneContentCounts CountSceneContents(const Scene& scene) {
  SceneContentCounts counts;
  counts.groups = scene.GetCellGroupCount();
  for (uint32_t g = 0; g < counts.groups; ++g) {
    const SceneCellGroup* group = scene.GetCellGroup(g);
    counts.cells += group->GetCellCount();
    for (uint32_t c = 0; c < group->GetCellCount(); ++c) counts.portals += group->GetCell(c)->GetStaticPortalCount();
  }
  counts.occluders = scene.CountIds(Scene::IdKind::kOccluder);
  return counts;
}

// The group count is what the scene holds now, while attached and released are totals over time,
// so they need not add up.
void LogSceneSummary(const Scene& scene, const SceneUnitCellGroups& units) {
  const SceneContentCounts counts = CountSceneContents(scene);
  Log("[Scene] cell groups %u (attached %u, released %u), cells %u, portals %u, occluders %u", counts.groups,
      units.Attached(), units.Released(), counts.cells, counts.portals, counts.occluders);
}

}  // namespace zyn
