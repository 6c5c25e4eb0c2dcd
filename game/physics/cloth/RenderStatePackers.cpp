#include "game/physics/cloth/RenderStatePackers.h"

namespace zyn {
namespace {

constexpr uint32_t kFunctionMask = 0x7;
constexpr uint32_t kOpMask = 0xF;
constexpr uint32_t kByteMask = 0xFF;
/// Word 2 keeps the other face's third byte; its upper half is cleared by either packer.
constexpr uint32_t kFirstThirdByteMask = 0x000000FFu;
constexpr uint32_t kSecondThirdByteMask = 0x0000FF00u;

uint32_t PackFace(const StencilFace& face) {
  return (face.enabled ? 1u : 0u) | (face.function & kFunctionMask) << 1 | (face.firstOp & kOpMask) << 4 |
         (face.secondOp & kOpMask) << 8 | (face.thirdOp & kOpMask) << 12 | (face.firstByte & kByteMask) << 16 |
         (face.secondByte & kByteMask) << 24;
}

// Until the game's rendering installs the render core's device there are no parameters to
// change and nothing is drawn.
class UnboundDrawParamDevice final : public DrawParamDevice {
 public:
  void SetFlags(DrawParams*, uint32_t) override {}
  void SetMaterial(DrawParams*, Material*) override {}
  void SetStreamWord(DrawParams*, uint32_t) override {}
  void SetDepthRange(DrawParams*, float, float) override {}
  void SubmitDraw(DrawParams*, uint32_t, uint32_t, float) override {}
};

}  // namespace

void SetStencilFirstFace(StencilState* state, const StencilFace& face) {
  state->words[0] = PackFace(face);
  state->words[2] = (state->words[2] & kSecondThirdByteMask) | (face.thirdByte & kByteMask);
}

void SetStencilSecondFace(StencilState* state, const StencilFace& face) {
  state->words[1] = PackFace(face);
  state->words[2] = (state->words[2] & kFirstThirdByteMask) | (face.thirdByte & kByteMask) << 8;
}

ServiceSlot<DrawParamDevice>& DrawParamDeviceSlot() {
  static UnboundDrawParamDevice unbound;
  static ServiceSlot<DrawParamDevice> slot(unbound);
  return slot;
}

void SubmitDraw(DrawParams* params, uint32_t word, uint32_t count, float sortValue) {
  DrawParamDeviceSlot().Get().SubmitDraw(params, word, count, sortValue);
}

}  // namespace zyn
