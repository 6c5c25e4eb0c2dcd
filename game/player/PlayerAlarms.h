#pragma once
// The player's alarm callback on the first layer of her layered animation player: turns the
// layer's alarms into her messages (animation done, rolled over, interpolation done, alarm
// done, pattern ending), spawns the alarm effects whose surface matches the one at their
// bone, and clears her pattern record. Her foot steps play their effects through it.
//
//   zyn::InstallPlayerAlarms(player, *animation->GetLayer(0));     // the start-up
//   zyn::PlayFootEffects(player, key, bone, mask);                  // a foot step

#include <cstdint>

#include "engine/anim/layered/AnimAlarms.h"

namespace zyn {

class AnimLayer;
class Player;

/// Alarm types of the layered player as the player's callback reads them.
enum PlayerAlarmType : uint32_t {
  kAlarmAnimationDone = 1,
  kAlarmRollOver = 2,
  kAlarmInterpDone = 3,
  kAlarmLayerRequest = 4,
  kAlarmDone = 5,
  kAlarmInstruction = 6,
  kAlarmObjectInstruction = 7,  ///< as 6, its effect from the object's effect data
  kAlarmPatternEnding = 8,
  kAlarmClearPattern = 9,
};

/// The callback (user word: the Player); answers the alarm's value.
uint32_t PlayerAlarmCallback(AnimLayer& layer, const AnimAlarm& alarm, void* player);
/// Puts the callback on every channel of the layer, has the channels' ends, loops and
/// animation events raised to it as alarms, and drops the layer's current channel motion.
void InstallPlayerAlarms(Player& player, AnimLayer& layer);
/// Takes the callback off every channel of her first layer that still names her (her
/// destruction: the layer may outlive her).
void RemovePlayerAlarms(Player& player);
/// Plays the effects of the player's effect table for a foot step (key 255: none) through
/// the callback as object-instruction alarms.
void PlayFootEffects(Player& player, uint8_t key, uint8_t bone, uint32_t mask);

}  // namespace zyn
