#pragma once
// The lunge of a melee attacker: when an attack starts with its target in reach, the
// animation graph carries the character toward a lunge position published in instance
// variables. One flag per character (a player's combat byte bit 1, an NPC's melee flag bit 0),
// a start that tests the reach, a per-frame update that may re-place the position (and spends
// an NPC's budget), and a stop.
//
//   zyn::BeginAttackLunge(npc, attack, target, target->position, true);   // the attack's start
//   zyn::UpdateAttackLunge(npc, attack, target, target->position, true);  // each frame
//   zyn::StopAttackLunge(npc);                                            // the attack's end

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct MeleeAttack;

/// The lunge variables of the attacker.
inline constexpr const char* kPlayerLungeEnabled = "player_melee_lunge_enabled";
inline constexpr const char* kNpcLungeEnabled = "npc_melee_lunge_enabled";
inline constexpr const char* kPlayerLungePosition = "player_melee_lunge_pos";
inline constexpr const char* kNpcLungePosition = "npc_melee_lunge_pos";
/// The ground probe under a lunge position: its mask, and how far above and below it runs.
inline constexpr uint32_t kLungeGroundMask = 0x2418C7;
inline constexpr float kLungeProbeAbove = 50.0f;
inline constexpr float kLungeProbeBelow = 300.0f;

/// The character's lunge flag (false for others).
bool GetLungeActive(Instance* character);
void SetLungeActive(Instance* character, bool on);
/// The start: an NPC's hold-off cleared and budget set to the attack's reach; the flag set when
/// the target is in reach (and the position placed with `placeNow`), else cleared.
void BeginAttackLunge(Instance* character, const MeleeAttack* attack, Instance* target, const Vector3& point,
                      bool placeNow);
/// Places the lunge position at the attack's minimum reach from the point on the character's
/// side, on the ground under it; publishes enabled 1.0 (0.0 without a target).
void PlaceLungeTarget(Instance* character, const MeleeAttack* attack, Instance* target, const Vector3& point);
/// The attack's own lunge variable, then the NPC's and the player's lunge position := point.
void SetLungeTargetPosition(Instance* character, const MeleeAttack* attack, const Vector3& point);
/// The per-frame step: with the attack's byte 355 the position follows the character (an NPC
/// spends its budget by the distance moved); an active lunge that may re-place does so while
/// the target stays in reach.
void UpdateAttackLunge(Instance* character, const MeleeAttack* attack, Instance* target, const Vector3& point,
                       bool allowReplace);
/// The flag cleared; both enabled variables false.
void StopAttackLunge(Instance* character);

}  // namespace zyn
