#pragma once
// The body of an answer as its caller reads it. The transport hands over the body bytes
// with any chunked coding already undone; the reader keeps them until read, counts what
// was read, knows the declared length and when the body has ended. A body is bounded:
// bytes past the declared length or past 16 MiB are refused, and the transfer ends with
// error 5.
//
//   Feldra::ZHttpStreamReader body;
//   body.Init(-1, true);                 // chunked, no length
//   body.Deliver("hello", 5);            // the transport's write callback
//   body.EndTransfer();                  // the transfer completed
//   body.Read(word, 5);                  // "hello"; then AtEnd(), GetContentLength() == 5

#include <cstdint>

#include "online/feldra/core/IInputStream.h"
#include "online/feldra/core/ZMemoryBufferChain.h"

namespace Feldra {

class ZHttpStreamReader : public IInputStream {
 public:
  static constexpr int64_t kNoLength = -1;
  static constexpr int64_t kMaxBodyBytes = 16 * 1024 * 1024;
  static constexpr uint32_t kSkipPiece = 256;

  ZHttpStreamReader() : received_(true) {}
  /// Starts a body of `contentLength` bytes (kNoLength when none was given), chunked or not.
  void Init(int64_t contentLength, bool chunked);
  /// Keeps the transport's next decoded bytes; false when they pass the body's bounds.
  bool Deliver(const void* bytes, uint32_t n);
  /// No further byte will arrive: the transfer completed or failed.
  void EndTransfer() { transferEnded_ = true; }

  uint32_t Read(void* destination, uint32_t n) override;
  int32_t ReadByte() override;
  /// Reads out every byte that has arrived.
  void SkipAll() override;
  bool Skip(int64_t n) override;
  /// A body cannot be read again.
  bool Rewind() override { return false; }
  /// Skips forward to `position` when it lies between the bytes read and the length.
  bool Seek(uint32_t position) override { return SkipTo(position); }
  uint32_t Size() const override { return bytesRead_ + received_.Available(); }
  uint32_t Available() const override { return received_.Available(); }

  bool SkipTo(int64_t position);
  /// 0 once a chunked body ended; kNoLength when no length is known; else what is left.
  int64_t Remaining() const;
  bool AtEnd() const;
  /// The declared length; a chunked body's length once it ended.
  int64_t GetContentLength() const { return ChunkedEnded() ? bytesRead_ : contentLength_; }
  uint32_t BytesRead() const { return bytesRead_; }
  const char* ClassName() const { return "ZHttpStreamReader"; }

 private:
  bool ChunkedEnded() const { return chunked_ && transferEnded_ && received_.Available() == 0; }

  ZMemoryBufferChain received_;
  int64_t contentLength_ = 0;
  uint32_t bytesRead_ = 0;
  uint32_t bytesReceived_ = 0;
  bool chunked_ = false;
  bool transferEnded_ = false;
};

}  // namespace Feldra
