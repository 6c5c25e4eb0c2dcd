#include "online/DLCManager.h"

#include <strings.h>

#include "engine/instance/objects/ObjectList.h"

namespace zyn {

uint32_t DLCManager::GetDataObjectId(uint32_t kind) const {
  static constexpr const char* kDefaultObjects[] = {"globaloutfits", "GlobalAchievements", "globalmultiplayerloadout"};
  if (kind >= sizeof kDefaultObjects / sizeof kDefaultObjects[0]) return 0;
  return FindObjectIDByName(kDefaultObjects[kind]);
}

bool DLCManager::IsContentAvailable(const char* contentName, uint32_t /*contentFlag*/) const {
  if (contentName == nullptr || contentName[0] == '\0') return true;
  for (const std::string& name : mounted_) {
    if (strcasecmp(name.c_str(), contentName) == 0) return true;
  }
  return false;
}

void DLCManager::MarkContentMounted(const char* contentName) {
  if (contentName != nullptr && !IsContentAvailable(contentName, 0)) mounted_.emplace_back(contentName);
}

void DLCManager::ClearMountedContent() { mounted_.clear(); }

DLCManager& GetDLCManager() {
  static DLCManager manager;  // main thread only
  return manager;
}

}  // namespace zyn
