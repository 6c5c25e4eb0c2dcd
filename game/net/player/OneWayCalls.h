#pragma once
// The player-info's one-way calls: a context that waits for no answer, to the object's master
// (0x404) or to every station holding a duplica (0x204), released by its caller once sent.
//
//   Corvane::RMCContext* call = zyn::OneWayCall(zyn::kToObjectMaster);
//   info.RMC_SetXP(*call, xp);
//   call->Release();

#include <cstdint>

#include "net/kit/calls/CallContext.h"
#include "net/objects/protocol/RMCContext.h"

namespace zyn {

inline constexpr uint32_t kToObjectMaster = Corvane::CallContext::kToMaster;
inline constexpr uint32_t kToObjectDuplicas = Corvane::CallContext::kToDuplicas;

inline Corvane::RMCContext* OneWayCall(uint32_t target) {
  auto* call = new Corvane::RMCContext(Corvane::DOHandle(), false);
  call->AddFlags(Corvane::CallContext::kOneWay | target);
  return call;
}

}  // namespace zyn
