#pragma once
// The timer of a packet that waits for its acknowledgement: its retransmission time-out,
// when it fires next, and an optional absolute deadline after which the packet is given up.
// Every outgoing packet built with FLAG_ACK_WANTED has one; the timeout queue of its stream
// arms it at each transmission.
//
//   record.SetRetransmitTimeOut(250);
//   record.Arm();                      // fires 250 ms from now
//   if (record.IsAwaited()) retransmit();

#include <cstdint>

#include "net/kit/time/KitClock.h"

namespace Corvane {

class TimeoutRecord {
 public:
  uint32_t GetRetransmitTimeOut() const { return retransmitTimeOut_; }
  void SetRetransmitTimeOut(uint32_t ms) { retransmitTimeOut_ = ms; }
  Time GetAwaitedTime() const { return awaited_; }
  /// Now is later than the awaited time.
  bool IsAwaited() const { return GetKitTime() > awaited_.value; }
  /// The awaited time becomes now plus the retransmission time-out.
  void Arm() { awaited_ = Time{GetKitTime() + retransmitTimeOut_}; }
  /// 0: no deadline.
  Time GetExpirationTime() const { return expiration_; }
  void SetExpirationTime(Time time) { expiration_ = time; }
  void SetExpirationDelay(uint32_t ms) { expiration_ = Time{GetKitTime() + ms}; }
  /// A deadline is set and now is later than it.
  bool IsExpired() const { return expiration_.value != 0 && GetKitTime() > expiration_.value; }

 private:
  uint32_t retransmitTimeOut_ = 0;
  Time awaited_;
  Time expiration_;
};

}  // namespace Corvane
