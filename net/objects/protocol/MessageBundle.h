#pragma once
// Messages for one station gathered into one MESSAGE_BUNDLE: the send options of every
// message added are OR-ed together, and the bundle remembers when its first message came.
//
//   if (bundle.WouldOverflow(message, options, limit)) ... flush first
//   bundle.Add(message, options, now);
//   if (bundle.IsFull(now, limit, maxAgeMs)) ... flush

#include <cstdint>

#include "net/kit/streams/ByteStream.h"
#include "net/kit/time/Time.h"

namespace Corvane {

class MessageBundle {
 public:
  /// What a bundle adds around its messages: the length field and type byte before
  /// them; the zero length and the frame's checksum after them.
  static constexpr uint32_t kBundleHeader = 4 + 1;
  static constexpr uint32_t kBundleTrailer = 4 + 1;
  static constexpr uint32_t kBundleOverhead = kBundleHeader + kBundleTrailer;
  /// What each message adds: its embedded length.
  static constexpr uint32_t kMessageOverhead = 4;
  /// Send options that matter to bundles: reliable delivery, and sending at once.
  static constexpr uint32_t kReliable = 1;
  static constexpr uint32_t kSendNow = 8;

  bool IsEmpty() const { return bundle_.GetBuffer()->GetLength() == 0; }
  /// The bundle's bytes so far.
  uint32_t GetSize() const { return bundle_.GetBuffer()->GetLength(); }
  uint32_t GetOptions() const { return options_; }
  /// The message (a whole message: length field, type, fields) cannot join: the bundle
  /// holds messages and the message must go reliably at once, or it would pass the limit.
  bool WouldOverflow(ByteStream& message, uint32_t options, uint32_t limit) const;
  /// Older than the age or past the limit (a bundle exactly at the limit is neither).
  bool IsFull(Time now, uint32_t limit, uint32_t maxAgeMs) const;
  void Add(ByteStream& message, uint32_t options, Time now);
  /// Closes the bundle for sending; the caller sends it and then calls Clear.
  ByteStream& Close();
  void Clear();

 private:
  ByteStream bundle_;
  uint32_t options_ = 0;
  Time started_;
};

}  // namespace Corvane
