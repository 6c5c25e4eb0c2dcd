#pragma once
// Level geometry and effect meshes placed by the world, drawn by either back end: a placed
// model wraps a model instance of the loaded render model its record names, and a placed
// matrix state keeps the matrices and slot vectors its draws copy into frame memory, in the
// device's own kept draw parameters. A record naming nothing the device built gives a placed
// model without a mesh that draws nothing.
//
//   zyn::CommonRenderModelFactory factory(device, &MakeMyDrawMatrices);
//   zyn::ScopedService<zyn::RenderModelFactory> use(zyn::RenderModelFactorySlot(), factory);

#include <cstdint>
#include <memory>

#include "engine/world/drawing/RenderModelObjects.h"

namespace zyn {

class CommonRenderDevice;
class DrawMatrices;

class CommonRenderModelFactory final : public RenderModelFactory {
 public:
  /// The device's kept draw parameters, for one placed matrix state.
  using MatricesMaker = std::unique_ptr<DrawMatrices> (*)(CommonRenderDevice* device);

  CommonRenderModelFactory(CommonRenderDevice* device, MatricesMaker makeMatrices)
      : device_(device), makeMatrices_(makeMatrices) {}

  /// `modelResource` is the loaded render resource a record's relocated word points at.
  std::unique_ptr<PlacedModelInstance> CreateModelInstance(const void* modelResource) override;
  std::unique_ptr<RenderMatrixState> CreateMatrixState() override;

 private:
  CommonRenderDevice* device_;
  MatricesMaker makeMatrices_;
};

}  // namespace zyn
