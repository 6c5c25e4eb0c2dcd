#pragma once
// The pooled objects of the event system: messages, their payload blocks (8 to 32768
// bytes by powers of two) and deferred unregistration records, and the manager that
// pools them. A payload block lives one full frame after its release, so a queued
// message's payload stays valid through the next frame's event step.
//
//   zyn::Msg* msg = manager.NewMessage(sizeof(hit));             // block from pool 1 (16 bytes)
//   memcpy(msg->payload->GetPayload(), &hit, sizeof(hit));
//   manager.Release(msg);                                        // the block goes too

#include <cstddef>
#include <cstdint>

#include "engine/core/events/EventId.h"
#include "engine/core/pools/SystemObjMgr.h"

namespace zyn {

struct EventRegistration;

/// The payload side of a payload block.
class ISafePayloadBlock {
 public:
  /// The payload bytes, 16-byte aligned.
  virtual void* GetPayload() = 0;
  /// The pooled object of this block.
  virtual ObjBase& Object() = 0;

 protected:
  ~ISafePayloadBlock() = default;
};

/// A pooled block of N payload bytes.
template <uint32_t N>
class SafePayloadBlock final : public ISafePayloadBlock, public ObjBase {
 public:
  static constexpr uint32_t kBytes = N;
  void* GetPayload() override { return payload_; }
  ObjBase& Object() override { return *this; }

 private:
  alignas(16) uint8_t payload_[N];
};

using SafePayloadBlock8 = SafePayloadBlock<8>;
using SafePayloadBlock16 = SafePayloadBlock<16>;
using SafePayloadBlock32 = SafePayloadBlock<32>;
using SafePayloadBlock64 = SafePayloadBlock<64>;
using SafePayloadBlock128 = SafePayloadBlock<128>;
using SafePayloadBlock256 = SafePayloadBlock<256>;
using SafePayloadBlock512 = SafePayloadBlock<512>;
using SafePayloadBlock1024 = SafePayloadBlock<1024>;
using SafePayloadBlock2048 = SafePayloadBlock<2048>;
using SafePayloadBlock4096 = SafePayloadBlock<4096>;
using SafePayloadBlock8192 = SafePayloadBlock<8192>;
using SafePayloadBlock16384 = SafePayloadBlock<16384>;
using SafePayloadBlock32768 = SafePayloadBlock<32768>;

/// A message: what a listener receives.
class Msg final : public ObjBase {
 public:
  void Reset() override {
    userWord = 0;
    payload = nullptr;
    instanceId = 0;
  }
  /// The payload bytes, or null for a message without payload.
  void* GetPayload() const { return payload != nullptr ? payload->GetPayload() : nullptr; }

  uint32_t userWord = 0;
  ISafePayloadBlock* payload = nullptr;
  uint32_t instanceId = 0;  // intro unique id of the instance it was sent to, 0 for none
};

/// A listener's registration waiting for removal at the next event step.
class DeferredUnRegister final : public ObjBase {
 public:
  static constexpr uint8_t kGlobal = 1;
  static constexpr uint8_t kImmediate = 2;
  void Reset() override {
    node = nullptr;
    eventId = 0;
  }
  void Clear() override { node = nullptr; }
  ~DeferredUnRegister() override { node = nullptr; }

  uint8_t flags = 0;
  EventRegistration* node = nullptr;
  EventId eventId = 0;
  uint32_t instanceId = 0;
};

/// The largest payload a message carries.
constexpr int32_t kMaxEventPayload = 32768;

/// The payload pool of a size from 1 to 32768: 0 up to 8 bytes, then log2(size) - 3
/// after rounding up to a power of two.
uint32_t PayloadPoolForSize(int32_t size);

class EventSysObjMgr final : public SystemObjMgr {
 public:
  static constexpr uint32_t kLastPayloadPool = 12;
  static constexpr uint32_t kMsgPool = 13;
  static constexpr uint32_t kDeferredUnRegisterPool = 14;
  /// Processings a released payload block waits.
  static constexpr uint32_t kPayloadReleaseDelay = 2;

  EventSysObjMgr();

  /// A message with, for a positive size, a payload block of at least that many bytes.
  /// A size above 32768 is fatal: no block could hold it.
  Msg* NewMessage(int32_t size);
  /// Queues the object for release; a message's payload block is queued in its own
  /// pool first.
  void Release(ObjBase* object);
};

}  // namespace zyn
