/*
 * Ties an instance's interact component to its replicated twin through the net handle stored in
 * the component. A client's wish to switch a profile travels as a one-way call to the session's
 * master station, while the relay methods write straight into the local twin. An instance whose
 * twin cannot be found makes the request and the relays do nothing.
 */
#include "game/net/components/NetInteractNetwork.h"

#include "engine/instance/Instance.h"
#include "game/components/interact/InteractComponent.h"
#include "game/net/components/NetComponent.h"
#include "game/net/components/NetInteractComponent.h"
#include "net/kit/calls/CallContext.h"
#include "net/objects/DOCore.h"
#include "net/objects/builtin/Session.h"

namespace zyn {

NetInteractComponent* NetInteractNetwork::TwinOf(const Instance& owner) {
  const InteractComponent* component = FindInteractComponent(&owner);
  if (component == nullptr || component->netHandle == 0) return nullptr;
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(component->netHandle));
  // The handle may name an object of another class, so the class is tested before the static_cast.
  if (object == nullptr || !object->IsAKindOf(NetInteractComponent::StaticClassId())) return nullptr;
  return static_cast<NetInteractComponent*>(object);
}

uint32_t NetInteractNetwork::CreateNetInteract(uint32_t ownerNetHandle, const InteractBlock& block) {
  NetInteractComponent* twin = NetInteractComponent::Create(kWaitForTwinObjectId);
  if (twin == nullptr) return 0;
  // Owner and profile records are filled in before Publish, so the twin is complete when other
  // stations first learn of it.
  twin->m_ComponentOwner.m_Handle = Corvane::DOHandle(ownerNetHandle);
  twin->InitProfiles(block);
  const uint32_t handle = twin->GetHandle().GetValue();
  if (twin->Publish(0)) return handle;
  twin->DeleteMain();  // never seen by another station
  return 0;
}

void NetInteractNetwork::RequestProfileEnabled(Instance& owner, int16_t index, bool enable) {
  NetInteractComponent* twin = TwinOf(owner);
  const Corvane::Session* session = Corvane::Session::GetInstance();
  if (twin == nullptr || session == nullptr) return;
  // One way to the host, which masters the session object.
  auto* call = new Corvane::RMCContext(session->GetMasterStation().GetHandle(), false);
  // One-way: no answer comes back, so a caller cannot tell here whether the host switched the
  // profile.
  call->AddFlags(Corvane::CallContext::kOneWay);
  twin->RMC_EnableProfile(*call, enable, static_cast<int8_t>(index));
  call->Release();
}

void NetInteractNetwork::RelayProfileEnabled(Instance& owner, int16_t index, bool enable) {
  if (NetInteractComponent* twin = TwinOf(owner)) twin->SetProfileEnabled(enable, index);
}

void NetInteractNetwork::RelayProfileList(Instance& owner, int16_t index, Instance* added) {
  NetInteractComponent* twin = TwinOf(owner);
  if (twin == nullptr) return;
  // A null player is the signal to empty the profile's user list, not an error.
  if (added != nullptr) {
    twin->SetProfileUser(true, index, *added);
  } else {
    twin->ClearProfileUsers(index);
  }
}

bool NetInteractNetwork::InteractProfileIsFull(const Instance& owner, int16_t index) {
  return NetInteractComponent::IsProfileFull(owner, index);
}

}  // namespace zyn
