// The capture scratch keeps its frustums in storage of its own, so that a copy stays valid
// whatever the scene's frame arena does.

#include "engine/scene/queries/CaptureScratch.h"

#include <cstring>
#include <vector>

#include "engine/scene/culling/CullingArray.h"

namespace zyn {

namespace {

struct CaptureScratch {
  std::vector<Frustum> frustums;
};

/// Lives for the process: its storage is never given back.
CaptureScratch& Scratch() {
  static auto* scratch = new CaptureScratch;
  return *scratch;
}

/// Copies the source array's elements (16 bytes each) into the target's own storage.
void CopyElements(const CullingArray& source, CullingArray* target, uint32_t tag) {
  target->Reserve16({&DefaultCullingAllocator::Shared(), tag}, source.count);
  if (source.count > 0) std::memcpy(target->data, source.data, static_cast<size_t>(source.count) * sizeof(Vector4));
  target->count = source.count;
}

}  // namespace

const Frustum& ResetCaptureScratch(const Frustum& view) {
  std::vector<Frustum>& frustums = Scratch().frustums;
  frustums.resize(1);  // a new entry starts with empty arrays; an old one keeps its storage
  Frustum& copy = frustums[0];
  const CullingArray planes = copy.planes;
  const CullingArray verts = copy.verts;
  copy = view;
  copy.allocator = &DefaultCullingAllocator::Shared();
  copy.planes = planes;
  copy.verts = verts;
  CopyElements(view.planes, &copy.planes, kCullingTagFrustumPlanes);
  CopyElements(view.verts, &copy.verts, kCullingTagFrustumVerts);
  return copy;
}

}  // namespace zyn
