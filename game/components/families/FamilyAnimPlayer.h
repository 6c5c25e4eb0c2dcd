#pragma once
// The instance's keyframe player as the family routines and the birth set-up drive it: its
// creation with its layers, its first layer's queue and request byte, the packed-command
// handler installed on that layer, plays on channel 0 (animation numbers are rows of the
// object's animation list) and the first layer's change of model. The game's player is the
// layered one (LayeredFamilyAnimPlayer.h); an instance without a player runs and plays nothing.
//
//   zyn::FamilyAnimPlayer& player = zyn::GetFamilyAnimPlayer();
//   player.SetCommandHandler(*crate, &zyn::FamilyAnimCommandHandler);   // family init
//   player.RunLayerCommand(*crate, zyn::kAnimCommandClassInstance, word, entry);

#include <cstdint>

#include "engine/anim/layered/AnimInstancePlay.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct FragmentCommandHead;
struct ObjectModel;

/// Command classes of the packed commands.
inline constexpr uint32_t kAnimCommandClassFinished = 1;  ///< the played-once animation ended
inline constexpr uint32_t kAnimCommandClassRollOver = 2;  ///< a looping animation wrapped
inline constexpr uint32_t kAnimCommandClassInstance = 6;  ///< a command of the instance's list


/// A layer's packed-command handler: (instance, class, command word, the list entry or null);
/// answers the command word it leaves.
using FamilyCommandHandler = uint32_t (*)(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                                          const FragmentCommandHead* entry);

class FamilyAnimPlayer {
 public:
  virtual ~FamilyAnimPlayer() = default;
  /// True when the instance has a keyframe player.
  virtual bool HasPlayer(Instance& instance) = 0;
  /// Gives the instance a player of `layerCount` layers for its mesh's animation set; false
  /// when it cannot.
  virtual bool CreatePlayer(Instance& instance, uint32_t layerCount) = 0;
  /// The standard layer set-up: every layer takes the animation set, the player's own command
  /// handling and the skeleton, then the weights, kinds and bone tables the animation flags
  /// choose (GameInstanceAnimSetup.h).
  virtual void SetUpLayers(Instance& instance, uint32_t animationFlags) = 0;
  /// Identifies the animation set a model of the instance's object animates with (0: none).
  virtual uintptr_t ModelAnimSetId(Instance& instance, const ObjectModel* model) = 0;
  /// The first layer takes the model's animation set and skeleton, keeping its handler.
  virtual void RetargetFirstLayer(Instance& instance, const ObjectModel* model) = 0;
  /// The layer's sequence queue is running (false for a layer the instance lacks).
  virtual bool QueueRunning(Instance& instance, uint32_t layer) = 0;
  /// The first layer's request byte.
  virtual int8_t RequestByte(Instance& instance) = 0;
  /// Installs the handler on the first layer (null: the player's default one).
  virtual void SetCommandHandler(Instance& instance, FamilyCommandHandler handler) = 0;
  /// Runs a command through the first layer's handler (the default one when none is set).
  virtual uint32_t RunLayerCommand(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                                   const FragmentCommandHead* entry) = 0;
  /// The player's own handling of a command.
  virtual uint32_t RunDefaultCommand(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                                     const FragmentCommandHead* entry) = 0;
  /// Plays the animation on the channel, and sets a channel's mode (AnimChannelPlayMode).
  virtual void PlayAnim(Instance& instance, uint32_t channel, uint32_t anim) = 0;
  virtual void SetChannelMode(Instance& instance, uint32_t channel, uint32_t mode) = 0;
  /// The animation a channel plays; -1 without one.
  virtual int32_t ChannelAnim(Instance& instance, uint32_t channel) = 0;
  /// Sets a channel's playback rate (1 is normal speed).
  virtual void SetChannelRate(Instance& instance, uint32_t channel, float rate) = 0;
  /// Drops the root motion the first layer's current channel has accumulated.
  virtual void ResetChannelMotion(Instance& instance) = 0;
  /// The channel moves the model's segments first to last only.
  virtual void SetChannelRange(Instance& instance, uint32_t channel, int32_t first, int32_t last) = 0;
  /// Asks for the first layer to be mirrored or not.
  virtual void SetLayerMirror(Instance& instance, bool mirrored) = 0;
  /// Frees the instance's player with its layers (nothing without one).
  virtual void ReleasePlayer(Instance& instance) = 0;
  /// Runs a packed animation command {kind, argument} on the layer with the layer's set;
  /// nothing for a layer the instance lacks.
  virtual void ExecuteLayerCommand(Instance& instance, uint32_t layer, const uint16_t command[2]) = 0;
  /// Plays the animation on every channel of the layer, once at normal speed (a row past the
  /// object's list plays nothing).
  virtual void PlayLayerAnim(Instance& instance, uint32_t layer, uint32_t anim) = 0;
};

/// The player in force: the layered one unless a test replaces it; never null.
ServiceSlot<FamilyAnimPlayer>& FamilyAnimPlayerSlot();
inline FamilyAnimPlayer& GetFamilyAnimPlayer() { return FamilyAnimPlayerSlot().Get(); }

}  // namespace zyn
