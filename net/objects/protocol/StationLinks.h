#pragma once
// The local side of the connection to each station: its transport end point, its two
// outgoing bundles (reliable and other) and the send path through which every
// object-duplication message to that station goes. Messages to the local station are
// delivered locally; others are bundled, or sent at once with option 8 or while bundling
// is off. It is also the station flush that the bundling policy's job runs.
//
//   links.SetEndPoint(station, endPoint);             // held in its stream
//   links.SendMessage(station, *message, kSendReliable);
//   links.FlushAllStations();                          // every station's bundles out
//
// Kept by station handle beside the station objects of the store: the send path frames
// and sends, which the objects' own layer does not.

#include <cstdint>
#include <map>
#include <memory>

#include "net/kit/errors/Result.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/time/Time.h"
#include "net/objects/protocol/MessageBundle.h"
#include "net/transport/streams/StationFlush.h"

namespace Corvane {

class ByteStream;
class BundlingPolicy;
class DuplicatedObject;
class EndPoint;
class ObjDupProtocol;
class PRUDPEndPoint;

class StationLinks : public StationFlush {
 public:
  /// Send options: reliable, marked, at once.
  static constexpr uint32_t kSendReliable = 1;
  static constexpr uint32_t kSendMarked = 2;
  static constexpr uint32_t kSendNow = 8;
  /// The bundles' oldest age by default, and their own size limit (none).
  static constexpr uint32_t kDefaultMaxAgeMs = 75;
  static constexpr uint32_t kNoSizeLimit = 0xFFFFFFFFu;
  /// The reason a requested end-point fault gives.
  static constexpr uint32_t kRequestedFault = 5;

  /// Without a policy nothing is bundled.
  StationLinks(ObjDupProtocol& protocol, const BundlingPolicy* policy);
  ~StationLinks() override;
  StationLinks(const StationLinks&) = delete;
  StationLinks& operator=(const StationLinks&) = delete;

  /// The station's end point (null: none), held in its stream while set.
  void SetEndPoint(DOHandle station, PRUDPEndPoint* endPoint);
  PRUDPEndPoint* GetEndPoint(DOHandle station) const;
  /// Flushes the bundles, then takes the end point out (the caller holds it now).
  PRUDPEndPoint* DetachEndPoint(DOHandle station);
  bool IsConnected(DOHandle station) const;
  ObjDupProtocol& GetProtocol() const { return protocol_; }
  bool IsEndPointFaulty(DOHandle station) const;
  /// The station whose end point it is; 0 when none.
  DOHandle FindStation(const EndPoint* endPoint) const;
  /// Asks every remote station's end point to fail with reason 5, at once with `now`,
  /// else at its next check; false, stopping there, at the first without an end point.
  bool FaultRemoteEndPoints(bool now);
  /// The same for one station; false without an end point.
  bool ForceEndPointFault(DOHandle station, bool now);
  /// The trace of the station's end point with the flags (nothing without one).
  void TraceEndPoint(DOHandle station, uint32_t flags) const;
  /// The station's object is gone: its bundles are dropped unsent and its end point let go.
  void DropLink(DOHandle station);
  /// The station's end of stream arrived (cleared when a new end point is set).
  void MarkEndOfStream(DOHandle station);
  bool HasReachedEndOfStream(DOHandle station) const;

  /// Deliver, true on success.
  bool SendMessage(DOHandle station, ByteStream& message, uint32_t options);
  /// The same to a station object at hand (a member of a selection), not looked up again.
  bool SendMessage(DuplicatedObject& station, ByteStream& message, uint32_t options);
  /// The local station: delivered locally; a station without its object: UnknownOutcome;
  /// others: Send.
  Result Deliver(DOHandle station, ByteStream& message, uint32_t options);
  /// Through the bundles or straight to the end point; UnknownOutcome when not connected.
  Result Send(DOHandle station, ByteStream& message, uint32_t options);
  /// The other bundle, then the reliable one; UnknownOutcome when not connected.
  Result FlushBundles(DOHandle station);
  void FlushAllStations() override;

  void SetMaxBundleSize(uint32_t bytes) { maxSize_ = bytes; }
  void SetMaxBundleAge(uint32_t ms) { maxAgeMs_ = ms; }
  /// Bundles flushed so far (those that held messages).
  uint64_t GetFlushCount() const { return flushes_; }

 private:
  struct Link {
    PRUDPEndPoint* endPoint = nullptr;
    MessageBundle reliable;
    MessageBundle other;
    bool endOfStream = false;
  };
  Link* FindLink(DOHandle station) const;
  bool SendMessageTo(DuplicatedObject* object, DOHandle station, ByteStream& message, uint32_t options);
  Result DeliverTo(DuplicatedObject* object, DOHandle station, ByteStream& message, uint32_t options);
  Result Flush(Link& link, MessageBundle& bundle);
  uint32_t BundleLimit(const Link& link) const;
  bool IsBundling() const;

  ObjDupProtocol& protocol_;
  const BundlingPolicy* policy_;
  std::map<uint32_t, std::unique_ptr<Link>> links_;
  uint32_t maxSize_ = kNoSizeLimit;
  uint32_t maxAgeMs_ = kDefaultMaxAgeMs;
  uint64_t flushes_ = 0;
  Time sendClock_;  // the kit clock as last read for the bundles' age
};

}  // namespace Corvane
