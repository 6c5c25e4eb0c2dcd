// The UI objects that carry the menus' movie definitions: requested from the object loader,
// and their definition groups listed once the objects are resident.
#include "engine/file/FileSystem.h"
#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/resource/ResolveLoader.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiMatchServices.h"

namespace zyn {

void MenuManagerImpl::CreateHud() { RequestHudObject(); }

bool MenuManagerImpl::RequestHudObject() {
  const GlobalUiInfo& info = GlobalUiInfo::Current();
  const uint32_t objectId = GetUiMatchServices().IsNetworkGame() ? info.NetHudObjectId() : info.HudObjectId();
  return RequestMenuObject(objectId, true, kHudObjectKey, kMenuObjectPriority);
}

bool MenuManagerImpl::RequestStartObject(int32_t kind) {
  if (kind == kStartObjectFrontEnd)
    return RequestMenuObject(GlobalUiInfo::Current().FrontEndObjectId(), true, kFrontEndObjectKey,
                             kMenuObjectPriority);
  if (kind == kStartObjectHud && !GetUiMatchServices().IsNetworkGame()) return RequestHudObject();
  return false;
}

void MenuManagerImpl::RequestCampsiteObject() {
  const uint32_t objectId = GlobalUiInfo::Current().CampsiteObjectId();
  if (objectId == MovieDefinitionGroups::kNoObject) return;
  RequestMenuObject(objectId, false, MovieDefinitionGroups::kNoKey, kCampsiteObjectPriority);
}

bool MenuManagerImpl::RequestMenuObject(uint32_t objectId, bool waitNow, int32_t key, int priority) {
  if (objectId == MovieDefinitionGroups::kNoObject) return false;
  // A listed group holds one use of its object; listing it again would trade that use for
  // the new request's.
  if (groups_.IsMovieGroupLoaded(objectId)) return true;
  RequestObjectLoadDefault(objectId, priority);
  if (!waitNow) {
    groups_.AddPendingLoad(objectId, key);
    return false;
  }
  while (PumpResourceLoading()) {
  }
  if (FileSystem* files = GetFileSystem()) files->Sync();
  return groups_.AddMovieGroupFromObject(objectId, key);
}

void MenuManagerImpl::QueueResource(const char* name) {
  if (name != nullptr) RequestMenuObject(FindObjectIDByName(name), true, MovieDefinitionGroups::kNoKey, kMenuObjectPriority);
}

bool MenuManagerImpl::RequestNamedMenuObject(const char* name, CallbackBase0P<void>* loaded) {
  const uint32_t objectId = FindObjectIDByName(name);
  if (objectId == MovieDefinitionGroups::kNoObject) return false;
  if (RequestObjectLoad(objectId, &OnMenuObjectLoaded, reinterpret_cast<uintptr_t>(this), objectId,
                        kMenuObjectPriority, false)) {
    // Resident already, so no completion follows: the group is listed now with the use just
    // taken, or, listed already, keeps the use it holds and the new one goes back.
    if (groups_.IsMovieGroupLoaded(objectId) || !groups_.AddMovieGroupFromObject(objectId, MovieDefinitionGroups::kNoKey))
      ReleaseObject(objectId);
    if (loaded != nullptr) loaded->Forward();
    return true;
  }
  if (loaded != nullptr) menuObjectWaiters_.PushBack({objectId, loaded});
  return false;
}

void MenuManagerImpl::OnMenuObjectLoaded(void* primary, uintptr_t user1, uintptr_t user2, ResolveObject* object) {
  DefaultResolveCallback(primary, user1, user2, object);
  reinterpret_cast<MenuManagerImpl*>(user1)->MenuObjectArrived(static_cast<uint32_t>(user2));
}

void MenuManagerImpl::MenuObjectArrived(uint32_t objectId) {
  const ObjectRecord* record = IsObjectResident(objectId);
  if (record != nullptr && record->state == kObjectResident)
    groups_.AddMovieGroupFromObject(objectId, MovieDefinitionGroups::kNoKey);
  for (uint32_t i = 0; i < menuObjectWaiters_.Count();) {
    if (menuObjectWaiters_[i].objectId != objectId) {
      ++i;
      continue;
    }
    CallbackBase0P<void>* loaded = menuObjectWaiters_[i].loaded;
    menuObjectWaiters_.EraseAt(i);
    loaded->Forward();
  }
}

}  // namespace zyn
