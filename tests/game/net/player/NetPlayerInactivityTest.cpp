// A player's inactivity countdowns over a scripted clock, idle time and notifications: the
// countdown shows once the warning lead is reached and counts down a second at a time, only
// the one that runs out first shows, a pause freezes the input count, the countdown text is
// the localized text with its one number and cut at a character, and the player-info ends
// the session only on her own station, in game, with the session's inactivity option.

#include "game/net/player/NetPlayerInactivity.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "game/net/player/NetPlayerInfo.h"
#include "tests/game/net/GeneratedClassWorld.h"

namespace inactivity_test {

using zyn::InactivityLimits;
using zyn::NetPlayerInactivity;

constexpr uint32_t kInfoRootId = 39;
constexpr uint32_t kPlayerInfoId = 38;
constexpr uint32_t kSecond = 1000;

/// A clock, an idle time and notifications the test sets and reads.
class ScriptedInactivity final : public zyn::InactivityServices {
 public:
  struct Shown {
    int32_t id;
    bool inputKind;
    std::string text;
  };
  uint32_t Now() override { return now; }
  bool ReadIdleTime(const zyn::NetPlayerInfo&, uint32_t* milliseconds) override {
    if (!idleKnown) return false;
    *milliseconds = idle;
    return true;
  }
  int32_t ShowMessage(const char* text) override { return Add(false, text); }
  int32_t ShowNotification(const char* text) override { return Add(true, text); }
  void ReplaceText(int32_t id, const char* text) override {
    for (Shown& s : shown)
      if (s.id == id) s.text = text;
    ++replaced;
  }
  void Remove(int32_t id) override { std::erase_if(shown, [&](const Shown& s) { return s.id == id; }); }
  const char* Localize(const char* key) override { return key == std::string("Warning_inactivity") ? inputText.c_str() : spawnText.c_str(); }
  InactivityLimits GetLimits() override { return limits; }

  /// The one notification shown; "" when none, "(n)" for n of them.
  std::string Only() const {
    if (shown.size() > 1) return "(" + std::to_string(shown.size()) + ")";
    return shown.size() == 1 ? shown[0].text : "";
  }

  uint32_t now = 1;
  uint32_t idle = 0;
  bool idleKnown = true;
  std::vector<Shown> shown;
  uint32_t replaced = 0;
  std::string inputText = "idle %d";
  std::string spawnText = "spawn %d";
  InactivityLimits limits{60 * kSecond, 30 * kSecond, 10 * kSecond};

 private:
  int32_t Add(bool inputKind, const char* text) {
    shown.push_back({++ids_, inputKind, text});
    return ids_;
  }
  int32_t ids_ = 0;
};

class NetPlayerInactivityTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  NetPlayerInactivityTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kInfoRootId);
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
    own = StoredDuplica<zyn::NetPlayerInfo>(kPlayerInfoId, 1);
    own->m_dsOwner.m_loginStationID = world.local.GetValue();
    own->Initialize();
  }
  /// Moves the clock and the idle time on together (no input meanwhile) and ticks.
  void Pass(NetPlayerInactivity& timers, uint32_t milliseconds) {
    script.now += milliseconds;
    script.idle += milliseconds;
    timers.Tick();
  }

  ScriptedInactivity script;
  zyn::ScopedService<zyn::InactivityServices> use{zyn::InactivityServicesSlot(), script};
  zyn::NetPlayerInfo* own = nullptr;
};

TEST_F(NetPlayerInactivityTest, TheInputCountdownShowsInsideTheLeadAndCountsWholeSeconds) {
  NetPlayerInactivity timers(script.limits);
  timers.SetOwner(own);
  timers.Start(NetPlayerInactivity::kInput);
  Pass(timers, 50 * kSecond);
  EXPECT_TRUE(script.shown.empty()) << "exactly the lead left: not yet";
  Pass(timers, 1);
  EXPECT_EQ(script.Only(), "idle 9") << "floor of 9.999 s";
  EXPECT_TRUE(script.shown[0].inputKind);
  Pass(timers, 500);
  EXPECT_EQ(script.replaced, 0u) << "the same second: the text stays";
  Pass(timers, 500);
  EXPECT_EQ(script.Only(), "idle 8");
  EXPECT_EQ(script.replaced, 1u) << "one text change per second";
  EXPECT_FALSE(timers.IsAnyExpired());
  Pass(timers, 9 * kSecond);
  EXPECT_TRUE(timers.IsAnyExpired());
}

TEST_F(NetPlayerInactivityTest, ALeadAboveTheLimitIsCutToItSoTheCountdownShowsFromTheStart) {
  script.limits = {5 * kSecond, 3 * kSecond, 10 * kSecond};
  NetPlayerInactivity timers(script.limits);
  EXPECT_EQ(timers.GetSpawnTimer().GetWarningLead(), 3 * kSecond);
  EXPECT_EQ(timers.GetInputTimer().GetWarningLead(), 5 * kSecond);
  timers.SetOwner(own);
  timers.Start(NetPlayerInactivity::kSpawn);
  Pass(timers, 1);
  ASSERT_EQ(script.shown.size(), 1u);
  EXPECT_EQ(script.Only(), "spawn 2") << "2.999 s of the spawn's 3 s";
  EXPECT_FALSE(script.shown[0].inputKind);
}

