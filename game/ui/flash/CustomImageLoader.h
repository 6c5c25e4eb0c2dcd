#pragma once
// The image loader movies use for "img://" URLs: "img://42" and "img://#42" name texture
// resource 42 of the render-resource section; the movie then shows that texture, which the
// resource loader keeps. Other URLs are left to the kit.
//
//   loader.LoadImage("img://#42");   // an image object, or null

#include "platform/flash/KitInterfaces.h"

namespace zyn {

class ScaleformRenderer;

class CustomImageLoader final : public flashkit::ImageLoader {
 public:
  explicit CustomImageLoader(ScaleformRenderer* renderer) : renderer_(renderer) {}

  /// Null for a URL of another scheme or a texture resource that is not loaded.
  flashkit::ImageInfo* LoadImage(const char* url) override;
  /// The texture resource id of an "img://" URL (read as the C library reads a decimal
  /// number: leading blanks, a sign, digits, 0 for none), or false for another scheme.
  static bool TextureIdOfUrl(const char* url, uint32_t* id);

 private:
  ScaleformRenderer* renderer_;
};

}  // namespace zyn
