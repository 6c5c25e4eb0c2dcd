#pragma once
// A digest appended to and verified on a buffer, optionally folded to fewer bytes, and
// keys derived by hashing again and again.
//
//   Corvane::MD5Checksum md5;
//   md5.SetTruncatedSize(4);
//   md5.AppendChecksum(message);        // 4 folded digest bytes at the end
//   ...
//   if (!md5.VerifyChecksum(received)) drop;   // takes them off again

#include <cstdint>

#include "net/kit/memory/RootObject.h"
#include "net/kit/streams/Buffer.h"
#include "net/transport/keys/Key.h"

namespace Corvane {

class ChecksumAlgorithm : public RootObject {
 public:
  /// Appends the digest of all of `in` to `out`.
  virtual void Compute(Buffer& in, Buffer& out) = 0;
  virtual bool IsReady() const { return true; }
  /// Digest bytes.
  virtual uint32_t GetSize() const = 0;

  /// Appends the folded digest of the whole buffer; false when not ready.
  bool AppendChecksum(Buffer& buffer);
  /// Takes the folded digest off the end and compares it with that of the rest; false
  /// (the buffer left) when not ready or shorter than the digest.
  bool VerifyChecksum(Buffer& buffer);
  /// The key becomes the buffer's bytes digested `iterations` times.
  bool DeriveKey(Key& key, Buffer& buffer, uint32_t iterations);
  /// The same over the bytes of a text without its terminator.
  bool DeriveKey(Key& key, const char* text, uint32_t iterations);

  /// Digest bytes kept (0: the full size, taken at first use).
  void SetTruncatedSize(uint8_t size) { truncatedSize_ = size; }
  uint8_t GetTruncatedSize();

  /// XORs the bytes from `truncated` on into the last kept one: the digest's first
  /// `truncated` bytes are then the folded digest.
  static void Fold(uint8_t* digest, uint32_t size, uint32_t truncated);

 private:
  /// The folded digest of the first `length` bytes of the buffer into `out`.
  bool FoldedDigest(Buffer& buffer, uint32_t length, Buffer& out);

  uint8_t truncatedSize_ = 0;
};

}  // namespace Corvane
