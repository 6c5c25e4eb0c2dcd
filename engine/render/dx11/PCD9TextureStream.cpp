/*
 * Assembles a texture from a byte stream that arrives in chunks. Receive first fills header_,
 * ReadHeader then settles which levels are kept, their sizes and where their bytes begin, and
 * Place copies those bytes into one block per face. Control moves from Header to Data and then to
 * Complete, or from Header to Refused; the last two are final. received_ links the calls:
 * dataStart_ + received_ is the stream offset of the next byte wanted.
 */
#include "engine/render/dx11/PCD9TextureStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/render/dx11/PCDX11Formats.h"
#include "engine/render/dx11/PCDX11TextureSizes.h"

namespace zyn {
namespace {
constexpr uint32_t kFormatRgba = 28;
constexpr uint32_t kFormatBgra = 87;
constexpr uint32_t kCubeFaces = 6;

uint32_t FloorLog2(uint32_t value) {
  uint32_t log = 0;
  while (value > 1) {
    value >>= 1;
    ++log;
  }
  return log;
}
}  // namespace

PCD9TextureStream::PCD9TextureStream(int32_t textureQuality, uint32_t maxSize)
    : textureQuality_(textureQuality), maxSize_(maxSize) {}

PCD9TextureStream::~PCD9TextureStream() = default;

void PCD9TextureStream::DropTopLevel() {
  // The stored depth is one less than the number of slices: 7 means 8 slices, and halving it gives
  // 3, or 4 slices, for the next level. The dropped bytes are summed so that ReadHeader can place
  // dataStart_ behind them.
  droppedBytes_ += TextureLevelSize(format_, width_, height_) * (uint64_t{depth_} + 1);
  width_ /= 2;
  height_ /= 2;
  depth_ /= 2;
  --levels_;
  // The stored count is untrusted: it may already be the lowest a 32-bit word holds.
  if (header_.dropCount > INT32_MIN) --header_.dropCount;
}

bool PCD9TextureStream::ReadHeader() {
  if (header_.magic != kPCD9Magic) FatalError("Corrupt texture data passed into PCDX11Texture constructor!");
  format_ = TextureFormatToDxgi(header_.formatCode);
  // Only the format changes here; the bytes are later copied as they come, with no channel
  // swapped.
  if (format_ == kFormatRgba) format_ = kFormatBgra;
  width_ = header_.width;
  height_ = header_.height;
  depth_ = (header_.flags & kPCD9FlagVolume) != 0 ? header_.depth : 0;
  faces_ = (header_.flags & kPCD9FlagCube) != 0 ? kCubeFaces : 1;
  // Unusable sizes or formats are refused before anything is derived from them (a zero side
  // would reach log2 of 0).
  if (width_ == 0 || height_ == 0 || format_ == 0) return false;
  levels_ = uint32_t{header_.levelCountMinusOne} + 1;
  // Cube maps take no part in the quality drop; only the device's side limit further down can
  // shorten them.
  if ((header_.flags & kPCD9FlagCube) == 0) {
    // In 64 bits: the stored count and the setting may each be any 32-bit value.
    int64_t drops = std::max<int64_t>(int64_t{header_.dropCount} + textureQuality_, 0);
    // With the limit flag the setting cannot drop more than the header allows: a count of 2 and a
    // quality of 3 give 5, cut to 2, while a quality of -1 gives 1.
    if ((header_.flags & kPCD9FlagDropLimit) != 0) drops = std::min<int64_t>(drops, std::max(header_.dropCount, 0));
    // Both sides must be above 32 before a drop, so 256x256 with 5 drops asked for goes to 128, 64
    // and 32 and stops there.
    while (drops > 0 && levels_ > 1 && width_ > kPCD9SmallestDropSize && height_ > kPCD9SmallestDropSize) {
      DropTopLevel();
      --drops;
    }
  }
  while (levels_ > 1 && (width_ > maxSize_ || height_ > maxSize_)) DropTopLevel();
  if (width_ > maxSize_ || height_ > maxSize_ || width_ == 0 || height_ == 0) return false;
  // Keeps the shorter side at 1 or more in the last level: 256x64 gives at most 7 levels, as 64 >>
  // 6 is 1. With a side limit of 16384 the count stays within the 15 entries of levelSizes_.
  levels_ = std::min(levels_, FloorLog2(std::min(width_, height_)) + 1);
  faceBytes_ = 0;
  for (uint32_t level = 0; level < levels_; ++level) {
    levelSizes_[level] = TextureLevelSize(format_, width_ >> level, height_ >> level) * ((uint64_t{depth_} >> level) + 1);
    faceBytes_ += levelSizes_[level];
  }
  if (faceBytes_ * faces_ > kMaxTextureDataBytes) return false;
  for (uint32_t face = 0; face < faces_; ++face) {
    // The trailing parentheses zero the block, and nothrow turns a failed allocation into a
    // refusal instead of an exception.
    faceBlocks_[face].reset(new (std::nothrow) uint8_t[faceBytes_]());
    if (faceBlocks_[face] == nullptr) return false;
  }
  dataStart_ = sizeof(PCD9TextureHeader) + ((header_.flags & kPCD9FlagExtraBytes) != 0 ? kPCD9ExtraBytes : 0) +
               droppedBytes_;
  return true;
}

// Maps stream order to face blocks. With two levels of 16 and 4 bytes and six faces, position 20
// is level 0, face 1, byte 4. Position 100 lies past the first span of 96, so it is level 1, face
// 1, and lands at byte 16 of that face's block.
void PCD9TextureStream::Place(const uint8_t* data, size_t length, uint64_t position) {
  // `position` counts kept bytes: level by level, each level's faces in turn.
  uint64_t levelStart = 0;
  uint64_t faceOffset = 0;  // the level's place inside a face block
  for (uint32_t level = 0; level < levels_ && length > 0; ++level) {
    const uint64_t size = levelSizes_[level];
    const uint64_t span = size * faces_;
    while (length > 0 && position < levelStart + span) {
      const uint64_t inSpan = position - levelStart;
      const uint64_t face = inSpan / size;
      const uint64_t inFace = inSpan % size;
      // A run stops at the end of the current face, because the next stream byte belongs to
      // another block.
      const size_t run = static_cast<size_t>(std::min<uint64_t>(length, size - inFace));
      memcpy(faceBlocks_[face].get() + faceOffset + inFace, data, run);
      data += run;
      length -= run;
      position += run;
    }
    levelStart += span;
    faceOffset += size;
  }
}

PCD9TextureStream::State PCD9TextureStream::Receive(const uint8_t* data, size_t length, size_t offset) {
  if (state_ == State::Complete || state_ == State::Refused) return state_;
  // The header may itself be split over chunks; ReadHeader runs only once its last byte is in. The
  // chunk that completes it falls through, so texel bytes behind the header are taken in the same
  // call.
  if (state_ == State::Header && offset < sizeof(PCD9TextureHeader)) {
    const size_t take = std::min(length, sizeof(PCD9TextureHeader) - offset);
    memcpy(reinterpret_cast<uint8_t*>(&header_) + offset, data, take);
    if (offset + take < sizeof(PCD9TextureHeader)) return state_;
    if (!ReadHeader()) {
      Log("[Render] texture refused: %ux%u, %u levels, format code 0x%x", header_.width, header_.height,
          header_.levelCountMinusOne + 1u, header_.formatCode);
      state_ = State::Refused;
      return state_;
    }
    state_ = State::Data;
  }
  if (state_ != State::Data) return state_;
  // The kept bytes of this chunk: past the header, the extra bytes and the dropped levels.
  const uint64_t chunkEnd = uint64_t{offset} + length;
  const uint64_t total = faceBytes_ * faces_;
  // Starting no earlier than the next wanted byte skips the header, the extra bytes, the dropped
  // levels and what an earlier chunk already delivered.
  const uint64_t begin = std::max<uint64_t>(offset, dataStart_ + received_);
  const uint64_t end = std::min(chunkEnd, dataStart_ + total);
  if (begin < end) {
    Place(data + (begin - offset), static_cast<size_t>(end - begin), begin - dataStart_);
    received_ = end - dataStart_;
  }
  if (received_ == total) state_ = State::Complete;
  return state_;
}

}  // namespace zyn
