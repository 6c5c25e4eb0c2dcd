/*
 * Keeps a capture flag's carrier in step with the handle in the dataset, where 0 means none, and
 * runs the capture, reset and home position calls on the owner's flag component. The host clears a
 * carrier that no longer resolves and sends that; a duplica clears its own copy without waiting
 * for it.
 */
#include "game/net/components/NetFlagComponent.h"

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/components/flags/FlagComponent.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/session/NetManagerBase.h"

namespace zyn {

FlagComponent* NetFlagComponent::FindFlag() const { return FindFlagComponent(GetOwnerInstance()); }

ISavableComponent* NetFlagComponent::FindGameComponent() const { return FindFlag(); }

void NetFlagComponent::RMC_Capture(Corvane::DOHandle captor) {
  if (!IsSettledMaster()) return;
  captor_ = captor;
  // The handle leads to a replicated instance and from there to its game instance. Either may be
  // missing, and then only captor_ is recorded.
  const NetInstance* object = NetInstance::Resolve(captor.GetValue());
  Instance* capturer = object != nullptr ? object->GetGameInstance() : nullptr;
  FlagComponent* flag = FindFlag();
  if (capturer != nullptr && flag != nullptr) flag->Capture(capturer);
}

void NetFlagComponent::RMC_Captured() {
  // No mastership test here: the call takes effect on whichever station runs it.
  captured_ = true;
  if (FlagComponent* flag = FindFlag()) {
    // Set before the event is raised, so whoever handles it already sees the flag as captured.
    flag->captured = 1;
    flag->RaiseCaptured();
  }
}

void NetFlagComponent::RMC_Reset() {
  captured_ = false;
  if (FlagComponent* flag = FindFlag()) flag->captured = 0;
}

void NetFlagComponent::RMC_SetResetPosition(const NetVector3& vPosition) {
  const Vector3 position = FromNetVector(vPosition);
  // Being master is enough here, while a capture also needs the master to be settled.
  if (!IsADuplicationMaster() || !position.IsFinite()) return;
  resetPosition_ = {position.x, position.y, position.z};
  if (FlagComponent* flag = FindFlag()) flag->SetHomePosition(position);
}

void NetFlagComponent::SetCarrier(const Instance* carrier) {
  // The handle changes locally on any station, but only the settled master sends it.
  ds_FlagData.m_OwnerIntroHandle = Corvane::DOHandle(carrier != nullptr ? carrier->netHandle : 0);
  if (IsSettledMaster()) UpdateDataSet(&ds_FlagData);
}

void NetFlagComponent::DropCarried() const {
  PortableComponent* portable = FindPortableComponent(GetOwnerInstance());
  // The holder must still resolve, so a portable that nobody holds is not released.
  if (portable != nullptr && GetInstance(portable->holder) != nullptr) ReleasePortable(*portable, true);
}

void NetFlagComponent::PostUpdate() {
  if (!NetManagerBase::IsHost() || !IsSettledMaster()) return;
  const uint32_t carrier = ds_FlagData.m_OwnerIntroHandle.GetValue();
  if (carrier == 0 || NetInstance::Resolve(carrier) != nullptr) return;
  DropCarried();
  // Sends 0 to the duplicas and also ends the work here: the next frame finds no carrier and
  // returns early.
  SetCarrier(nullptr);
}

void NetFlagComponent::PreUpdate() {
  const uint32_t carrier = ds_FlagData.m_OwnerIntroHandle.GetValue();
  const NetInstance* object = carrier != 0 ? NetInstance::Resolve(carrier) : nullptr;
  if (carrier != 0 && object == nullptr) {
    DropCarried();
    // Without this the missing carrier would be found, and the drop tried, again every frame.
    ds_FlagData.m_OwnerIntroHandle = Corvane::DOHandle();
  }
  FlagComponent* flag = FindFlag();
  if (flag == nullptr) return;
  const Instance* current = flag->GetCarrier();
  // Read again because the handle may just have been cleared, which makes the flag lose its
  // carrier below.
  const uint32_t wanted = ds_FlagData.m_OwnerIntroHandle.GetValue();
  // Compared by handle, so SetCarrier runs only on a change: current 7 and wanted 7 stops here,
  // while current 7 and wanted 0 clears the carrier.
  if ((current != nullptr ? current->netHandle : 0) == wanted) return;
  flag->SetCarrier(object != nullptr && wanted != 0 ? object->GetGameInstance() : nullptr);
}

void NetFlagComponent::DebugDumpDataSets() {
  NetComponent::DebugDumpDataSets();
  AppendDataSetLine("ds_FlagData", ds_FlagData.Statistics().GetUpdateTotal());
}

}  // namespace zyn
