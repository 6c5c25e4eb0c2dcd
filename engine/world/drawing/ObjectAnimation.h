#pragma once
// Playing an object's keyframe animations on an instance without setting up its layers:
// the animation component is made on demand from one of the object's animation sets.
//
//   zyn::PlayObjectAnimLooped(door, kOpenAnimation);   // made with the placement's set
//   zyn::PlayObjectAnimOnce(door, kSlamAnimation);

#include <cstdint>

namespace zyn {

class Instance;

/// The animation number that plays nothing (only the component is made).
inline constexpr uint32_t kNoObjectAnimation = 255;

/// Nothing without segment matrices; otherwise an animation component of the set, filed as
/// the instance's extension of kind 14.
void CreateAnimComponentOnDemand(Instance& instance, int32_t animationSet);
/// Makes the component with the placement's set when there is none; without one, or for
/// animation 255, answers whether there is a component; otherwise plays the animation on
/// channel 0 of the first layer looped and answers the channel mode's answer.
int32_t PlayObjectAnimLooped(Instance& instance, uint32_t animation);
/// The same, played once to its end.
void PlayObjectAnimOnce(Instance& instance, uint32_t animation);

}  // namespace zyn
