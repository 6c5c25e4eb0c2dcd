#pragma once
// The keyframe player an instance gets at birth when its object runs no animation graph (or
// its animation flags ask for the player anyway): how many layers its animation flags give,
// and the standard values each layer starts with.
//
//   const uint32_t layers = zyn::KeyframeLayerCount(flags);             // 1 to 5
//   zyn::SetUpKeyframeLayers(component, set, skeleton, flags);          // weights, kinds, tables

#include <cstdint>

namespace zyn {

class AnimComponent;
struct AnimLayerSkeleton;
struct AnimSetData;

/// Bits of the object data's animation flags: the player even beside a graph, with five
/// layers (the same bit, in the low byte, gives layers 2 and 3 bone tables); the layer count
/// bits.
inline constexpr uint32_t kAnimFlagForcePlayer = 0x8;
inline constexpr uint32_t kAnimFlagLayerTables = 0x8;
inline constexpr uint32_t kAnimFlagThreeLayersAlone = 0x10;
inline constexpr uint32_t kAnimFlagTwoLayers = 0x400;
inline constexpr uint32_t kAnimFlagThreeLayers = 0x800;
inline constexpr uint32_t kAnimFlagFiveLayers = 0x1000;

/// The layer count of the flags: 5 with 0x8 or 0x1000; 4 with 0x400 and 0x800; 2 with 0x400;
/// 3 with 0x800; without any of 0x400, 0x800, 0x1000: 3 with 0x10, else 1.
uint32_t KeyframeLayerCount(uint32_t animationFlags);
/// True when an object with (or without) a graph gets the player at birth.
bool WantsKeyframePlayer(bool hasAnimationGraph, uint32_t animationFlags);

/// Every layer takes the set, the player's own command handling and the skeleton; layer 0
/// then plays at full weight replacing the pose, layers 1 to 4 start silent (weight, target and
/// rate 0) as blends over bone tables 1, 4 (or additive) and 2 (or additive), and additive;
/// further layers keep their construction values.
void SetUpKeyframeLayers(AnimComponent& component, const AnimSetData* set, const AnimLayerSkeleton* skeleton,
                         uint32_t animationFlags);

}  // namespace zyn
