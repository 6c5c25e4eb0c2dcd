/*
 * Keeps a pair of device textures that the program fills in turn: locking records each level's
 * address and pitch in levels_, the caller writes through them, and unlocking clears the records
 * and advances to the other texture. A non-null bits pointer is the only mark of a locked level,
 * so Lock, GetLevel and Unlock must run in that order. While texture_ is null, locking fails and
 * unlocking does nothing.
 */
#include "engine/render/dx9/textures/PCProceduralTexture.h"

#include <algorithm>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/targets/PCWrapperTexture.h"

namespace zyn {

PCProceduralTexture::PCProceduralTexture(PCDeviceManager* manager, uint32_t width, uint32_t height, uint32_t levels,
                                         uint32_t format, uint32_t filterLevel)
    : PCInternalResource(manager),
      width_(width),
      height_(height),
      levelCount_(std::min(levels, kProceduralLevels)),
      format_(format),
      filterLevel_(filterLevel) {
  CreateIfReady();
}

PCProceduralTexture::~PCProceduralTexture() { OnReleaseDevice(); }

void PCProceduralTexture::Release() {
  QueueRelease();
}

void PCProceduralTexture::SetAddressBits(uint32_t bits) { flags_ = (flags_ & ~PCWrapperTexture::kAddressBits) | (bits & PCWrapperTexture::kAddressBits); }

uint8_t* PCProceduralTexture::GetLevel(uint32_t index, int32_t* pitch) const {
  *pitch = 0;
  if (texture_ == nullptr || index >= levelCount_) return nullptr;
  *pitch = levels_[index].pitch;
  return levels_[index].bits;
}

bool PCProceduralTexture::Lock() {
  if (texture_ == nullptr || texture_->GetCurrent() == nullptr) return false;
  PCDeviceTexture* current = texture_->GetCurrent();
  // The device textures of a dynamic texture hold one level.
  const uint32_t levels = std::min(levelCount_, current->GetLevels());
  for (uint32_t level = 0; level < levels; ++level) {
    levels_[level].bits = current->LockLevel(level, &levels_[level].pitch);
    if (levels_[level].bits == nullptr) {
      levels_[level].pitch = 0;
      // Levels below the failed one are already locked; releasing them here keeps a failed Lock
      // from leaving anything for Unlock to undo.
      for (uint32_t locked = 0; locked < level; ++locked) {
        current->UnlockLevel(locked);
        levels_[locked] = Level{};
      }
      return false;
    }
  }
  return true;
}

bool PCProceduralTexture::LockForWriting(uint8_t** bits, uint32_t* rowPitch) {
  if (!Lock()) return false;
  int32_t pitch = 0;
  uint8_t* level = GetLevel(0, &pitch);
  // The pitch is handed on as unsigned, so a zero or negative one is refused rather than turning
  // into a huge stride.
  if (level == nullptr || pitch <= 0) {
    Unlock();
    return false;
  }
  *bits = level;
  *rowPitch = static_cast<uint32_t>(pitch);
  return true;
}

void PCProceduralTexture::Unlock() {
  if (texture_ == nullptr || texture_->GetCurrent() == nullptr) return;
  PCDeviceTexture* current = texture_->GetCurrent();
  bool shown = false;
  for (uint32_t level = 0; level < levelCount_; ++level) {
    if (levels_[level].bits == nullptr) continue;
    current->UnlockLevel(level);
    levels_[level] = Level{};
    if (level == 0) shown = true;
  }
  // Advancing depends on level 0 having been locked, so an Unlock with no Lock before it leaves
  // the current texture in place.
  if (shown) texture_->Advance();
}

bool PCProceduralTexture::OnCreateDevice() {
  levels_ = {};
  texture_ = std::make_unique<PCDynamicTexture>(GetManager(), width_, height_, format_, filterLevel_,
                                                kProceduralBuffers);
  // The constructor returns no result, so the manager's status decides whether the texture is
  // kept.
  if (GetManager()->GetStatus() != kD3D9StatusCreated) {
    texture_.reset();
    return false;
  }
  return true;
}

void PCProceduralTexture::OnReleaseDevice() {
  levels_ = {};
  texture_.reset();
}

}  // namespace zyn
