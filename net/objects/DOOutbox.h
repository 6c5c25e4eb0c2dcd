#pragma once
// Where duplicated objects send what goes to other stations: DELETE to the duplicas, the
// creation call that carries a whole object to a station joining its duplication set, and
// the remote actions of RootDO. Until the object-duplication protocol installs itself,
// the least default drops every message and counts it.
//
//   Corvane::GetDOOutbox().SendDelete(object, station);

#include <cstdint>

#include "engine/core/statics/Service.h"
#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class Buffer;

class DOOutbox {
 public:
  /// Send flag bit 0: reliable delivery.
  static constexpr uint32_t kSendReliable = 1;

  virtual ~DOOutbox() = default;
  /// DELETE of `object` to one station of its duplication set.
  virtual void SendDelete(DOHandle object, DOHandle station, uint32_t flags) = 0;
  /// The creation call: `object` with its master and version and its datasets written for
  /// the station; `callId` 0 when the call answers no migration.
  virtual void SendCreate(DOHandle object, DOHandle master, uint8_t version, uint16_t callId, const Buffer& datasets,
                          DOHandle station, uint32_t flags) = 0;
  /// A remote action (method id and its argument bytes) on `object`, for `station`.
  virtual void SendAction(DOHandle object, uint16_t methodId, const Buffer& arguments, DOHandle station,
                          uint32_t flags) = 0;
};

/// Drops every message and counts them.
class LeastDOOutbox final : public DOOutbox {
 public:
  void SendDelete(DOHandle, DOHandle, uint32_t) override { ++dropped_; }
  void SendCreate(DOHandle, DOHandle, uint8_t, uint16_t, const Buffer&, DOHandle, uint32_t) override { ++dropped_; }
  void SendAction(DOHandle, uint16_t, const Buffer&, DOHandle, uint32_t) override { ++dropped_; }
  /// Messages dropped so far.
  uint64_t GetDropped() const { return dropped_; }

 private:
  uint64_t dropped_ = 0;
};

zyn::ServiceSlot<DOOutbox>& DOOutboxSlot();
inline DOOutbox& GetDOOutbox() { return DOOutboxSlot().Get(); }

}  // namespace Corvane
