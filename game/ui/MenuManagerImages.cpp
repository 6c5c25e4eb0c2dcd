// The menu manager's images: requests of image files by name through the image registry, the
// arrived and released images turned into calls on the right movie, and the direct image
// resources an element movie asks for with "_root.loadImage".
#include <cstdio>
#include <cstring>

#include "engine/resource/ResolveLoader.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiImageTextures.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformManager.h"

namespace zyn {
namespace {

// The literal name "null" means no image, and both request paths refuse it. The comparison is
// case-sensitive, so "Null" would be looked up as a file.
constexpr char kNullImage[] = "null";
constexpr double kElementImageSize = 512.0;

}  // namespace

// Builds the path as data root, fixed folder, name and extension. With an empty root and the name
// "sword" the result is "Design\Image Resources\sword.drm". A null root or name counts as empty
// text.
bool MenuManagerImpl::FormatImageResourcePath(char* out, uint32_t size, const char* name) {
  if (out == nullptr || size == 0) return false;
  const char* root = GetResolveDataRoot();
  const int written = std::snprintf(out, size, "%sDesign\\Image Resources\\%s.drm", root != nullptr ? root : "",
                                    name != nullptr ? name : "");
  // snprintf returns the full length without the terminator, even when it had to cut the text.
  // With a size of 64, a 63-character path fits, while one of 64 returns 64 and is refused, so a
  // cut path is never loaded.
  return written >= 0 && static_cast<uint32_t>(written) < size;
}

// Returns true only when a new load was started. False also covers a name the registry already
// holds, so a repeated request does not read the file twice.
bool MenuManagerImpl::RequestMenuImage(const MenuImageData& data) {
  if (std::strcmp(data.name, kNullImage) == 0 || data.name[0] == '\0' || images_.Has(data.name)) return false;
  char path[kImagePathSize];
  if (!FormatImageResourcePath(path, sizeof path, data.name)) return false;
  // The entry must be in the registry before the load starts, because the callback may run inside
  // ResolveLoad and searches the registry for this entry's address.
  if (!images_.Add(data.name, nullptr, data, reinterpret_cast<uintptr_t>(this), false)) return false;
  ++statistics_.imagesRequested;
  ImageRegistry::Request* request = images_.Find(data.name);
  ResolveObject* image = ResolveLoad(ResolveRequest{.path = path,
                                                    .callback = &OnImageResourceLoaded,
                                                    .user1 = reinterpret_cast<uintptr_t>(this),
                                                    .user2 = reinterpret_cast<uintptr_t>(request)});
  // A file already read calls back at once, and the callback takes the load's use; otherwise
  // the request takes it here.
  if (ImageRegistry::Request* still = images_.Find(data.name); still != nullptr && still->image == nullptr)
    still->image = image;
  return true;
}

// The label is stored as a pointer, not copied, so its text must stay valid until LoadElementImage
// reads it. The image name is copied into the data.
bool MenuManagerImpl::RequestPanelImage(uint32_t playerInstanceId, const char* image, int32_t hudMovieId,
                                        const char* label) {
  // Using >= keeps one byte for the terminator, which is what makes the strcpy below fit.
  if (image == nullptr || std::strlen(image) >= MenuImageData::kNameSize) return false;
  MenuImageData data;
  data.kind = MenuImageData::kElementImage;
  data.hudMovieId = hudMovieId;
  data.playerInstanceId = playerInstanceId;
  data.label = label;
  std::strcpy(data.name, image);
  return RequestMenuImage(data);
}

void MenuManagerImpl::OnImageResourceLoaded(void*, uintptr_t user1, uintptr_t user2, ResolveObject* object) {
  auto* manager = reinterpret_cast<MenuManagerImpl*>(user1);
  // The request is looked up again: it may have been released while its file was read.
  for (uint32_t i = 0; i < manager->images_.Count(); ++i) {
    ImageRegistry::Request* request = manager->images_.At(i);
    // user2 is only compared as an address and never dereferenced, so a request that has since
    // gone is simply not found.
    if (reinterpret_cast<uintptr_t>(request) != user2) continue;
    if (request->image == nullptr) request->image = object;  // the load's use
    char name[MenuImageData::kNameSize];
    std::strcpy(name, request->name);
    manager->images_.OnLoaded(name);
    return;
  }
}

// Counts each arrival, even when the target movie is gone and the image is shown nowhere.
void MenuManagerImpl::OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t) {
  ++statistics_.imagesArrived;
  // Numbers go to the movie as doubles, which hold every 32-bit texture id exactly.
  const flashkit::Value image(static_cast<double>(textureId));
  switch (data.kind) {
    case MenuImageData::kElementImage:
      LoadElementImage(textureId, data);
      return;
    case MenuImageData::kCharacterImage:
      if (IScaleformMovieInstance* main = GetHudMovie(data.playerInstanceId, kHudMovieMain))
        main->Invoke("_root.LoadCharacterImage", nullptr, &image, 1, "");
      return;
    case MenuImageData::kLoadingBackground:
    case MenuImageData::kLoadingThumbnail: {
      IScaleformMovieInstance* loading = Live(loading_);
      if (loading == nullptr) return;
      if (data.kind == MenuImageData::kLoadingBackground) {
        loading->Invoke("LoadBackgroundImage", nullptr, &image, 1, "");
        return;
      }
      // A thumbnail brings its hint along: the localized text is set first, then the picture. A
      // missing key is looked up as empty text.
      const flashkit::Value hint(LocalizeString(data.hintKey != nullptr ? data.hintKey : ""));
      loading->Invoke("SetRandomHint", nullptr, &hint, 1, "");
      loading->Invoke("LoadThumbImage", nullptr, &image, 1, "");
      return;
    }
    default:
      return;  // no movie is told of other kinds
  }
}

