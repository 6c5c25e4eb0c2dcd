#pragma once
// Where the replicated player's one-way calls go: the object's master (0x404), its duplicas
// (0x204), every station (0x1004, which reaches this one too), or the host (the station that
// masters the session object; none without a session). Each context is released once sent.
//
//   zyn::SendPlayerCall(zyn::PlayerCallTarget::kHost, [&](Corvane::RMCContext& call) { ... });

#include "net/kit/calls/CallContext.h"
#include "net/kit/objects/DOHandle.h"
#include "net/objects/builtin/Session.h"
#include "net/objects/protocol/RMCContext.h"

namespace zyn {

enum class PlayerCallTarget { kMaster, kDuplicas, kEveryStation, kHost };

/// The station that masters the session object; the empty handle without a session.
inline Corvane::DOHandle SessionHostStation() {
  const Corvane::Session* session = Corvane::Session::GetInstance();
  return session != nullptr ? session->GetMasterStation().GetHandle() : Corvane::DOHandle();
}

template <class Send>
void SendPlayerCall(PlayerCallTarget target, Send&& send) {
  using Corvane::CallContext;
  const bool host = target == PlayerCallTarget::kHost;
  auto* call = new Corvane::RMCContext(host ? SessionHostStation() : Corvane::DOHandle(), false);
  uint32_t flags = CallContext::kOneWay;
  if (target == PlayerCallTarget::kMaster) flags |= CallContext::kToMaster;
  if (target == PlayerCallTarget::kDuplicas) flags |= CallContext::kToDuplicas;
  // Every station includes this one: the local flag beside it would apply the call twice here.
  if (target == PlayerCallTarget::kEveryStation) flags |= CallContext::kToAllStations;
  call->AddFlags(flags);
  send(*call);
  call->Release();
}

}  // namespace zyn
