#pragma once
// What the polytope builders share: appending verts, axes and edges under their tags, and
// the temporary byte flags that make each vert or face count once. Internal to
// engine/scene/culling.

#include <cassert>
#include <cstring>

#include "engine/scene/culling/Polytope.h"

namespace zyn::cull {

class PolytopeBuilder {
 public:
  explicit PolytopeBuilder(Polytope* polytope) : p_(polytope) {}
  ~PolytopeBuilder() {
    for (CullingArray& flags : flags_) {
      flags.count = 0;
      flags.ShrinkToFit1(p_->allocator);
    }
  }
  PolytopeBuilder(const PolytopeBuilder&) = delete;
  PolytopeBuilder& operator=(const PolytopeBuilder&) = delete;

  /// All four counts 0, storage kept.
  void Empty() { p_->verts.count = p_->planes.count = p_->bounds.count = p_->edges.count = 0; }
  void Reserve(uint32_t axisCount, uint32_t vertCount, uint32_t edgeCount) {
    p_->planes.Reserve16({p_->allocator, kCullingTagPolytopePlanes}, axisCount);
    p_->verts.Reserve16({p_->allocator, kCullingTagPolytopeVerts}, vertCount);
    p_->edges.Reserve16({p_->allocator, kCullingTagPolytopeEdges}, edgeCount);
  }
  void AddVert(const Vector4& v) { p_->verts.PushBack16({p_->allocator, kCullingTagPolytopeVerts}, &v); }
  void AddAxis(const Vector4& a) { p_->planes.PushBack16({p_->allocator, kCullingTagPolytopePlanes}, &a); }
  void AddEdge(const Vector4& e) { p_->edges.PushBack16({p_->allocator, kCullingTagPolytopeEdges}, &e); }

  /// A fresh zeroed flag array of count bytes; at most kFlagArrays at once.
  uint8_t* Flags(uint32_t count) {
    assert(used_ < kFlagArrays);
    CullingArray& flags = flags_[used_++];
    flags.Reserve1({p_->allocator, kCullingTagTemporary}, count);
    flags.count = count;
    std::memset(flags.data, 0, count);
    return flags.Elements<uint8_t>();
  }
  /// Adds v the first time its flag is met.
  void AddVertOnce(uint8_t* met, uint32_t index, const Vector4& v) {
    if (met[index] != 0) return;
    met[index] = 1;
    AddVert(v);
  }

 private:
  static constexpr int kFlagArrays = 2;
  Polytope* p_;
  CullingArray flags_[kFlagArrays];
  int used_ = 0;
};

}  // namespace zyn::cull
