#pragma once
// A scripted stand-in of the player profiles: card requests wait until a test answers them,
// mutes and store pages are noted.
#include <cstdint>
#include <set>
#include <vector>

#include "game/ui/menus/multiplayer/UiPlayerProfiles.h"

namespace zyn::test {

// Holds the card requests until a test answers them.
class ScriptedProfiles final : public UiPlayerProfiles {
 public:
  void RequestProfileCard(uint64_t accountId, const char*, PlayerProfileCardListener* asking) override {
    requested.push_back(accountId);
    listener = asking;
  }
  void CancelProfileCards(PlayerProfileCardListener*) override { listener = nullptr; }
  uint64_t LocalAccountId() override { return localAccount; }
  bool IsInRunningSession(uint64_t accountId) override { return inSession.count(accountId) != 0; }
  bool SessionLoadoutOf(uint64_t, SessionLoadout*) override { return false; }
  bool IsMuted(uint64_t accountId) override { return muted.count(accountId) != 0; }
  void ToggleMute(uint64_t accountId) override {
    if (!muted.erase(accountId)) muted.insert(accountId);
  }
  void ShowStoreUserPage(uint64_t accountId) override { pages.push_back(accountId); }

  std::vector<uint64_t> requested;
  PlayerProfileCardListener* listener = nullptr;
  std::set<uint64_t> inSession, muted;
  std::vector<uint64_t> pages;
  uint64_t localAccount = 5;
};

}  // namespace zyn::test
