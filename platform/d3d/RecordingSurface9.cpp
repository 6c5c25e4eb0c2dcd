/*
 * Keeps a surface's pixels in one zero-filled block of memory that LockRect exposes directly, one
 * lock at a time, and counts the surface in a tally until its last release.
 */
#include "platform/d3d/RecordingSurface9.h"

#include "platform/d3d/Formats9.h"

namespace platform::d3d {

Surface9::Surface9(const SurfaceDescription9& description) : description_(description) {
  const FormatBlock9 block = GetFormatBlock9(description.format);
  // Rounds up to whole blocks: a width of 10 with 4-wide blocks gives (10 + 3) / 4 = 3. GetPitch
  // rounds the same way, so its rows match this allocation.
  const size_t across = (description.width + block.blockWidth - 1) / block.blockWidth;
  const size_t down = (description.height + block.blockWidth - 1) / block.blockWidth;
  bytes_.assign(across * down * block.bytesPerBlock, 0);
}

uint32_t Surface9::GetPitch() const {
  const FormatBlock9 block = GetFormatBlock9(description_.format);
  return (description_.width + block.blockWidth - 1) / block.blockWidth * block.bytesPerBlock;
}

Result Surface9::LockRect(int32_t* pitch, void** bits, const void*, uint32_t) {
  *pitch = 0;
  *bits = nullptr;
  if (locked_) return kError9InvalidCall;
  locked_ = true;
  *pitch = static_cast<int32_t>(GetPitch());
  *bits = bytes_.data();
  return kOk;
}

Result Surface9::UnlockRect() {
  if (!locked_) return kError9InvalidCall;
  locked_ = false;
  return kOk;
}

void Surface9::CountIn(const DefaultPoolTally9& tally) {
  // Leaves the earlier tally first, so the surface is never counted twice.
  if (tally_) tally_->Remove();
  tally_ = tally;
  tally_->Add();
}

void Surface9::OnLastRelease() {
  if (tally_) tally_->Remove();
  tally_.reset();
}

}  // namespace platform::d3d
