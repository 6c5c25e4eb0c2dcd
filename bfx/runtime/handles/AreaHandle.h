#pragma once
// A counted reference to one walkable area of a planner, and the block it goes through.
// An area's first word names its block (the block's address: middleware memory lies low
// enough for 32 bits); the planner makes the block when a handle to the area is first
// asked for and clears the block's area when the area goes. The block's count is a plain
// signed count.
//
//   bfx::AreaHandle handle = bfx::AreaHandle::To(area, planner);
//   if (handle.IsValid()) use(handle.GetArea());
//   handle.Reset();

#include <cstdint>

#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

class Space;
class SpaceComponent;
struct Vec3;

/// Where an area's nearest point lies.
struct EdgeHit {
  /// 1 when on the boundary.
  uint32_t onEdge;
  /// The edge it lies on; -1 inside.
  int32_t edge;
};

class AreaHandleBlock : public MemoryObject {
 public:
  /// The area's block (made in category "bfxPlanner" when its first word is 0) with one
  /// reference added for the caller.
  static AreaHandleBlock* GetOrCreate(void* area);
  /// Clears the area's back word and the block's area: the area went.
  void LoseArea();
  void AddRef() { ++count_; }
  /// Count - 1; at zero clears the area's back word (when it still has an area) and frees
  /// the block. Call with the middleware lock held.
  void Drop();

  void* GetArea() const { return area_; }
  int32_t GetCount() const { return count_; }

 private:
  explicit AreaHandleBlock(void* area) : area_(area) {}
  void* area_;
  int32_t count_ = 0;
};

class AreaHandle {
 public:
  /// Names no area. Takes no lock.
  AreaHandle() = default;
  AreaHandle(const AreaHandle& other);
  AreaHandle& operator=(const AreaHandle& other);
  ~AreaHandle() { Reset(); }

  /// A handle to `area` of `planner`.
  static AreaHandle To(void* area, SpaceComponent* planner);

  /// The block has an area.
  bool IsValid() const;
  /// Drops the block and names nothing; nothing at all once no context exists.
  void Reset();

  /// The area, or null.
  void* GetArea() const;
  SpaceComponent* GetPlanner() const { return planner_; }
  /// The space of the area's planner, or null.
  Space* GetSpace() const;
  AreaHandleBlock* GetBlock() const { return block_; }

  // The area's geometry in world coordinates, under the lock; the zero vector once the
  // area has gone. The planner, which owns the areas' layout, defines these.
  /// The area's plane normal.
  void GetNormal(Vec3* out) const;
  /// The area's point nearest to `point`; `hit` (optional) says whether it lies on the
  /// boundary and on which edge (untouched once the area has gone).
  void GetClosestPoint(Vec3* out, const Vec3& point, EdgeHit* hit) const;
  void GetCentre(Vec3* out) const;
  /// Vertex i, where edge i starts (the zero vector past the last).
  void GetVertex(Vec3* out, int32_t index) const;
  /// Where edge i ends: vertex i + 1, or vertex 0 after the last.
  void GetEdgeEnd(Vec3* out, int32_t index) const;

 private:
  AreaHandleBlock* block_ = nullptr;
  SpaceComponent* planner_ = nullptr;
};

}  // namespace bfx
