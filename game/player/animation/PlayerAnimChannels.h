#pragma once
// Her animation channels: a few channels, each playing one animation node (an animation of
// hers, by index) on a layer of her instance kept for it, beside the layers her states drive.
// A node's animation starts on the channel's layer when it is applied or played and the layer
// does not already play it; stopping a channel returns its layer to her default animation.
//
//   channels.SetNode(1, node);           // a new node plays from its start
//   channels.Step(1, frameTime);
//   channels.Apply(*instance, 1);        // the layer starts the node's animation once
//   channels.Bind(0, instance);          // Play and Stop reach the bound instance's layer
//   channels.Play(0, flags);  ...  channels.Stop(0);

#include <cstdint>

#include "game/player/records/PlayerRecord.h"

namespace zyn {

class Instance;

/// A node as a channel plays it.
struct PlayerAnimNode {
  static constexpr int32_t kNoAnimation = -1;
  /// The node's flag: the channel playing it is left unbound.
  static constexpr uint32_t kFlagUnbound = 0x1;

  int32_t animation = kNoAnimation;
  uint32_t flags = 0;

  static PlayerAnimNode FromStored(const StoredPlayerAnimNode& stored) { return {stored.animation - 1, stored.flags}; }
  bool operator==(const PlayerAnimNode&) const = default;
};

class PlayerAnimChannels {
 public:
  /// Two channels: the states that set nodes use channels 0 and 1, and the states that play
  /// channels name one of those.
  static constexpr uint32_t kChannelCount = 2;
  /// Channel c plays on her layer kFirstLayer + c: layer 0 carries her locomotion.
  static constexpr uint32_t kFirstLayer = 1;

  struct Channel {
    PlayerAnimNode node;
    Instance* bound = nullptr;
    float time = 0.0f;          ///< frames since its node started
    uint32_t playFlags = 0;     ///< the flags it was last played with
    bool playing = false;       ///< played and not stopped since
    int32_t started = PlayerAnimNode::kNoAnimation;  ///< the animation its layer was started on
  };

  /// Gives the channel a node; a node other than its own plays from its start. Channels past
  /// the count are ignored by every operation.
  void SetNode(uint32_t channel, const PlayerAnimNode& node);
  /// Binds the channel to an instance (null: none) for Play and Stop.
  void Bind(uint32_t channel, Instance* instance);
  /// Moves the channel's time on by a frame time.
  void Step(uint32_t channel, float frameTime);
  /// Starts the channel's node on its layer of `instance` unless that layer was started on it
  /// already; nothing for a node without an animation or an instance without the layer.
  void Apply(Instance& instance, uint32_t channel);
  /// Plays the channel's node from its start with `flags`, on the bound instance.
  void Play(uint32_t channel, uint32_t flags);
  /// Stops the channel: the bound instance's layer returns to her default animation.
  void Stop(uint32_t channel);
  /// The channel (channel 0 past the count).
  const Channel& At(uint32_t channel) const { return channels_[channel < kChannelCount ? channel : 0]; }

  /// Channel 0's state: kChannel0Held while a state holds its node.
  static constexpr int32_t kChannel0Free = 0;
  static constexpr int32_t kChannel0Held = 3;
  int32_t channel0State = kChannel0Free;

 private:
  void Start(Instance& instance, Channel& channel, uint32_t index);
  Channel channels_[kChannelCount];
};

}  // namespace zyn
