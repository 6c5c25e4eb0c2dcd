/*
 * Holds the NPC object's creation, its master setters, the remote calls about sight and cover, and
 * the set-up of its weapon slots. Setters for targets and the used object only store handles in
 * local copies, while turn angle and move speed go straight into their datasets once they leave a
 * dead band. Sight flows from duplicas to the master through ReportSeen and RMC_SeenOnStation, and
 * is read back by IsSeenByAnyStation. Cover use flows the other way, from SendCoverPointActive to
 * RMC_CoverPointActive on the duplicas.
 */
#include "game/net/npc/NetAI.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/net/components/NetComponent.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/npc/NetAINpc.h"
#include "game/net/player/OneWayCalls.h"
#include "game/net/wire/DDLClassMetaType.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/Session.h"

namespace zyn {

namespace {

// Radians to the turn dataset's 2-degree steps: degrees per radian, halved.
constexpr float kDegreesPerRadian = 57.295776f;
constexpr float kStepsPerDegree = 0.5f;

// The instance's replicated handle while it names a live replicated instance; 0 otherwise.
uint32_t LiveNetHandleOf(const Instance* instance) {
  if (instance == nullptr || instance->netHandle == 0) return 0;
  // A handle that no longer resolves becomes 0, so a target that has left the store is recorded as
  // no target.
  return NetInstance::Resolve(instance->netHandle) != nullptr ? instance->netHandle : 0;
}

bool IsLiveStation(Corvane::DOHandle handle) {
  // The class is checked first, so a handle to some other live object does not pass as a station.
  return handle.GetClassId() == Corvane::DuplicatedObject::kStationClassId &&
         Corvane::DOCore::FindObject(handle) != nullptr;
}

}  // namespace

void NotifyNetAIDataSet(Corvane::DOOperation& operation, uint8_t index) {
  if (operation.GetID() != Corvane::kOpUpdateDataSet) return;
  // Only the NPC class holds these datasets.
  auto* npc = static_cast<NetAI*>(operation.GetTarget());
  // The master is skipped because its datasets are the source of the values, not a copy to apply.
  if (npc != nullptr && !npc->IsADuplicationMaster()) npc->OnDataSetReceived(index);
}

NetAI* NetAI::Resolve(uint32_t handle) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  return object != nullptr && object->IsAKindOf(StaticClassId()) ? static_cast<NetAI*>(object) : nullptr;
}

NetAI* NetAI::CreateForInstance(Instance& instance) {
  if (Corvane::Session::GetInstance() == nullptr) return nullptr;
  NetAI* npc = Create(kWaitForTwinObjectId);
  if (npc == nullptr) return nullptr;
  // The birth flags, the bound instance and its handle are all set before Publish, so the object
  // is complete when it is announced. If Publish fails, the handle and the binding are undone
  // before the object is deleted, leaving the instance as one without a replicated object.
  npc->m_dsBirth.m_birthFlags =
      static_cast<int8_t>((instance.flags & Instance::kAttached) != 0 ? kBirthAttachedPart : kBirthPlaced);
  npc->SetGameInstance(&instance);
  instance.netHandle = npc->GetHandle().GetValue();
  if (npc->Publish(0)) return npc;
  instance.netHandle = 0;
  npc->SetGameInstance(nullptr);
  npc->DeleteMain();  // never seen by another station
  return nullptr;
}

void NetAI::SetBestTarget(const Instance* instance) {
  if (IsSettledMaster()) bestTargetCopy_ = LiveNetHandleOf(instance);
}

void NetAI::SetCurrentTarget(const Instance* instance) {
  if (IsSettledMaster()) currentTargetCopy_ = LiveNetHandleOf(instance);
}

void NetAI::SetUsableObject(const Instance* instance) {
  if (IsSettledMaster()) usableCopy_ = LiveNetHandleOf(instance);
}

void NetAI::SetTurnAngle(float radians, bool force) {
  if (!IsSettledMaster()) return;
  // The cast truncates toward zero: 1 radian is 28.6 steps and becomes 28. Against a stored 20 the
  // change of 8 is sent; against 24 the change of 4 goes out only when forced.
  const auto steps = static_cast<int32_t>(radians * kDegreesPerRadian * kStepsPerDegree);
  const int32_t change = std::abs(steps - int32_t{m_dsTurnAngle.m_angleStep2Deg});
  if (change > kTurnDeadBandSteps || (force && change >= 1)) {
    m_dsTurnAngle.m_angleStep2Deg = static_cast<int8_t>(std::clamp(steps, -128, 127));
    UpdateDataSet(&m_dsTurnAngle);
  }
}

