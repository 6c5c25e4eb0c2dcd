/*
 * Locks one level of a texture, fills it from a byte range of tightly packed data, and unlocks it
 * again. The range may be a piece of the level, so the copy and convert loops work out slice, row
 * and column from its offset and step over the pitch padding. Which path runs depends on whether
 * there is a source, whether the data's record is also the target's, and whether the data is in
 * blocks. The lock records how many bytes it covers, and the writers measure against that size.
 */
#include "engine/render/dx9/PCTextureLevel.h"

#include <algorithm>
#include <cstring>

#include "engine/render/dx9/PCTexelConversion.h"
#include "engine/render/dx9/PCTextureFormats.h"

namespace zyn {

using namespace platform::d3d;

namespace {


// What Lock learns about the mapped level. Pitches are the driver's and may exceed the packed row
// or slice size, so offsets into bits must be built from them and not from the width.
struct LockedLevel {
  uint8_t* bits;
  size_t size;  // bytes from the first row to the end of the last
  uint32_t rowPitch;
  uint32_t slicePitch;
  uint32_t depth;
  uint32_t rows;  // rows of texels, or of blocks for compressed formats
};

uint8_t KindOf(uint32_t type) {
  if (type == kResourceType9CubeTexture) return kTextureKindCube;
  if (type == kResourceType9VolumeTexture) return kTextureKindVolume;
  return kTextureKind2D;
}

// Maps the whole level through the call that fits the resource type; Unlock has to branch the same
// way. The fields may be filled even when the lock fails, so the result must be checked before
// bits is used.
Result Lock(Texture9* texture, uint32_t level, uint32_t face, uint32_t depth, LockedLevel* locked) {
  LevelDescription9 description{};
  if (const Result result = texture->GetLevelDescription(level, &description); !Succeeded(result)) return result;
  const bool compressed = IsCompressedFormat(texture->GetFormat());
  // Rounds up, since a partial block still takes a whole row of blocks: height 5 gives (5 + 3) / 4
  // = 2 rows, and height 1 gives 1.
  locked->rows = compressed ? (description.height + kCompressedBlockSide - 1) / kCompressedBlockSide : description.height;
  locked->depth = 1;
  locked->slicePitch = 0;
  Result result = kOk;
  if (texture->GetType() == kResourceType9VolumeTexture) {
    LockedBox9 box{};
    result = texture->LockBox(level, &box, nullptr, 0);
    locked->bits = static_cast<uint8_t*>(box.bits);
    locked->rowPitch = static_cast<uint32_t>(box.rowPitch);
    locked->slicePitch = static_cast<uint32_t>(box.slicePitch);
    locked->depth = std::clamp(depth, 1u, description.depth);  // slices past the data's depth stay
  } else {
    LockedRect9 rect{};
    result = texture->GetType() == kResourceType9CubeTexture ? texture->LockRect(face, level, &rect, nullptr, 0)
                                                              : texture->LockRect(level, &rect, nullptr, 0);
    locked->bits = static_cast<uint8_t*>(rect.bits);
    locked->rowPitch = static_cast<uint32_t>(rect.pitch);
  }
  // The last slice counts just its rows, not a full slice pitch. With depth 4, slice pitch 5000,
  // 16 rows and row pitch 256, the size is 3 * 5000 + 16 * 256 = 19096.
  const size_t slices = static_cast<size_t>(locked->depth - 1) * locked->slicePitch;
  locked->size = locked->rows == 0 ? 0 : slices + static_cast<size_t>(locked->rows) * locked->rowPitch;
  return result;
}

Result Unlock(Texture9* texture, uint32_t level, uint32_t face) {
  if (texture->GetType() == kResourceType9VolumeTexture) return texture->UnlockBox(level);
  if (texture->GetType() == kResourceType9CubeTexture) return texture->UnlockRect(face, level);
  return texture->UnlockRect(level);
}

// Testing the start first keeps the subtraction below from wrapping; a run that crosses the end is
// cut there.
void CopyBounded(const LockedLevel& locked, size_t at, const uint8_t* from, size_t bytes) {
  if (at >= locked.size) return;
  std::memcpy(locked.bits + at, from, std::min(bytes, locked.size - at));
}

// Tightly packed data to pitched rows: the offset splits into slice, row and column.
void CopyRows(const LockedLevel& locked, const uint8_t* source, uint32_t offset, uint32_t count, uint32_t rowBytes,
              uint32_t height) {
  if (rowBytes == 0 || height == 0) return;
  uint64_t position = offset;
  const uint64_t end = static_cast<uint64_t>(offset) + count;
  // Each pass copies up to the end of one packed row. With 40-byte rows, a row pitch of 64, offset
  // 100 and count 50, the first pass writes 20 bytes at 2 * 64 + 20 = 148 and the second writes 30
  // bytes at 3 * 64 = 192.
  while (position < end) {
    const uint64_t row = position / rowBytes;
    const uint64_t column = position % rowBytes;
    const uint64_t slice = row / height;
    const uint64_t piece = std::min<uint64_t>(rowBytes - column, end - position);
    const uint64_t at = slice * locked.slicePitch + (row % height) * locked.rowPitch + column;
    if (slice >= locked.depth || at >= locked.size) return;
    // The source pointer starts at the range and not at the level, hence the offset is taken off
    // again.
    CopyBounded(locked, static_cast<size_t>(at), source + (position - offset), static_cast<size_t>(piece));
    position += piece;
  }
}

void ConvertRows(const LockedLevel& locked, const uint8_t* source, uint32_t offset, uint32_t count, uint32_t width,
                 uint32_t height, const PCTextureFormatInfo& info, const PCTextureFormatInfo& target) {
  const uint32_t from = info.bytesPerTexel;
  const uint32_t to = target.bytesPerTexel;
  if (from == 0 || to == 0 || width == 0 || height == 0) return;
  // Whole source texels inside the range only: the piece has no bytes of the texels it splits.
  uint64_t texel = (static_cast<uint64_t>(offset) + from - 1) / from;
  // The start rounds up and the end rounds down. For 2-byte texels, offset 3 and count 6, texels 2
  // and 3 are converted, and reading starts at source + 1.
  const uint64_t end = (static_cast<uint64_t>(offset) + count) / from;
  while (texel < end) {
    const uint64_t row = texel / width;
    const uint64_t column = texel % width;
    const uint64_t slice = row / height;
    const uint64_t piece = std::min<uint64_t>(width - column, end - texel);
    const uint64_t at = slice * locked.slicePitch + (row % height) * locked.rowPitch + column * to;
    if (slice >= locked.depth || at >= locked.size) return;
    // The room left is counted in target texels, because a substitute's texel can be larger than
    // the source's.
    const uint64_t fits = std::min<uint64_t>(piece, (locked.size - at) / to);
    ConvertTexels(locked.bits + at, source + (texel * from - offset), static_cast<uint32_t>(fits), info.format,
                  target.format);
    texel += piece;
  }
}

void Clear(const LockedLevel& locked, uint32_t format, uint32_t width, uint32_t height) {
  if (IsCompressedFormat(format)) {
    const size_t bytes = static_cast<size_t>(locked.depth) * GetTextureLevelSize(format, width, height);
    std::memset(locked.bits, 0, std::min(bytes, locked.size));
    return;
  }
  // Clears whole pitches, padding included, but not any gap between the last row of a slice and
  // the next slice.
  for (uint32_t slice = 0; slice < locked.depth; ++slice) {
    for (uint32_t row = 0; row < locked.rows; ++row) {
      const size_t at = static_cast<size_t>(slice) * locked.slicePitch + static_cast<size_t>(row) * locked.rowPitch;
      if (at + locked.rowPitch <= locked.size) std::memset(locked.bits + at, 0, locked.rowPitch);
    }
  }
}

}  // namespace

// Once the lock has succeeded, each path runs on to the unlock at the end. With a null source,
// offset and count are ignored.
Result WriteTextureLevel(const uint8_t* source, uint32_t offset, uint32_t count, uint32_t width, uint32_t height,
                         uint32_t depth, uint32_t level, uint32_t face, Texture9* texture, uint32_t format) {
  LockedLevel locked{};
  if (const Result result = Lock(texture, level, face, depth, &locked); !Succeeded(result)) return result;
  const PCTextureFormatInfo& info = GetTextureFormatInfo(format);
  const PCTextureFormatInfo& target = GetTextureTargetFormat(format, KindOf(texture->GetType()));
  const bool compressed = IsCompressedFormat(format);
  if (source == nullptr) {
    Clear(locked, format, width, height);
  } else if (&info == &target) {
    const uint32_t rowBytes = width * info.bytesPerTexel;
    // Here a packed offset is also the offset in the locked memory, so one copy does. Blocks never
    // go by rowBytes, because their record's bytesPerTexel is no real texel size.
    if (compressed || locked.rowPitch == rowBytes) {
      if (offset < locked.size) CopyBounded(locked, offset, source, count);
    } else {
      CopyRows(locked, source, offset, count, rowBytes, height);
    }
  } else if (compressed) {
    DecodeCompressedBlocks(source, offset, count, width, height, target.format,
                           {locked.bits, locked.size, locked.rowPitch}, format);
  } else {
    ConvertRows(locked, source, offset, count, width, height, info, target);
  }
  return Unlock(texture, level, face);
}

}  // namespace zyn
