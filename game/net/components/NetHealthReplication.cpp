/*
 * Passes a health component's changes to its replicated twin, found by handle for each call.
 * CreateDuplicate fills a new twin with the starting values, and the Send methods then forward
 * single changes to the twin's setters, which decide whether an update is requested. A handle
 * without a health twin is ignored.
 */
#include "game/net/components/NetHealthReplication.h"

#include <cstdint>

#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/net/components/NetComponent.h"
#include "game/net/components/NetHealthComponent.h"
#include "game/net/instances/NetInstance.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"

namespace zyn {

namespace {

// The maximum health of the twin's game component, 0 when it cannot be found here.
int32_t MaximumOf(const NetHealthComponent& twin) {
  // Goes from the twin's owner handle to the net instance, then to the game instance and its
  // component. A result of 0 makes SetHealth request an update for every change, since no healing
  // step can be worked out.
  const NetInstance* owner = NetInstance::Resolve(twin.m_ComponentOwner.m_Handle.GetValue());
  const HealthComponent* component = owner != nullptr ? FindHealthComponent(owner->GetGameInstance()) : nullptr;
  return component != nullptr ? component->maximumHealth : 0;
}

}  // namespace

NetHealthComponent* NetHealthReplication::Resolve(uint32_t handle) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  if (object == nullptr || !object->IsAKindOf(NetHealthComponent::StaticClassId())) return nullptr;
  return static_cast<NetHealthComponent*>(object);
}

uint32_t NetHealthReplication::CreateDuplicate(const NetHealthStart& start) {
  return PublishTwin<NetHealthComponent>(start.ownerHandle, [&](NetHealthComponent& twin) {
    // The starting values are written straight into the data set, so the healing step test in
    // SetHealth plays no part here.
    twin.m_Data.m_HitPoints = start.health;
    twin.m_Data.m_VulnerableTime = start.timerTime;
    twin.m_Data.m_VulnerableDuration = start.timerDuration;
    // Cells are appended in order, so cell i becomes armour state i, the index SendCellValue and
    // SendCellActive use later. A null cell list adds none, whatever the count says.
    for (uint32_t i = 0; i < start.cellCount && start.cells != nullptr; ++i) {
      twin.AddArmorState(start.cells[i].active != 0, start.cells[i].value);
    }
  });
}

void NetHealthReplication::ReportError(uint32_t code) { Corvane::SignalErrorCode(code); }

void NetHealthReplication::SendHealth(uint32_t handle, int32_t health) {
  if (NetHealthComponent* twin = Resolve(handle)) twin->SetHealth(health, MaximumOf(*twin));
}

void NetHealthReplication::SendTimer(uint32_t handle, uint64_t time, uint32_t duration) {
  if (NetHealthComponent* twin = Resolve(handle)) twin->SetTimedState(time, duration);
}

void NetHealthReplication::SendCellValue(uint32_t handle, uint32_t flatIndex, int32_t value) {
  // The twin's result is dropped: an index past its armour states or an equal value changes
  // nothing, and the caller is not told.
  if (NetHealthComponent* twin = Resolve(handle)) twin->SetArmorValue(flatIndex, value);
}

void NetHealthReplication::SendCellActive(uint32_t handle, uint32_t flatIndex, bool active) {
  if (NetHealthComponent* twin = Resolve(handle)) twin->SetArmorFlag(flatIndex, active);
}

}  // namespace zyn
