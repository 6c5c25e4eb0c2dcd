/*
 * Simulates Direct3D 9 textures in plain memory: CreateTexture9 validates a description and the
 * constructor allocates one zeroed byte array per face and level. The public lock calls each name
 * a resource type and pass through Lock, which finds the level and hands out a pointer to its
 * bytes. Unlocking only clears a flag, so GetLevelBytes sees whatever was written. Allocation and
 * lookup share the index face * levels + level, and allocation and locking share the pitch
 * functions, so these must change together. CountIn ties the texture to a tally until the last
 * release.
 */
#include "platform/d3d/RecordingTexture9.h"

#include <algorithm>

#include "platform/d3d/InjectedFailures.h"

namespace platform::d3d {
namespace {

// Halves the largest side until it reaches 1, so smaller sides may get there earlier: 256 x 64 x 1
// gives 9 levels.
uint32_t ChainLength(uint32_t width, uint32_t height, uint32_t depth) {
  uint32_t levels = 1;
  for (uint32_t largest = std::max({width, height, depth}); largest > 1; largest >>= 1) ++levels;
  return levels;
}

// Divides instead of masking, so the alignment need not be a power of two: 100 at 64 gives 163 /
// 64 * 64 = 128. Alignments 0 and 1 leave the value alone, which also avoids a division by zero.
uint32_t RoundUp(uint32_t value, uint32_t alignment) {
  return alignment > 1 ? (value + alignment - 1) / alignment * alignment : value;
}

// GetLevelBytes returns a reference, so its out-of-range answer needs an object that outlives the
// call.
const std::vector<uint8_t> kNoBytes;

}  // namespace

Texture9::Texture9(const TextureDescription9& description) : description_(description) {
  const uint32_t full = ChainLength(description.width, description.height, description.depth);
  // Too many levels are cut to the full chain, not refused: a 16 x 16 texture asked for 9 gets 5.
  if (description_.levels == 0 || description_.levels > full) description_.levels = full;
  if (description_.type != kResourceType9VolumeTexture) description_.depth = 1;
  const uint32_t faces = description_.type == kResourceType9CubeTexture ? kCubeFaces9 : 1;
  levels_.resize(static_cast<size_t>(faces) * description_.levels);
  for (uint32_t face = 0; face < faces; ++face) {
    for (uint32_t level = 0; level < description_.levels; ++level) {
      // A volume's slices halve with the level too: depth 8 leaves 2 slices at level 2.
      const size_t bytes = static_cast<size_t>(GetSlicePitch(level)) * LevelSize(level, description_.depth);
      levels_[static_cast<size_t>(face) * description_.levels + level].bytes.assign(bytes, 0);
    }
  }
}

void Texture9::CountIn(const DefaultPoolTally9& tally) {
  // Leaving the old tally first keeps the texture counted once when this is called again.
  if (tally_) tally_->Remove();
  tally_ = tally;
  tally_->Add();
}

void Texture9::OnLastRelease() {
  if (tally_) tally_->Remove();
  tally_.reset();
  // Gives up the cache's own references; slots of levels that were not requested are still null.
  for (Surface9*& surface : surfaces_) SafeRelease(surface);
}

Result Texture9::GetSurfaceLevel(uint32_t level, Surface9** surface) {
  *surface = nullptr;
  if (description_.type != kResourceType9Texture || level >= description_.levels) return kError9InvalidCall;
  if (surfaces_.size() < description_.levels) surfaces_.resize(description_.levels, nullptr);
  if (surfaces_[level] == nullptr) {
    surfaces_[level] = new Surface9({LevelSize(level, description_.width), LevelSize(level, description_.height),
                                     description_.format, description_.usage, description_.pool});
  }
  // The cache keeps the reference from creation; this one is the caller's to release.
  surfaces_[level]->AddRef();
  *surface = surfaces_[level];
  return kOk;
}

// The clamp holds a short side at 1 while longer ones go on halving: 64 at level 7 shifts to 0 and
// gives 1.
uint32_t Texture9::LevelSize(uint32_t level, uint32_t size) const { return std::max(1u, size >> level); }

uint32_t Texture9::GetRowPitch(uint32_t level) const {
  const FormatBlock9 block = GetFormatBlock9(description_.format);
  // A partly covered block counts whole: width 10 with 4-wide blocks gives 13 / 4 = 3 blocks.
  const uint32_t blocks = (LevelSize(level, description_.width) + block.blockWidth - 1) / block.blockWidth;
  return RoundUp(blocks * block.bytesPerBlock, GetD3DSystem().rowPitchAlignment9);
}

uint32_t Texture9::GetSlicePitch(uint32_t level) const {
  const FormatBlock9 block = GetFormatBlock9(description_.format);
  // Counts rows of blocks, not of texels; blockWidth serves for the height too, so blocks are
  // taken as square.
  const uint32_t rows = (LevelSize(level, description_.height) + block.blockWidth - 1) / block.blockWidth;
  return GetRowPitch(level) * rows;
}

Texture9::Level* Texture9::Find(uint32_t type, uint32_t face, uint32_t level) {
  const uint32_t faces = description_.type == kResourceType9CubeTexture ? kCubeFaces9 : 1;
  // The type test is what makes a lock call meant for another kind of texture fail.
  if (type != description_.type || face >= faces || level >= description_.levels) return nullptr;
  return &levels_[static_cast<size_t>(face) * description_.levels + level];
}

Result Texture9::Lock(uint32_t type, uint32_t face, uint32_t level, int32_t* rowPitch, int32_t* slicePitch,
                      void** bits) {
  Level* found = Find(type, face, level);
  if (found == nullptr || found->locked) return kError9InvalidCall;
  // Taken after the argument checks, so an invalid call does not use up the failure, and before
  // the flag is set, so a failed lock needs no unlock.
  if (const Result injected = TakeInjectedFailure(CallKind::Map); injected != kOk) return injected;
  found->locked = true;
  *rowPitch = static_cast<int32_t>(GetRowPitch(level));
  if (slicePitch != nullptr) *slicePitch = static_cast<int32_t>(GetSlicePitch(level));
  *bits = found->bytes.data();
  return kOk;
}

Result Texture9::Unlock(uint32_t type, uint32_t face, uint32_t level) {
  Level* found = Find(type, face, level);
  if (found == nullptr || !found->locked) return kError9InvalidCall;
  found->locked = false;
  return kOk;
}

Result Texture9::LockRect(uint32_t level, LockedRect9* locked, const void*, uint32_t) {
  if (locked == nullptr) return kError9InvalidCall;
  return Lock(kResourceType9Texture, 0, level, &locked->pitch, nullptr, &locked->bits);
}

Result Texture9::LockRect(uint32_t face, uint32_t level, LockedRect9* locked, const void*, uint32_t) {
  if (locked == nullptr) return kError9InvalidCall;
  return Lock(kResourceType9CubeTexture, face, level, &locked->pitch, nullptr, &locked->bits);
}

Result Texture9::LockBox(uint32_t level, LockedBox9* locked, const void*, uint32_t) {
  if (locked == nullptr) return kError9InvalidCall;
  return Lock(kResourceType9VolumeTexture, 0, level, &locked->rowPitch, &locked->slicePitch, &locked->bits);
}

Result Texture9::UnlockRect(uint32_t level) { return Unlock(kResourceType9Texture, 0, level); }
Result Texture9::UnlockRect(uint32_t face, uint32_t level) { return Unlock(kResourceType9CubeTexture, face, level); }
Result Texture9::UnlockBox(uint32_t level) { return Unlock(kResourceType9VolumeTexture, 0, level); }

Result Texture9::GetLevelDescription(uint32_t level, LevelDescription9* description) const {
  if (level >= description_.levels) return kError9InvalidCall;
  *description = {LevelSize(level, description_.width), LevelSize(level, description_.height),
                  LevelSize(level, description_.depth), description_.format};
  return kOk;
}

const std::vector<uint8_t>& Texture9::GetLevelBytes(uint32_t face, uint32_t level) const {
  const uint32_t faces = description_.type == kResourceType9CubeTexture ? kCubeFaces9 : 1;
  if (face >= faces || level >= description_.levels) return kNoBytes;
  return levels_[static_cast<size_t>(face) * description_.levels + level].bytes;
}

Result CheckDeviceFormat9(const Adapter& adapter, uint32_t format, uint32_t resourceType, uint32_t usage) {
  for (const FormatUse9& refused : adapter.refusedFormats9) {
    // Refused only when the request has every bit of the refused usage: an entry of 0x3 stops 0x7
    // but not 0x1, and an entry of 0 stops any usage.
    if (refused.format == format && refused.resourceType == resourceType && (refused.usage & ~usage) == 0) {
      return kError9NotAvailable;
    }
  }
  return kOk;
}

Result CreateTexture9(const TextureDescription9& description, Texture9** texture) {
  *texture = nullptr;
  // Comes before validation, unlike in Lock, so even a call with a zero size takes the injected
  // failure.
  if (const Result injected = TakeInjectedFailure(CallKind::CreateTexture); injected != kOk) return injected;
  const bool known = description.type == kResourceType9Texture || description.type == kResourceType9CubeTexture ||
                     description.type == kResourceType9VolumeTexture;
  if (!known || description.width == 0 || description.height == 0 || description.depth == 0) return kError9InvalidCall;
  *texture = new Texture9(description);
  return kOk;
}

}  // namespace platform::d3d
