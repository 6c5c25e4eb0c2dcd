#pragma once
// The pace of a request body: how much the caller may still hand over, and how much the
// transport may send at a moment. A rate sends pieces of at most 256 bytes (and at most
// one second's worth), each followed by a pause of its length at that rate; the pauses
// are kept by the clock the transport asks with, never by sleeping. A chunked body
// without a length is unlimited and ends only when finished; the transport frames the
// chunks and the closing one.
//
//   Feldra::ZHttpStreamWriter writer;
//   writer.Set(600, false, 1000);
//   writer.Accept(600);
//   uint32_t now = writer.Take(clock, queued);     // 256, then 0 until 256 ms later

#include <cstdint>

namespace Feldra {

class ZHttpStreamWriter {
 public:
  static constexpr uint32_t kPieceBytes = 256;
  static constexpr int64_t kUnlimited = -1;

  /// A body of `limit` bytes (0 with `chunked`: unlimited) at `rate` bytes per second (0: no limit).
  void Set(uint32_t limit, bool chunked, uint32_t rate);
  /// Takes `n` more bytes from the caller; false when the body has ended or they pass its length.
  bool Accept(uint32_t n);
  /// How many of the `queued` bytes may go at `now` (ms); counts them as sent.
  uint32_t Take(int64_t now, uint32_t queued);
  /// Ends an unlimited chunked body; false for a plain body. True once the body has ended.
  bool Finish();

  /// Bytes the caller may still hand over; kUnlimited for an unlimited chunked body.
  int64_t Remaining() const;
  /// Every byte has been handed over (or an unlimited body was finished).
  bool Ended() const;
  /// Ended and every byte taken by the transport.
  bool Drained() const { return Ended() && sent_ == accepted_; }
  int64_t NextSendTime() const { return nextSendTime_; }
  uint32_t Sent() const { return sent_; }

 private:
  bool Unlimited() const { return limit_ == kUnlimited; }

  int64_t nextSendTime_ = 0;
  int64_t limit_ = 0;
  uint32_t accepted_ = 0;
  uint32_t sent_ = 0;
  uint32_t rate_ = 0;
  bool chunked_ = false;
  bool finished_ = false;
};

}  // namespace Feldra
