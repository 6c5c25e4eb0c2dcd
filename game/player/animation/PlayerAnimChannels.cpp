/*
 * Each channel keeps a node, its elapsed frames and the animation last requested on its layer.
 * Apply compares node and request and starts the layer only when they differ, while Play skips
 * that comparison and restarts from frame zero on the bound instance. SetNode and Stop clear the
 * remembered request, which lets the next Apply start again.
 */
#include "game/player/animation/PlayerAnimChannels.h"

#include "game/player/services/input/StateControlOwner.h"

namespace zyn {

namespace player_anim_channels {

/// A channel plays its animation at the animation's own speed.
constexpr float kNormalSpeed = 1.0f;
/// Layers count frames in hundredths.
constexpr float kFramesToLayerTime = 100.0f;
/// A stopped channel's layer blends back to her default animation over this many seconds.
constexpr float kStopBlendSeconds = 0.2f;

}  // namespace player_anim_channels

void PlayerAnimChannels::SetNode(uint32_t channel, const PlayerAnimNode& node) {
  if (channel >= kChannelCount) return;
  Channel& c = channels_[channel];
  // Flags count in the comparison, so the same animation with other flags restarts; setting an
  // identical node leaves its time running.
  if (c.node == node) return;
  c.node = node;
  c.time = 0.0f;
  c.started = PlayerAnimNode::kNoAnimation;
}

void PlayerAnimChannels::Bind(uint32_t channel, Instance* instance) {
  if (channel < kChannelCount) channels_[channel].bound = instance;
}

void PlayerAnimChannels::Step(uint32_t channel, float frameTime) {
  if (channel < kChannelCount) channels_[channel].time += frameTime;
}

void PlayerAnimChannels::Start(Instance& instance, Channel& channel, uint32_t index) {
  using namespace player_anim_channels;
  if (channel.node.animation == PlayerAnimNode::kNoAnimation) return;
  StateAnimLayer* layer = GetStateControlOwner().Layer(instance, kFirstLayer + index);
  if (layer == nullptr) return;
  // The time gathered by Step sets where the animation begins: 12.5 frames become 1250.
  layer->StartRequest(channel.node.animation, kNormalSpeed, channel.time * kFramesToLayerTime);
  // Recorded only after a request, so when the layer is missing the next Apply tries again.
  channel.started = channel.node.animation;
}

void PlayerAnimChannels::Apply(Instance& instance, uint32_t channel) {
  if (channel >= kChannelCount) return;
  Channel& c = channels_[channel];
  if (c.started != c.node.animation) Start(instance, c, channel);
}

void PlayerAnimChannels::Play(uint32_t channel, uint32_t flags) {
  if (channel >= kChannelCount) return;
  Channel& c = channels_[channel];
  c.playing = true;
  c.playFlags = flags;
  c.time = 0.0f;
  if (c.bound != nullptr) Start(*c.bound, c, channel);
}

void PlayerAnimChannels::Stop(uint32_t channel) {
  using namespace player_anim_channels;
  if (channel >= kChannelCount) return;
  Channel& c = channels_[channel];
  c.playing = false;
  // Cleared before the bound check, so an unbound channel forgets its request too.
  c.started = PlayerAnimNode::kNoAnimation;
  if (c.bound == nullptr) return;
  if (StateAnimLayer* layer = GetStateControlOwner().Layer(*c.bound, kFirstLayer + channel))
    layer->ReturnToDefault(kStopBlendSeconds);
}

}  // namespace zyn
