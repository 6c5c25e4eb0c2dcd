// The flag: its ground timers at the 100-unit edge, pick-ups during a phase, the carrier and
// team announcements (same team, captured flags), capture with stale carriers, reset, the
// distance fractions, capture requests on portable flags and the team rule of re-captures.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/PortableComponent.h"
#include "game/components/ComponentArrayAccess.h"
#include "game/components/families/HolderMessage.h"
#include "game/components/flags/FlagComponent.h"
#include "game/components/neighbours/MatchNeighbour.h"
#include "game/components/neighbours/NetworkNeighbour.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"

namespace flag_test {

using zyn::Instance;

/// Teams by instance; every notice kept.
class FakeMatch final : public zyn::MatchNeighbour {
 public:
  // Also searched by FindPlayerByIntroId, so a player without a team entry can't be found by id.
  std::map<const Instance*, int32_t> teams;
  std::vector<std::string> notices;
  bool NetFlagValid(uint32_t) override { return false; }
  bool NetFlagSettledMaster(uint32_t) override { return false; }
  uint32_t PublishNetFlag(Instance&) override { return 0; }
  void SignalNetError(uint32_t) override {}
  void RequestCapture(uint32_t, Instance&) override {}
  void SendCaptured(uint32_t) override {}
  void SetNetCarrier(uint32_t, Instance*) override {}
  void SetNetPosition(uint32_t, const zyn::Vector3&) override {}
  void SendReset(uint32_t) override {}
  void SendDropToReplica(Instance&) override {}
  void SendPortableNetState(Instance&) override {}
  bool PlayerTeam(const Instance& instance, int32_t& team) override {
    auto found = teams.find(&instance);
    team = found != teams.end() ? found->second : 0;
    return found != teams.end();
  }
  Instance* FindPlayerByIntroId(int64_t id) override {
    for (auto& [player, team] : teams) {
      // The unsigned id is turned into a signed 32-bit number before widening, so an instance with
      // 0xFFFFFFFF matches -1 and not 4294967295.
      if (static_cast<int64_t>(static_cast<int32_t>(player->uniqueId)) == id) return const_cast<Instance*>(player);
    }
    return nullptr;
  }
  void NotifyFlagCaptured(Instance& capturer, Instance&) override {
    notices.push_back("captured:" + std::to_string(capturer.uniqueId));
  }
  void PlayerObtainedFlag(Instance& player, Instance&) override {
    notices.push_back("obtained:" + std::to_string(player.uniqueId));
  }
  void ReportCarryProgress(Instance*, float) override {}
  void TeamChanged(uint32_t, uint32_t previous, uint32_t next, int32_t team) override {
    notices.push_back("team:" + std::to_string(previous) + ">" + std::to_string(next) + "=" + std::to_string(team));
  }
  void StopInstanceEffects(Instance&, int32_t) override {}
};

class FakePlayers final : public zyn::PlayerNeighbour {
 public:
  std::map<const Instance*, bool> players;
  Instance* LocalPlayer() override { return nullptr; }
  bool IsPlayer(const Instance& instance) override { return players.count(&instance) != 0; }
  uint32_t PlayerCount() override { return static_cast<uint32_t>(players.size()); }
  bool ProgressionItemClass(uint32_t, int32_t&) override { return false; }
  uint32_t UpgradeChainCount(uint32_t) override { return 0; }
  uint16_t UpgradeChainItem(uint32_t, uint32_t) override { return kNoItem; }
  bool PlayerHasGainedTrait(const Instance&, uint32_t) override { return false; }
  zyn::PlayerInteractState* InteractStateOf(const Instance&) override { return nullptr; }
  void InteractProfileRemoved(Instance&, const void*) override {}
};

/// Every flag event heard, as "name" or "name=value".
class FlagEvents {
 public:
  FlagEvents(const Instance* flag) {
    for (const char* name : {"evFlagAbandoned", "evFlagObtainedByPlayer", "evFlagCaptured", "evFlagFadeout",
                             "evFlagPickupDisable", "evFlagTimeout", "evFlagReset"})
      listeners_.push_back(std::make_unique<Listener>(name, flag, this));
    // Registered without an instance, unlike the others, which are bound to the flag under test.
    listeners_.push_back(std::make_unique<Listener>("evFlagObtainedByTeam", nullptr, this));
  }
  std::vector<std::string> heard;

