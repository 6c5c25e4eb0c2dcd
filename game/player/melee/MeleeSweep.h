#pragma once
// The sweep of a melee attack: on each frame of its sweep window the attack tests every NPC
// and every player against an area in front of the attacker (a distance band, a height band
// and an angle window about the sweep direction, which may grow from the attack's first shape
// to its last), and hits those inside that its hit memory admits.
//
//   zyn::SweepMeleeAttack(control, attack, frame);   // entry 261's update, inside the window
//
// The walk goes over a snapshot of the candidates' handles: a hit may remove a character.

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class StateControl;
struct MeleeAttack;

/// The area one sweep frame tests (angles in radians about the direction).
struct MeleeSweepShape {
  Vector3 direction;
  float npcMinimum;
  float npcMaximum;
  float lowest;   ///< height offsets from the attacker
  float highest;
  float minimumAngle;
  float maximumAngle;
  float playerMinimum;
  float playerMaximum;
  bool separatePlayers;
};

/// Candidates one sweep frame can test at most (the instance table's size).
inline constexpr uint32_t kMaxSweepCandidates = 3000;

/// One sweep frame at attack frame `progress`: nothing without an owner or with the attack's
/// sweep byte clear; else the shape of this frame, then each NPC (the NPC array's order) and
/// each player. Returns the candidates hit.
uint32_t SweepMeleeAttack(StateControl* control, const MeleeAttack* attack, float progress);
/// The shape at `progress`; `previous` is the last sweep's progress (0: none) and
/// `previousHeading` the heading of its direction. Direction kinds: 0 the attacker's forward,
/// 1 a player's stick (forward when it rests), 2 towards the target (forward without one);
/// others, and 1 for a non-player, a zero direction. Equal interpolation frames give the last
/// shape at that frame.
void ComputeMeleeSweepShape(Instance* attacker, const MeleeAttack* attack, Instance* target, float previous,
                            float previousHeading, float progress, MeleeSweepShape* out);
/// Tests one candidate and hits it when it passes; true when it was hit.
bool SweepHitCandidate(StateControl* control, Instance* candidate, const MeleeAttack* attack, Instance* target,
                       const MeleeSweepShape& shape);

}  // namespace zyn
