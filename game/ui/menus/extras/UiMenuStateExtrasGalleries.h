#pragma once
// The concept-art gallery (state 38), whose Accept opens the art gallery on the item's
// pictures, and the video gallery (state 37), whose Accept plays the item's movie in the
// extras video player.

#include <cstdint>

#include "game/ui/menus/extras/UiMenuStateThumbnailGallery.h"

namespace zyn {

class UiMenuStateExtrasConcepts final : public UiMenuStateThumbnailGallery {
 public:
  UiMenuStateExtrasConcepts(int32_t id, int32_t movieNumber, const char* panelClip);

 protected:
  bool OpenItem(const GalleryItem& item) override;
};

class UiMenuStateExtrasVideos final : public UiMenuStateThumbnailGallery {
 public:
  UiMenuStateExtrasVideos(int32_t id, int32_t movieNumber, const char* panelClip);

 protected:
  bool OpenItem(const GalleryItem& item) override;
};

}  // namespace zyn
