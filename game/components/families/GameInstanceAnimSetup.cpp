/*
 * Decides from the animation flags whether an object gets a keyframe player and how many layers it
 * has, and fills in their starting values. The count has to be settled first, since the set-up
 * walks only the layers the component already has.
 */
#include "game/components/families/GameInstanceAnimSetup.h"

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayerCommands.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"

namespace zyn {

namespace {

constexpr uint32_t kLowByte = 0xFF;
constexpr int32_t kNoTable = -1;

// A silent layer: weight, target and rate 0, its kind and bone table.
void SetSilent(AnimLayer& layer, AnimLayerKind kind, const AnimSetData* set, int32_t table) {
  layer.weight = 0.0f;
  layer.weightTarget = 0.0f;
  layer.weightRate = 0.0f;
  layer.kind = kind;
  // A table of -1 means no bone weights at all and must not reach the lookup.
  layer.boneWeights = table == kNoTable ? nullptr : WeightTableAt(set, table);
}

}  // namespace

// The order of the tests sets the precedence: 0x8 or 0x1000 wins over everything, and 0x10 counts
// only when neither 0x400 nor 0x800 is set. So 0xC00 gives 4, 0x410 gives 2 and 0x10 alone gives
// 3.
uint32_t KeyframeLayerCount(uint32_t animationFlags) {
  if ((animationFlags & (kAnimFlagForcePlayer | kAnimFlagFiveLayers)) != 0) return 5;
  const bool two = (animationFlags & kAnimFlagTwoLayers) != 0;
  const bool three = (animationFlags & kAnimFlagThreeLayers) != 0;
  if (two && three) return 4;
  if (two) return 2;
  if (three) return 3;
  return (animationFlags & kAnimFlagThreeLayersAlone) != 0 ? 3 : 1;
}

bool WantsKeyframePlayer(bool hasAnimationGraph, uint32_t animationFlags) {
  return !hasAnimationGraph || (animationFlags & kAnimFlagForcePlayer) != 0;
}

void SetUpKeyframeLayers(AnimComponent& component, const AnimSetData* set, const AnimLayerSkeleton* skeleton,
                         uint32_t animationFlags) {
  // This is the same bit as kAnimFlagForcePlayer, so a component sized by KeyframeLayerCount has
  // five layers whenever the tables are used.
  const bool tables = (animationFlags & kLowByte & kAnimFlagLayerTables) != 0;
  for (uint32_t i = 0; i < component.LayerCount(); ++i) {
    AnimLayer& layer = *component.GetLayer(i);
    layer.set = set;
    SetLayerCommandHandler(layer, nullptr, 0);
    layer.SetSkeleton(skeleton);
    switch (i) {
      case 0:
        layer.weight = 1.0f;
        layer.weightTarget = 1.0f;
        layer.weightRate = 0.0f;
        layer.kind = kLayerReplace;
        break;
      case 1: SetSilent(layer, kLayerBlendOver, set, 1); break;
      case 2: SetSilent(layer, tables ? kLayerBlendOver : kLayerAdditive, set, tables ? 4 : kNoTable); break;
      case 3: SetSilent(layer, tables ? kLayerBlendOver : kLayerAdditive, set, tables ? 2 : kNoTable); break;
      case 4: SetSilent(layer, kLayerAdditive, set, kNoTable); break;
      default: break;
    }
  }
}

}  // namespace zyn
