#include "net/objects/protocol/MessageBundle.h"

#include "net/objects/protocol/ObjDupMessages.h"

namespace Corvane {

bool MessageBundle::WouldOverflow(ByteStream& message, uint32_t options, uint32_t limit) const {
  if (IsEmpty()) return false;
  if ((options & kSendNow) != 0 && (options & kReliable) != 0) return true;
  const uint64_t body = message.GetBuffer()->GetLength() - kMessageTypeOffset;
  return uint64_t{GetSize()} + body + kMessageOverhead + kBundleTrailer > limit;
}

bool MessageBundle::IsFull(Time now, uint32_t limit, uint32_t maxAgeMs) const {
  if (IsEmpty()) return false;
  return Time::Subtract(now, started_) > static_cast<int64_t>(maxAgeMs) || uint64_t{GetSize()} + kBundleTrailer > limit;
}

void MessageBundle::Add(ByteStream& message, uint32_t options, Time now) {
  if (IsEmpty()) started_ = now;
  AddToBundle(bundle_, message);
  options_ |= options;
}

ByteStream& MessageBundle::Close() {
  CloseBundle(bundle_);
  return bundle_;
}

void MessageBundle::Clear() {
  bundle_.Reset();
  options_ = 0;
}

}  // namespace Corvane
