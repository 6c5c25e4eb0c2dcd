#pragma once
// The instance's keyframe player as the family routines drive it: its first layer's queue and
// request byte, the packed-command handler installed on that layer, and plays on channel 0.
// The least player is the answer for an instance without one: nothing runs, nothing plays.
//
//   zyn::FamilyAnimPlayer& player = zyn::GetFamilyAnimPlayer();
//   player.SetCommandHandler(*crate, &zyn::FamilyAnimCommandHandler);   // family init
//   player.RunLayerCommand(*crate, zyn::kAnimCommandClassInstance, word, entry);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
struct FragmentCommandHead;

/// Command classes of the packed commands.
inline constexpr uint32_t kAnimCommandClassFinished = 1;  ///< the played-once animation ended
inline constexpr uint32_t kAnimCommandClassRollOver = 2;  ///< a looping animation wrapped
inline constexpr uint32_t kAnimCommandClassInstance = 6;  ///< a command of the instance's list

/// Channel modes.
inline constexpr uint32_t kChannelHold = 0;
inline constexpr uint32_t kChannelPlayOnce = 1;
inline constexpr uint32_t kChannelLoop = 2;

/// A layer's packed-command handler: (instance, class, command word, the list entry or null);
/// answers the command word it leaves.
using FamilyCommandHandler = uint32_t (*)(Instance& instance, uint32_t commandClass, uint32_t commandWord,
                                          const FragmentCommandHead* entry);

class FamilyAnimPlayer {
 public:
  virtual ~FamilyAnimPlayer() = default;
  /// True when the instance has a keyframe player.
  virtual bool HasPlayer(Instance& instance) = 0;
  /// Gives the instance a player for its mesh's animation set; false when it cannot.
  virtual bool CreatePlayer(Instance& instance) = 0;
  /// The first layer's sequence queue is running.
  virtual bool QueueRunning(Instance& instance) = 0;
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
  /// Plays the animation on the channel, and sets a channel's mode.
  virtual void PlayAnim(Instance& instance, uint32_t channel, uint32_t anim) = 0;
  virtual void SetChannelMode(Instance& instance, uint32_t channel, uint32_t mode) = 0;
};

/// No instance has a player.
class LeastFamilyAnimPlayer final : public FamilyAnimPlayer {
 public:
  bool HasPlayer(Instance&) override { return false; }
  bool CreatePlayer(Instance&) override { return false; }
  bool QueueRunning(Instance&) override { return false; }
  int8_t RequestByte(Instance&) override { return 0; }
  void SetCommandHandler(Instance&, FamilyCommandHandler) override {}
  uint32_t RunLayerCommand(Instance&, uint32_t, uint32_t commandWord, const FragmentCommandHead*) override {
    return commandWord;
  }
  uint32_t RunDefaultCommand(Instance&, uint32_t, uint32_t commandWord, const FragmentCommandHead*) override {
    return commandWord;
  }
  void PlayAnim(Instance&, uint32_t, uint32_t) override {}
  void SetChannelMode(Instance&, uint32_t, uint32_t) override {}
};

ServiceSlot<FamilyAnimPlayer>& FamilyAnimPlayerSlot();
inline FamilyAnimPlayer& GetFamilyAnimPlayer() { return FamilyAnimPlayerSlot().Get(); }

}  // namespace zyn
