/*
 * Replicates a seize between an NPC and a player as one object holding both handles, the attack
 * and its start time. Create publishes it on the starting station, and OnSetUp binds the local
 * pair to it. Later events travel as one-way calls: the sending methods go through SendWith, and
 * the RMC_ methods here receive, resolve the pair and pass the event to the seize replica code.
 * Player input runs the other way, to the master, and waits there in a single slot until taken.
 */
#include "game/net/npc/NetSeize.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/components/NetComponent.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/npc/NetAI.h"
#include "game/net/character/NetPlayer.h"
#include "game/player/melee/MeleeCharacters.h"
#include "game/player/melee/seize/SeizeReplica.h"
#include "net/kit/calls/CallContext.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOIterator.h"
#include "net/objects/DOOperations.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/protocol/RMCContext.h"

namespace zyn {

namespace {

constexpr uint32_t kSeizeToDuplicas = Corvane::CallContext::kOneWay | Corvane::CallContext::kToDuplicas;
constexpr uint32_t kSeizeToMaster = Corvane::CallContext::kOneWay | Corvane::CallContext::kToMaster;
// The meter alone is sent unreliably, so a value may be lost on the way; the other calls do not
// carry this flag.
constexpr uint32_t kSeizeMeterToDuplicas = kSeizeToDuplicas | Corvane::CallContext::kUnreliable;

/// The bound instance of the replicated object of `handle` when it is of class `classId`.
Instance* BoundInstanceOf(uint32_t handle, uint32_t classId) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  // The class check is what makes the cast below valid: a handle may name a replicated object of
  // another class.
  if (object == nullptr || !object->IsAKindOf(classId)) return nullptr;
  return static_cast<NetInstance*>(object)->GetGameInstance();
}

}  // namespace

// Returns true only once the object is published. Both instances must exist, the first must be a
// melee NPC, the second must carry the player flag, and a session must be running.
bool NetSeize::Create(Instance* npc, Instance* player, int32_t attackIndex, bool npcIsAttacker, uint64_t startTime) {
  if (npc == nullptr || player == nullptr || MeleeNpcOf(npc) == nullptr) return false;
  if (Corvane::Session::GetInstance() == nullptr || (player->flags & Instance::kPlayerFlag) == 0) return false;
  // Looks for a seize of this NPC with any player, so an old one is dealt with before the new one
  // is made, even when the player differs.
  if (NetSeize* earlier = Find(*npc, nullptr)) earlier->DeleteIfMaster();
  NetSeize* seize = Corvane::_DO_NetSeize::Create(kWaitForTwinObjectId);
  if (seize == nullptr) return false;
  // The dataset is filled before Publish, so the object is announced with its pair and attack
  // already in place.
  seize->m_data.m_NPCisAttacker = npcIsAttacker;
  seize->m_data.m_attackIndex = attackIndex;
  seize->m_data.m_npcID = npc->netHandle;
  seize->m_data.m_playerID = player->netHandle;
  seize->m_data.m_startTime = startTime;
  if (seize->Publish(0)) return true;
  seize->DeleteMain();  // never seen by another station
  return false;
}

// Walks the replicated objects and keeps the last match rather than stopping at the first. A null
// player matches any player. An NPC with handle 0 is not replicated and is answered with null at
// once.
NetSeize* NetSeize::Find(const Instance& npc, const Instance* player) {
  if (Corvane::Session::GetInstance() == nullptr || npc.netHandle == 0) return nullptr;
  NetSeize* found = nullptr;
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
    Corvane::DuplicatedObject* object = it.GetCurrent();
    if (!object->IsAKindOf(StaticClassId())) continue;
    auto* seize = static_cast<NetSeize*>(object);
    if (seize->m_data.m_npcID != npc.netHandle) continue;
    if (player != nullptr && seize->m_data.m_playerID != player->netHandle) continue;
    found = seize;
  }
  return found;
}

// Gives both instances or neither: an empty pair has two null pointers, which is why the callers
// test only npc before using both.
NetSeize::Pair NetSeize::Resolve() const {
  // Each id is looked up by its handle: another character's unbound object does not hide it.
  Instance* npc = BoundInstanceOf(m_data.m_npcID, NetAI::StaticClassId());
  Instance* player = BoundInstanceOf(m_data.m_playerID, NetPlayer::StaticClassId());
  if (npc == nullptr || player == nullptr || MeleeNpcOf(npc) == nullptr) return {};
  return {npc, player};
}

void NetSeize::OnSetUp() {
  // While either side is not bound here, nothing is bound; the RMC_ methods resolve the pair anew
  // on each call and do not depend on this step having succeeded.
  const Pair pair = Resolve();
  if (pair.npc != nullptr) BindSeizeReplica(pair.npc, pair.player);
}

void NetSeize::OnOperationEnd(Corvane::DOOperation& operation) {
  // Acts only when the object leaves the store of a duplica; the master's own removal is passed
  // over.
  if (operation.GetID() != Corvane::kOpRemoveFromStore || IsADuplicationMaster()) return;
  // Looks up the NPC alone instead of using Resolve, so its flag is cleared even when the player's
  // object has already gone.
  if (Instance* npc = BoundInstanceOf(m_data.m_npcID, NetAI::StaticClassId())) ClearSeizeReplicaFlag(npc);
}

