/*
 * Pairs the pooled objects behind an event: a message and, when it carries data, the smallest
 * block that fits. NewMessage picks and attaches the block, and Release queues both, so callers
 * handle the message alone. The row order of the pool table and the arithmetic in
 * PayloadPoolForSize must agree.
 */
#include "engine/core/events/EventMessages.h"

#include <bit>

#include "engine/core/FatalError.h"

namespace zyn {
namespace {

const PoolDescriptor kEventPools[] = {
    PoolRow<SafePayloadBlock8>(0, "SafePayloadBlock8"),
    PoolRow<SafePayloadBlock16>(1, "SafePayloadBlock16"),
    PoolRow<SafePayloadBlock32>(2, "SafePayloadBlock32"),
    PoolRow<SafePayloadBlock64>(3, "SafePayloadBlock64"),
    PoolRow<SafePayloadBlock128>(4, "SafePayloadBlock128"),
    PoolRow<SafePayloadBlock256>(5, "SafePayloadBlock256"),
    PoolRow<SafePayloadBlock512>(6, "SafePayloadBlock512"),
    PoolRow<SafePayloadBlock1024>(7, "SafePayloadBlock1024"),
    PoolRow<SafePayloadBlock2048>(8, "SafePayloadBlock2048"),
    PoolRow<SafePayloadBlock4096>(9, "SafePayloadBlock4096"),
    PoolRow<SafePayloadBlock8192>(10, "SafePayloadBlock8192"),
    PoolRow<SafePayloadBlock16384>(11, "SafePayloadBlock16384"),
    PoolRow<SafePayloadBlock32768>(12, "SafePayloadBlock32768"),
    PoolRow<Msg>(EventSysObjMgr::kMsgPool, "Msg"),
    PoolRow<DeferredUnRegister>(EventSysObjMgr::kDeferredUnRegisterPool, "DeferredUnRegister"),
    kPoolTableEnd,
};

}  // namespace

// 20 bytes round up to 32, whose 5 trailing zeros give pool 2; sizes 1 to 8 share pool 0.
uint32_t PayloadPoolForSize(int32_t size) {
  const uint32_t rounded = std::bit_ceil(static_cast<uint32_t>(size));
  return rounded <= 8 ? 0 : static_cast<uint32_t>(std::countr_zero(rounded)) - 3;
}

EventSysObjMgr::EventSysObjMgr() : SystemObjMgr(kEventPools) {
  // Set on the payload pools alone; the message and unregistration pools keep their own delay.
  for (uint32_t pool = 0; pool <= kLastPayloadPool; ++pool) Pool(pool).releaseDelay = kPayloadReleaseDelay;
}

Msg* EventSysObjMgr::NewMessage(int32_t size) {
  if (size > kMaxEventPayload) FatalError("Event payload of %d bytes is above %d\n", size, kMaxEventPayload);
  auto* msg = static_cast<Msg*>(Allocate(kMsgPool));
  // A size of zero or less takes no block.
  if (size > 0) {
    // Every payload pool holds SafePayloadBlock objects: cross to their payload side.
    msg->payload = dynamic_cast<ISafePayloadBlock*>(Allocate(PayloadPoolForSize(size)));
  }
  return msg;
}

void EventSysObjMgr::Release(ObjBase* object) {
  if (object->poolIndex == kMsgPool) {
    auto* msg = static_cast<Msg*>(object);
    // A message already pending has had its block queued, so a repeated release must not queue it
    // again.
    if (msg->payload != nullptr && msg->releasePending == 0) SystemObjMgr::Release(&msg->payload->Object());
  }
  SystemObjMgr::Release(object);
}

}  // namespace zyn
