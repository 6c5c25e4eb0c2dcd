// The kit textures' contents: images streamed into power-of-two engine textures, dynamic
// textures the kit maps and updates, and the refill after new graphics settings. Direct3D 11
// engine textures keep their levels in memory, so a map hands the kit the level-0 copy.

#include <cstring>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/dx11/textures/PCDX11Texture.h"
#include "game/ui/flash/ScaleformRenderer.h"
#include "game/ui/flash/ScaleformTexture.h"

namespace zyn {
namespace {

constexpr uint32_t kBytesPerTexel = 4;
constexpr uint8_t kOpaqueAlpha = 255;
constexpr uint32_t kChangeContentsLost = 1;
// MakeDeviceTexture's choice of a 32-bit BGRA texture.
constexpr uint32_t kBgraTexture = 0;

uint64_t g_refreshes = 0;  // main thread only

uint32_t PowerOfTwoAtLeast(uint32_t side) {
  uint32_t p = 1;
  while (p < side && p < (1u << 31)) p <<= 1;
  return p;
}

// Direct3D 9 engine textures are staged through the Direct3D 9 device, which the Flash
// layer does not reach yet: such movies draw untextured.
bool RefuseDirect3D9() {
  static bool logged = false;
  if (!logged) Log("Flash: no Direct3D 9 Flash textures; movies draw untextured\n");
  logged = true;
  return false;
}

// A dynamic engine texture of the device (one reference, the caller's), or null: 32-bit
// BGRA, or the given device format (8-bit RGBA, 8-bit alpha) when it is not 0.
PCDX11Texture* MakeDeviceTexture(CommonRenderDevice* device, uint32_t width, uint32_t height, uint32_t levels,
                                 uint32_t deviceFormat) {
  auto* texture = dynamic_cast<PCDX11Texture*>(device->CreateTexture());
  if (texture == nullptr) return nullptr;
  if (deviceFormat == 0)
    texture->CreateDynamic(width, height, levels, kDynamicFormatKindBgra, true);
  else
    texture->Init(deviceFormat, width, height, 0, 1, levels, nullptr, kDynamicUsageClassFrequent);
  return texture;
}

// One image row as BGRA texels, `width` long, the rest of the texture row zero.
void ConvertRow(const flashkit::Image& image, const uint8_t* src, uint8_t* out) {
  for (uint32_t x = 0; x < image.width; ++x, out += kBytesPerTexel) {
    switch (image.format) {
      case flashkit::kImageRGB: {
        const uint8_t* p = src + x * 3;
        out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = kOpaqueAlpha;
        break;
      }
      case flashkit::kImageRGBA: {
        const uint8_t* p = src + x * 4;
        out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = p[3];
        break;
      }
      default: out[0] = src[x], out[1] = out[2] = out[3] = 0; break;  // alpha
    }
  }
}

PCDX11Texture* AsDeviceTexture(RenderTexture* texture) { return dynamic_cast<PCDX11Texture*>(texture); }

}  // namespace

bool ScaleformTexture::InitTexture(const flashkit::Image* image, uint32_t) {
  if (image == nullptr || image->data == nullptr || renderer_ == nullptr || renderer_->GetDevice() == nullptr)
    return false;
  if (renderer_->IsDirect3D9()) return RefuseDirect3D9();
  imageWidth_ = image->width;
  imageHeight_ = image->height;
  width_ = PowerOfTwoAtLeast(image->width);
  height_ = PowerOfTwoAtLeast(image->height);
  PCDX11Texture* texture = MakeDeviceTexture(renderer_->GetDevice(), width_, height_, 1, kBgraTexture);
  if (texture == nullptr) return false;
  renderer_->CountTextureMade();
  ScaleformTextureHandle* handle = ScaleformTextureHandle::FindOrCreate(texture, texture);
  AttachHandle(handle);
  handle->Release();
  const bool known = image->format == flashkit::kImageRGB || image->format == flashkit::kImageRGBA ||
                     image->format == flashkit::kImageA8;
  if (!known) return true;  // no pixels
  // Rows are padded to the texture's width, so images of any size land where they belong.
  std::vector<uint8_t> row(size_t{width_} * kBytesPerTexel, 0);
  for (uint32_t y = 0; y < image->height; ++y) {
    ConvertRow(*image, image->data + size_t{y} * image->pitch, row.data());
    texture->WriteData(row.data(), static_cast<uint32_t>(row.size()));
  }
  return true;
}

bool ScaleformTexture::InitDynamicTexture(uint32_t width, uint32_t height, uint32_t format, uint32_t mipLevels,
                                          uint32_t usage) {
  if (renderer_ == nullptr || renderer_->GetDevice() == nullptr) return false;
  if (renderer_->IsDirect3D9()) return RefuseDirect3D9();
  imageWidth_ = width;
  imageHeight_ = height;
  if (format == flashkit::kImageRGBA || format == flashkit::kImageRGB) deviceFormat_ = kFormatRGBA8;
  else if (format == flashkit::kImageA8) deviceFormat_ = kFormatA8;
  else return false;
  // Other usages once named an engine texture by address; nothing is taken from an integer.
  if (usage != kUsageDeviceTexture && usage != kUsageRenderTexture) return false;
  const uint32_t levels = usage == kUsageDeviceTexture ? mipLevels + 1 : 1;
  // A texture of its own takes the device format. The kit writes alpha textures one byte a
  // texel (the glyph cache's updates), so they are 8-bit alpha for either usage; the others
  // the kit maps are 32-bit BGRA.
  const uint32_t textureFormat =
      usage == kUsageDeviceTexture || deviceFormat_ == kFormatA8 ? deviceFormat_ : kBgraTexture;
  PCDX11Texture* texture = MakeDeviceTexture(renderer_->GetDevice(), width, height, levels, textureFormat);
  if (texture == nullptr) return false;
  renderer_->CountTextureMade();
  width_ = width;
  height_ = height;
  ScaleformTextureHandle* handle = ScaleformTextureHandle::FindOrCreate(texture, texture);
  AttachHandle(handle);
  handle->Release();
  dynamic_ = true;
  return true;
}

uint32_t ScaleformTexture::Map(uint32_t level, flashkit::TextureMap* map) {
  if (handle_ == nullptr || renderer_ == nullptr || renderer_->IsDirect3D9()) return 0;
  PCDX11Texture* texture = AsDeviceTexture(GetEngineTexture());
  if (texture == nullptr) {
    InitDynamicTexture(width_, height_, deviceFormat_ == kFormatRGBA8 ? flashkit::kImageRGBA : flashkit::kImageA8, 0,
                       kUsageRenderTexture);
    return 0;
  }
  uint8_t* data = texture->GetLevelData(level);
  if (data == nullptr) return 0;
  *map = {static_cast<uint32_t>(texture->GetWidth()), static_cast<uint32_t>(texture->GetHeight()), data,
          texture->GetLevel(level).rowPitch};
  return 1;
}

bool ScaleformTexture::Unmap(uint32_t level) {
  PCDX11Texture* texture = AsDeviceTexture(GetEngineTexture());
  if (texture == nullptr) return false;
  texture->MarkLevelDirty(level);
  return true;
}

void ScaleformTexture::Update(uint32_t level, const flashkit::UpdateRect* rects, uint32_t count,
                              const flashkit::Image* image) {
  if (deviceFormat_ != kFormatA8 || image == nullptr || image->data == nullptr) return;
  flashkit::TextureMap map;
  if (Map(level, &map) == 0) return;
  const uint32_t bytesPerPixel = image->format == flashkit::kImageRGBA ? 4 : (image->format == flashkit::kImageRGB ? 3 : 1);
  for (uint32_t r = 0; r < count; ++r) {
    const flashkit::UpdateRect& rect = rects[r];
    // Rectangles reaching outside the image or the map are not copied.
    if (rect.left < 0 || rect.top < 0 || rect.right < rect.left || rect.bottom < rect.top || rect.x < 0 || rect.y < 0 ||
        static_cast<uint32_t>(rect.right) > image->width || static_cast<uint32_t>(rect.bottom) > image->height ||
        static_cast<uint32_t>(rect.x + rect.right - rect.left) * bytesPerPixel > map.pitch ||
        static_cast<uint32_t>(rect.y + rect.bottom - rect.top) > map.height)
      continue;
    const uint32_t rowBytes = static_cast<uint32_t>(rect.right - rect.left) * bytesPerPixel;
    for (int32_t row = 0; row < rect.bottom - rect.top; ++row)
      std::memcpy(map.data + size_t(rect.y + row) * map.pitch + size_t(rect.x) * bytesPerPixel,
                  image->data + size_t(rect.top + row) * image->pitch + size_t(rect.left) * bytesPerPixel, rowBytes);
  }
  Unmap(level);
}

uint64_t ScaleformTexture::RefreshCount() { return g_refreshes; }

void ScaleformTexture::RefreshDynamicTextures() {
  ++g_refreshes;
  for (ScaleformTexture* texture = First(); texture != nullptr; texture = texture->Next())
    if (texture->dynamic_ && texture->changeHandler_ != nullptr)
      texture->changeHandler_->OnChange(texture, kChangeContentsLost);
}

}  // namespace zyn