// Copies the replicated fields into a plain struct for the caller; it neither sends nor changes
// anything.
NetSeizeData NetSeize::RefreshDataset() {
  NetSeizeData data;
  data.npcId = m_data.m_npcID;
  data.playerId = m_data.m_playerID;
  data.attackIndex = m_data.m_attackIndex;
  data.npcIsAttacker = m_data.m_NPCisAttacker;
  data.startTime = m_data.m_startTime;
  return data;
}

template <class Send>
bool NetSeize::SendWith(uint32_t flags, Send send) {
  // The context is made for one call and given up with Release after the send. The callback runs
  // before that, inside this function, so the callers' lambdas may capture their arguments by
  // reference but must not keep the context.
  auto* call = new Corvane::RMCContext(Corvane::DOHandle(), false);
  call->AddFlags(flags);
  const bool sent = send(*call);
  call->Release();
  return sent;
}

// The only call directed at the master, and the only one whose sender learns whether it was sent.
bool NetSeize::PlayerInput(int32_t action) {
  return SendWith(kSeizeToMaster, [&](Corvane::RMCContext& call) { return RMC_PlayerInput(call, action); });
}

// Like the other calls to the duplicas it ignores the result of SendWith, so a failed send goes
// unnoticed by the caller.
void NetSeize::FollowUp(bool attackerFollowedUp, int32_t index, uint64_t startTime) {
  SendWith(kSeizeToDuplicas, [&](Corvane::RMCContext& call) { return RMC_FollowUp(call, attackerFollowedUp, index, startTime); });
}

void NetSeize::StateWaiting(bool atZero, bool atMax) {
  SendWith(kSeizeToDuplicas, [&](Corvane::RMCContext& call) { return RMC_StateWaiting(call, atZero, atMax); });
}

void NetSeize::SetResults(int32_t attackerGoal, int32_t defenderGoal, int32_t state) {
  SendWith(kSeizeToDuplicas, [&](Corvane::RMCContext& call) { return RMC_SetResults(call, attackerGoal, defenderGoal, state); });
}

void NetSeize::SetActionBegin() {
  SendWith(kSeizeToDuplicas, [&](Corvane::RMCContext& call) { return RMC_SetActionBegin(call); });
}

void NetSeize::SetResultDeath(bool attackerKilled, bool defenderKilled) {
  SendWith(kSeizeToDuplicas,
           [&](Corvane::RMCContext& call) { return RMC_SetResultDeath(call, attackerKilled, defenderKilled); });
}

void NetSeize::UpdateMeter(float meter) {
  SendWith(kSeizeMeterToDuplicas, [&](Corvane::RMCContext& call) { return RMC_UpdateMeter(call, meter); });
}

void NetSeize::Abort() {
  SendWith(kSeizeToDuplicas, [&](Corvane::RMCContext& call) { return RMC_Abort(call); });
}

int32_t NetSeize::TakeRemoteInput() {
  const int32_t input = playerInput_;
  // Reset to -1, which stands for no input, so one received action is handed out once and the next
  // call returns -1 until another arrives.
  playerInput_ = -1;
  return input;
}

// Stores the new value and returns the one before it: with 0.2 stored, a call with 0.5 returns
// 0.2, and the following call returns 0.5.
float NetSeize::ExchangeSeenMeter(float meter) {
  const float seen = seenMeter_;
  seenMeter_ = meter;
  return seen;
}

// The pair is resolved on every received call instead of being remembered, as either instance may
// be unbound in between; the call is then dropped.
void NetSeize::RMC_Abort() {
  const Pair pair = Resolve();
  if (pair.npc != nullptr) ReceiveSeizeAbort(pair.npc, pair.player);
}

void NetSeize::RMC_FollowUp(bool attacker, int32_t attackIndex, uint64_t startTime) {
  // An index that names no follow-up is refused there: the seize needs a move to apply.
  const Pair pair = Resolve();
  if (pair.npc != nullptr) ReceiveSeizeFollowUp(pair.npc, pair.player, attacker, attackIndex, startTime);
}

// Needs no pair: the action is only put into this object's slot, where TakeRemoteInput picks it
// up.
void NetSeize::RMC_PlayerInput(int32_t inputAction) { ReceiveSeizePlayerInput(&playerInput_, inputAction); }

void NetSeize::RMC_SetActionBegin() {
  const Pair pair = Resolve();
  if (pair.npc != nullptr) ReceiveSeizeActionBegin(pair.npc, pair.player);
}

void NetSeize::RMC_SetResultDeath(bool attackerDeath, bool defenderDeath) {
  const Pair pair = Resolve();
  if (pair.npc != nullptr) ReceiveSeizeResultDeath(pair.npc, pair.player, attackerDeath, defenderDeath);
}

void NetSeize::RMC_SetResults(int32_t attackerGoalStatus, int32_t defenderGoalStatus, int32_t seizeState) {
  const Pair pair = Resolve();
  if (pair.npc != nullptr) ReceiveSeizeResults(pair.npc, pair.player, attackerGoalStatus, defenderGoalStatus, seizeState);
}

void NetSeize::RMC_StateWaiting(bool meterZero, bool meterMax) {
  const Pair pair = Resolve();
  if (pair.npc != nullptr) ReceiveSeizeStateWaiting(pair.npc, pair.player, meterZero, meterMax);
}

// Takes the same path as the reliable calls, but since values can be lost in sending, it may not
// see every step of the meter.
void NetSeize::RMC_UpdateMeter(float meter) {
  const Pair pair = Resolve();
  if (pair.npc != nullptr) ReceiveSeizeMeter(pair.npc, pair.player, meter);
}

}  // namespace zyn
