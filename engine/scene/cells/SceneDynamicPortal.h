#pragma once
// A portal made on a cell at run time: a convex polygon of the owner cell leading into a
// target cell that can be set, changed or cleared, and that opens and closes. Traversal and
// light propagation read its portal record like a static portal's. Setting a target also ties
// the groups together by the portal's mode, so that queries of the outer group reach the
// inner one:
//   0: the target's group takes the owner group's parent cell (or the owner's group the
//      target group's parent cell);
//   1: the target's group hangs beneath the owner cell;
//   other: the owner's group hangs beneath the target cell.
// Hangings are not undone when the target is cleared or the portal goes.
//
//   zyn::IScenePortal* hatch = deck->CreateDynamicPortal(hold, corners, 4, 1);  // open
//
// Every change of whether the portal joins two active cells relights the owner's lights that
// touch it. Made and owned by its owner cell (SceneCell::CreateDynamicPortal).

#include <cstdint>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/scene/cells/IScenePortal.h"
#include "engine/scene/cells/ScenePortal.h"
#include "engine/scene/volumes/ConvexPolygon.h"

namespace zyn {

class SceneDynamicPortal final : public IScenePortal {
 public:
  /// The fewest and most vertices of a portal: the plane needs three, and the view-volume
  /// build copies a portal into room for no more.
  static constexpr uint32_t kMinVertices = 3;
  static constexpr uint32_t kMaxVertices = kMaxPortalVertices;

  /// Open when a target is given. The vertex count lies within the limits above.
  SceneDynamicPortal(SceneCell* owner, SceneCell* target, const Vector4* vertices, uint32_t count, int32_t mode);
  ~SceneDynamicPortal() override;
  SceneDynamicPortal(const SceneDynamicPortal&) = delete;
  SceneDynamicPortal& operator=(const SceneDynamicPortal&) = delete;

  void Release() override;
  bool IsOpen() const override { return record_.open != 0; }
  void SetOpen(bool open) override { record_.SetOpen(open); }
  SceneCell* GetOwnerCell() const override { return record_.ownerCell; }
  SceneCell* GetTargetCell() const override { return record_.targetCell; }
  void SetTargetCell(SceneCell* cell) override;
  void SetUserValue(uint32_t value) override { userValue_ = value; }
  uint32_t GetUserValue() const override { return userValue_; }

  const ScenePortal& GetRecord() const { return record_; }
  ScenePortal& GetRecord() { return record_; }
  int32_t GetMode() const { return mode_; }
  /// Forgets the target without relighting (its group is going).
  void DropTarget();

 private:
  ScenePortal record_;
  int32_t mode_;
  std::vector<Vector4> vertices_;
  uint32_t userValue_ = 0;
};

}  // namespace zyn
