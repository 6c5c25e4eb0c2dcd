/*
 * Builds the replicated objects for loot, consumable and portable owners, and carries later
 * changes to them. The create calls hand PublishTwin a callback that fills the new twin and return
 * the handle it gives. Later calls start from a handle, which is looked up and class-checked on
 * every use, so one that no longer resolves to the expected class ends the call quietly. A
 * consumable change then splits on mastership: applied here by the settled master, sent one way
 * otherwise.
 */
#include "game/net/components/NetComponentTwins.h"

#include <cmath>
#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/components/interact/LootComponent.h"
#include "game/net/components/NetComponent.h"
#include "game/net/components/NetConsumableComponent.h"
#include "game/net/components/NetLootComponent.h"
#include "game/net/components/NetPortableComponent.h"
#include "game/net/instances/NetInstance.h"
#include "game/net/instances/OneWaySend.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"

namespace zyn {

namespace {

// The class check comes before the cast because a handle can name a replicated object of another
// class; that case gives null, just like an unknown handle.
NetConsumableComponent* ResolveConsumable(uint32_t handle) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  if (object == nullptr || !object->IsAKindOf(NetConsumableComponent::StaticClassId())) return nullptr;
  return static_cast<NetConsumableComponent*>(object);
}

// The change as its call asks it of the master (a subtraction is an addition of the negated
// value); `call` null: applied here.
void AskConsumable(NetConsumableComponent& twin, Corvane::RMCContext* call, ConsumableRequest request, float value) {
  // With an amount of 20, subtracting 5 gives -5 here and goes through RMC_AddQuantity, leaving 20
  // + -5 = 15. The other requests keep their sign.
  const float signedValue = request == ConsumableRequest::kSubtractAmount ? -value : value;
  switch (request) {
    case ConsumableRequest::kSetAmount:
      // The overload taking the call context is the generated one that writes the request into the
      // call; the one without it is the component's own body, which changes the consumable here.
      if (call != nullptr) twin.RMC_SetQuantity(*call, signedValue);
      else twin.RMC_SetQuantity(signedValue);
      break;
    case ConsumableRequest::kAddAmount:
    case ConsumableRequest::kSubtractAmount:
      if (call != nullptr) twin.RMC_AddQuantity(*call, signedValue);
      else twin.RMC_AddQuantity(signedValue);
      break;
    case ConsumableRequest::kSetDecayRate:
      if (call != nullptr) twin.RMC_SetDrainRate(*call, signedValue);
      else twin.RMC_SetDrainRate(signedValue);
      break;
    case ConsumableRequest::kSetGainRate:
      if (call != nullptr) twin.RMC_SetFillRate(*call, signedValue);
      else twin.RMC_SetFillRate(signedValue);
      break;
  }
}

}  // namespace

uint32_t NetComponentTwins::CreateNetLoot(uint32_t ownerNetHandle) {
  return PublishTwin<NetLootComponent>(ownerNetHandle, [](NetLootComponent& twin) {
    // An owner without a loot component still gets its twin, only with no items published from
    // here.
    if (const LootComponent* loot = twin.FindLoot()) twin.PublishItems(*loot);
  });
}

uint32_t NetComponentTwins::CreateNetConsumable(uint32_t ownerNetHandle, const NetConsumableValues& values) {
  return PublishTwin<NetConsumableComponent>(ownerNetHandle, [&](NetConsumableComponent& twin) {
    // The dataset starts with the consumable's current values, so the twin does not begin from the
    // zeros its constructor sets.
    Corvane::NetConsumableData& data = twin.ds_ConsumableData;
    data.m_lastRefillQuantity = values.baseAmount;
    data.m_lastRefillTimeMs = values.baseTime;
    data.m_drainRate = values.decayRate;
    data.m_fillRate = values.gainRate;
    data.m_wasFillInterrupted = values.reported != 0;
  });
}

uint32_t NetComponentTwins::CreateNetPortable(uint32_t ownerNetHandle) {
  // The callback is empty because a portable's twin has no starting values to fill in.
  return PublishTwin<NetPortableComponent>(ownerNetHandle, [](NetPortableComponent&) {});
}

void NetComponentTwins::SignalErrorCode(uint32_t code) { Corvane::SignalErrorCode(code); }

void NetComponentTwins::RequestConsumable(uint32_t handle, ConsumableRequest request, float value) {
  NetConsumableComponent* twin = ResolveConsumable(handle);
  // The test comes before the split, so a NaN or infinity is neither applied here nor sent to the
  // master.
  if (twin == nullptr || !std::isfinite(value)) return;
  if (twin->IsSettledMaster()) {
    AskConsumable(*twin, nullptr, request, value);
    return;
  }
  SendOneWay(kOneWayToMaster, [&](Corvane::RMCContext& call) { AskConsumable(*twin, &call, request, value); });
}

void NetComponentTwins::UpdateNetLootList(LootComponent& loot) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(loot.netHandle));
  if (object == nullptr || !object->IsAKindOf(NetLootComponent::StaticClassId())) return;
  auto* twin = static_cast<NetLootComponent*>(object);
  // Elsewhere than on the settled master the list is left alone.
  if (twin->IsSettledMaster()) twin->PublishItems(loot);
}

}  // namespace zyn
