#pragma once
// The finisher: a paired melee attack in which the attacker plays one synchronised animation
// with its victim and deals the attack's damage at a set moment. Entry 262 is the attacker's
// side (any character): it binds the pair, places them by the attack's seize placement or by
// its stand-point sync record, sweeps during its frames, deals the damage offline, credits a
// player's awards and lets go. Entry 263 is the victim's side in a network game: it kicks off
// the animation on both characters and deals the attacker's damage online. Both sides check
// that the two characters stay in step.
//
//   {262, &Finisher_Enter, &Finisher_Continue, &Finisher_Exit, &Finisher_Update, nullptr, nullptr}
//   {263, &MultiplayerFinisher_Enter, nullptr, &MultiplayerFinisher_Exit, &MultiplayerFinisher_Update, ...}
//
// When the damage lands (always through the attacker's state control, so it lands once):
//   timing 0 (the end):   offline the attacker's Exit,   online the victim's Exit;
//   timing 1 (the start): offline the attacker's Enter,  online the victim's Enter;
//   timing 2 (a frame):   offline the attacker's Update, online the victim's Update, once the
//                         attacker's attack frame reaches the damage frame.

#include <cstdint>

namespace zyn {

class Instance;
class StateControl;
struct FinisherSync;
struct MeleeAttack;

/// The entries of the shared set.
inline constexpr int16_t kEntryFinisher = 262;
inline constexpr int16_t kEntryMultiplayerFinisher = 263;
/// The victim's float entry that gives the stand distance of a death from above.
inline constexpr int16_t kEntryDeathFromAboveDistance = 664;
/// `MeleeAttack::finisherDamageTiming` values.
inline constexpr int32_t kFinisherDamageAtEnd = 0;
inline constexpr int32_t kFinisherDamageAtStart = 1;
inline constexpr int32_t kFinisherDamageAtFrame = 2;

void Finisher_Enter(StateControl* control);
void Finisher_Continue(StateControl* control);
void Finisher_Update(StateControl* control);
void Finisher_Exit(StateControl* control);
void MultiplayerFinisher_Enter(StateControl* control);
void MultiplayerFinisher_Update(StateControl* control);
void MultiplayerFinisher_Exit(StateControl* control);

/// The hit of a damage-frame finisher, once: delivered through the attacker's first state
/// control when its hit is not delivered yet and its attack frame has reached the damage
/// frame; then both characters' finisher-active flags fall. Nothing for other timings or
/// without attacker, its state control, victim or attack. The first argument is not used.
void ApplyTimedMeleeHit(StateControl* unused, Instance* attacker, Instance* victim, const MeleeAttack* attack);
/// The lockstep test of one side of a finisher (never on a network client): counts the
/// character's update; true, with "evSeizeErrorOccured", when the partner is gone, or when
/// this station runs both and their counts are more than 2 apart.
bool CheckFinisherBroken(Instance* character, Instance* partner);
/// How far from the victim the attacker stands: the record's distance, or for a death from
/// above the victim's float entry 664 (0 when it has none).
float FinisherStandDistance(const FinisherSync& sync, Instance* victim);

/// Finishers started since the start (the main job's count).
uint64_t& FinishersStarted();

}  // namespace zyn