 private:
  struct Listener final : zyn::EventListener {
    Listener(const char* eventName, const Instance* on, FlagEvents* into)
        : zyn::EventListener(eventName, on, nullptr, 0, 0, kRegistered | kImmediate), name(eventName), events(into) {}
    void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
      std::string entry = name;
      if (msg->GetPayload() != nullptr) {
        // The payload is an untyped pointer, so its bytes are copied into a value before the first
        // word is read as a signed number. A bare name in the list means that the event had no
        // payload.
        zyn::AGValue value;
        std::memcpy(&value, msg->GetPayload(), sizeof value);
        entry += "=" + std::to_string(static_cast<int32_t>(value.words[0]));
      }
      events->heard.push_back(entry);
    }
    std::string name;
    FlagEvents* events;
  };
  std::vector<std::unique_ptr<Listener>> listeners_;
};

// The flag's messages reach it through its instance, as the portable family forwards them.
void FlagMessages(Instance* instance, uint32_t id, const void* data) {
  zyn::DispatchFlagMessage(instance->handle.slotIndex, instance->handle.uniqueId,
                           zyn::StateMessage{id, reinterpret_cast<uintptr_t>(data)});
}

constexpr uint64_t kSecond = 1000000;

class FlagTest : public testing::Test {
 protected:
  FlagTest()
      : useMatch_(zyn::MatchNeighbourSlot(), match),
        usePlayers_(zyn::PlayerNeighbourSlot(), players),
        settingsBytes_(Settings()) {
    // Components are created in these arrays, so both must stand before Flag() runs, and the event
    // system before a listener is made.
    zyn::InitEventSystem();
    zyn::FlagComponentArray().Construct("FlagComponentArray");
    zyn::PortableComponentArray().Construct("PortableComponentArray");
  }
  ~FlagTest() override {
    // Runs while the world and the settings bytes still exist, since members are destroyed only
    // after this body. The components refer to both.
    zyn::FlagComponentArray().Reset();
    zyn::PortableComponentArray().Reset();
  }
  static packer::ByteLayout Settings() {
    packer::ByteLayout layout;
    // In seconds: 1 of fade-out, 2 of pick-up disable and 3 of timeout, the delays that the timer
    // tests count on.
    layout.AppendArray(std::vector<zyn::FlagSettings>{{1.0f, 2.0f, 3.0f, 1}});
    return layout;
  }
  // The settings are handed over as a 32-bit pointer word that refers into settingsBytes_, so the
  // layout has to outlive the flags made from it.
  uint32_t SettingsWord() {
    return zyn::Ptr32<const zyn::FlagSettings>(settingsBytes_.As<const zyn::FlagSettings>(0)).Word();
  }

  /// A flag at the origin; portable unless asked otherwise.
  zyn::FlagComponent& Flag(bool portable = true) {
    Instance& instance = world.Add(50, &FlagMessages);
    if (portable) zyn::AddFor(zyn::PortableComponentArray(), instance)->owner = &instance;
    zyn::FlagComponent* flag =
        zyn::CreateFlagComponent(instance.handle.slotIndex, instance.handle.uniqueId, SettingsWord());
    EXPECT_NE(flag, nullptr);
    return *flag;
  }
  // Registers the instance with both fakes, because being a player and having a team are asked
  // through different services.
  Instance& Player(uint32_t id, int32_t team) {
    Instance& player = world.Add(id);
    players.players[&player] = true;
    match.teams[&player] = team;
    return player;
  }
  // Imitates a pick-up on both sides: the flag hears who takes it, then the portable component
  // records the same holder. A null holder clears that record, and a non-portable flag gets just
  // the message.
  static void Carry(Instance& flag, Instance* holder) {
    zyn::HolderMessage take;
    take.holder = holder;
    Instance::SendMessage(&flag, zyn::kFlagCarryMessage, &take);
    if (zyn::PortableComponent* portable = zyn::FindPortableComponent(&flag))
      portable->holder = holder != nullptr ? holder->handle : zyn::InstanceHandle{};
  }
  static void DropIt(Instance& flag) {
    // The holder is cleared before the message, so while the flag handles the drop its portable
    // component already names nobody.
    if (zyn::PortableComponent* portable = zyn::FindPortableComponent(&flag)) portable->holder = {};
    Instance::SendMessage(&flag, zyn::kFlagDropMessage, nullptr);
  }

