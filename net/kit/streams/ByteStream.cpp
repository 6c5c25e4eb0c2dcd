/*
 * Appends values at the end of a reference-counted buffer and extracts them from a separate read
 * position. Failed appends and short reads set an error flag that stays set until Reset, so a
 * caller can run several operations and check once. Strings travel as a two-byte count followed by
 * UTF-8 bytes, the terminator included in the count. The buffer may be shared with other holders,
 * so its length can change between calls and is asked for afresh each time.
 */
#include "net/kit/streams/ByteStream.h"

#include <algorithm>
#include <bit>

#include "engine/core/text/Utf16.h"
#include "net/kit/log/Log.h"
#include "net/kit/memory/MemoryManager.h"

namespace Corvane {

static_assert(std::endian::native == std::endian::little, "the wire order is copied as the host's");

namespace {

constexpr uint32_t kStringCountBytes = 2;

// Traces "<prefix> n <middle> maximum" at level Error when the event log passes it.
void TraceSizeError(const char* prefix, uint32_t n, uint32_t maximum) {
  if (!EventLog::GetInstance().Passes(kLogError)) return;
  StringStream text;
  text.Append(prefix).Append(n).Append(" exceeding max of ").Append(maximum);
  Trace(kLogError, text);
}

}  // namespace

ByteStream::ByteStream() : buffer_(new Buffer(Buffer::kUsualCapacity)) {}

// The reference taken here is the one the destructor releases, so the caller keeps its own.
ByteStream::ByteStream(Buffer* buffer) : buffer_(buffer) {
  if (buffer_ != nullptr) buffer_->AddRef();
}

ByteStream::~ByteStream() {
  if (buffer_ != nullptr) buffer_->Release();
}

void ByteStream::Reset() {
  // Clears the buffer itself, so other holders of it see it empty too.
  if (buffer_ != nullptr) buffer_->Clear();
  error_ = false;
  position_ = 0;
}

uint32_t ByteStream::Remaining() const {
  if (buffer_ == nullptr) return 0;
  const uint32_t length = buffer_->GetLength();
  // The position can lie beyond the length once the buffer has been shortened; a plain subtraction
  // would then wrap to a huge count.
  return position_ < length ? length - position_ : 0;
}

// Checks without moving the position. The message is built only when the log would pass it.
bool ByteStream::CheckLimit(uint32_t n) {
  if (Remaining() >= n) return true;
  if (EventLog::GetInstance().Passes(kLogError)) {
    StringStream text;
    text.Append("ByteStream limit is exceeded by request of ").Append(n).Append(" bytes. Length:");
    text.Append(buffer_ != nullptr ? buffer_->GetLength() : 0u).Append(" Position: ").Append(position_);
    Trace(kLogError, text);
  }
  error_ = true;
  return false;
}

bool ByteStream::Append(const void* source, uint32_t size, uint32_t count) {
  const uint64_t n = uint64_t{size} * count;
  // kAppend serves here as the largest 32-bit number, so a product that does not fit is refused
  // before the cast.
  if (buffer_ == nullptr || n > Buffer::kAppend || !buffer_->Write(source, static_cast<uint32_t>(n))) {
    error_ = true;
    return false;
  }
  return true;
}

// A short read still delivers what is left: asking for 4 bytes with 3 remaining copies 3, moves
// the position to the end, sets the error flag and returns false. The destination is then partly
// overwritten.
bool ByteStream::Extract(void* destination, uint32_t size, uint32_t count) {
  const uint64_t wanted = uint64_t{size} * count;
  const uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(wanted, Buffer::kAppend));
  const bool complete = wanted == n && CheckLimit(n);
  if (wanted != n) error_ = true;
  const uint32_t copied = complete ? n : Remaining();
  if (copied != 0) std::memcpy(destination, buffer_->GetData() + position_, copied);
  position_ += copied;
  return complete;
}

