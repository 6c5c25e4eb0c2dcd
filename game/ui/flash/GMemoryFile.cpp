/*
 * Gives the kit a readable, seekable file over bytes it borrows, so those bytes must outlive the
 * file. All calls share one position: reads are cut to what is left, and skips, seeks and size
 * changes go through Clamp.
 */
#include "game/ui/flash/GMemoryFile.h"

#include <cstring>

namespace zyn {
namespace {

constexpr int32_t kSeekSet = 0;
constexpr int32_t kSeekCurrent = 1;
constexpr int32_t kSeekFromEnd = 2;

}  // namespace

GMemoryFile::GMemoryFile(const char* path, const uint8_t* data, int32_t length)
    : path_(path != nullptr ? path : ""),
      data_(data),
      length_(length > 0 ? length : 0),
      valid_(path != nullptr && data != nullptr && length > 0) {}

int32_t GMemoryFile::Clamp(int64_t position) const {
  if (position < 0) return 0;
  if (position > length_) return length_;
  return static_cast<int32_t>(position);
}

int32_t GMemoryFile::Read(uint8_t* buffer, int32_t count) {
  // At position 90 of 100, a request for 20 copies 10. A negative count ends in the test for cut
  // and copies nothing.
  const int32_t available = length_ - position_;
  const int32_t cut = count < available ? count : available;
  if (cut <= 0 || buffer == nullptr || data_ == nullptr) return 0;
  std::memcpy(buffer, data_ + position_, static_cast<size_t>(cut));
  position_ += cut;
  return cut;
}

int32_t GMemoryFile::SkipBytes(int32_t count) {
  const int32_t before = position_;
  position_ = Clamp(static_cast<int64_t>(position_) + count);
  return position_ - before;
}

int32_t GMemoryFile::Seek(int32_t offset, int32_t origin) {
  switch (origin) {
    case kSeekSet: position_ = Clamp(offset); break;
    case kSeekCurrent: position_ = Clamp(static_cast<int64_t>(position_) + offset); break;
    // The offset counts back from the end: 10 on a length of 100 lands at 90.
    case kSeekFromEnd: position_ = Clamp(static_cast<int64_t>(length_) - offset); break;
    default: break;
  }
  return position_;
}

int64_t GMemoryFile::LSeek(int64_t offset, int32_t origin) {
  // Limiting before the cast keeps a huge offset huge; a plain cast would wrap 4294967296 to 0.
  const int64_t limited = offset < INT32_MIN ? INT32_MIN : offset > INT32_MAX ? INT32_MAX : offset;
  return Seek(static_cast<int32_t>(limited), origin);
}

bool GMemoryFile::ChangeSize(int32_t size) {
  // The bytes are not the file's own: it may shrink its view, never reach past what it was given.
  if (size < 0 || size > length_) return false;
  length_ = size;
  // Shrinking below the position pulls it back to the new end, so BytesAvailable never turns
  // negative.
  position_ = Clamp(position_);
  return true;
}

bool GMemoryFile::Close() {
  valid_ = false;
  return false;
}

}  // namespace zyn
