#pragma once
// The replica side of a seize that an NPC run by the host holds on a player: a station that
// does not run the NPC builds the NPC's seize from the pair's replicated seize object, and the
// object's copy hands each remote method it receives to a receiver here, which changes the
// seize records as the host reported. The replicated object resolves its ids to instances and
// calls:
//
//   if (!npc->IsNetMaster()) zyn::EnsureSeizeBound(npc);
//   zyn::ReceiveSeizeResults(npc, player, attackerGoal, defenderGoal, state);   // on a copy
//   zyn::ReceiveSeizePlayerInput(&lastRemoteInput, action);                     // on the host

#include <cstdint>

#include "game/player/melee/seize/SeizeRecords.h"

namespace zyn {

class Instance;

/// Binds the NPC's seize from its replicated seize: true when there is nothing to bind or the
/// seize was bound and started; false when the object does not make the NPC the attacker,
/// names no player, or names no move, and then nothing starts.
bool BindSeizeFromReplica(Instance* npc);
/// True when the NPC's participant is bound already, else the result of binding it; false for
/// anything that is not an NPC with a participant.
bool EnsureSeizeBound(Instance* npc);
/// Unbinds the NPC's participant: its next attacker step binds again from a newer object. The
/// replicated seize calls it when it is destroyed on a station that is not its master.
void ClearSeizeReplicaFlag(Instance* npc);

/// What a copy of the replicated seize works on: the NPC attacker and the player defender,
/// both participants and the NPC's session.
struct SeizeReplicaPair {
  Instance* attacker = nullptr;
  Instance* defender = nullptr;
  SeizeParticipant* attackerParticipant = nullptr;
  SeizeParticipant* defenderParticipant = nullptr;
  SeizeSession* session = nullptr;
  bool Bound() const { return session != nullptr; }
};
/// Binds a copy to its pair: the NPC (it must have an NPC component) becomes the attacker;
/// unbound (all null) unless both participants and the NPC's session exist.
SeizeReplicaPair BindSeizeReplica(Instance* npc, Instance* player);

// Receivers of the remote methods, on a copy; an unbound pair changes nothing. Events to both
// go to the player, then to the NPC.
/// Starting becomes Struggle.
void ReceiveSeizeActionBegin(Instance* npc, Instance* player);
/// The wait events; the state is the host's to change.
void ReceiveSeizeStateWaiting(Instance* npc, Instance* player, bool meterZero, bool meterMax);
/// The outcome's goals and state with its event; goals or a state outside their values
/// change nothing.
void ReceiveSeizeResults(Instance* npc, Instance* player, int32_t attackerGoal, int32_t defenderGoal,
                         int32_t state);
/// The start damage killed the attacker, else the defender (both: the defender, as the host
/// decided): Decided.
void ReceiveSeizeResultDeath(Instance* npc, Instance* player, bool attackerDeath, bool defenderDeath);
/// The follow-up at `attackIndex` of the named role's follow-up list starts at `startTime`;
/// an index that names no move changes nothing.
void ReceiveSeizeFollowUp(Instance* npc, Instance* player, bool attacker, int32_t attackIndex, uint64_t startTime);
/// The host's meter; a meter that is not a finite number changes nothing.
void ReceiveSeizeMeter(Instance* npc, Instance* player, float meter);
/// The host aborted the seize.
void ReceiveSeizeAbort(Instance* npc, Instance* player);
/// On the host: the client's pressed action is kept until the host's input step takes it
/// (negative: none, kept as -1).
void ReceiveSeizePlayerInput(int32_t* lastRemoteInput, int32_t action);

}  // namespace zyn
