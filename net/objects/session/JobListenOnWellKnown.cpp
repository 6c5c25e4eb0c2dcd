#include "net/objects/session/JobListenOnWellKnown.h"

#include "net/kit/components/SystemComponent.h"
#include "net/kit/core/MainLockHold.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/objects/DOCore.h"
#include "net/objects/DuplicatedObject.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/protocol/ObjDupProtocol.h"

namespace Corvane {

bool JobListenOnWellKnown::IsLowestOnThisMachine() {
  Station* local = Station::GetLocalStation();
  DOCore* core = DOCore::GetInstance();
  if (local == nullptr || core == nullptr) return false;
  const uint32_t machine = local->m_dsInfo.m_uiMachineUID;
  const uint32_t handle = local->PeekHandle().GetValue();
  for (DuplicatedObject* object : core->GetStore().GetAll()) {
    auto* station = dynamic_cast<Station*>(object);
    if (station != nullptr && station != local && station->m_dsInfo.m_uiMachineUID == machine &&
        station->PeekHandle().GetValue() < handle) {
      return false;
    }
  }
  return true;
}

void JobListenOnWellKnown::Execute() {
  MainLockHold hold;
  DOCore* core = DOCore::GetInstance();
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  if (core == nullptr || protocol == nullptr || core->GetCoreState().GetSetState() == SystemComponent::kTerminated) {
    return Complete();
  }
  if (!protocol->IsOnSessionPort() && IsLowestOnThisMachine()) protocol->ListenOnSessionPort(DefaultPort.Get());
  if (!protocol->IsOnSessionPort() && retriesLeft_ > 0) {
    --retriesLeft_;
    return Delay(kRetryDelayMs);
  }
  Complete();
}

}  // namespace Corvane
