#pragma once
// What the player profile screen asks about another player: his multiplayer profile card (his
// profile values, statistics, upgrade bytes and award count, fetched by the profile manager),
// whether he is in the running session with his replicated loadout, his mute entry on the
// replicated root object, and his store user page. The least answers are those of a game
// without the online profiles or a session: every card answers at once without multiplayer
// data, nobody is in a session and nobody can be muted.
//
//   zyn::GetUiPlayerProfiles().RequestProfileCard(accountId, "name", this);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// A player's multiplayer profile as the screen shows it.
struct PlayerProfileCard {
  static constexpr uint32_t kValueCount = 11;
  static constexpr uint32_t kStatisticCount = 34;
  static constexpr uint32_t kUpgradeCount = 4;
  /// The profile values, in their key order.
  enum Value : uint32_t { kXP, kSalvage, kPrestige, kAchievementProgress, kTeam, kCharacter, kPrimary, kSecondary,
                          kThrown, kBooster, kRelic };
  /// The statistics the screen shows (the first seven of the set).
  enum Statistic : uint32_t { kSurvivalFeats, kWins, kLosses, kKills, kDeaths, kMatchesStarted, kMatchesFinished };

  bool hasMultiplayerData = false;
  int32_t values[kValueCount] = {};
  int32_t statistics[kStatisticCount] = {};
  uint8_t upgrades[kUpgradeCount] = {};
  uint32_t awardCount = 0;  ///< the set bits of the profile's two award masks
};

/// A player's loadout as his replicated player info holds it.
struct SessionLoadout {
  int32_t team = 0;
  int32_t character = 0;
  int32_t primary = 0;
  int32_t secondary = 0;
  int32_t thrown = 0;
  int32_t booster = 0;
  int32_t relic = 0;
  uint8_t upgrades[PlayerProfileCard::kUpgradeCount] = {};
};

/// Told the profile card of a requested player.
class PlayerProfileCardListener {
 public:
  virtual ~PlayerProfileCardListener() = default;
  virtual void OnProfileCard(uint64_t accountId, const PlayerProfileCard& card) = 0;
};

class UiPlayerProfiles {
 public:
  virtual ~UiPlayerProfiles() = default;
  /// Asks for the player's card; the listener may be told at once.
  virtual void RequestProfileCard(uint64_t accountId, const char* name, PlayerProfileCardListener* listener) = 0;
  /// The listener is told nothing more.
  virtual void CancelProfileCards(PlayerProfileCardListener* listener) = 0;
  virtual uint64_t LocalAccountId() = 0;
  /// True while a session runs (host or client) with the player in its player list.
  virtual bool IsInRunningSession(uint64_t accountId) = 0;
  virtual bool SessionLoadoutOf(uint64_t accountId, SessionLoadout* out) = 0;
  virtual bool IsMuted(uint64_t accountId) = 0;
  virtual void ToggleMute(uint64_t accountId) = 0;
  virtual void ShowStoreUserPage(uint64_t accountId) = 0;
};

/// No online profiles and no session.
class LeastUiPlayerProfiles final : public UiPlayerProfiles {
 public:
  void RequestProfileCard(uint64_t accountId, const char*, PlayerProfileCardListener* listener) override {
    if (listener != nullptr) listener->OnProfileCard(accountId, PlayerProfileCard{});
  }
  void CancelProfileCards(PlayerProfileCardListener*) override {}
  uint64_t LocalAccountId() override { return 0; }
  bool IsInRunningSession(uint64_t) override { return false; }
  bool SessionLoadoutOf(uint64_t, SessionLoadout*) override { return false; }
  bool IsMuted(uint64_t) override { return false; }
  void ToggleMute(uint64_t) override {}
  void ShowStoreUserPage(uint64_t) override {}
};

ServiceSlot<UiPlayerProfiles>& UiPlayerProfilesSlot();
/// UiPlayerProfilesSlot().Get().
UiPlayerProfiles& GetUiPlayerProfiles();

}  // namespace zyn
