#pragma once
// The thumbnails of a gallery's items: every item's picture is asked for through the menu
// image requests, and each arrival or release is handed on with the item's (group, item).
// The gallery says which images (QueueThumbnails) and what it shows (ShowThumbnail).
//
//   StartThumbnails();   // on entering: earlier requests let go, every thumbnail asked for
//   StopThumbnails();    // on leaving: every image let go

#include <cstdint>
#include <memory>

#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"

namespace zyn {

class HeaderThumbnailLoader : public IImageReceiver {
 public:
  ~HeaderThumbnailLoader() override = default;

  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;
  /// Lets every earlier request go (or makes the request set), then queues the thumbnails.
  void StartThumbnails();
  /// Lets every image go and drops the request set.
  void StopThumbnails();
  /// The images asked for (null while stopped).
  const MenuImageRequests* ThumbnailRequests() const { return requests_.get(); }

 protected:
  /// Asks for every thumbnail through RequestThumbnail.
  virtual void QueueThumbnails() = 0;
  /// An item's thumbnail arrived with its texture, or went.
  virtual void ShowThumbnail(uint32_t group, uint32_t item, uint32_t textureId) = 0;
  virtual void DropThumbnail(uint32_t group, uint32_t item) = 0;
  /// Asks for `image` on behalf of the item; nothing for a null or empty name.
  void RequestThumbnail(const char* image, uint32_t group, uint32_t item);

 private:
  // The request's word carries its item: the group in the high half, the item in the low.
  static constexpr uint32_t kItemBits = 16;
  std::unique_ptr<MenuImageRequests> requests_;
};

}  // namespace zyn
