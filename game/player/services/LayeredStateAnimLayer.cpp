/*
 * Adapts layers of the layered animation player to the interface that state controls drive. Of()
 * finds the owner's layer and points a shared adapter at it; the other methods then work on that
 * layer without checking for null, so an adapter has to come from Of() first. Commands are packed
 * into two 16-bit words and run against the layer's own set. Reads that find no current channel or
 * row answer with zero.
 */
#include "game/player/services/LayeredStateAnimLayer.h"

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/AnimLayer.h"
#include "engine/anim/layered/AnimLayeredTypes.h"
#include "engine/anim/layered/AnimRequestPlay.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/channels/AnimSetAccess.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace layered_state_anim_layer {

constexpr uint32_t kFirstParameter = 1, kSecondParameter = 2, kThirdParameter = 3;
/// The motion target's modes: its translation, and its rotation with it.
constexpr uint32_t kTranslationTarget = 2;

// Main thread only: one adapter per layer index, pointed at the layer last asked for.
LayeredStateAnimLayer g_layers[LayeredStateAnimLayer::kLayers];

// The layer's current index can lie outside its channel count; this gives null then, and Length()
// and CurrentFrame() turn that into 0.
AnimChannel* CurrentChannel(AnimLayer& layer) {
  return layer.currentChannel < layer.channelCount ? layer.GetChannel(layer.currentChannel) : nullptr;
}

// Plays the set's default animation by its id, as an ordinary command. A layer without a set plays
// nothing and gives 0; both default-animation methods below ignore the result.
uint32_t PlayDefault(AnimLayer& layer) {
  const AnimSetData* set = LayerSet(layer);
  if (set == nullptr) return 0;
  const uint16_t words[2] = {kAnimCommandPlayId, set->defaultAnimationId};
  return ExecuteCommand(layer, words, layer.set);
}

}  // namespace layered_state_anim_layer

using namespace layered_state_anim_layer;

// The bound on kLayers guards the adapter array and the one on LayerCount() the player's layers,
// so index 4 gives null even if the player has more layers.
StateAnimLayer* LayeredStateAnimLayer::Of(Instance& owner, uint32_t index) {
  AnimComponent* animation = FindLayeredInstance(owner);
  if (animation == nullptr || index >= kLayers || index >= animation->LayerCount()) return nullptr;
  AnimLayer* layer = animation->GetLayer(index);
  if (layer == nullptr) return nullptr;
  // Adapters are shared between owners: asking for layer 0 of a second owner also redirects the
  // pointer returned for the first, so a caller should fetch it again rather than keep it.
  g_layers[index].layer_ = layer;
  return &g_layers[index];
}

void LayeredStateAnimLayer::ExecuteCommand(uint16_t kind, int16_t argument, const void*) {
  // The cast keeps the argument's bits: -1 travels as 65535.
  const uint16_t words[2] = {kind, static_cast<uint16_t>(argument)};
  // The qualifier is needed because the member of the same name hides the free function.
  zyn::ExecuteCommand(*layer_, words, layer_->set);
}

void LayeredStateAnimLayer::SetChannelSpeed(float speed) { layer_->SetRateAll(speed); }

float LayeredStateAnimLayer::Length() {
  const AnimChannel* channel = CurrentChannel(*layer_);
  return channel != nullptr ? channel->Length() : 0.0f;
}

float LayeredStateAnimLayer::CurrentFrame() {
  const AnimChannel* channel = CurrentChannel(*layer_);
  return channel != nullptr ? channel->time : 0.0f;
}

bool LayeredStateAnimLayer::Flag20() { return (layer_->flags & kLayerMirrorRequested) != 0; }

void LayeredStateAnimLayer::SetFlag20(bool on) {
  layer_->flags = static_cast<uint16_t>(on ? layer_->flags | kLayerMirrorRequested : layer_->flags & ~kLayerMirrorRequested);
}

