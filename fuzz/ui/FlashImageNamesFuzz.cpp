// The names movies hand the Flash image paths, from untrusted bytes. The first byte picks:
//   0: the rest as an image URL, read by the image loader (texture ids of "img://" URLs);
//   1: the rest as an image file name with the next four bytes as its width and height, made
//      into an image by the image creator (base name, name-table key, texture lookup).
// No crash, no hang, no access outside the input may follow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/ui/flash/CustomImageCreator.h"
#include "game/ui/flash/CustomImageLoader.h"
#include "game/ui/flash/FxPlayerFileOpenerFromDRM.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformRenderer.h"

namespace {

constexpr size_t kSizeBytes = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static zyn::ScaleformRenderer renderer;
  if (data[0] % 2 == 0) {
    const std::string url(reinterpret_cast<const char*>(data + 1), size - 1);
    zyn::CustomImageLoader loader(&renderer);
    if (flashkit::ImageInfo* image = loader.LoadImage(url.c_str())) image->Release();
    return 0;
  }
  if (size < 1 + kSizeBytes) return 0;
  flashkit::ImageCreateInfo info;
  info.kind = flashkit::ImageCreateInfo::kFromFile;
  info.width = static_cast<uint16_t>(data[1] | data[2] << 8);
  info.height = static_cast<uint16_t>(data[3] | data[4] << 8);
  const std::string name(reinterpret_cast<const char*>(data + 1 + kSizeBytes), size - 1 - kSizeBytes);
  info.fileName = name.c_str();
  auto* opener = new zyn::FxPlayerFileOpenerFromDRM(zyn::GetScaleformManager());
  auto* creator = new zyn::CustomImageCreator(1, opener, &renderer);
  if (flashkit::ImageInfo* image = creator->CreateImage(info)) image->Release();
  creator->Release();
  opener->Release();
  return 0;
}
