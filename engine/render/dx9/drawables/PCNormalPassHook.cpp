#include "engine/render/dx9/drawables/PCNormalPassHook.h"

#include "engine/render/dx9/drawables/PCDrawableMaterials.h"

namespace zyn {

namespace {

class OwnMaterialHook final : public PCNormalPassHook {
 public:
  int32_t Choose(const PCModelDrawable&, PCMaterial**) override { return kNormalPassDefaultSlot; }
  void Done(const PCModelDrawable&) override {}
};

}  // namespace

PCNormalPassHook& LeastNormalPassHook() {
  // Holds nothing to destroy; lives for the process.
  static OwnMaterialHook* const least = new OwnMaterialHook;
  return *least;
}

}  // namespace zyn
