#pragma once
// The attack a player is making: what its hit does to the victim (damage, push, reaction
// direction), the events it sends, and the effect its impact plays. The combat object holds
// the current one (null for none); the melee hit reaction reads it.

#include <cstdint>

#include "engine/core/events/EventId.h"

namespace zyn {

struct CombatAttack {
  /// An effect id that plays nothing.
  static constexpr uint8_t kNoEffect = 255;
  /// Push kinds: a push of the victim; an extra value carried by the damage.
  static constexpr int32_t kPush = 1;
  static constexpr int32_t kExtraValue = 2;

  uint8_t effectId = kNoEffect;
  float damage = 0.0f;
  uint32_t damageKind = 0;
  int32_t pushKind = 0;
  float pushStrength = 0.0f;
  float pushLift = 0.0f;          ///< degrees: the push's pitch
  float pushYaw = 0.0f;           ///< degrees
  EventId victimEvent = 0;        ///< sent to the victim with data 1; 0: none
  EventId attackerEvent = 0;      ///< sent to the attacker with data 1; 0: none
  int32_t directionKind = 0;      ///< 1-5: how the reaction direction is found
  float reactionYaw = 0.0f;       ///< degrees
  float reactionPitch = 0.0f;     ///< degrees
  uint8_t attackerFlag = 0;
  uint8_t optionBits = 0;         ///< bit 0 and bit 1: the damage's flag bits 4 and 6
  int32_t moveId = 0;             ///< written into the victim's "melee_move_active_id"
  /// How a victim already on her attacker list is met again (AttackerCooldownList's modes:
  /// 0 refused, 1 taken, 2 taken once its re-hit time has passed), and that time in 30 Hz frames.
  int32_t rehitMode = 0;
  uint32_t rehitFrames = 0;
};

}  // namespace zyn
