#include "game/ui/flash/CustomImageLoader.h"

#include <cstdlib>
#include <cstring>

#include "engine/render/resources/RenderTexture.h"
#include "game/ui/flash/ScaleformTexture.h"

namespace zyn {
namespace {

constexpr char kScheme[] = "img://";
constexpr size_t kSchemeLength = sizeof(kScheme) - 1;
constexpr int kDecimal = 10;

}  // namespace

bool CustomImageLoader::TextureIdOfUrl(const char* url, uint32_t* id) {
  if (url == nullptr || std::strncmp(url, kScheme, kSchemeLength) != 0) return false;
  const char* digits = url + kSchemeLength;
  if (*digits == '#') ++digits;
  *id = static_cast<uint32_t>(std::strtol(digits, nullptr, kDecimal));
  return true;
}

flashkit::ImageInfo* CustomImageLoader::LoadImage(const char* url) {
  uint32_t id = 0;
  if (!TextureIdOfUrl(url, &id)) return nullptr;
  RenderTexture* texture = ScaleformTexture::FindTextureResource(id);
  if (texture == nullptr) return nullptr;
  return ScaleformTexture::MakeImage(renderer_, texture, static_cast<uint32_t>(texture->GetWidth()),
                                     static_cast<uint32_t>(texture->GetHeight()));
}

}  // namespace zyn
