#include "online/feldra/net/ZHttpStreamWriter.h"

#include <algorithm>

namespace Feldra {
namespace {

constexpr int64_t kPaceMillisecondsPerSecond = 1000;

}  // namespace

void ZHttpStreamWriter::Set(uint32_t limit, bool chunked, uint32_t rate) {
  limit_ = (limit == 0 && chunked) ? kUnlimited : limit;
  chunked_ = chunked;
  rate_ = rate;
  nextSendTime_ = 0;
  accepted_ = 0;
  sent_ = 0;
  finished_ = false;
}

bool ZHttpStreamWriter::Accept(uint32_t n) {
  if (Ended()) return false;
  if (!Unlimited() && n > static_cast<uint64_t>(limit_) - accepted_) return false;
  accepted_ += n;
  return true;
}

uint32_t ZHttpStreamWriter::Take(int64_t now, uint32_t queued) {
  queued = std::min(queued, accepted_ - sent_);
  if (queued == 0) return 0;
  if (rate_ == 0) {
    sent_ += queued;
    return queued;
  }
  if (now < nextSendTime_) return 0;
  const uint32_t piece = std::min({queued, kPieceBytes, rate_});
  nextSendTime_ = now + static_cast<int64_t>(piece) * kPaceMillisecondsPerSecond / rate_;
  sent_ += piece;
  return piece;
}

bool ZHttpStreamWriter::Finish() {
  if (!chunked_) return false;
  if (Unlimited() || Remaining() == 0) finished_ = true;
  return Ended();
}

int64_t ZHttpStreamWriter::Remaining() const {
  if (Unlimited()) return kUnlimited;
  return std::max<int64_t>(limit_ - accepted_, 0);
}

bool ZHttpStreamWriter::Ended() const {
  if (Unlimited()) return finished_;
  return accepted_ >= limit_;
}

}  // namespace Feldra
