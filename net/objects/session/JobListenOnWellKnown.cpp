#include "net/objects/session/JobListenOnWellKnown.h"

#include "net/kit/core/MainLockHold.h"
#include "net/kit/instances/KitGlobals.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOStore.h"
#include "net/objects/builtin/Station.h"
#include "net/objects/protocol/ObjDupProtocol.h"
#include "net/transport/network/Network.h"
#include "net/transport/udp/UDPTransport.h"

namespace Corvane {

bool JobListenOnWellKnown::IsFirstOfItsMachine() {
  Station* local = Station::GetLocalStation();
  DOCore* core = DOCore::GetInstance();
  if (local == nullptr || core == nullptr) return false;
  const uint32_t machine = local->m_dsInfo.m_uiMachineUID;
  const DOHandle own = local->PeekHandle();
  for (DuplicatedObject* object : core->GetStore().GetAll()) {
    auto* station = dynamic_cast<Station*>(object);
    // A station already removed (its object only waiting to be let go) holds nothing.
    if (station != nullptr && station != local && station->HasFlag(DuplicatedObject::kFlagMainRef) &&
        station->m_dsInfo.m_uiMachineUID == machine &&
        station->PeekHandle().GetValue() < own.GetValue()) {
      return false;
    }
  }
  return true;
}

void JobListenOnWellKnown::Execute() {
  MainLockHold hold;
  ObjDupProtocol* protocol = ObjDupProtocol::GetInstance();
  Network* network = Network::GetInstance();
  const uint16_t port = DefaultPort.Get();
  // Without a well-known port (0: the transport chooses) there is nothing to take over.
  if (DOCore::GetInstance() == nullptr || DOCore::IsCoreClosing() || protocol == nullptr || network == nullptr ||
      network->GetTransport() == nullptr || port == 0) {
    return;
  }
  if (!protocol->IsListeningOnSessionPort() && IsFirstOfItsMachine()) {
    protocol->ListenOnSessionPort(*network->GetTransport(), port);
  }
  if (protocol->IsListeningOnSessionPort() || retries_ == 0) return;
  --retries_;
  Delay(kRetryDelayMs);
}

}  // namespace Corvane
