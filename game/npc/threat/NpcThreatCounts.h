#pragma once
// What the NPCs' threat and reactions did in a run, for the log's summary line: threat state
// changes, stimuli heard by kind, targets set, combat starts, body contacts, aim dodges, assaults,
// incapacitations and recorded attackers.
//
//   ++GetNpcThreatCounts().targetsSet;
//   LogNpcThreatSummary();

#include <cstdint>

struct NpcThreatCounts {
  static constexpr uint32_t kStimulusKinds = 16;  ///< kinds 0..15; a larger kind counts as the last
  uint32_t stateChanges = 0;
  uint32_t heardByKind[kStimulusKinds] = {};
  uint32_t targetsSet = 0;
  uint32_t combatStarts = 0;
  uint32_t contacts = 0;
  uint32_t aimEvasions = 0;        ///< dodges of an aiming player
  uint32_t assaults = 0;           ///< turns to assault
  uint32_t incapacitations = 0;
  uint32_t attackersRecorded = 0;  ///< hits noted among an NPC's recent attackers

  void NoteHeard(int32_t kind) {
    const uint32_t slot = kind < 0 ? 0u : static_cast<uint32_t>(kind);
    ++heardByKind[slot < kStimulusKinds ? slot : kStimulusKinds - 1];
  }
};

NpcThreatCounts& GetNpcThreatCounts();
/// "[NPC] threat: state changes C, stimuli heard by kind (K: N, ...), targets set T, combat
/// starts S, contacts K, aim dodges D, assaults A, incapacitations I, attackers recorded R,
/// recent threats N".
void LogNpcThreatSummary();
