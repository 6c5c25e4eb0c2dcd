#pragma once
// Root motion of a channel's advance: the root track's movement between two times, the
// cross-fade's rules while a transition runs, and the layer's motion target bending it.
//
//   zyn::RootMotionStep step = zyn::RootMotion(channel, a, b);   // a < b
//   zyn::RootMotionStep taken = zyn::TakeRootMotion(layer);      // the owner moves and turns by it

#include "engine/core/math/Quaternion.h"

namespace zyn {

class AnimChannel;
class AnimLayer;

struct RootMotionStep {
  Vector3 translation;
  Quaternion rotation;
};

/// No motion.
RootMotionStep NoRootMotion();
/// The step undone (translation negated in the step's frame, rotation inverted).
RootMotionStep Reversed(const RootMotionStep& step);
/// Mirrored: translation x and rotation y, z negated.
RootMotionStep Mirrored(const RootMotionStep& step);
/// a then b: rotation a x b, translation a + b turned by a's rotation.
RootMotionStep Chained(const RootMotionStep& a, const RootMotionStep& b);

/// The channel's root motion between times a and b.
RootMotionStep RootMotion(AnimChannel& channel, float a, float b);

/// The root track's motion of a clip between a and b, in the frame of the root at a.
RootMotionStep TrackMotion(const struct AnimClip& clip, float a, float b);

/// The root translation and rotation the layer's channel 0 has gathered since they were last
/// taken or evaluated, in the owner's own frame (the translation in its frame before the
/// rotation); the channel keeps none of them, so the root bone does not carry them as well (an
/// owner moved and turned by its root motion takes them each frame).
RootMotionStep TakeRootMotion(AnimLayer& layer);

}  // namespace zyn
