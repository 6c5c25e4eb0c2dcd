/*
 * Resolves the replicated object behind an NPC instance and hands the NPC's values to it. Most
 * calls go through MasterOf, which gives null for a zero handle, a handle that resolves to no
 * NetAI, or an object this station is not the settled master of; the call then does nothing.
 * ShareInView and BindObject resolve the handle themselves, because they also have work to do
 * where this station is not the master.
 */
#include "game/net/npc/GameNpcNetwork.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/npc/NetAI.h"
#include "game/net/session/NetManagerBase.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"
#include "net/objects/ObjectErrors.h"

namespace zyn {

NetAI* GameNpcNetwork::MasterOf(const Instance& instance) {
  NetAI* npc = instance.netHandle != 0 ? NetAI::Resolve(instance.netHandle) : nullptr;
  return npc != nullptr && npc->IsSettledMaster() ? npc : nullptr;
}

NpcNetRole GameNpcNetwork::Role() {
  // Host is tested first, so a station that passes both tests counts as the host.
  if (NetManagerBase::IsHost()) return NpcNetRole::kHost;
  if (NetManagerBase::IsClient()) return NpcNetRole::kClient;
  return NpcNetRole::kOffline;
}

bool GameNpcNetwork::MastersObjectOf(const Instance& instance) { return MasterOf(instance) != nullptr; }

void GameNpcNetwork::UpdateObjectOf(Instance& instance, float timeFactor) {
  if (NetAI* npc = MasterOf(instance)) {
    npc->Update(timeFactor);
    npc->SendState();
  }
}

bool GameNpcNetwork::ShareInView(Instance& instance, bool inView) {
  NetAI* npc = instance.netHandle != 0 ? NetAI::Resolve(instance.netHandle) : nullptr;
  if (npc == nullptr) return inView;
  // With IsSeenByAnyStation on the left, its pruning of departed stations runs even when inView is
  // already true.
  if (npc->IsSettledMaster()) return npc->IsSeenByAnyStation() || inView;
  // An unsettled master gets here too, but ReportSeen returns at once on a duplication master, so
  // only duplicas send.
  npc->ReportSeen(inView);
  return inView;
}

void GameNpcNetwork::BindObject(Instance& instance) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(instance.netHandle));
  if (object == nullptr) {
    Corvane::SignalErrorCode(Corvane::kWarningEmptyReference);
    return;
  }
  // Must come before the static_cast, which checks nothing itself.
  if (!object->IsAKindOf(NetAI::StaticClassId())) {
    Corvane::SignalErrorCode(Corvane::kErrorWrongClass);
    return;
  }
  auto* npc = static_cast<NetAI*>(object);
  // The first binding wins: a later call with another instance leaves the bound one in place.
  if (npc->GetGameInstance() == nullptr) npc->SetGameInstance(&instance);
}

void GameNpcNetwork::ShareDesiredSpeed(Instance& instance, float speed) {
  if (NetAI* npc = MasterOf(instance)) npc->SetDesiredMoveSpeed(speed, false);
}

void GameNpcNetwork::MarkFullUpdate(Instance& instance) {
  if (NetAI* npc = MasterOf(instance)) npc->MarkInventoryChanged();
}

void GameNpcNetwork::ShareTurnAngle(Instance& instance, float radians) {
  // Unforced, so a turn within 5 steps (10 degrees) of the stored angle is not sent.
  if (NetAI* npc = MasterOf(instance)) npc->SetTurnAngle(radians, false);
}

void GameNpcNetwork::ShareFacingMode(Instance& instance, int32_t mode) {
  if (NetAI* npc = MasterOf(instance)) npc->SetOrientMode(static_cast<uint32_t>(mode));
}

bool GameNpcNetwork::ReplicatedUseReference(const Instance&, UnitMarkerRef*) { return false; }

void GameNpcNetwork::ShareTarget(Instance& instance, Instance* target) {
  if (NetAI* npc = MasterOf(instance)) npc->SetCurrentTarget(target);
}

void GameNpcNetwork::ShareAttackTarget(Instance& instance, Instance* target) {
  if (NetAI* npc = MasterOf(instance)) npc->SetBestTarget(target);
}

void GameNpcNetwork::ShareUsedObject(Instance& instance, Instance& object) {
  if (NetAI* npc = MasterOf(instance)) npc->SetUsableObject(&object);
}

void GameNpcNetwork::ShareJumpAirTime(Instance& instance, float seconds) {
  // SetJumpTimeInAir stores without an authority test of its own; the MasterOf check is what keeps
  // other stations' copies untouched.
  if (NetAI* npc = MasterOf(instance)) npc->SetJumpTimeInAir(seconds);
}

void GameNpcNetwork::ShareNavHelperSubtype(Instance& instance, int32_t subtype) {
  // The cast keeps the low 16 bits, so -1 is stored as 65535.
  if (NetAI* npc = MasterOf(instance)) npc->SetNavHelperSubtype(static_cast<uint16_t>(subtype));
}

void GameNpcNetwork::ShareFiringStance(Instance& instance, int32_t stance) {
  if (NetAI* npc = MasterOf(instance)) npc->SetRangedAttackDirection(static_cast<uint32_t>(stance));
}

void GameNpcNetwork::ShareCoverOccupied(Instance& instance, UnitMarkerRef cover, bool occupied) {
  if (NetAI* npc = MasterOf(instance)) {
    npc->SendCoverPointActive(static_cast<uint32_t>(cover.index), static_cast<uint32_t>(cover.unitId), occupied);
  }
}

}  // namespace zyn
