#pragma once
// What the object-duplication protocol hands to the join sequence: a station's request
// to join (on the host), and the welcome, redirection and participant list (on the
// joining station, to its current join job). Until the join sequence installs its own,
// the least default counts and drops join requests and reads a welcome's station list
// only to check it.
//
//   protocol.SetJoinJob(&job);                    // the joining station's current job
//   Corvane::GetJoinSide().QueueJoinRequest(endPoint, authentication, joinData);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "net/kit/session/AuthenticationInfo.h"
#include "net/objects/DOCore.h"

namespace Corvane {

class ByteStream;
class EndPoint;

/// The join job of a joining station, as the protocol tells it what arrived.
class JoinJob {
 public:
  virtual ~JoinJob() = default;
  /// JOIN_RESPONSE: the response and its two values (the two handles for 1, 0 for 2).
  virtual void OnJoinResponse(uint8_t response, uint32_t first, uint32_t second) = 0;
  /// JOIN_RESPONSE 2: the session master's station URL to join instead.
  virtual void RedirectTo(const String& url) = 0;
  /// GET_PARTICIPANTS_RESPONSE: the message stands after its participating byte.
  virtual void OnParticipantsResponse(ByteStream& message, bool participating) = 0;
};

class JoinSide {
 public:
  virtual ~JoinSide() = default;
  /// A station asks to join through the end point (null for the local station).
  virtual void QueueJoinRequest(EndPoint* from, const AuthenticationInfo& authentication, const JoinData& data) = 0;
  /// The station connection manager's join-aborted byte.
  virtual bool IsJoinAborted() = 0;
  /// Reads a welcome's station list and, with `parseTree`, the run-time extension's
  /// data; false when they cannot be read.
  virtual bool ReadWelcome(ByteStream& in, bool parseTree) = 0;
};

/// No join sequence: requests are counted and dropped, a welcome's station list is
/// only checked.
class LeastJoinSide final : public JoinSide {
 public:
  void QueueJoinRequest(EndPoint*, const AuthenticationInfo&, const JoinData&) override { ++dropped_; }
  bool IsJoinAborted() override { return false; }
  bool ReadWelcome(ByteStream& in, bool parseTree) override;
  uint32_t GetDropped() const { return dropped_; }

 private:
  uint32_t dropped_ = 0;  // scheduler jobs only
};

zyn::ServiceSlot<JoinSide>& JoinSideSlot();
inline JoinSide& GetJoinSide() { return JoinSideSlot().Get(); }

}  // namespace Corvane
