#pragma once
// Cells loaded together: one group per record of cell-group data, with its cells, the
// top-level BSP that locates points in them, its name table and its origin offset. Groups 0
// ("Global Cellgroup") and 1 ("Exterior Cellgroup") are built without data, one cell each.
//
//   zyn::SceneCellGroup* harbour = scene.CreateCellGroup(record, section, size);  // checked, built
//   zyn::SceneCell* cell = harbour->FindCellByName("quay");
//   harbour->ShiftOrigin(delta);
//   harbour->Release();                                  // leaves the scene and is deleted

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/cells/SceneCellContainer.h"

namespace zyn {

class IMFRefSharedTerrainData;
class Scene;
class SceneCell;
class SceneUserObject;
class SharedTerrainContainer;

class SceneCellGroup : public SceneCellContainer {
 public:
  /// Index of the built-in groups.
  static constexpr uint32_t kGlobalGroup = 0;
  static constexpr uint32_t kExteriorGroup = 1;
  /// The first index of the groups built from loaded data.
  static constexpr uint32_t kFirstLoadedGroup = 2;

  /// A group of the loaded record (checked before).
  SceneCellGroup(Scene* scene, const SceneCellGroupRecord* data);
  /// Built-in group 0 or 1.
  SceneCellGroup(Scene* scene, uint32_t builtInIndex);
  ~SceneCellGroup();
  SceneCellGroup(const SceneCellGroup&) = delete;
  SceneCellGroup& operator=(const SceneCellGroup&) = delete;

  /// Creates the cells and attaches their data.
  void Build();
  /// Leaves the scene's group list and deletes the group.
  void Release();

  Scene* GetScene() const { return scene_; }
  const SceneCellGroupRecord* GetData() const { return data_; }
  uint32_t GetCellCount() const { return static_cast<uint32_t>(cells_.size()); }
  uint32_t GetTopCellCount() const { return topCellCount_; }
  /// The cell at the index, or null past the end.
  SceneCell* GetCell(uint32_t index) const { return index < cells_.size() ? cells_[index] : nullptr; }
  SceneCell** CellArray() { return cells_.data(); }
  bool IsGlobal() const { return builtIn_ == static_cast<int32_t>(kGlobalGroup); }
  bool IsExterior() const { return builtIn_ == static_cast<int32_t>(kExteriorGroup); }
  bool IsBuiltIn() const { return builtIn_ >= 0; }
  const char* GetName() const { return name_; }
  /// Names the group for game code (the text is kept, not copied); external portal
  /// references still find it by its data's own name.
  void SetName(const char* name) { name_ = name; }
  /// Whether the group has bounds (every cell had); writes the box around its cells.
  bool GetBounds(Vector4* centre, Vector4* halfExtent) const;
  /// The box around its cells as an oriented-box culling volume; false without bounds.
  bool GetBoundsVolume(BasicCullingVolume* out) const;

  /// The cell of the world point by the top-level BSP and the trees of the cells it reaches,
  /// or null (outside every cell); without a BSP the first cell. Unless told to skip them,
  /// the groups hung beneath the cells on the way are asked first.
  SceneCell* FindCell(const Vector4& point, bool skipChildGroups = true) const {
    return FindCellInContainer(point, skipChildGroups);
  }
  using SceneCellContainer::GetCellsFromVolume;
  /// The cells the volume reaches, at most `max` of them written to out.
  uint32_t GetCellsFromVolume(const BasicCullingVolume& volume, SceneCell** out, uint32_t max, bool skipChildGroups);
  /// The cells the sphere reaches, at most `max` of them written to out.
  uint32_t GetCellsInSphere(SceneCell** out, uint32_t max, const Vector4& centre, float radius, bool skipChildGroups);
  /// The cell named in the name table's search tree, or null.
  SceneCell* FindCellByName(const char* name) const;
  /// The text of name-table entry `index` (entry 0: the group's own name), or null.
  const char* NameEntry(uint32_t index) const;

  void ShiftOrigin(const Vector4& delta);
  /// The point from which the group's probe positions count.
  const Vector4& GetOrigin() const { return origin_; }
  /// The probe set of the group's data (checked with it), or null.
  const SceneLightProbeSet* GetLightProbes() const { return data_ != nullptr ? data_->lightProbes.Get() : nullptr; }