// Measures the UTF-8 size first, then converts and writes. "Harbour" takes 2 + 8 bytes and an
// empty string 2 + 1, while a null text writes nothing and still succeeds.
bool ByteStream::AppendString(const char16_t* text, uint32_t maximum) {
  if (text == nullptr) return true;
  maximum = std::min(maximum, kMaxStringBytes);
  const int bytes = zyn::Utf16ToUtf8(text, -1, nullptr, 0);  // the terminator included
  const uint32_t n = bytes > 0 ? static_cast<uint32_t>(bytes) : 0;
  if (n == 0 || n > maximum) {
    TraceSizeError("ByteStream::AppendString: Trying to append an encoded string of size ", n, maximum);
    error_ = true;
    return false;
  }
  char stackArea[256];
  char* utf8 = n <= sizeof(stackArea) ? stackArea : static_cast<char*>(MemoryManager::Allocate(MemoryManager::GetDefault(), n));
  bool written = false;
  // The second conversion must yield the size measured by the first, since that size is written as
  // the count.
  if (utf8 != nullptr && zyn::Utf16ToUtf8(text, -1, utf8, static_cast<int>(n)) == bytes) {
    const auto count = static_cast<uint16_t>(n);
    unsigned char encoded[kStringCountBytes + sizeof(stackArea)];
    // One write for the count and the bytes, so a refused write leaves nothing behind.
    if (n <= sizeof(stackArea)) {
      std::memcpy(encoded, &count, kStringCountBytes);
      std::memcpy(encoded + kStringCountBytes, utf8, n);
      written = Append(encoded, kStringCountBytes + n, 1);
    } else {
      // The count and the text are written separately here, so the old length is restored if the
      // second write fails; a count without its text would derail the reader.
      const uint32_t before = buffer_ != nullptr ? buffer_->GetLength() : 0;
      written = Append(&count, kStringCountBytes, 1) && Append(utf8, n, 1);
      if (!written && buffer_ != nullptr) buffer_->SetLength(before);
    }
  } else {
    error_ = true;
  }
  if (utf8 != stackArea) MemoryManager::Free(MemoryManager::GetDefault(), utf8);
  return written;
}

bool ByteStream::ExtractString(char16_t* destination, uint32_t capacity) {
  uint16_t n = 0;
  if (!Extract(&n, kStringCountBytes, 1)) return false;
  // A count of 0 is refused without setting the error flag, and the destination is left untouched.
  if (n == 0) return false;
  const uint32_t available = std::min<uint32_t>(n, Remaining());
  const unsigned char* bytes = available != 0 ? buffer_->GetData() + position_ : nullptr;
  // Must run before the position moves, because it measures what remains from there.
  const bool complete = CheckLimit(n);
  // Skips the whole text even when the destination is too small, so the next field is read from
  // its proper start.
  position_ += available;
  if (capacity != 0) {
    // Leaves room for the terminator. With capacity 16 and a count of 20, 15 bytes are converted
    // and terminated, the position moves by 20, and the result is false with the error flag set.
    const uint32_t cut = std::min(available, capacity - 1);
    const int units = cut == 0 ? 0 : zyn::Utf8ToUtf16(reinterpret_cast<const char*>(bytes), static_cast<int>(cut), destination, static_cast<int>(capacity - 1));
    destination[units > 0 ? units : 0] = u'\0';
  }
  if (n > capacity) {
    TraceSizeError("ByteStream::ExtractString: Trying to extract an encoded string of size ", n, capacity);
    error_ = true;
    return false;
  }
  return complete;
}

bool ByteStream::AppendBuffer(Buffer& buffer) {
  const uint32_t n = buffer.GetLength();
  if (n == 0) return true;
  if (&buffer == buffer_) {
    // Appending the stream's own buffer to itself: Write copies before the old block goes.
    if (!buffer_->Write(buffer_->GetData(), n)) error_ = true;
    return !error_;
  }
  return Append(buffer.GetData(), n, 1);
}

bool ByteStream::SetLength(uint32_t n) {
  // The limit is the capacity, not the current length, so the length may be raised as well as
  // lowered. The read position stays where it was.
  if (buffer_ == nullptr || n > buffer_->GetCapacity()) return false;
  buffer_->SetLength(n);
  return true;
}

bool ByteStream::Seek(uint32_t position) {
  // A position equal to the length is accepted and leaves nothing to read. A successful seek does
  // not clear the error flag.
  if (buffer_ == nullptr || position > buffer_->GetLength()) return false;
  position_ = position;
  return true;
}

}  // namespace Corvane
