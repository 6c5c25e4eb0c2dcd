#include "game/shell/save/SaveServices.h"

#include "engine/core/log/Log.h"
#include "engine/core/statics/Replaceable.h"
#include "game/shell/save/SavedState.h"
#include "platform/threads/Thread.h"

namespace zyn {
namespace {

Replaceable<SaveServices> gServices;
SaveEntryOwner* gOwners[kSaveEntryTypeCount] = {};

}  // namespace

void SaveServices::ShowMessage(const char* key) { Log("Save message: %s", key); }

void SaveServices::ShowProfileErrorPrompt(const char* key) { Log("Save prompt: %s", key); }

void SaveServices::SleepMs(uint32_t milliseconds) { platform::SleepMs(milliseconds); }

void SetSaveServices(SaveServices* services) { gServices.Set(services); }

SaveServices& GetSaveServices() { return gServices.Get(); }

void RegisterSaveEntryOwner(uint32_t type, SaveEntryOwner* owner) {
  if (type < kSaveEntryTypeCount) gOwners[type] = owner;
}

SaveEntryOwner* GetSaveEntryOwner(uint32_t type) { return type < kSaveEntryTypeCount ? gOwners[type] : nullptr; }

}  // namespace zyn
