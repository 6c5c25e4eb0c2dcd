#include "engine/render/dx11/state/BlendWord.h"

namespace zyn {

namespace {

constexpr int32_t kOperations[8] = {1, 2, 3, 4, 5, 1, 2, 3};
// ZERO, ONE, SRC_COLOR, INV_SRC_COLOR, SRC_ALPHA, INV_SRC_ALPHA, DEST_COLOR, INV_DEST_COLOR,
// DEST_ALPHA, INV_DEST_ALPHA, BLEND_FACTOR, INV_BLEND_FACTOR, then ZERO, ONE, SRC_ALPHA, INV_SRC_ALPHA.
constexpr int32_t kColourFactors[16] = {1, 2, 3, 4, 5, 6, 9, 10, 7, 8, 14, 15, 1, 2, 5, 6};
// The same with colour replaced by alpha: alpha factors cannot name a colour.
constexpr int32_t kAlphaFactors[16] = {1, 2, 5, 6, 5, 6, 7, 8, 7, 8, 14, 15, 1, 2, 5, 6};
constexpr int32_t kFactorOne = 2;
constexpr int32_t kFactorZero = 1;
constexpr int32_t kOperationAdd = 1;

}  // namespace

int32_t BlendOperation(uint32_t code) { return kOperations[code & kBlendOpMask]; }
int32_t BlendColourFactor(uint32_t code) { return kColourFactors[code & kBlendFactorMask]; }
int32_t BlendAlphaFactor(uint32_t code) { return kAlphaFactors[code & kBlendFactorMask]; }

PCDX11TargetBlendDesc BlendTargetFromWord(uint32_t word, uint32_t writeMask) {
  PCDX11TargetBlendDesc target;
  target.writeMask = static_cast<uint8_t>(writeMask & 0xFF);
  // Only the word's own switch turns blending on: a narrowed write mask alone keeps the written
  // colour, where blending with the word's zero factors would write black.
  if ((word & kBlendOnBit) == 0) {
    target.blendEnable = 0;
    target.sourceBlend = target.sourceBlendAlpha = kFactorOne;
    target.destinationBlend = target.destinationBlendAlpha = kFactorZero;
    target.blendOp = target.blendOpAlpha = kOperationAdd;
    return target;
  }
  const uint32_t source = BlendField(word, kBlendColourSourceShift, kBlendFactorMask);
  const uint32_t destination = BlendField(word, kBlendColourDestinationShift, kBlendFactorMask);
  target.blendEnable = 1;
  target.blendOp = BlendOperation(BlendField(word, kBlendColourOpShift, kBlendOpMask));
  target.sourceBlend = BlendColourFactor(source);
  target.destinationBlend = BlendColourFactor(destination);
  if ((word & kBlendSeparateAlphaBit) != 0) {
    target.blendOpAlpha = BlendOperation(BlendField(word, kBlendAlphaOpShift, kBlendOpMask));
    target.sourceBlendAlpha = BlendAlphaFactor(BlendField(word, kBlendAlphaSourceShift, kBlendFactorMask));
    target.destinationBlendAlpha = BlendAlphaFactor(BlendField(word, kBlendAlphaDestinationShift, kBlendFactorMask));
  } else {
    target.blendOpAlpha = target.blendOp;
    target.sourceBlendAlpha = BlendAlphaFactor(source);
    target.destinationBlendAlpha = BlendAlphaFactor(destination);
  }
  return target;
}

}  // namespace zyn
