/*
 * Packs each item's group and number into the request's word and unpacks them when its image
 * arrives or goes, so no lookup table is needed.
 */
#include "game/ui/menus/extras/HeaderThumbnailLoader.h"

namespace zyn {

void HeaderThumbnailLoader::OnImageArrived(const MenuImageData& /*data*/, uint32_t textureId, uintptr_t receiverWord) {
  if (textureId == 0) return;  // no image to show
  ShowThumbnail(static_cast<uint32_t>(receiverWord >> kItemBits), static_cast<uint32_t>(receiverWord & 0xFFFFu),
                textureId);
}

void HeaderThumbnailLoader::OnImageReleased(const MenuImageData& /*data*/, uintptr_t receiverWord) {
  DropThumbnail(static_cast<uint32_t>(receiverWord >> kItemBits), static_cast<uint32_t>(receiverWord & 0xFFFFu));
}

// The request set must exist before QueueThumbnails runs, since RequestThumbnail does nothing
// without one.
void HeaderThumbnailLoader::StartThumbnails() {
  if (requests_ != nullptr) {
    requests_->ReleaseAll();
  } else {
    requests_ = std::make_unique<MenuImageRequests>(*this);
  }
  QueueThumbnails();
}

void HeaderThumbnailLoader::StopThumbnails() {
  if (requests_ == nullptr) return;
  requests_->ReleaseAll();
  requests_.reset();
}

void HeaderThumbnailLoader::RequestThumbnail(const char* image, uint32_t group, uint32_t item) {
  if (requests_ == nullptr || image == nullptr || image[0] == '\0') return;
  // Group 2, item 5 becomes 0x20005, which the callbacks split back into 2 and 5; item numbers
  // must stay below 65536.
  requests_->Request(image, (static_cast<uintptr_t>(group) << kItemBits) | (item & 0xFFFFu));
}

}  // namespace zyn
