#include "engine/render/dx9/materials/PCMaterialPassContext.h"

namespace zyn {

namespace {

class NoMaterialScene final : public PCMaterialScene {
 public:
  void CaptureColour() override {}
  bool HasBloomTarget() const override { return false; }
  Vector4 GetPixelConstant0() const override { return Vector4{0.0f, 0.0f, 0.0f, 0.0f}; }
};

}  // namespace

PCMaterialScene& LeastPCMaterialScene() {
  // Lives as long as the process: contexts keep pointing at it until they go.
  static NoMaterialScene* scene = new NoMaterialScene;
  return *scene;
}

}  // namespace zyn
