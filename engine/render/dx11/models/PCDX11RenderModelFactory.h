#pragma once
// Level geometry and effect meshes placed by the world, drawn by the Direct3D 11 device: a
// placed model wraps a model instance of the loaded render model its record names, and a
// placed matrix state keeps the matrices and slot vectors its draws copy into frame memory.
// A record naming nothing this device built gives a placed model without a mesh that draws
// nothing.
//
//   zyn::PCDX11RenderModelFactory factory(device);
//   zyn::ScopedService<zyn::RenderModelFactory> use(zyn::RenderModelFactorySlot(), factory);

#include <cstdint>
#include <memory>

#include "engine/world/drawing/RenderModelObjects.h"

namespace zyn {

class PCDX11RenderDevice;

class PCDX11RenderModelFactory final : public RenderModelFactory {
 public:
  explicit PCDX11RenderModelFactory(PCDX11RenderDevice* device) : device_(device) {}

  /// `modelResource` is the loaded render resource a record's relocated word points at.
  std::unique_ptr<PlacedModelInstance> CreateModelInstance(const void* modelResource) override;
  std::unique_ptr<RenderMatrixState> CreateMatrixState() override;

 private:
  PCDX11RenderDevice* device_;
};

}  // namespace zyn
