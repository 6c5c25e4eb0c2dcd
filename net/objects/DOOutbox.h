#pragma once
// Where duplicated objects send what goes to other stations: DELETE to the duplicas, the
// creation call that carries a whole object to a station joining its duplication set,
// fetches and migrations, dataset updates, the remote actions of RootDO, the remote calls
// of the kit's own objects and the responses to received calls. Until the object-duplication protocol installs itself,
// the least default drops every message and counts it.
//
//   Corvane::GetDOOutbox().SendDelete(object, duplicationSet, flags);

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class Buffer;
class CallContext;
class Selection;

class DOOutbox {
 public:
  /// Send flag bit 0: reliable delivery.
  static constexpr uint32_t kSendReliable = 1;

  virtual ~DOOutbox() = default;
  /// One DELETE of `object`, for every station of the selection.
  virtual void SendDelete(DOHandle object, const Selection& stations, uint32_t flags) = 0;
  /// The creation call: `object` with its master and version and its datasets written for
  /// the station; `callId` 0 when the call answers no migration.
  virtual void SendCreate(DOHandle object, DOHandle master, uint8_t version, uint16_t callId, const Buffer& datasets,
                          DOHandle station, uint32_t flags) = 0;
  /// One UPDATE of a dataset of `object`, for every station of the selection.
  virtual void SendUpdate(DOHandle object, uint8_t index, const Buffer& fields, const Selection& stations,
                          uint32_t flags) = 0;
  /// A remote action (method id and its argument bytes) on `object`, for `station`.
  virtual void SendAction(DOHandle object, uint16_t methodId, const Buffer& arguments, DOHandle station,
                          uint32_t flags) = 0;
  /// FETCH of `object` for the local station, to its master.
  virtual void SendFetch(uint32_t callId, DOHandle object, DOHandle local, DOHandle master, uint32_t flags) = 0;
  /// The migration call of `object` from `oldMaster` to `newMaster` at `version`, with the
  /// stations of its duplication set, for one of them.
  virtual void SendMigration(uint32_t callId, DOHandle oldMaster, DOHandle object, DOHandle newMaster, uint8_t version,
                             const std::vector<DOHandle>& duplicationSet, DOHandle station, uint32_t flags) = 0;
  /// An asynchronous RMC_CALL of the method on `object` with its argument bytes, for
  /// `station`: the call takes its id from the object-duplication call register, so the
  /// RMC_RESPONSE finds it, and the object's class reads the answer's return values into
  /// `returnSlots`. The call (one reference, the caller's), never null; a call that could
  /// not be sent has ended already.
  virtual CallContext* StartCall(DOHandle object, uint16_t methodId, const Buffer& arguments, DOHandle station,
                                 const std::vector<void*>& returnSlots) = 0;
  /// A one-way RMC_CALL of the method on `object` with its argument bytes, for `station`
  /// (or the targets the call flags name: CallContext's kToMaster and the like, with
  /// kUnreliable and kSendImmediately); nobody answers it. False when it could not go.
  virtual bool SendOneWayCall(DOHandle object, uint16_t methodId, const Buffer& arguments, DOHandle station,
                              uint32_t callFlags) = 0;
  /// The RMC_RESPONSE of call `callId`: its outcome and return values, for `station`.
  virtual void SendResponse(uint16_t callId, const Buffer& response, DOHandle station, uint32_t flags) = 0;
  /// A whole framed message (length field, type and fields) through the station's send path,
  /// with the station send options (kSendReliable, kSendMarked, kSendImmediately); false
  /// when the station cannot take it.
  virtual bool SendMessage(DOHandle station, const Buffer& message, uint32_t options) = 0;

  /// Station send options beside kSendReliable.
  static constexpr uint32_t kSendMarked = 2;
  static constexpr uint32_t kSendImmediately = 8;
};

/// Drops every message and counts them.
class LeastDOOutbox final : public DOOutbox {
 public:
  void SendDelete(DOHandle, const Selection&, uint32_t) override { ++dropped_; }
  void SendCreate(DOHandle, DOHandle, uint8_t, uint16_t, const Buffer&, DOHandle, uint32_t) override { ++dropped_; }
  void SendUpdate(DOHandle, uint8_t, const Buffer&, const Selection&, uint32_t) override { ++dropped_; }
  void SendAction(DOHandle, uint16_t, const Buffer&, DOHandle, uint32_t) override { ++dropped_; }
  void SendFetch(uint32_t, DOHandle, DOHandle, DOHandle, uint32_t) override { ++dropped_; }
  void SendMigration(uint32_t, DOHandle, DOHandle, DOHandle, uint8_t, const std::vector<DOHandle>&, DOHandle,
                     uint32_t) override {
    ++dropped_;
  }
  /// The call ends failed at once: nobody would answer it.
  CallContext* StartCall(DOHandle, uint16_t, const Buffer&, DOHandle, const std::vector<void*>&) override;
  bool SendOneWayCall(DOHandle, uint16_t, const Buffer&, DOHandle, uint32_t) override {
    ++dropped_;
    return false;
  }
  void SendResponse(uint16_t, const Buffer&, DOHandle, uint32_t) override { ++dropped_; }
  bool SendMessage(DOHandle, const Buffer&, uint32_t) override {
    ++dropped_;
    return true;
  }
  /// Messages dropped so far.
  uint64_t GetDropped() const { return dropped_.load(std::memory_order_relaxed); }

 private:
  // Counted under the store lock or from single-threaded kits; relaxed is enough for a tally.
  std::atomic<uint64_t> dropped_{0};
};

zyn::ServiceSlot<DOOutbox>& DOOutboxSlot();
inline DOOutbox& GetDOOutbox() { return DOOutboxSlot().Get(); }

}  // namespace Corvane