  ::test::InstanceWorld world;
  FakeMatch match;
  FakePlayers players;
  // Tests pass Update times counted from here instead of waiting, so delays of several seconds run
  // at once.
  const uint64_t t0 = zyn::ReadCounterMicroseconds();

 private:
  zyn::ScopedService<zyn::MatchNeighbour> useMatch_;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers_;
  ::test::PlacedLayout settingsBytes_;
};

TEST_F(FlagTest, FlagDataZeroMakesNoComponent) {
  Instance& instance = world.Add(50);
  EXPECT_EQ(zyn::CreateFlagComponent(instance.handle.slotIndex, instance.handle.uniqueId, 0), nullptr);
  EXPECT_EQ(zyn::CountFlags(), 0u);
}

// The edge is strict: exactly 100 units from home starts nothing, and 100.01 does. At -60 the flag
// is 60 units away, so it stays inside the edge.
TEST_F(FlagTest, TheFadeOutStartsOnlyBeyondAHundredUnitsFromHome) {
  const struct {
    float x;
    bool starts;
  } cases[] = {{100.0f, false}, {100.01f, true}, {-60.0f, false}, {0.0f, false}};
  for (const auto& c : cases) {
    zyn::FlagComponent& flag = Flag();
    flag.owner->position = {c.x, 0.0f, 0.0f, 1.0f};
    flag.Update(t0);
    EXPECT_EQ(flag.fadeOutTimer.running != 0, c.starts) << c.x;
    // The next pass adds a new flag under the same id, so this component is removed first.
    zyn::RemoveFlagComponent(flag.owner->handle.slotIndex);
  }
}

// A phase ends at the first update strictly later than its delay, and the next phase counts from
// that update. In microseconds past whole seconds, the fade-out ends at 1 s + 1, the pick-up
// disable 2 s later at 3 s + 2, and the timeout 3 s after that at 6 s + 3.
TEST_F(FlagTest, TheTimersRunFadeOutPickupDisableAndTimeoutThenResetHome) {
  zyn::FlagComponent& flag = Flag();
  Instance& flagInstance = *flag.owner;
  FlagEvents events(&flagInstance);
  flagInstance.position = {500.0f, 0.0f, 0.0f, 1.0f};
  flag.Update(t0);
  flag.Update(t0 + kSecond);  // not beyond the 1 s delay yet
  EXPECT_TRUE(events.heard.empty());
  flag.Update(t0 + kSecond + 1);
  EXPECT_FALSE(flag.fadeOutTimer.running);
  EXPECT_TRUE(flag.pickupDisableTimer.running);
  flag.Update(t0 + 3 * kSecond + 2);
  EXPECT_TRUE(flag.timeoutTimer.running);
  flag.Update(t0 + 6 * kSecond + 3);
  EXPECT_EQ(events.heard,
            (std::vector<std::string>{"evFlagFadeout", "evFlagPickupDisable", "evFlagTimeout", "evFlagReset"}));
  EXPECT_EQ(flagInstance.position.x, 0.0f);  // reset to home
  EXPECT_FALSE(flag.timeoutTimer.running);
}

TEST_F(FlagTest, APickUpDuringPickupDisableStopsItAndADropNearHomeStartsNothing) {
  zyn::FlagComponent& flag = Flag();
  Instance& hero = Player(7, 1);
  flag.owner->position = {500.0f, 0.0f, 0.0f, 1.0f};
  flag.Update(t0);
  // Two seconds is past the fade-out of 1 s, so this update ends it and starts the pick-up
  // disable, whose own 2 s count from here.
  flag.Update(t0 + 2 * kSecond);
  ASSERT_TRUE(flag.pickupDisableTimer.running);
  Carry(*flag.owner, &hero);
  flag.Update(t0 + 2 * kSecond + 10);
  EXPECT_FALSE(flag.pickupDisableTimer.running);
  EXPECT_EQ(flag.GetCarrier(), &hero);
  // 50 units lies inside the 100-unit edge, so the drop leaves the timers stopped; the move to 150
  // below crosses it.
  flag.owner->position = {50.0f, 0.0f, 0.0f, 1.0f};
  DropIt(*flag.owner);
  flag.Update(t0 + 3 * kSecond);
  EXPECT_FALSE(flag.fadeOutTimer.running || flag.pickupDisableTimer.running || flag.timeoutTimer.running);
  EXPECT_EQ(flag.GetCarrier(), nullptr);
  flag.owner->position = {150.0f, 0.0f, 0.0f, 1.0f};
  flag.Update(t0 + 4 * kSecond);
  EXPECT_TRUE(flag.fadeOutTimer.running);  // again from the fade-out, not the phase it left
  EXPECT_FALSE(flag.pickupDisableTimer.running);
}

