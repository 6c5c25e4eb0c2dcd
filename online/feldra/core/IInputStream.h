#pragma once
// A stream of bytes read from the front: the body of a request or response as the HTTP
// client and the JSON reader see it.

#include <cstdint>

#include "online/feldra/core/ZObject.h"

namespace Feldra {

class IInputStream : public ZObject {
 public:
  /// Copies up to `n` bytes; returns how many there were.
  virtual uint32_t Read(void* destination, uint32_t n) = 0;
  /// The next byte, or -1 at the end.
  virtual int32_t ReadByte() = 0;
  /// Skips every byte left.
  virtual void SkipAll() = 0;
  /// Skips `n` bytes; false for a negative `n` or when the data ends first.
  virtual bool Skip(int64_t n) = 0;
  /// Reads from the start again; false when there is nothing to read.
  virtual bool Rewind() = 0;
  /// Goes to `position`; false when it cannot be reached.
  virtual bool Seek(uint32_t position) = 0;
  /// Every byte the stream holds, read or not.
  virtual uint32_t Size() const = 0;
  /// The bytes not read yet.
  virtual uint32_t Available() const = 0;
  uint32_t Position() const { return Size() - Available(); }
  bool IsAtEnd() const { return Available() == 0; }
};

}  // namespace Feldra
