#pragma once
// The seize between two characters, an attacker and a defender (players or NPCs): where each
// character's participant and session live, the queries on them, the start of a seize (entry
// 343 Enter), the defender's start (344 Enter), the attacker's step (343 Update), the exits,
// the breakage check and the events both characters receive. The host or an offline game
// decides; a client follows. The meter is SeizeMeter.h.
//
//   if (zyn::IsSeizeInProgress(character)) ...
//   zyn::SeizeSession* s = zyn::GetSeizeSession(defender);   // the attacker's session

#include <cstdint>

#include "game/player/melee/seize/SeizeRecords.h"

namespace zyn {

class Instance;
class StateControl;
struct SeizeMove;
struct SeizeSide;

/// Entries of the shared set.
inline constexpr int16_t kEntrySeizeAttacker = 343;
inline constexpr int16_t kEntrySeizeDefender = 344;

/// The character's participant: an NPC's in its melee state, a player's at the end of her
/// activity record; null for anything else.
SeizeParticipant* GetSeizeParticipant(Instance* character);
/// The attacker's session: the character's own when it is the attacker, else its partner's;
/// null without a participant or when the partner does not resolve.
SeizeSession* GetSeizeSession(Instance* character);
/// A session exists and is none of Idle, Aborted and Detached.
bool IsSeizeInProgress(Instance* character);
bool IsSeizeStateInProgress(SeizeState state);
/// The character the participant holds as its partner; null when it does not resolve.
Instance* GetSeizePartner(Instance* character);

/// Clears the attacker's session, stops a local player's rumble, then clears the participant.
void ResetSeizeParticipant(Instance* character);
/// True offline; else some other listed player lives and is not seized.
bool IsAnyOtherPlayerFree(Instance* character);
/// What is left of the move's time (1 at its start, 0 at or past the end); 0 without a seize.
float GetSeizeTimeFraction(Instance* character);
/// The first action a tap-input role waits for (an axis, else a button); 0 otherwise.
int32_t GetSeizeRequestedInput(Instance* character);

void SendSeizeEvent(const char* name, Instance* instance);
/// To `second`, then to `first` (nulls skipped).
void SendSeizeEventToBoth(const char* name, Instance* first, Instance* second);
/// The side's win or lose event by the goal; "evSeizeErrorOccured" without a side.
void SendSeizeOutcomeEvent(Instance* instance, const SeizeSide* side, SeizeGoalStatus goal);

/// True when the seize is broken (never on a client); reports and aborts where it decides.
bool CheckSeizeBroken(Instance* character, SeizeParticipant* participant, SeizeSession* session);
/// Aborts a running session, zeroes the meter delta, releases the rumble.
void EndSeizeParticipation(Instance* character);
/// The player that seizes an NPC on a replica: the only player, else the last one whose
/// target it is.
Instance* FindPlayerTargeting(Instance* npc);

/// The time base of a session's start and end: network time online, the game clock offline.
uint64_t SeizeNow();
/// Network role of this station.
bool SeizeIsClient();
bool SeizeDecidesHere();

/// The pair's replicated seize: the NPC's with the player; null unless one is an NPC and the
/// other a player.
class NetSeizeLink;
NetSeizeLink* FindPairNetSeize(Instance* first, Instance* second);

// Handlers of the shared set.
void Seize_Attacker_Enter(StateControl* ctx);
void Seize_Attacker_Update(StateControl* ctx);
void Seize_Attacker_Exit(StateControl* ctx);
void Seize_Defender_Enter(StateControl* ctx);
void Seize_Defender_Exit(StateControl* ctx);

/// Seizes started since the process began (the main job's count).
uint64_t& SeizesStarted();

/// Binds the pair to each other for the move: each participant's partner, its role's section
/// of the move and its half of the move's placement (null without one). Both participants
/// must exist.
void BindSeizePartners(Instance* attacker, SeizeParticipant& pa, Instance* defender, SeizeParticipant& pd,
                       const SeizeMove& move);

}  // namespace zyn
