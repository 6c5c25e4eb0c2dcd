#include "game/ui/menus/MenuImageRequests.h"

#include <cstring>

#include "engine/resource/ResolveLoader.h"
#include "game/ui/MenuManagerImpl.h"

namespace zyn {

bool MenuImageRequests::Request(const char* name, uintptr_t userValue) {
  if (name == nullptr || name[0] == '\0' || std::strlen(name) >= MenuImageData::kNameSize) return false;
  if (ImageRegistry::Request* listed = images_.Find(name)) {
    listed->receivers.PushBack(userValue);
    if (listed->loaded && listed->image != nullptr) receiver_.OnImageArrived(listed->data, listed->texture, userValue);
    return true;
  }
  char path[MenuManagerImpl::kImagePathSize];
  if (!MenuManagerImpl::FormatImageResourcePath(path, sizeof path, name)) return false;
  MenuImageData data;
  std::strcpy(data.name, name);
  if (!images_.Add(name, nullptr, data, userValue, false)) return false;
  ImageRegistry::Request* request = images_.Find(name);
  ResolveObject* image = ResolveLoad(ResolveRequest{.path = path,
                                                    .callback = &OnImageLoaded,
                                                    .user1 = reinterpret_cast<uintptr_t>(this),
                                                    .user2 = reinterpret_cast<uintptr_t>(request)});
  // A file already read calls back at once and its use is taken there; else the request takes it.
  if (ImageRegistry::Request* still = images_.Find(name); still != nullptr && still->image == nullptr)
    still->image = image;
  return true;
}

void MenuImageRequests::OnImageLoaded(void*, uintptr_t user1, uintptr_t user2, ResolveObject* object) {
  auto* set = reinterpret_cast<MenuImageRequests*>(user1);
  // The request is looked up again: the screen may have let it go while its file was read.
  for (uint32_t i = 0; i < set->images_.Count(); ++i) {
    ImageRegistry::Request* request = set->images_.At(i);
    if (reinterpret_cast<uintptr_t>(request) != user2) continue;
    if (request->image == nullptr) request->image = object;
    char name[MenuImageData::kNameSize];
    std::strcpy(name, request->name);
    set->images_.OnLoaded(name);
    return;
  }
}

}  // namespace zyn
