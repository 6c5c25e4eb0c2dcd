/*
 * Turns an image request into an image info: a ready image is wrapped as it is, while a file name
 * is reduced to its base name, hashed, and looked up through the opener to find a texture. Other
 * requests get an info with no image and zero size.
 */
#include "game/ui/flash/CustomImageCreator.h"

#include <cstring>

#include "engine/core/Crc32.h"
#include "game/ui/flash/FxPlayerFileOpenerFromDRM.h"
#include "game/ui/flash/ScaleformTexture.h"

namespace zyn {
namespace {

constexpr char kImageFileScheme[] = "file://";
constexpr size_t kImageFileSchemeLength = sizeof(kImageFileScheme) - 1;

}  // namespace

CustomImageCreator::CustomImageCreator(uint32_t flags, FxPlayerFileOpenerFromDRM* opener, ScaleformRenderer* renderer)
    : flags_(flags), opener_(opener), renderer_(renderer) {
  // Holds a reference for the creator's lifetime, matched by the Release in the destructor.
  if (opener_ != nullptr) opener_->AddRef();
}

CustomImageCreator::~CustomImageCreator() {
  if (opener_ != nullptr) opener_->Release();
}

void CustomImageCreator::BaseNameOf(const char* fileName, char (&out)[kMaxBaseName + 1]) {
  const char* name = fileName;
  if (std::strlen(name) > kImageFileSchemeLength && std::strncmp(name, kImageFileScheme, kImageFileSchemeLength) == 0)
    name += kImageFileSchemeLength;
  if (const char* slash = std::strrchr(name, '\\')) name = slash + 1;
  const char* dot = std::strrchr(name, '.');
  // A name without a '.' is its own base name.
  size_t length = dot != nullptr ? static_cast<size_t>(dot - name) : std::strlen(name);
  // Longer names are cut to fit the buffer with its terminator, so the hash covers just the kept
  // part.
  if (length > kMaxBaseName) length = kMaxBaseName;
  std::memcpy(out, name, length);
  out[length] = '\0';
}

flashkit::ImageInfo* CustomImageCreator::CreateImage(const flashkit::ImageCreateInfo& info) {
  if (info.kind == flashkit::ImageCreateInfo::kFromImage && info.image != nullptr)
    return new flashkit::ImageInfo(info.image, info.image->width, info.image->height);
  if (info.kind != flashkit::ImageCreateInfo::kFromFile || info.fileName == nullptr || opener_ == nullptr)
    return new flashkit::ImageInfo(static_cast<const flashkit::Image*>(nullptr), 0, 0);
  char baseName[kMaxBaseName + 1];
  BaseNameOf(info.fileName, baseName);
  // The hash covers the base name without its terminator and with its letter case unchanged.
  const uint32_t textureId = opener_->TextureOf(Crc32(baseName, std::strlen(baseName)));
  return ScaleformTexture::MakeImage(renderer_, ScaleformTexture::FindTextureResource(textureId), info.width,
                                     info.height);
}

}  // namespace zyn