void MenuManagerImpl::LoadElementImage(uint32_t textureId, const MenuImageData& data) {
  IScaleformMovieInstance* movie = GetHudMovie(data.playerInstanceId, data.hudMovieId);
  if (movie == nullptr) return;
  // Argument order matches DeliverImageResource, with fixed numbers in place of the record's four.
  // Texture 7 named "sword" without a label gives 7, 0, 0, 512, 512, "sword".
  const flashkit::Value args[] = {flashkit::Value(static_cast<double>(textureId)), flashkit::Value(0.0),
                                  flashkit::Value(0.0), flashkit::Value(kElementImageSize),
                                  flashkit::Value(kElementImageSize),
                                  flashkit::Value(data.label != nullptr ? data.label : data.name)};
  movie->Invoke("_root.loadImage", nullptr, args, 6, "");
}

// Only element and character images notify a movie on release; the loading kinds pass through
// without a call.
void MenuManagerImpl::OnImageReleased(const MenuImageData& data, uintptr_t) {
  if (data.kind == MenuImageData::kElementImage) {
    if (IScaleformMovieInstance* movie = GetHudMovie(data.playerInstanceId, data.hudMovieId)) {
      const flashkit::Value name(data.name);
      movie->Invoke("_root.ResetImage", nullptr, &name, 1, "");
    }
  } else if (data.kind == MenuImageData::kCharacterImage) {
    if (IScaleformMovieInstance* main = GetHudMovie(data.playerInstanceId, kHudMovieMain))
      main->Invoke("_root.CharacterImageReleased", nullptr, nullptr, 0, "");
  }
}

// Bypasses the image registry, so asking twice for one name makes two independent requests.
bool MenuManagerImpl::RequestImageResource(IScaleformMovieInstance* movie, const ImageResourceRecord& record) {
  if (movie == nullptr || std::strcmp(record.name, kNullImage) == 0) return false;
  char path[kImagePathSize];
  if (!FormatImageResourcePath(path, sizeof path, record.name)) return false;
  // The movie's id is kept instead of its pointer, since the movie may be destroyed before the
  // file is read. DeliverImageResource looks it up again.
  auto* request = new ImageResourceRequest{movie->Id(), record, nullptr};
  ++statistics_.imagesRequested;
  // The completion (at once for a file already read) takes the load's use and frees the request.
  ResolveLoad(ResolveRequest{.path = path,
                                              .callback = &OnImageResourceDone,
                                              .user1 = reinterpret_cast<uintptr_t>(this),
                                              .user2 = reinterpret_cast<uintptr_t>(request),
                                              .cancelCallback = &OnImageResourceCancelled,
                                              .cancelUser = reinterpret_cast<uintptr_t>(request)});
  // The request may already be deleted here, so it must not be touched after ResolveLoad.
  return true;
}

void MenuManagerImpl::OnImageResourceDone(void*, uintptr_t user1, uintptr_t user2, ResolveObject* object) {
  auto* request = reinterpret_cast<ImageResourceRequest*>(user2);
  request->image = object;  // the load's use
  reinterpret_cast<MenuManagerImpl*>(user1)->DeliverImageResource(request);
}

// Ends the request in place of OnImageResourceDone. Both paths delete it, so only one may run for
// a given request. No image has been stored yet, so there is none to release.
void MenuManagerImpl::OnImageResourceCancelled(uintptr_t user, ResolveObject*) {
  delete reinterpret_cast<ImageResourceRequest*>(user);
}

// Takes ownership of the request and frees it on both branches. Unlike OnImageArrived, it counts
// an arrival only if the movie still exists.
void MenuManagerImpl::DeliverImageResource(ImageResourceRequest* request) {
  IScaleformMovieInstance* movie = GetScaleformManager().FindInstance(request->movieId);
  if (movie != nullptr) {
    ++statistics_.imagesArrived;
    const ImageResourceRecord& record = request->record;
    const flashkit::Value args[] = {
        flashkit::Value(static_cast<double>(GetUiImageTextures().TextureIdOf(request->image))),
        flashkit::Value(static_cast<double>(record.numbers[0])), flashkit::Value(static_cast<double>(record.numbers[1])),
        flashkit::Value(static_cast<double>(record.numbers[2])), flashkit::Value(static_cast<double>(record.numbers[3])),
        flashkit::Value(record.name)};
    movie->Invoke("_root.loadImage", nullptr, args, 6, "");
  } else {
    ResolveRelease(&request->image);  // the movie went before its image came
  }
  // Must come after Invoke, because the arguments are built from the record inside the request.
  delete request;
}

}  // namespace zyn
