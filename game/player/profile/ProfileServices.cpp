/*
 * Supplies the two service slots behind GetProfileServices and GetProfileStore, each with a
 * default in force until another is installed. The store default forwards its calls to the
 * platform's static StoreClient and keeps no state of its own.
 */
#include "game/player/profile/ProfileServices.h"

#include "engine/core/log/Log.h"
#include "platform/store/StoreClient.h"

namespace zyn {
namespace {

// The platform's store client: the default of the store seam.
class PlatformProfileStore final : public ProfileStore {
 public:
  bool IsRunning() override { return platform::StoreClient::IsRunning(); }
  uint64_t GetUserId() override { return platform::StoreClient::GetUserId(); }
  bool SetAchievement(const char* name) override { return platform::StoreClient::SetAchievement(name); }
  bool StoreStats() override { return platform::StoreClient::StoreStats(); }
  bool GetAchievement(const char* name, bool* achieved) override {
    return platform::StoreClient::GetAchievement(name, achieved);
  }
  void ShowUserPage(uint64_t userId) override {
    Log("Store: overlay on the profile page of user %llu", static_cast<unsigned long long>(userId));
    platform::StoreClient::ActivateOverlayToUser("steamid", userId);
  }
};

}  // namespace

ServiceSlot<ProfileServices>& ProfileServicesSlot() {
  // Function-local statics are built on the first call, so other static initialisers may call this
  // early. The default precedes the slot that refers to it, and so is also destroyed after it.
  static LeastProfileServices least;
  static ServiceSlot<ProfileServices> slot(least);
  return slot;
}

ServiceSlot<ProfileStore>& ProfileStoreSlot() {
  static PlatformProfileStore platformStore;
  static ServiceSlot<ProfileStore> slot(platformStore, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
