#pragma once
// Starting animations on a layer: requests (a row of the set's request table or built by a
// caller), plays on every channel, and the packed two-word animation commands.
//
//   zyn::BuiltAnimRequest walk(walkId, zyn::DefaultAnimRequest());
//   uint32_t serial = zyn::PlayRequest(layer, &walk.request, nullptr, true);

#include <cstdint>

#include "engine/anim/graph/clips/AnimClip.h"
#include "engine/anim/layered/channels/AnimSetData.h"

namespace zyn {

class AnimLayer;

/// The layer's default request: speed 1, play once, blend mode 0, root mode 0, blend-in 1,
/// start frame 1, no next override, linear curve, no bone weights, no animations.
AnimRequest DefaultAnimRequest();
/// The request of the default animation (empty requests and fade-outs): blend-in 0.
AnimRequest DefaultAnimationRequest();

/// A request built in code: `form` with a one-entry list {id, fire events} of its own.
class BuiltAnimRequest {
 public:
  BuiltAnimRequest(uint16_t id, const AnimRequest& form);
  ~BuiltAnimRequest();
  BuiltAnimRequest(const BuiltAnimRequest&) = delete;
  BuiltAnimRequest& operator=(const BuiltAnimRequest&) = delete;

  AnimRequest request;

 private:
  AnimRequestEntry* entry_;
};

/// Plays `request` on the layer with `set` (null: the instance's); stops the layer's program
/// first when asked. Returns the play serial (0 for no request).
uint32_t PlayRequest(AnimLayer& layer, const AnimRequest* request, const AnimSetData* set, bool stopProgram);
/// The layer's set, else (before anything played) the instance's.
const AnimSetData* LayerSet(AnimLayer& layer);
/// Every channel starts `clip` at 0; returns the new serial.
uint32_t PlayOnAllChannels(AnimLayer& layer, const AnimClip* clip, int32_t row, const AnimSetData* set,
                           const AnimEventOwner* owner);
/// Every channel starts `clip` at frame `startFrame` with a cross-fade of `blend` units.
uint32_t PlayOnAllChannelsWithTransition(AnimLayer& layer, const AnimClip* clip, int32_t row, float startFrame,
                                         float blend, const AnimSetData* set, const AnimEventOwner* owner);

/// Command kinds.
enum AnimCommandKind : uint16_t { kAnimCommandPlayId = 0, kAnimCommandPlayRow = 1, kAnimCommandProgram = 2 };
/// Runs a command {kind, argument}; returns the play serial (0 when nothing played).
uint32_t ExecuteCommand(AnimLayer& layer, const uint16_t words[2], const AnimSetData* set);

}  // namespace zyn
