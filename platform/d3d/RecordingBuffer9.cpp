/*
 * Lends out pointers into a byte vector sized once at construction, one lock at a time, and stays
 * in a pool tally from CountIn to the last release.
 */
#include "platform/d3d/RecordingBuffer9.h"

#include "platform/d3d/InjectedFailures.h"

namespace platform::d3d {

Buffer9::Buffer9(const BufferDescription9& description) : description_(description), bytes_(description.length, 0) {}

Result Buffer9::Lock(uint32_t offset, uint32_t size, void** bits, uint32_t flags) {
  *bits = nullptr;
  if (locked_ || offset > description_.length) return kError9InvalidCall;
  if (size == 0) size = description_.length - offset;
  // Compares with the space left, as offset + size could wrap: in 64 bytes, offset 48 allows at
  // most 16.
  if (size > description_.length - offset) return kError9InvalidCall;
  if (const Result injected = TakeInjectedFailure(CallKind::Map); injected != kOk) return injected;
  locked_ = true;
  ++locks_;
  if ((flags & kLock9Discard) != 0) ++discards_;
  *bits = bytes_.data() + offset;
  return kOk;
}

Result Buffer9::Unlock() {
  if (!locked_) return kError9InvalidCall;
  locked_ = false;
  return kOk;
}

void Buffer9::CountIn(const DefaultPoolTally9& tally) {
  // Leaves the earlier tally first, so the buffer is counted once.
  if (tally_) tally_->Remove();
  tally_ = tally;
  tally_->Add();
}

void Buffer9::OnLastRelease() {
  if (tally_) tally_->Remove();
  tally_.reset();
}

}  // namespace platform::d3d
