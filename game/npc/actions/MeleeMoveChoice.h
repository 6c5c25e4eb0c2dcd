#pragma once
// How a melee attack picks its next move from the NPC kind's move table: the band that the
// usable moves cover, whether a follow-up of a move may be played, and the move itself for
// the situation at hand (distance, facing, the side of the target, elevation, a fresh
// sighting, a rushing target). Moves switched off for one NPC are honoured beside each
// move's own disabled bit.
//
//   const MeleeBand band = ComputeMeleeBand(data.meleeAttack, situation, npc.attack.disabledMoves);
//   const int32_t move = ChooseMeleeMove(data.meleeAttack, situation, npc.attack.disabledMoves);

#include <cstdint>

#include "game/npc/NpcData.h"

/// What the move choice knows of the moment.
struct MeleeSituation {
  static constexpr int32_t kNone = -1;
  bool rushing = false;          ///< the target rushes in
  bool flying = false;           ///< the NPC flies or is flight-capable
  bool onRetryTime = false;      ///< only cooldown moves serve
  bool targetInteraction = false;  ///< the target offers an attack interaction
  bool ignoreAngles = false;
  bool fresh = false;            ///< the target is unseen, or seen only lately
  float distance = 0.0f;
  float facingDegrees = 0.0f;     ///< |the NPC's facing angle to the aim point|
  float sideDegrees = 0.0f;       ///< |around from the front of the target's attack point|
  float elevationDegrees = 0.0f;  ///< signed
  int32_t currentMove = kNone;
  int32_t followUpIndex = kNone;
};

struct MeleeBand {
  bool valid = false;
  float nearEnd = 0.0f;
  float farEnd = 0.0f;
};

/// Whether move `index` is off: its own disabled bit, or the NPC's mask (moves past 63 only
/// by their bit).
bool MeleeMoveDisabled(const NpcMeleeMove& move, uint32_t index, uint64_t disabledMask);
/// The band the moves usable now cover; not valid without any.
MeleeBand ComputeMeleeBand(const NpcMeleeBlock& melee, const MeleeSituation& s, uint64_t disabledMask);
/// The move to play, or -1. A random start among the enabled moves; with every move disabled,
/// -1 at once.
int32_t ChooseMeleeMove(const NpcMeleeBlock& melee, const MeleeSituation& s, uint64_t disabledMask);
/// Whether follow-up `index` of the move may be played: inside its table, with a request, and
/// with the squad-facing bit only when the NPC is alone or faces 120 degrees or more away
/// from its formation position (`awayFromSquadDegrees`; negative: no squad of two or more).
bool FollowUpUsable(const NpcMeleeMove& move, int32_t index, float awayFromSquadDegrees);
