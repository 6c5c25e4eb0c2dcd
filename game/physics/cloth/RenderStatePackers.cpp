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

// The setters' common path: the object's own copy of the block before the first change.
DrawParamBlock* WritableBlock(DrawParamObject* params) {
  if (params->transient && params->usedSubBlocks == 0) DrawParamDeviceSlot().Get().MakeWritable(params);
  params->usedSubBlocks |= 1;
  return params->block;
}

}  // namespace

void SetStencilFirstFace(StencilState* state, const StencilFace& face) {
  state->words[0] = PackFace(face);
  state->words[2] = (state->words[2] & kSecondThirdByteMask) | (face.thirdByte & kByteMask);
}

void SetStencilSecondFace(StencilState* state, const StencilFace& face) {
  state->words[1] = PackFace(face);
  state->words[2] = (state->words[2] & kFirstThirdByteMask) | (face.thirdByte & kByteMask) << 8;
}

void DrawParamObject::SetFlags(DrawParamObject* params, uint32_t flags) {
  if (params->block->flags == flags) return;
  WritableBlock(params)->flags = flags;
}

void DrawParamObject::SetMaterial(DrawParamObject* params, const void* material) {
  if (params->block->material == material) return;
  WritableBlock(params)->material = material;
}

void DrawParamObject::SetStreamWord(DrawParamObject* params, uint32_t word) {
  if (params->block->streamWord == word) return;
  WritableBlock(params)->streamWord = word;
}

void DrawParamObject::SetDepthRange(DrawParamObject* params, float minimum, float maximum) {
  if (params->block->depthMin == minimum && params->block->depthMax == maximum) return;
  DrawParamBlock* block = WritableBlock(params);
  block->depthMin = minimum;
  block->depthMax = maximum;
}

void LeastDrawParamDevice::MakeWritable(DrawParamObject* params) {
  DrawParamBlock* copy = &blocks_[next_];
  next_ = (next_ + 1) % kFrameBlocks;
  *copy = *params->block;
  params->block = copy;
}

ServiceSlot<DrawParamDevice>& DrawParamDeviceSlot() {
  static LeastDrawParamDevice least;
  static ServiceSlot<DrawParamDevice> slot(least);
  return slot;
}

void SubmitDraw(DrawParamObject* params, uint32_t word, uint32_t count, float sortValue) {
  DrawParamDeviceSlot().Get().SubmitDraw(params, word, count, sortValue);
}

}  // namespace zyn