// The player event follows each new carrier, while the team event compares teams alone. The team
// notice names the previous and next carrier by id, with 0 for nobody, so c taking over from b
// reads "team:8>9=2".
TEST_F(FlagTest, CarrierChangesAnnouncePlayersAndOnlyTeamChanges) {
  zyn::FlagComponent& flag = Flag(false);
  Instance& a = Player(7, 1);
  Instance& b = Player(8, 1);
  Instance& c = Player(9, 2);
  FlagEvents events(flag.owner);
  flag.SetCarrier(&a);
  flag.SetCarrier(&b);  // same team: no team event
  flag.SetCarrier(&c);
  EXPECT_EQ(events.heard,
            (std::vector<std::string>{"evFlagObtainedByPlayer=7", "evFlagObtainedByTeam=1", "evFlagObtainedByPlayer=8",
                                      "evFlagObtainedByPlayer=9", "evFlagObtainedByTeam=2"}));
  EXPECT_EQ(match.notices,
            (std::vector<std::string>{"obtained:7", "team:0>7=1", "obtained:8", "obtained:9", "team:8>9=2"}));
  EXPECT_EQ(flag.GetLastCarrier(), &b);
  EXPECT_EQ(flag.lastCarrierTeam, 1);
}

// While `captured` is set the player events stay silent, but the team still follows the carrier: 1
// when a takes the flag, and 0 when the carrier is cleared to null.
TEST_F(FlagTest, ACapturedFlagAnnouncesTeamChangesButNoCarrierEvents) {
  zyn::FlagComponent& flag = Flag(false);
  Instance& a = Player(7, 1);
  flag.captured = 1;
  FlagEvents events(flag.owner);
  flag.SetCarrier(&a);
  flag.SetCarrier(nullptr);
  EXPECT_EQ(events.heard, (std::vector<std::string>{"evFlagObtainedByTeam=1", "evFlagObtainedByTeam=0"}));
}

TEST_F(FlagTest, RaisingTheCaptureNamesTheLiveCarrierElseTheLastElseNothing) {
  zyn::FlagComponent& flag = Flag(false);
  Instance& a = Player(7, 1);
  Instance& b = Player(8, 1);
  FlagEvents events(flag.owner);
  flag.carrier = b.handle;
  flag.lastCarrier = a.handle;
  // A handle pairs a slot with a unique id, so a changed id no longer matches the instance in that
  // slot and the handle resolves to nothing. The first raise therefore falls back to a, whose id
  // is 7.
  flag.carrier.uniqueId += 1000;  // stale
  flag.RaiseCaptured();
  // Now both handles are stale, so the second raise sends nothing and the list keeps its single
  // entry.
  flag.lastCarrier.uniqueId += 1000;
  flag.RaiseCaptured();
  EXPECT_EQ(events.heard, (std::vector<std::string>{"evFlagCaptured=7"}));
}

// After a and then b, the flag has b as carrier and a as last carrier. Reset forgets a and the
// captured mark, while b and its team 2 stay, so a reset doesn't take the flag out of its
// carrier's hands.
TEST_F(FlagTest, ResetKeepsTheCarrierAndClearsTheLastCarrier) {
  zyn::FlagComponent& flag = Flag();
  Instance& a = Player(7, 1);
  Instance& b = Player(8, 2);
  flag.SetCarrier(&a);
  flag.SetCarrier(&b);
  flag.captured = 1;
  flag.Reset(t0);
  EXPECT_EQ(flag.GetCarrier(), &b);
  EXPECT_EQ(flag.carrierTeam, 2);
  EXPECT_EQ(flag.GetLastCarrier(), nullptr);
  EXPECT_EQ(flag.lastCarrierTeam, 0);
  EXPECT_EQ(flag.captured, 0);
}

