#pragma once
// The image creator of the loader: images the kit decoded go back as they are; an image
// file a movie names ("file://ui\icons\medal.png") shows the texture the file opener's name
// table gives its base name ("medal"); anything else is an empty image.
//
//   CustomImageCreator creator(1, opener, &renderer);
//   creator.CreateImage(info);       // an image object (untextured for an unknown name)

#include <cstdint>

#include "platform/flash/KitInterfaces.h"

namespace zyn {

class FxPlayerFileOpenerFromDRM;
class ScaleformRenderer;

class CustomImageCreator final : public flashkit::ImageCreator {
 public:
  /// The longest base name kept.
  static constexpr uint32_t kMaxBaseName = 254;

  /// Keeps a reference to the file opener.
  CustomImageCreator(uint32_t flags, FxPlayerFileOpenerFromDRM* opener, ScaleformRenderer* renderer);

  flashkit::ImageInfo* CreateImage(const flashkit::ImageCreateInfo& info) override;
  /// The base name of an image file name into `out`: the file scheme cut, the folders
  /// before the last backslash cut, up to the last '.' (to the end without one).
  static void BaseNameOf(const char* fileName, char (&out)[kMaxBaseName + 1]);
  uint32_t GetFlags() const { return flags_; }

 private:
  ~CustomImageCreator() override;

  uint32_t flags_;
  FxPlayerFileOpenerFromDRM* opener_;
  ScaleformRenderer* renderer_;
};

}  // namespace zyn
