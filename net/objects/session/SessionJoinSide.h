#pragma once
// What the object-duplication protocol hands to the join jobs of this kit instance, for as
// long as this lives: each join request becomes a host job, the join-aborted byte and the
// welcome's URL table are the connection and station managers'. Joiners may ask for the
// capabilities the protocol accepts.
//
//   Corvane::DOCoreProtocols protocols(scheduler, transport);
//   Corvane::SessionJoinSide joins(protocols);   // installed until it goes

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "net/objects/protocol/JoinSide.h"

namespace Corvane {

class DOCoreProtocols;

class SessionJoinSide final : public JoinSide {
 public:
  explicit SessionJoinSide(DOCoreProtocols& protocols);
  ~SessionJoinSide() override;
  /// A request through no end point (the local station's own) is dropped.
  void QueueJoinRequest(EndPoint* from, const AuthenticationInfo& authentication, const JoinData& data) override;
  bool IsJoinAborted() override;
  /// This kit has no run-time extension: a welcome with its data is refused.
  bool ReadWelcome(ByteStream& in, bool parseTree) override;

 private:
  DOCoreProtocols& protocols_;
  zyn::ScopedService<JoinSide> use_;
  uint32_t acceptedBefore_;
};

}  // namespace Corvane