void NetAI::SetDesiredMoveSpeed(float speed, bool force) {
  if (!IsSettledMaster()) return;
  const float stored = m_dsDesiredMoveSpeed.m_desiredMoveSpeed;
  // The comparison is with the stored speed, not the last one offered, so slow drift adds up: from
  // 100, a call with 104 sends nothing and a following 106 is sent.
  if (std::abs(speed - stored) > kSpeedDeadBand || (force && !NearlyEqual(speed, stored))) {
    m_dsDesiredMoveSpeed.m_desiredMoveSpeed = speed;
    UpdateDataSet(&m_dsDesiredMoveSpeed);
  }
}

void NetAI::QueueTransition(uint16_t index) {
  if (IsSettledMaster()) transitions_.Push(index);
}

bool NetAI::SendCoverPointActive(uint32_t coverPointIndex, uint32_t coverPointUnitID, bool active) {
  if (!IsSettledMaster()) return false;
  Corvane::RMCContext* call = OneWayCall(kToObjectDuplicas);
  const bool sent = RMC_CoverPointActive(*call, coverPointIndex, coverPointUnitID, active);
  // The context is released whether or not the call was sent.
  call->Release();
  return sent;
}

bool NetAI::IsSeenByAnyStation() {
  // A departed station can no longer withdraw its report, so its entry would keep the NPC seen for
  // good. Erasing keeps the sorted order that RMC_SeenOnStation searches by.
  std::erase_if(seenBy_, [](const SeenBy& entry) { return !IsLiveStation(Corvane::DOHandle(entry.station)); });
  return std::any_of(seenBy_.begin(), seenBy_.end(), [](const SeenBy& entry) { return entry.seen; });
}

void NetAI::ReportSeen(bool seen) {
  // lastSeen_ starts false, so a duplica that has not yet seen the NPC sends nothing; the master
  // treats a station without an entry as not seeing it.
  if (IsADuplicationMaster() || seen == lastSeen_) return;
  Corvane::RMCContext* call = OneWayCall(kToObjectMaster);
  RMC_SeenOnStation(*call, Corvane::DOCore::GetLocalStation(), seen);
  call->Release();
  lastSeen_ = seen;
}

void NetAI::RMC_SeenOnStation(Corvane::DOHandle hStation, bool bSeen) {
  // Without this test, a report arriving after its station left would add the entry again.
  if (!IsLiveStation(hStation)) return;
  const uint32_t station = hStation.GetValue();
  // Finds the station's entry or the place that keeps the list sorted: with stations 3 and 8
  // stored, 5 goes in between.
  auto at = std::lower_bound(seenBy_.begin(), seenBy_.end(), station,
                             [](const SeenBy& entry, uint32_t key) { return entry.station < key; });
  if (at != seenBy_.end() && at->station == station)
    at->seen = bSeen;
  else
    seenBy_.insert(at, SeenBy{station, bSeen});
}

void NetAI::RMC_CoverPointActive(uint32_t coverPointIndex, uint32_t coverPointUnitID, bool bActivating) {
  hasCoverPoint_ = bActivating;
  coverPoint_ = bActivating ? CoverPoint{coverPointIndex, coverPointUnitID} : CoverPoint{};
  Instance* npc = GetGameInstance();
  // Passes the received index and unit, not coverPoint_, which is already cleared when the use
  // ends. Without a bound instance only the stored state changes.
  if (npc != nullptr) GetNetAINpc().SetCoverActive(*npc, coverPointIndex, coverPointUnitID, bActivating);
}

void NetAI::OnSetUp() {
  // Cleared first, so a repeated set-up still ends with exactly kWeaponSlots entries, each
  // carrying its own slot number and a zero handle.
  m_dsInventory.m_EquippedWeapons.Clear();
  for (uint32_t slot = 0; slot < kWeaponSlots; ++slot) {
    Corvane::NetAI_WeaponSlot empty;
    empty.m_hInstance = 0;
    empty.m_WeaponIndex = static_cast<int8_t>(slot);
    m_dsInventory.m_EquippedWeapons.PushBack(Corvane::DDLClassMetaType<Corvane::NetAI_WeaponSlot>(empty));
  }
  NetInstance::OnSetUp();
}

}  // namespace zyn
