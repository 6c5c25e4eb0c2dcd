#pragma once
// Cross-fades of a layer's first channel from pose snapshots: the start that captures the
// current pose, the blend the layer's evaluation runs, and giving the snapshot blocks back.
//
//   zyn::StartWithTransition(channel, clip, row, start, blend, set, owner);

#include <cstdint>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/layered/channels/AnimSetData.h"

namespace zyn {

class AnimChannel;
class AnimLayer;

/// Gives the layer's snapshot chain back and empties its transition record.
void FreeSnapshots(AnimLayer& layer);
/// On the layer's current channel: no transition until the next StartWithTransition.
void ResetCurrentChannelMotion(AnimLayer& layer);
/// Starts `clip` at `start` on the channel, cross-fading over `blend` units from the pose now.
void StartWithTransition(AnimChannel& channel, const AnimClip* clip, int32_t row, float start, float blend,
                         const AnimSetData* set, const AnimEventOwner* owner);
/// The cross-fade of channel 0 into the layer's pose (the layer's evaluation runs it).
void TransitionBlend(AnimLayer& layer);

}  // namespace zyn
