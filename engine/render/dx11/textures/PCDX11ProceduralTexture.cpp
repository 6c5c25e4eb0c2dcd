/*
 * Joins a generator's writes to the upload path of the bitmap texture: both regeneration and
 * locked writes change level data in CPU memory, and marking levels dirty is what sends them to
 * the device.
 */
#include "engine/render/dx11/textures/PCDX11ProceduralTexture.h"

#include "engine/render/dx11/PCDX11RenderDevice.h"

namespace zyn {

PCDX11ProceduralTexture::PCDX11ProceduralTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format,
                                                 uint32_t usageClass, ITextureGenerator* generator,
                                                 PCDX11RenderDevice* device)
    : PCDX11BitmapTexture(device), generator_(generator) {
  CreateSync(width, height, levels, format, usageClass, 0);
}

void PCDX11ProceduralTexture::UpdateBeforeUse() {
  const uint32_t frame = GetDevice()->GetFrameIndex();
  if (frame == regeneratedFrame_) return;
  // Recorded before the generator runs, so a nested call in the same frame returns above instead
  // of recursing.
  regeneratedFrame_ = frame;
  if (HasDeviceTexture() && generator_ != nullptr) generator_->Regenerate(this);
}

void PCDX11ProceduralTexture::MarkDirty() {
  for (uint32_t level = 0; level < GetLevels(); ++level) MarkLevelDirty(level);
}

// On failure both outputs are left untouched. The base GetLevel is named in full because this
// class's own GetLevel hides it and returns bytes, not the record with the pitch.
bool PCDX11ProceduralTexture::LockForWriting(uint8_t** bits, uint32_t* rowPitch) {
  uint8_t* data = GetLevelData(0);
  if (data == nullptr) return false;
  *bits = data;
  *rowPitch = PCDX11BitmapTexture::GetLevel(0).rowPitch;
  return true;
}

}  // namespace zyn
