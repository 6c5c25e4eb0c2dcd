#pragma once
// What an NPC keeps of its landed melee blows: its last four victims (oldest replaced first)
// with the amount each took, and the last blow it dealt. A runtime record of the component.

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle

struct NpcMeleeHits {
  static constexpr uint32_t kRecentVictims = 4;
  struct Victim {
    zyn::InstanceHandle handle = {0, 0};
    int32_t amount = 0;
    uint32_t time = 0;  ///< game milliseconds; 0: the slot is empty
    bool flagged = false;  ///< the blow carried the hit record's flag
  };
  Victim recent[kRecentVictims] = {};
  /// The last blow: its victim, its damage kind and its knockback strength (0: none).
  zyn::InstanceHandle lastVictim = {0, 0};
  int32_t lastDamageKind = 0;
  float lastKnockback = 0.0f;

  /// Puts the victim in the slot it holds already, else in the oldest (an empty one first).
  void NoteVictim(const zyn::InstanceHandle& victim, int32_t amount, uint32_t now, bool flagged = false) {
    Victim* slot = &recent[0];
    for (Victim& v : recent) {
      if (v.handle == victim) {
        slot = &v;
        break;
      }
      if (v.time < slot->time) slot = &v;
    }
    *slot = {victim, amount, now, flagged};
  }
};
