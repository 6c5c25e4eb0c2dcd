#include "game/render/vision/VisionColourTexture.h"

#include <cstring>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/resources/IWritableTexture.h"
#include "engine/render/resources/RenderResource.h"
#include "engine/render/resources/RenderTexture.h"

namespace zyn {
namespace {

constexpr uint32_t kRows = kVisionColourTableTexels / kVisionColourTableWidth;
constexpr uint32_t kLevels = 1;
constexpr uint32_t kDefaultFormat = 0;
constexpr uint32_t kNoFlags = 0;
constexpr uint32_t kRowBytes = kVisionColourTableWidth * sizeof(uint32_t);

}  // namespace

VisionColourTexture::~VisionColourTexture() {
  if (resource_ != nullptr && g_renderDevice != nullptr && deviceSerial_ == g_renderDevice->GetDeviceSerial())
    resource_->Release();
}

bool VisionColourTexture::EnsureOnCurrentDevice() {
  CommonRenderDevice* device = g_renderDevice;
  if (device == nullptr) return false;
  if (resource_ != nullptr && deviceSerial_ == device->GetDeviceSerial()) return true;
  // A texture of an earlier device went with it.
  deviceSerial_ = device->GetDeviceSerial();
  resource_ = device->CreateProceduralTexture(kVisionColourTableWidth, kRows, kLevels, kDefaultFormat, kNoFlags);
  writable_ = dynamic_cast<IWritableTexture*>(resource_);
  filled_ = false;
  return resource_ != nullptr;
}

bool VisionColourTexture::Upload(const uint32_t (&texels)[kVisionColourTableTexels]) {
  if (!EnsureOnCurrentDevice() || writable_ == nullptr) return false;
  // The texture holds other texels until a write succeeds.
  filled_ = false;
  uint8_t* bits = nullptr;
  uint32_t pitch = 0;
  if (!writable_->LockForWriting(&bits, &pitch)) return false;
  // Rows start where the texture's own pitch puts them; a pitch too small for a row writes nothing.
  const bool fits = pitch >= kRowBytes;
  if (fits)
    for (uint32_t row = 0; row < kRows; ++row)
      std::memcpy(bits + static_cast<size_t>(row) * pitch, texels + row * kVisionColourTableWidth, kRowBytes);
  writable_->UnlockWritten();
  filled_ = fits;
  return fits;
}

RenderTexture* VisionColourTexture::Get(const uint32_t (&texels)[kVisionColourTableTexels]) {
  if (!EnsureOnCurrentDevice()) return nullptr;
  // A lock refused earlier is tried again on the next draw.
  if (!filled_) Upload(texels);
  return dynamic_cast<RenderTexture*>(resource_);
}

}  // namespace zyn
