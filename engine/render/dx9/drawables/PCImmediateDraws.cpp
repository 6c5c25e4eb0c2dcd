#include "engine/render/dx9/drawables/PCImmediateDraws.h"

namespace zyn {

namespace {

class NoImmediateDraws final : public PCImmediateDraws {
 public:
  void DrawImmediate(const Matrix&, PCTexture*, const void*, uint32_t, uint32_t, float) override {}
};

}  // namespace

PCImmediateDraws& LeastImmediateDraws() {
  // Holds nothing to destroy; lives for the process.
  static NoImmediateDraws* const least = new NoImmediateDraws;
  return *least;
}

}  // namespace zyn
