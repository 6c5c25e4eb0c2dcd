/*
 * Turns flag calls made with a plain handle into work on the replicated flag. The handle is looked
 * up, its class is checked, and the call then runs on the object or travels one way to another
 * station. Messages to the master ask for something (a capture, a position), while messages to the
 * duplicas announce what happened (captured, reset). A handle that finds no flag turns these calls
 * into no-ops.
 */
#include "game/net/components/NetFlagMatch.h"

#include <cstdint>

#include "engine/instance/Instance.h"
#include "game/net/components/NetComponent.h"
#include "game/net/components/NetFlagComponent.h"
#include "game/net/instances/OneWaySend.h"
#include "game/net/objects/NetVector3.h"
#include "net/kit/errors/LastError.h"
#include "net/objects/DOCore.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/protocol/RMCContext.h"

namespace zyn {

// The class check has to precede the cast: a handle can name any kind of replicated object, and
// static_cast verifies nothing.
NetFlagComponent* NetFlagMatch::Resolve(uint32_t handle) {
  Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  if (object == nullptr || !object->IsAKindOf(NetFlagComponent::StaticClassId())) return nullptr;
  return static_cast<NetFlagComponent*>(object);
}

// Unlike Resolve, this reports why a handle fails: nothing found gives the empty reference
// warning, another class the wrong class error.
bool NetFlagMatch::NetFlagValid(uint32_t handle) {
  const Corvane::DuplicatedObject* object = Corvane::DOCore::FindObject(Corvane::DOHandle(handle));
  if (object == nullptr) {
    Corvane::SignalErrorCode(Corvane::kWarningEmptyReference);
    return false;
  }
  if (!object->IsAKindOf(NetFlagComponent::StaticClassId())) {
    Corvane::SignalErrorCode(Corvane::kErrorWrongClass);
    return false;
  }
  return true;
}

// False also covers a handle that finds no flag, so it does not prove that another station is the
// master.
bool NetFlagMatch::NetFlagSettledMaster(uint32_t handle) {
  const NetFlagComponent* flag = Resolve(handle);
  return flag != nullptr && flag->IsSettledMaster();
}

uint32_t NetFlagMatch::PublishNetFlag(Instance& owner) {
  return PublishTwin<NetFlagComponent>(owner.netHandle, [](NetFlagComponent&) {});
}

void NetFlagMatch::SignalNetError(uint32_t code) { Corvane::SignalErrorCode(code); }

void NetFlagMatch::RequestCapture(uint32_t handle, Instance& capturer) {
  NetFlagComponent* flag = Resolve(handle);
  if (flag == nullptr) return;
  // The capturer travels as a handle, since an Instance address means nothing on another station.
  const Corvane::DOHandle captor(capturer.netHandle);
  SendOneWay(kOneWayToMaster, [&](Corvane::RMCContext& call) { flag->RMC_Capture(call, captor); });
}

void NetFlagMatch::SendCaptured(uint32_t handle) {
  if (NetFlagComponent* flag = Resolve(handle)) SendOneWay(kOneWayToDuplicas, [&](Corvane::RMCContext& call) { flag->RMC_Captured(call); });
}

void NetFlagMatch::SetNetCarrier(uint32_t handle, Instance* carrier) {
  if (NetFlagComponent* flag = Resolve(handle)) flag->SetCarrier(carrier);
}

void NetFlagMatch::SetNetPosition(uint32_t handle, const Vector3& position) {
  NetFlagComponent* flag = Resolve(handle);
  if (flag == nullptr || !flag->IsADuplica()) return;
  const NetVector3 at = ToNetVector(position);
  SendOneWay(kOneWayToMaster, [&](Corvane::RMCContext& call) { flag->RMC_SetResetPosition(call, at); });
}

void NetFlagMatch::SendReset(uint32_t handle) {
  if (NetFlagComponent* flag = Resolve(handle)) SendOneWay(kOneWayToDuplicas, [&](Corvane::RMCContext& call) { flag->RMC_Reset(call); });
}

}  // namespace zyn
