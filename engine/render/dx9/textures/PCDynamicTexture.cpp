/*
 * Keeps a ring of dynamic device textures and two raw pointers into it, one for writing and one
 * for drawing. Advance moves both a step, while creating or releasing the device rebuilds or
 * empties the ring, so pointers taken from the getters must not be kept across either.
 */
#include "engine/render/dx9/textures/PCDynamicTexture.h"

#include "engine/render/dx9/PCDeviceManager.h"
#include "engine/render/dx9/PCTextureFormats.h"

namespace zyn {

PCDynamicTexture::PCDynamicTexture(PCDeviceManager* manager, uint32_t width, uint32_t height, uint32_t format,
                                   uint32_t filterLevel, uint16_t requestedCount)
    : PCDeviceBaseTexture(manager, filterLevel, false),
      width_(width),
      height_(height),
      format_(format),
      requestedCount_(requestedCount) {
  CreateIfReady();
}

PCDynamicTexture::~PCDynamicTexture() { OnReleaseDevice(); }

platform::d3d::Texture9* PCDynamicTexture::GetD3DTexture() {
  return shown_ != nullptr ? shown_->GetD3DTexture() : nullptr;
}

uint32_t PCDynamicTexture::GetChainSize() const { return GetTextureLevelSize(format_, width_, height_); }

bool PCDynamicTexture::OnCreateDevice() {
  PickFormats();
  count_ = requestedCount_;
  if (count_ == 0) {
    count_ = (GetManager()->GetEffectiveCaps() & kD3D9CapDynamicTextures) != 0 ? 1 : kDynamicTextureRing;
  }
  textures_.clear();
  for (uint16_t i = 0; i < count_; ++i) {
    textures_.push_back(std::make_unique<PCDeviceTexture>(GetManager(), width_, height_, format_, 1,
                                                          kDeviceTextureDynamic, filterLevel_, false));
  }
  // With three textures, writing starts at 0 while 2 is shown; with one, both pointers name the
  // same texture.
  current_ = textures_.front().get();
  shown_ = textures_.back().get();
  return true;
}

void PCDynamicTexture::OnReleaseDevice() {
  // Both pointers refer to textures the vector owns, so they are cleared along with it.
  current_ = nullptr;
  shown_ = nullptr;
  textures_.clear();
  DropFormats();
}

void PCDynamicTexture::Advance() {
  if (current_ == nullptr) return;
  shown_ = current_;
  for (size_t i = 0; i < textures_.size(); ++i) {
    if (textures_[i].get() == current_) {
      // The modulo wraps the ring: after texture 2 of three comes 0, and a single texture follows
      // itself.
      current_ = textures_[(i + 1) % textures_.size()].get();
      return;
    }
  }
}

}  // namespace zyn
