#pragma once
// The rules of one melee attack: its damage by difficulty, which targets its kind allows, when
// its requirement block lets it be used, whether it reaches a target and sees it, the frames of
// its hit window, and the mutual hit of two attacks that land together.
//
//   if (zyn::TestAttackRequirements(attacker, target, item, &attack->requirements, false, attack) &&
//       zyn::CanMeleeReach(attacker, attack, target, point)) ...

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
struct AttackRequirements;
struct DamageInfo;
struct HitModifierParams;
struct MeleeAttack;

/// The `FramesUntilHit` of a character without an attack in its hit window: never.
inline constexpr float kMeleeNever = 1e10f;
/// The `FramesPastWindow` of a character without an attack: long ago.
inline constexpr float kMeleeLongAgo = -1e10f;
/// The bool property that keeps a target out of melee reach.
inline constexpr int16_t kEntryOutOfMeleeReach = 661;
/// The collision mask of the melee line of sight.
inline constexpr uint32_t kMeleeSightMask = 0x5241883;
/// The battle-conductor group that kinds 0 and 3 accept, and the id of a player.
inline constexpr int32_t kMeleeTargetGroup = -5;
inline constexpr int32_t kPlayerConductorId = 10;
/// The event a mutual hit sends to the attacker.
inline constexpr const char* kMutualHitEvent = "evMeleeContact_MutualMeleeHit";

/// The character's current attack: a deciding player's combat attack, a replica's replicated
/// one, an NPC's; null for none and for other instances.
const MeleeAttack* GetCurrentMeleeAttack(Instance* character);
/// Makes the attack (null: none) the current one of a player or an NPC. A player's melee sense
/// follows it and her lunge position is cleared (enabled 0.0).
void SetCurrentMeleeAttack(Instance* character, const MeleeAttack* attack);
/// The damage at the game's difficulty, truncated toward zero (alias MeleeAttack::GetDamage).
int32_t GetMeleeAttackDamage(const MeleeAttack& attack);
/// Kind 0: a player or group -5; 1: neither; 2: any; 3: group -5; others: none.
bool IsMeleeTargetKind(int32_t kind, Instance* target);
/// The battle conductor's id of a character: 10 for a player, the NPC's own, else 0.
int32_t MeleeConductorId(Instance* character);
/// Kind 1 turns the hit about the horizontal axis across it and sets the impulse; kind 2 sets
/// the sub-kind word; other kinds change nothing.
void ApplyHitModifier(DamageInfo& damage, int32_t kind, const HitModifierParams& params);
/// The requirement test of a tree node; false at once with `skip`. The block's lists are used
/// only when they lie in the attacker's object data; one that does not fails the test.
bool TestAttackRequirements(Instance* attacker, Instance* target, Instance* item, const AttackRequirements* block,
                            bool skip, const MeleeAttack* attack);
/// Whether the attack reaches the target at `point`; an NPC attacker whose budget is spent, is
/// held off, is busy or is pressed back by characters opposite the point does not.
bool CanMeleeReach(Instance* attacker, const MeleeAttack* attack, Instance* target, const Vector3& point);
/// True when the attack asks no line of sight, or neither ray between the attacker (at the
/// reference height) and the point hits anything but the two characters.
bool HasMeleeLineOfSight(Instance* attacker, Instance* target, const Vector3& point, float referenceHeight,
                         const MeleeAttack* attack);
/// Frames until the character's current attack lands (alias MeleeAttack::FramesUntilHit);
/// kMeleeNever outside its window or without attack or state control.
float MeleeFramesUntilHit(Instance* character);
/// Frames since the current attack's window ended (alias MeleeAttack::FramesPastWindow);
/// kMeleeLongAgo without attack or state control.
float MeleeFramesPastWindow(Instance* character);
/// Sends the mutual-hit event to the attacker when both attacks allow it and the target's
/// lands within the larger lead.
void CheckMutualMeleeHit(Instance* attacker, const MeleeAttack* attack, Instance* target);

}  // namespace zyn