// Selectors run from 1 to 3; another value reads as 0, and SetParameter() ignores it.
float LayeredStateAnimLayer::Parameter(uint32_t which) {
  switch (which) {
    case kFirstParameter: return layer_->blendX;
    case kSecondParameter: return layer_->blendY;
    case kThirdParameter: return layer_->blendZ;
    default: return 0.0f;
  }
}

void LayeredStateAnimLayer::SetParameter(uint32_t which, float value) {
  switch (which) {
    case kFirstParameter: layer_->blendX = value; break;
    case kSecondParameter: layer_->blendY = value; break;
    case kThirdParameter: layer_->blendZ = value; break;
    default: break;
  }
}

bool LayeredStateAnimLayer::HasActiveMotion() { return layer_->motionTarget.mode != 0; }

// Acts on channel 0, whichever channel is current, and leaves the other mode bits as they are.
void LayeredStateAnimLayer::SetChannelFlag8(bool on) {
  AnimChannel* channel = layer_->GetChannel(0);
  if (channel == nullptr) return;
  channel->mode = static_cast<uint16_t>(on ? channel->mode | kChannelDiscardTranslation
                                           : channel->mode & ~kChannelDiscardTranslation);
}

// The layered player blends each request in by its own frames, so the state's blend time is
// not asked of it.
void LayeredStateAnimLayer::ReturnToDefault(float) { PlayDefault(*layer_); }
void LayeredStateAnimLayer::PlayDefaultAnimation(float) { PlayDefault(*layer_); }

float LayeredStateAnimLayer::Weight() { return layer_->weight; }
float LayeredStateAnimLayer::WeightRate() { return layer_->weightRate; }
void LayeredStateAnimLayer::SetTargetWeight(float weight, float rate) { layer_->FadeTo(weight, rate); }

int32_t LayeredStateAnimLayer::CurrentAnimIndex() { return layer_->currentRow; }

// A negative row means there is none to look up, so the translation is zero.
Vector3 LayeredStateAnimLayer::RootTranslation() {
  return layer_->currentRow >= 0 ? RowRootTranslation(LayerSet(*layer_), layer_->currentRow) : Vector3{};
}

// Same effect as SetMotionTarget(), but rotation comes first here, so the arguments are swapped on
// the way; the frame is passed as the time.
void LayeredStateAnimLayer::SetRootTarget(const Quaternion& rotation, const Vector3& position, float frame) {
  layer_->SetMotionTarget(position, rotation, frame);
}

void LayeredStateAnimLayer::SetMotionTargetPosition(const Vector3& position, float time) {
  layer_->SetMotionTargetTranslation(position, time);
}

void LayeredStateAnimLayer::SetMotionTarget(const Vector3& position, const Quaternion& rotation, float time) {
  layer_->SetMotionTarget(position, rotation, time);
}

// Tests one bit, not the whole mode: 3 & 2 is 2 and gives the translation, while a mode of 1 would
// give zero even though HasActiveMotion() is true for it.
Vector3 LayeredStateAnimLayer::MotionTargetPosition() {
  return (layer_->motionTarget.mode & kTranslationTarget) != 0 ? layer_->motionTarget.translation : Vector3{};
}

void LayeredStateAnimLayer::SetChannelSpeedAt(uint32_t channel, float speed) {
  if (AnimChannel* c = layer_->GetChannel(channel)) c->rate = speed;
}

void LayeredStateAnimLayer::ResolveMirror() { layer_->ResolveMirror(); }

bool LayeredStateAnimLayer::CurrentFrameRange(float* start, float* end) { return layer_->CurrentFrameRange(start, end); }

void LayeredStateAnimLayer::SetAllChannelsFrame(float frame) { layer_->SetFrameAll(frame); }

void LayeredStateAnimLayer::AdvanceBy(float time) { layer_->AdvanceBy(time); }

}  // namespace zyn
