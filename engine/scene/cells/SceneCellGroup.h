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
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/cells/SceneCellContainer.h"

namespace zyn {

class Scene;
class SceneCell;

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
  /// The cell named in the name table's search tree, or null.
  SceneCell* FindCellByName(const char* name) const;
  /// The text of name-table entry `index` (entry 0: the group's own name), or null.
  const char* NameEntry(uint32_t index) const;

  void ShiftOrigin(const Vector4& delta);
  const Vector4& GetOrigin() const { return origin_; }

  /// Hangs the group beneath the cell (a cell of another group), or takes it down with null.
  /// A cell of this group, or of a group hung beneath it, is refused: queries that enter
  /// child groups would go round for ever.
  void SetParentCell(SceneCell* cell);
  SceneCell* GetParentCell() const { return parent_; }

 private:
  SceneCell* ExteriorCell() const;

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
};

/// Names compare up to a terminating zero or a colon, whichever comes first.
int CompareCellNames(const char* a, const char* b);

}  // namespace zyn
