/*
 * Connects the protocol's join events to this kit instance's managers by installing itself in the
 * join-side slot. While it lives it also replaces the global accepted option mask, so nested
 * instances must be destroyed in reverse order for the first mask to come back.
 */
#include "net/objects/session/SessionJoinSide.h"

#include "net/kit/jobs/Scheduler.h"
#include "net/kit/session/KitSettings.h"
#include "net/objects/protocol/DOCoreProtocols.h"
#include "net/objects/session/JobProcessJoinRequest.h"
#include "net/transport/prudp/PRUDPEndPoint.h"

namespace Corvane {

// The old mask is read in the initializer list, before the body overwrites it.
SessionJoinSide::SessionJoinSide(DOCoreProtocols& protocols)
    : protocols_(protocols), use_(JoinSideSlot(), *this), acceptedBefore_(GetKitSettings().acceptedOptionMask) {
  GetKitSettings().acceptedOptionMask = JobProcessJoinRequest::kAcceptedCapabilities;
}

SessionJoinSide::~SessionJoinSide() { GetKitSettings().acceptedOptionMask = acceptedBefore_; }

void SessionJoinSide::QueueJoinRequest(EndPoint* from, const AuthenticationInfo& authentication,
                                       const JoinData& data) {
  auto* endPoint = dynamic_cast<PRUDPEndPoint*>(from);
  // The cast also yields null for a null end point, so that request is dropped too.
  if (endPoint == nullptr) return;
  protocols_.GetProtocol().GetScheduler().Queue(
      new JobProcessJoinRequest(protocols_.GetStationManager(), endPoint, authentication, data));
}

bool SessionJoinSide::IsJoinAborted() { return protocols_.GetConnectionManager().IsJoinAborted(); }

bool SessionJoinSide::ReadWelcome(ByteStream& in, bool parseTree) {
  // With parse tree data the stream is left unread, as the test comes before ReadURLTable.
  return !parseTree && protocols_.GetStationManager().ReadURLTable(in);
}

}  // namespace Corvane
