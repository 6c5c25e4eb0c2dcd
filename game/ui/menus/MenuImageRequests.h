#pragma once
// A screen's image requests: each image resource ("<data root>Design\Image Resources\<name>.drm")
// is loaded once however many of the screen's items ask for it, and the screen (its
// IImageReceiver) is told once for every request when the image arrives, at once when it is
// there already. ReleaseAll lets every image go and tells the screen once a request.
//
//   MenuImageRequests thumbnails(*this);            // the screen receives
//   thumbnails.Request("concept_01", 1);            // user values say which item asked
//   thumbnails.Request("concept_01", 2);            // no second load
//   ...  OnImageArrived(data, texture, 1); OnImageArrived(data, texture, 2);
//   thumbnails.ReleaseAll();                        // on leaving
//
// Main thread only.

#include <cstdint>

#include "game/ui/ImageRegistry.h"

namespace zyn {

class ResolveObject;

class MenuImageRequests {
 public:
  explicit MenuImageRequests(IImageReceiver& receiver) : receiver_(receiver), images_(receiver) {}
  MenuImageRequests(const MenuImageRequests&) = delete;
  MenuImageRequests& operator=(const MenuImageRequests&) = delete;

  /// Asks for the image of `name` on behalf of `userValue`; false (nothing asked) for a null,
  /// empty or too long name, or a path that does not fit.
  bool Request(const char* name, uintptr_t userValue);
  /// Every image let go, the receiver told once a request; the set is empty after.
  void ReleaseAll() { images_.ReleaseAll(); }
  /// The images asked for (each name once).
  uint32_t Count() const { return images_.Count(); }
  const ImageRegistry::Request* Find(const char* name) const { return images_.Find(name); }
  /// The images by name, with their waiting user values.
  ImageRegistry& Images() { return images_; }

  /// The loader's completion (user1 the set, user2 the image's request).
  static void OnImageLoaded(void* primary, uintptr_t user1, uintptr_t user2, ResolveObject* object);

 private:
  IImageReceiver& receiver_;
  ImageRegistry images_;
};

}  // namespace zyn