TEST_F(NetPlayerInactivityTest, OnlyTheCountdownThatRunsOutFirstShowsTheSpawnOneOnATie) {
  NetPlayerInactivity timers(script.limits);
  timers.SetOwner(own);
  timers.Start(NetPlayerInactivity::kInput);
  Pass(timers, 30 * kSecond);  // 30 s of input left
  timers.Start(NetPlayerInactivity::kSpawn);
  Pass(timers, 25 * kSecond);  // input 5 s left, spawn 5 s left: a tie
  EXPECT_EQ(script.Only(), "spawn 5");
  script.idle += 1;  // the input one runs out first now
  Pass(timers, 0);
  EXPECT_EQ(script.Only(), "idle 4");
  script.idle -= 1;
  Pass(timers, 0);
  EXPECT_EQ(script.Only(), "spawn 5") << "a tie again";
  timers.Stop(NetPlayerInactivity::kSpawn);
  EXPECT_TRUE(script.shown.empty()) << "a stopped countdown hides at once";
  Pass(timers, 0);
  EXPECT_EQ(script.Only(), "idle 5") << "the other one shows";
}

TEST_F(NetPlayerInactivityTest, APauseExcludesItsTimeAndInputDuringItRestartsTheCount) {
  NetPlayerInactivity timers(script.limits);
  timers.SetOwner(own);
  timers.Start(NetPlayerInactivity::kInput);
  Pass(timers, 20 * kSecond);
  EXPECT_EQ(timers.GetInputTimer().GetIdle(), 20 * kSecond);
  timers.SetPaused(true);
  script.idle += 100 * kSecond;
  timers.Tick();
  EXPECT_EQ(timers.GetInputTimer().GetIdle(), 20 * kSecond) << "a paused record does not tick";
  EXPECT_FALSE(timers.IsAnyExpired());
  timers.SetPaused(false);
  Pass(timers, kSecond);
  EXPECT_EQ(timers.GetInputTimer().GetIdle(), 21 * kSecond) << "the pause is not counted";

  timers.SetPaused(true);
  script.idle = 2 * kSecond;  // input during the pause, two seconds ago
  timers.SetPaused(false);
  Pass(timers, kSecond);
  EXPECT_LT(timers.GetInputTimer().GetIdle(), 21 * kSecond) << "the count restarted";
}

TEST_F(NetPlayerInactivityTest, APlayerWhoIsNotAvailableKeepsHerCount) {
  NetPlayerInactivity timers(script.limits);
  timers.SetOwner(own);
  timers.Start(NetPlayerInactivity::kInput);
  Pass(timers, 5 * kSecond);
  script.idleKnown = false;
  Pass(timers, 5 * kSecond);
  Pass(timers, 5 * kSecond);
  EXPECT_EQ(timers.GetInputTimer().GetIdle(), 5 * kSecond);
}

TEST_F(NetPlayerInactivityTest, TheTextIsTheLocalizedOneWithItsNumberNeverAFormatAndCutAtACharacter) {
  NetPlayerInactivity timers(script.limits);
  timers.SetOwner(own);
  script.inputText = "%s %n %d left %%";
  timers.Start(NetPlayerInactivity::kInput);
  Pass(timers, 55 * kSecond);
  EXPECT_EQ(script.Only(), "5 %n  left %") << "one number for the first conversion; nothing else is read";

  // 510 ASCII bytes then a two-byte character: 512 bytes do not fit the 511 of the room.
  script.inputText = std::string(510, 'a') + "\xC3\xA9%d";
  timers.Stop(NetPlayerInactivity::kInput);
  script.idle = 0;
  timers.Start(NetPlayerInactivity::kInput);
  Pass(timers, 55 * kSecond);
  EXPECT_EQ(script.Only(), std::string(510, 'a'));
}

TEST_F(NetPlayerInactivityTest, OnlyTheOwnersStationTicksAndNoLimitNeverRunsOut) {
  zyn::NetPlayerInfo* other = StoredDuplica<zyn::NetPlayerInfo>(kPlayerInfoId, 2);
  other->m_dsOwner.m_loginStationID = objects_test::StationHandle(3).GetValue();
  other->Initialize();
  NetPlayerInactivity timers(script.limits);
  timers.SetOwner(other);
  timers.Start(NetPlayerInactivity::kInput);
  Pass(timers, 70 * kSecond);
  EXPECT_EQ(timers.GetInputTimer().GetIdle(), 0u);
  EXPECT_FALSE(timers.IsAnyExpired());

  NetPlayerInactivity unlimited(InactivityLimits{});
  unlimited.SetOwner(own);
  unlimited.Start(NetPlayerInactivity::kInput);
  unlimited.Start(NetPlayerInactivity::kSpawn);
  Pass(unlimited, 0x7FFFFFFFu);
  EXPECT_FALSE(unlimited.IsAnyExpired());
  EXPECT_TRUE(script.shown.empty());
}

TEST_F(NetPlayerInactivityTest, TheRespawnHoldPausesTheOwnersCountdowns) {
  ASSERT_FALSE(own->GetInactivity().IsPaused());
  own->OnFlagsReceived(0);  // nothing changed
  own->m_dsFlags.m_flags = 1u << zyn::NetPlayerInfo::kFlagRespawnHeld;
  own->OnFlagsReceived(0);
  EXPECT_TRUE(own->GetInactivity().IsPaused());
  own->m_dsFlags.m_flags = 0;
  own->OnFlagsReceived(1u << zyn::NetPlayerInfo::kFlagRespawnHeld);
  EXPECT_FALSE(own->GetInactivity().IsPaused());
}

}  // namespace inactivity_test
