/*
 * Passes what drawn instances register straight into the render front's reflection record,
 * discarding the result, so a refused surface raises no error here.
 */
#include "game/render/world/ReflectiveInstanceSurfaces.h"

#include "engine/instance/drawing/ReflectiveSurfaces.h"
#include "game/render/GameRenderFront.h"

namespace zyn {
namespace {

class FrontReflectiveSurfaces final : public ReflectiveSurfaces {
 public:
  void Register(const ReflectiveSurfaceData& surface, IMatrixState* parameters, const RenderModelInstance* model,
                int32_t modelId) override {
    GameRenderFront::Get().Reflection().AddInstanceSurface(surface, parameters, model, modelId);
  }
};

}  // namespace

void InstallReflectiveInstanceSurfaces() {
  // Static because the slot is handed the object itself, which must outlive this call.
  static FrontReflectiveSurfaces surfaces;
  ReflectiveSurfacesSlot().Install(surfaces);
}

}  // namespace zyn
