#pragma once
// The menu manager's image registry: an image resource loaded once by name and handed to the
// receiver for every word that asked for it when it arrives. Requests are kept sorted by the
// CRC-32 of their names; a second request of a name already listed adds nothing.
//
//   registry.Add("portrait_ash", imageFile, data, receiverWord, false);
//   ...  registry.OnLoaded("portrait_ash");     // the receiver's OnImageArrived, once a word
//   registry.ReleaseAll();                       // the receiver's OnImageReleased, once a word
//
// The registry holds the one use of each image file it is given and drops it on release.
// Main thread only.

#include <cstdint>

#include "engine/core/containers/Array.h"

namespace zyn {

class ResolveObject;

/// What the menus' image requests carry to the receiver.
struct MenuImageData {
  static constexpr uint32_t kNameSize = 128;
  enum Kind : int32_t { kLoadingBackground = 0, kLoadingThumbnail = 1, kElementImage = 2, kCharacterImage = 3 };
  int32_t kind = kElementImage;
  int32_t hudMovieId = 0;
  char name[kNameSize] = {};
  uint32_t playerInstanceId = 0;
  const char* hintKey = nullptr;  ///< the hint a thumbnail comes with (kLoadingThumbnail)
  const char* label = nullptr;    ///< the name a HUD movie is given with the image (null: the image's)
};

/// The side that shows the images (the menu manager).
class IImageReceiver {
 public:
  virtual ~IImageReceiver() = default;
  /// An image arrived with its texture id, for one receiver word.
  virtual void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) = 0;
  /// An image went, for one receiver word.
  virtual void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) = 0;
};

class ImageRegistry {
 public:
  struct Request {
    ResolveObject* image = nullptr;
    MenuImageData data;
    uint32_t texture = 0;
    Array<uintptr_t> receivers;
    bool loaded = false;
    char name[MenuImageData::kNameSize] = {};
  };

  explicit ImageRegistry(IImageReceiver& receiver) : receiver_(receiver) {}
  ImageRegistry(const ImageRegistry&) = delete;
  ImageRegistry& operator=(const ImageRegistry&) = delete;
  ~ImageRegistry() { ReleaseAll(); }

  /// The request of a name, null when none (or for null).
  Request* Find(const char* name) const;
  bool Has(const char* name) const { return Find(name) != nullptr; }
  /// The loaded flag of a name's request; 0 for null or a name not listed.
  uint8_t GetLoadedFlag(const char* name) const;
  /// Lists a request holding the image file's use; false (nothing listed, the use not taken)
  /// when the name is null, too long, or listed already.
  bool Add(const char* name, ResolveObject* image, const MenuImageData& data, uintptr_t receiverWord, bool loaded);
  /// The name's image has loaded: its texture is taken and, with an image file, every
  /// receiver word is handed the image in order. Nothing for a name not listed.
  void OnLoaded(const char* name);
  /// Releases the request's Flash texture and image file, tells the receiver once a word,
  /// and removes it.
  void Release(Request* request);
  void ReleaseAll();
  uint32_t Count() const { return entries_.Count(); }
  /// The request at a place of the sorted list (index below Count()).
  Request* At(uint32_t index) const { return entries_[index].request; }

 private:
  struct Entry {
    uint32_t crc;
    Request* request;
  };
  uint32_t LowerBound(uint32_t crc) const;

  IImageReceiver& receiver_;
  Array<Entry> entries_;
};

}  // namespace zyn
