#pragma once
// One remote call sent one way (no answer awaited) with the given target flags, through a
// context released as soon as the call is on its way.
//
//   zyn::SendOneWay(zyn::kOneWayToDuplicas, [&](Corvane::RMCContext& call) { object.RMC_Detach(call); });

#include <cstdint>

#include "net/kit/calls/CallContext.h"
#include "net/objects/protocol/RMCContext.h"

namespace zyn {

/// The master's broadcast to its duplicas, an event to every station, a request to the master.
inline constexpr uint32_t kOneWayToDuplicas = Corvane::CallContext::kOneWay | Corvane::CallContext::kToDuplicas;
inline constexpr uint32_t kOneWayToEveryStation = Corvane::CallContext::kOneWay | Corvane::CallContext::kToAllStations;
inline constexpr uint32_t kOneWayToMaster = Corvane::CallContext::kOneWay | Corvane::CallContext::kToMaster;

template <class Send>
void SendOneWay(uint32_t flags, Send&& send) {
  auto* context = new Corvane::RMCContext(Corvane::DOHandle(), false);
  context->AddFlags(flags);
  send(*context);
  context->Release();
}

}  // namespace zyn
