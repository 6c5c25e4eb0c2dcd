#pragma once
// The online side a menu test scripts.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ui/menus/UiOnlineServices.h"

namespace zyn::test {

// The online side a test scripts: every answer is a field.
class ScriptedOnline final : public UiOnlineServices {
 public:
  uint8_t ActiveUserSlot() override { return slot; }
  const char* UserName(uint8_t index) override { return index == slot ? name : nullptr; }
  int32_t PartySize() override { return partySize; }
  SessionTimer CurrentTimer() override { return timer; }
  void TeamVotes(int32_t* first, int32_t* second) override {
    *first = votes[0];
    *second = votes[1];
  }
  uint32_t EarnedItemCount() override { return static_cast<uint32_t>(earned.size()); }
  EarnedItem EarnedItemAt(uint32_t index) override { return earned[index]; }
  bool CurrentObjective(Objective* out) override {
    if (!hasObjective) return false;
    *out = objective;
    return true;
  }
  bool CurrentFlowVoteTimes(float* voteTime, float* voteCountdown) override {
    if (!hasFlowEntry) return false;
    *voteTime = flowVoteTime;
    *voteCountdown = flowVoteCountdown;
    return true;
  }
  bool RootPlayers(const PlayerIdPair** players, uint32_t* count) override {
    if (!hasRoot) return false;
    *players = rootPlayers.data();
    *count = static_cast<uint32_t>(rootPlayers.size());
    return true;
  }
  bool BeginSignIn() override {
    ++signInsBegun;
    return userManagerBusy;
  }
  bool IsUserManagerBusy() override { return userManagerBusy; }
  void SetUserFlag(uint8_t userSlot, uint8_t value) override { userFlags[userSlot] = value; }
  int32_t ActiveUserSigninState() override { return signinState; }
  void RequestMembersAccountStatus() override { ++accountStatusRequests; }
  bool IsOnlineLayerPresent() override { return onlineLayer; }
  bool IsStoreLoggedOn() override { return storeLoggedOn; }
  bool IsOnlineConnected() override { return onlineConnected; }
  uint32_t OnlineFriendCount() override { return friendsOnline; }
  uint32_t CountUnlockedAchievements() override { return achievements; }
  void RequestInfocast(int32_t language, bool force, InfocastListener* listener) override {
    infocastAsks.push_back(std::to_string(language) + (force ? " forced" : ""));
    std::vector<const char*> texts;
    for (const std::string& entry : infocastEntries) texts.push_back(entry.c_str());
    if (listener != nullptr) listener->OnInfocastResult(infocastResult, texts.data(), static_cast<uint32_t>(texts.size()));
  }
  bool IsServiceAvailable() override { return serviceAvailable; }
  void ProbeService() override { ++probes; }
  void RequestGameOptions() override {}
  void OpenStoreOverlay(StorePage page) override { overlays.push_back(page); }
  bool IsContentAvailable(const char* packMask, uint32_t) override {
    return packMask == nullptr || installedPacks.count(packMask) != 0;
  }
  bool IsPackAvailable(uint32_t pack, uint32_t) override { return availablePacks.count(pack) != 0; }
  bool IsNetworkSessionUsable() override { return sessionUsable; }
  bool RequestLeaderboardRead(int32_t view, int32_t kind, uint32_t firstRank, uint32_t count,
                              LeaderboardReadListener* listener) override {
    reads.push_back({view, kind, firstRank, count});
    readListener = listener;
    return !refuseReads;
  }
  void CancelLeaderboardReads(LeaderboardReadListener* listener) override {
    if (readListener == listener) readListener = nullptr;
  }
  struct Read {
    int32_t view, kind;
    uint32_t firstRank, count;
  };
  std::vector<Read> reads;
  LeaderboardReadListener* readListener = nullptr;
  bool refuseReads = false;
  std::set<uint32_t> availablePacks;

  uint8_t slot = kNoUser;
  const char* name = nullptr;
  int32_t partySize = 1;
  SessionTimer timer;
  int32_t votes[2] = {0, 0};
  std::vector<EarnedItem> earned;
  bool hasObjective = false;
  Objective objective;
  bool hasFlowEntry = false;
  float flowVoteTime = 0.0f;
  float flowVoteCountdown = 0.0f;
  bool hasRoot = false;
  std::vector<PlayerIdPair> rootPlayers;
  bool userManagerBusy = false;
  int signInsBegun = 0;
  std::map<uint8_t, uint8_t> userFlags;
  int32_t signinState = kSignedOut;
  int accountStatusRequests = 0;
  bool onlineLayer = true;
  bool storeLoggedOn = true;
  bool onlineConnected = false;
  uint32_t friendsOnline = 0;
  uint32_t achievements = 0;
  int32_t infocastResult = kInfocastPlayerOffline;
  std::vector<std::string> infocastEntries;
  std::vector<std::string> infocastAsks;
  bool serviceAvailable = false;
  int probes = 0;
  std::vector<StorePage> overlays;
  std::set<std::string> installedPacks;
  bool sessionUsable = false;
};

}  // namespace zyn::test