// The fraction relates a point to the stretch from home to the goal. With the goal 100 units out,
// the point at 50 gives 0.5.
TEST_F(FlagTest, DistanceFractionsAreZeroWithoutAGoalOrWithTheGoalAtHome) {
  zyn::FlagComponent& flag = Flag();
  const zyn::Vector3 point = {30.0f, 40.0f, 0.0f, 1.0f};
  EXPECT_EQ(flag.DistanceFraction(point), 0.0f);
  const zyn::Vector3 home = {0.0f, 0.0f, 0.0f, 1.0f};
  flag.SetGoalPosition(&home);
  EXPECT_EQ(flag.DistanceFraction(point), 0.0f);  // a goal at home divides by nothing
  const zyn::Vector3 goal = {100.0f, 0.0f, 0.0f, 1.0f};
  flag.SetGoalPosition(&goal);
  EXPECT_FLOAT_EQ(flag.DistanceFraction({50.0f, 0.0f, 0.0f, 1.0f}), 0.5f);
  flag.SetGoalPosition(nullptr);
  EXPECT_EQ(flag.CarryProgress(), 0.0f);
}

TEST_F(FlagTest, ACaptureRequestOnAPortableFlagTakesTheHolder) {
  zyn::FlagComponent& flag = Flag();
  Instance& holder = Player(7, 1);
  // The portable half of the test doesn't use this player; id 8 has to be known to the match for
  // the direct request further down.
  Player(8, 2);
  FlagEvents events(flag.owner);
  // The request event carries no player, so the portable component's holder tells who captures.
  // Writing the handles directly avoids the carry message and its announcements, which would add
  // entries to the lists.
  zyn::FindPortableComponent(flag.owner)->holder = holder.handle;
  flag.carrier = holder.handle;
  zyn::GetEventManager()->SendWithoutPayloadByName("evFlagCaptureRequest", flag.owner, 0);
  EXPECT_EQ(events.heard, (std::vector<std::string>{"evFlagCaptured=7"}));
  EXPECT_EQ(match.notices, (std::vector<std::string>{"captured:7"}));
  EXPECT_EQ(flag.captured, 1);
  // A non-portable flag takes the player id, and makes the capturer its carrier.
  zyn::FlagComponent& other = Flag(false);
  other.OnCaptureRequest(8);
  EXPECT_EQ(other.GetCarrier()->uniqueId, 8u);
}

// With `captured` already set, a capture goes through when the flag has a team and the capturer
// belongs to a different one. A flag of team 0, a capturer of the same team and a null capturer
// are refused.
TEST_F(FlagTest, RecapturesFollowTheTeamRule) {
  Instance& team1 = Player(7, 1);
  Instance& team2 = Player(8, 2);
  const struct {
    int32_t flagTeam;
    Instance* capturer;
    bool captures;
  } cases[] = {{0, &team2, false}, {1, &team1, false}, {1, &team2, true}, {1, nullptr, false}};
  for (const auto& c : cases) {
    zyn::FlagComponent& flag = Flag(false);
    flag.captured = 1;
    flag.carrierTeam = 0;
    flag.lastCarrierTeam = c.flagTeam;  // the alternative team stands in for team 0
    match.notices.clear();
    flag.Capture(c.capturer);
    EXPECT_EQ(!match.notices.empty(), c.captures) << c.flagTeam;
    zyn::RemoveFlagComponent(flag.owner->handle.slotIndex);
  }
}

// The two effects are separate: the captured flag refuses the new carrier, so GetCarrier() stays
// null, yet the message still stops the fade-out that Update started.
TEST_F(FlagTest, ACarryMessageOnACapturedFlagKeepsTheCarrierButStopsTheTimers) {
  zyn::FlagComponent& flag = Flag();
  Instance& a = Player(7, 1);
  flag.owner->position = {500.0f, 0.0f, 0.0f, 1.0f};
  flag.Update(t0);
  flag.captured = 1;
  Carry(*flag.owner, &a);
  EXPECT_EQ(flag.GetCarrier(), nullptr);
  EXPECT_FALSE(flag.fadeOutTimer.running);
}

}  // namespace flag_test
