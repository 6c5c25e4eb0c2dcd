#pragma once
// The drawable that draws one hair object's strands into a shadow map: one line per segment,
// depth only, with the shadow view's matrices and the object's shading scalars.
//
//   auto* shadow = new (device->AllocFrame(sizeof(zyn::PCDX11HairShadowDrawable), 0))
//       zyn::PCDX11HairShadowDrawable(device, object, world, first);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/render/passes/RenderDrawable.h"

namespace zyn {

class PCDX11RenderDevice;
struct PCDX11HairObject;

class PCDX11HairShadowDrawable final : public IRenderDrawable {
 public:
  static constexpr uint32_t kVerticesPerSegment = 2;

  PCDX11HairShadowDrawable(PCDX11RenderDevice* device, PCDX11HairObject* object, const Matrix& world, bool first);
  ~PCDX11HairShadowDrawable() = default;

  void Draw(uint32_t functionSet, IRenderDrawable* previous) override;

  uint32_t GetObjectNumber() const { return objectNumber_; }

 private:
  PCDX11RenderDevice* device_;
  PCDX11HairObject* object_;
  Matrix world_;
  bool first_;
  uint32_t objectNumber_ = 0;
};

}  // namespace zyn