  /// A tag and a float that game code keeps with the group (the float is read, not copied).
  void SetTaggedFloat(int32_t tag, const float* value) {
    tag_ = tag;
    taggedFloat_ = value;
  }
  /// The tag; writes the float, or 0 without one.
  int32_t GetTaggedFloat(float* out) const {
    *out = taggedFloat_ != nullptr ? *taggedFloat_ : 0.0f;
    return tag_;
  }
  /// Game code's object on the group: the group holds a use of it until it is replaced or
  /// the group goes.
  void SetUserData(SceneUserObject* object);
  SceneUserObject* GetUserData() const { return userData_; }

  /// The light vectors of the group's environment and their scale, kept for game code.
  static constexpr uint32_t kLightVectorCount = 9;
  void SetLightVectors(const Vector4 (&vectors)[kLightVectorCount], float scale);
  const Vector4* GetLightVectors() const { return lightVectors_; }
  float GetLightVectorScale() const { return lightVectorScale_; }

  /// Hangs the group beneath the cell (a cell of another group), or takes it down with null.
  /// A cell of this group, or of a group hung beneath it, is refused: queries that enter
  /// child groups would go round for ever.
  /// Entities of the cell's bins that lie wholly within this group leave those bins, so
  /// that their next placement finds the group's own.
  void SetParentCell(SceneCell* cell);
  SceneCell* GetParentCell() const { return parent_; }

  /// Attaches a terrain group: its shared terrain, when the resource has some, gets a
  /// container whose instances are listed in the cells they touch, and every cell whose
  /// data takes its instance placements' transform from the group places them. Nothing for
  /// an unknown resource or one of fewer than two parts.
  void AttachTerrainGroup(SceneTerrainGroupEntry* terrainGroup);
  /// Undoes AttachTerrainGroup.
  void DetachTerrainGroup(SceneTerrainGroupEntry* terrainGroup);
  /// Sizes the container to its terrain group's shared placements, places each instance
  /// with the group's transform and lists it: only in the exterior cell when the group says
  /// so, else in the cells its box touches in every loaded top-level group with a BSP (at
  /// most 64 per group), and in this group's first cell when it has no BSP.
  void PlaceSharedInstances(IMFRefSharedTerrainData* data);
  /// Takes every instance of the container out of every cell that lists it.
  static void UnlinkSharedInstances(SharedTerrainContainer* container);
  /// The container of the data's own shared placements, or null.
  SharedTerrainContainer* GetSharedTerrain() const { return sharedTerrain_.get(); }
  uint32_t GetTerrainGroupCount() const { return static_cast<uint32_t>(terrainGroups_.size()); }
  IMFRefSharedTerrainData* GetTerrainGroup(uint32_t index) const { return terrainGroups_[index]; }

 private:
  SceneCell* ExteriorCell() const;
  /// The container of the data's shared placements, its instances placed but not listed.
  void SetUpSharedTerrain();
  /// A container for each listed terrain group whose resource has shared terrain.
  void CreateSharedTerrainData();
  /// Lists the own shared instances in the cells of the parent cell's group they touch.
  void ListSharedInstancesUnder(SceneCell* parent);
  /// Takes out of the parent's bins the entities whose bounds lie within this group's cells.
  void EvictEntitiesWithin(SceneCell* parent);
  void ShiftSharedInstances(const Vector4& delta);
  void DestroySharedTerrain();
  /// Adds (or removes) the instance placements of every cell that takes its transform
  /// from the terrain group, one cell per part of the resource.
  void PlaceTerrainGroupCells(const SceneTerrainGroupEntry* terrainGroup, uint32_t partCount, bool add);

  Scene* scene_;
  const SceneCellGroupRecord* data_;
  SceneCell* parent_ = nullptr;
  int32_t builtIn_ = -1;
  std::vector<SceneCell*> cells_;
  uint32_t topCellCount_ = 0;
  bool hasBounds_ = false;
  Vector4 boundsCentre_{0.0f, 0.0f, 0.0f, 0.0f};
  Vector4 boundsHalfExtent_{0.0f, 0.0f, 0.0f, 0.0f};
  Vector4 origin_{0.0f, 0.0f, 0.0f, 0.0f};
  const char* name_ = "CellGroup";
  std::unique_ptr<SharedTerrainContainer> sharedTerrain_;
  std::vector<IMFRefSharedTerrainData*> terrainGroups_;
  int32_t tag_ = 0;
  const float* taggedFloat_ = nullptr;
  SceneUserObject* userData_ = nullptr;
  Vector4 lightVectors_[kLightVectorCount] = {};
  float lightVectorScale_ = 0.0f;
};

/// Names compare up to a terminating zero or a colon, whichever comes first.
int CompareCellNames(const char* a, const char* b);

}  // namespace zyn
