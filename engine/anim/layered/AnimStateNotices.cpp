/*
 * Fills a notice record in the query scratch buffer and returns a pointer to it, so callers have
 * nothing to free.
 */
#include "engine/anim/layered/AnimStateNotices.h"

#include "engine/instance/QueryScratchBuffer.h"

namespace zyn {

namespace {

const AnimStateNotice* Push(const AnimStateNotice& notice) {
  auto* record = static_cast<AnimStateNotice*>(QueryScratchBuffer::Alloc(sizeof(AnimStateNotice)));
  *record = notice;
  return record;
}

}  // namespace

const AnimStateNotice* BuildAnimationNotice(Instance* instance, uint32_t serial, const void* user) {
  // Only the low byte survives: a user word of 0x1234 gives 0x34, so values that differ above it
  // look alike.
  const auto low = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(user) & 0xFF);
  return Push({instance, serial, low, kAnimNoticeAnimation, nullptr});
}

const AnimStateNotice* BuildObjectNotice(Instance* instance, const void* object, uint8_t value) {
  return Push({instance, 0, value, kAnimNoticeObject, object});
}

}  // namespace zyn
