#pragma once
// What groups and cells share as holders of cells: their child cells, the BSP that locates
// points and volumes in them, and the queries over it. A group's children are its top-level
// cells under its top-level BSP; a cell's are its child cells under the cell's own BSP, and
// groups can hang beneath a cell (its child groups), which the queries enter too unless told
// to skip them.
//
//   zyn::SceneCell* found[80];
//   uint32_t n = group->GetCellsFromVolume(lightVolume, found, 80, /*skipChildGroups=*/false);
//   if (group->IsVolumeInVoid(entityBounds)) ...   // some of it lies outside every cell
//
// Queries set one mark byte on each cell or bin they report and clear them before they
// return, so they run on the scene's thread only.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/culling/OrientedBox.h"

namespace zyn {

class SceneCell;
class SceneCellGroup;
struct BasicCullingVolume;
struct SceneCellBin;

class SceneCellContainer {
 public:
  /// What a volume walk does with the leaves it reaches.
  class Receiver {
   public:
    virtual ~Receiver() = default;
    /// Child cell `index` of the container is reached.
    virtual void VisitCell(uint32_t index) = 0;
    /// Bin `index` of the container's cell is reached; the answer says whether reaching it
    /// through a -1 leaf counts as reaching outside every cell.
    virtual bool VisitBin(uint32_t index) = 0;
  };

  struct TraverseParams;
  /// A walk from the root; true when the volume reached space outside every cell.
  using TraverseFn = bool (*)(const SceneBspNode* nodes, uint32_t count, TraverseParams& params, Receiver& receiver);

  /// A volume query: the shape made relative to a group origin, how to walk it, and where
  /// the cells or bins it finds go.
  struct TraverseParams {
    enum class Shape : uint8_t { kNone, kSphere, kBox, kSegment };
    static constexpr float kFarthest = 3.4028235e38f;

    /// The volume relative to `origin`: kinds 0 and 5 give a sphere and a box, kinds 1 and 3
    /// two points with radii; every other kind gives no walk.
    void Init(const BasicCullingVolume& volume, const Vector4& groupOrigin, bool skip);
    /// Makes the volume relative to another group origin.
    void SwitchOrigin(const Vector4& newOrigin);
    /// A sphere around the volume, in world space.
    void BoundingSphere(Vector4* centre, float* radius) const;

    Shape shape = Shape::kNone;
    Vector4 points[2] = {};  ///< sphere centre (w the radius) or the segment's ends
    float radii[2] = {0.0f, 0.0f};
    OrientedBox box = {};
    Vector4 origin = {};
    TraverseFn traverse = nullptr;
    bool collectBins = false;
    bool skipChildGroups = false;
    float nearest = kFarthest;
    float boundingRadius = 0.0f;
    SceneCell** cells = nullptr;
    SceneCellBin** bins = nullptr;
    uint32_t count = 0;
    uint32_t max = 0;
  };

  SceneCellContainer(const SceneCellContainer&) = delete;
  SceneCellContainer& operator=(const SceneCellContainer&) = delete;

  uint32_t GetChildCount() const { return childCount_; }
  /// The child cell at the index, or null past the end.
  SceneCell* GetChild(uint32_t index) const { return index < childCount_ ? children_[index] : nullptr; }
  bool HasBsp() const { return bspNodeCount_ != 0; }

  /// Appends the cells the volume reaches to out[*count...] (written below `max`, counted
  /// past it). True when part of the volume lies outside the child cells; a container
  /// without child cells does nothing and answers true.
  bool GetCellsFromVolume(const BasicCullingVolume& volume, SceneCell** out, uint32_t* count, uint32_t max,
                          bool skipChildGroups);
  /// The same for the bins the volume reaches; lowers *nearest (when given) to the nearest
  /// plane distance the walk met. For containers with a BSP.
  bool GetBinsFromVolume(const BasicCullingVolume& volume, SceneCellBin** out, uint32_t* count, uint32_t max,
                         float* nearest, bool skipChildGroups);
  /// Whether part of the volume lies outside every cell (always for an unbounded volume);
  /// false without a BSP.
  bool IsVolumeInVoid(const BasicCullingVolume& volume);
  /// One step of the queries: the child groups, then the child cells; true when part of
  /// the volume is not covered by the child cells.
  bool InternalGetCellsFromVolume(TraverseParams& params);

 protected:
  /// `cell` is null for a group's container.
  SceneCellContainer(SceneCellGroup* group, SceneCell* cell) : group_(group), cell_(cell) {}
  ~SceneCellContainer() = default;

  /// The point lookup of this container (see SceneCellGroup::FindCell).
  SceneCell* FindCellInContainer(const Vector4& point, bool skipChildGroups) const;
  void SetChildren(SceneCell** children, uint32_t count) {
    children_ = children;
    childCount_ = count;
  }
  void SetBsp(const SceneBspNode* nodes, uint32_t count) {
    bsp_ = nodes;
    bspNodeCount_ = count;
  }

  SceneCellGroup* group_;
  SceneCell* const cell_;
  SceneCell** children_ = nullptr;
  uint32_t childCount_ = 0;
  const SceneBspNode* bsp_ = nullptr;
  uint32_t bspNodeCount_ = 0;
};

}  // namespace zyn
