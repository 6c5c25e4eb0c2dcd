#pragma once
// Entry 261, the melee attack of a character (player or NPC) while its state holds the entry:
// the Enter chooses the attack (a remote player takes her replicated one) and starts it, the
// Update opens and closes its hit window, sweeps inside the sweep window, watches the chain
// input and lets a player steer her hits, the Exit cleans up; a Continue restarts the attack
// unless entry 426 keeps it running.
//
//   constexpr zyn::StateHandlerRecord kRecord = {261, &zyn::MeleeAttack_Enter, &zyn::MeleeAttack_Continue,
//                                                &zyn::MeleeAttack_Exit, &zyn::MeleeAttack_Update};

#include <cstdint>

namespace zyn {

class Instance;
class StateControl;
struct MeleeAttack;

/// The attack activity's entry, and the entry whose truth value keeps an attack running
/// through a Continue.
inline constexpr int16_t kEntryMeleeAttack = 261;
inline constexpr int16_t kEntryKeepAttack = 426;
/// The variable that names the melee move a character makes or is hit by.
inline constexpr const char* kMeleeMoveActiveId = "melee_move_active_id";
/// The `SetAttackActiveFlag` key that picks every collision selection.
inline constexpr uint32_t kEverySelection = 2;
/// The key of the selections that strike with both carried items: the ones the inventory
/// switches off when it takes a slot's items out of use.
inline constexpr uint32_t kCarriedItemsSelection = 0;

void MeleeAttack_Enter(StateControl* control);
void MeleeAttack_Continue(StateControl* control);
void MeleeAttack_Update(StateControl* control);
void MeleeAttack_Exit(StateControl* control);

/// "melee_move_active_id" := the attack's melee move id on the character, then on `second`.
void SetMeleeMoveActiveId(const MeleeAttack* attack, Instance* character, Instance* second);
/// The attack-active variable := on; the attack bit of each collision selection whose target
/// is `key` (every one for key 2) switched with it.
void SetAttackActiveFlag(Instance* character, const MeleeAttack* attack, bool on, uint32_t key);
/// The chain flag rises when the attack's chain action is pressed this frame by a player.
void CheckAttackChainInput(StateControl* control, const MeleeAttack* attack);
/// Steer modes 2 and 3: a player's stick turns the hit directions of her victims.
void SteerAttackHits(StateControl* control, const MeleeAttack* attack);

/// The position of the attack in a table of `count` records; -1 when it is not one of them.
int32_t AttackTableIndex(const MeleeAttack* table, uint32_t count, const MeleeAttack* attack);
/// The player's attack table (null, count 0 without one).
const MeleeAttack* PlayerAttackTable(const Instance* player, uint32_t* count);
/// The frame of the control's current attack: its running time since the attack's start,
/// truncated toward zero.
int32_t MeleeAttackFrame(const StateControl& control);
/// A Continue of an attack activity: nothing while entry 426 reads true; else `exit`, then the
/// same use (counted, no rotating group) started again by `enter`.
void RestartAttackUnlessKept(StateControl* control, void (*exit)(StateControl*), void (*enter)(StateControl*));
/// Attacks the activity has started since the start (the main job's count).
uint64_t& MeleeAttacksStarted();

}  // namespace zyn
