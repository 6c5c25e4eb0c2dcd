#include "game/shell/loop/GameProfileServices.h"

#include "game/net/NetManager.h"
#include "game/player/profile/ProfileServices.h"
#include "game/player/progression/ProgressionData.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/tracker/MainTracker.h"
#include "online/UserManagerPC.h"

namespace zyn {
namespace {

class GameProfileServices final : public LeastProfileServices {
 public:
  int8_t GetCurrentUserIndex() override {
    const uint8_t user = UserManagerPC::GetInstance().ActiveUser();
    return user == kNoActiveUser ? int8_t{-1} : static_cast<int8_t>(user);
  }
  void RequestProfileSave(bool flag) override { zyn::RequestProfileSave(flag); }
  int32_t GetTopStateNumber() override { return GetMainTracker().currentState; }
  // The awards of the two lists are the progression data's award levels. Their records
  // (texts, unlock item, achievement id) are not in the packed data yet, so GetAward stays
  // unanswered: an award is recorded without its notices.
  uint32_t GetAwardCount(uint32_t list) override { return ProgressionData::Current().GetLevelCount(list); }
  int32_t FindAwardByName(const char* name, uint32_t list) override {
    return ProgressionData::Current().FindAwardByName(name, list);
  }
  ProfileNetRole GetNetRole() override {
    const NetManager& net = NetManagerSlot().Get();
    if (net.IsHost()) return ProfileNetRole::kHost;
    return net.IsClient() ? ProfileNetRole::kClient : ProfileNetRole::kOffline;
  }
};

}  // namespace

ProfileServices& GetGameProfileServices() {
  static GameProfileServices services;
  return services;
}

void InstallGameProfileServices() { ProfileServicesSlot().Install(GetGameProfileServices()); }

}  // namespace zyn
