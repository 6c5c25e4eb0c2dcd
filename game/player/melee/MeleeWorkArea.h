#pragma once
// The melee fields of a state control (player controller or NPC state control): what the
// attack choice, the attack activity and the finishers keep between frames. Part of the state
// control's zeroed work area.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

namespace zyn {

struct MeleeAttack;

struct MeleeWorkArea {
  uint8_t hitDelivered;     ///< a hit of the current attack landed
  uint8_t attackActive;     ///< the attack's hit window is open
  uint8_t chain;            ///< the chain input came inside the chain window
  uint8_t useCounted;       ///< the current attack's use is counted
  const MeleeAttack* rotatingGroup;  ///< the rotating group the chosen attack came from; null none
  float attackStart;        ///< running time when the current attack started
  float lastSweepProgress;  ///< the attack frame of the last sweep
  float lastSweepHeading;   ///< the heading of the last sweep's direction
  // The variable conditions' and the small melee handlers'.
  uint8_t nonInteractiveInitialised;  ///< condition 343 reset "non_interactive" once
  uint8_t relaySent;          ///< an entry's event went out (shared with the property relay)
  int32_t counterpartElement; ///< the counterpart's element index (-1 none), entry 663
  // The seize's and the finishers': the other character, kept until the next binding.
  InstanceHandle seizePartner;
  // The finishers': the pair is in its synchronised animation, the kickoff event went out,
  // and (on the victim's state control) the attacker's attack.
  uint8_t finisherActive;
  uint8_t kickoffSent;
  const MeleeAttack* finisherAttack;
  // The held-weapon and inventory activities': the held weapon fired in this run (entry 278),
  // and the weapon id a temporary selection replaced (entry 323; 0 none).
  uint8_t weaponFired;
  int32_t rememberedWeaponId;
};

}  // namespace zyn
