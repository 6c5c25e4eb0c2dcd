// The noticeable-action node against a fake action manager with one rules table entry, for a
// local player, on a host, a client and offline.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/net/rules/NoticeableActionManager.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "net/objects/builtin/Session.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/QuietServices.h"

namespace nodetest {
namespace noticeable_action_node {

using zyn::AGValue;

constexpr int16_t kType = 64;
constexpr uint32_t kPlayerId = 640, kOtherId = 641;
constexpr uint16_t kRulesObject = 77;
// 0xACE is 2766 in decimal, the number at the end of the call strings that the control test
// expects.
constexpr uint32_t kEntryIndex = 2, kKey = 0xACE;
// The count at which the action is full: the query test reads 3 of 3 as full and 1 of 3 as not
// full.
constexpr int32_t kLargest = 3;
enum Mode : int32_t { kQuery = 0, kControl = 1, kWatch = 2 };

// Answers queries from two maps that the test fills, and logs the calls that would change an
// action, in order. Reading is not logged, so a test that expects an empty log is claiming only
// that nothing was changed.
class FakeActions final : public zyn::NoticeableActionManager {
 public:
  void SetCurrentTime(uint32_t) override {}
  void CheckLastManStanding() override {}
  void ClearDefinitions() override {}
  // Resolves a single pair, object 77 with index 2. For any other pair it returns false and leaves
  // the output entry untouched.
  bool FindEntry(uint16_t objectId, uint32_t index, zyn::NoticeableActionEntry* out) override {
    if (objectId != kRulesObject || index != kEntryIndex) return false;
    *out = {kKey, kLargest};
    return true;
  }
  // Indexing the map inserts a missing key as false, and as 0 for the counts, so a test need not
  // set what it does not care about.
  bool IsEnabled(const zyn::Player&, uint32_t key) override { return enabled[key]; }
  int32_t GetCount(const zyn::Player&, uint32_t key) override { return counts[key]; }
  void SetEnabled(zyn::Player&, uint32_t key, bool on) override {
    calls.push_back(std::string(on ? "enable " : "disable ") + std::to_string(key));
    enabled[key] = on;
  }
  // Logged and nothing more: the stored flag and count stay as they were.
  void Reset(zyn::Player&, uint32_t key) override { calls.push_back("reset " + std::to_string(key)); }

  std::map<uint32_t, bool> enabled;
  std::map<uint32_t, int32_t> counts;
  std::vector<std::string> calls;
};

enum class Role { kOffline, kHost, kClient };

// The role is read at each call, so a test can change it on the running fixture. Offline means an
// inactive communication layer together with no role.
class FakeStation final : public ::test::QuietNetManager {
 public:
  Role role = Role::kOffline;

 protected:
  bool IsComLayerActive() const override { return role != Role::kOffline; }
  uint32_t GetLocalRole() const override {
    if (role == Role::kHost) return Corvane::Session::kRoleMaster;
    return role == Role::kClient ? Corvane::Session::kRoleDuplica : Corvane::Session::kRoleNone;
  }
};

class NoticeableActionNodeTest : public ::testing::Test, public NodeHarness {
 protected:
  // Sets up two players, so that a notification can reach the right instance and still name the
  // wrong player. Each instance has its flag and its record before it is handed to CreatePlayer.
  NoticeableActionNodeTest() {
    zyn::InitEventSystem();
    hero_ = &world.Add(kPlayerId);
    hero_->flags |= zyn::Instance::kPlayerFlag;
    record_.Attach(*hero_);
    player = zyn::GetPlayerList().CreatePlayer(*hero_);
    other_ = &world.Add(kOtherId);
    other_->flags |= zyn::Instance::kPlayerFlag;
    otherRecord_.Attach(*other_);
    otherPlayer = zyn::GetPlayerList().CreatePlayer(*other_);
  }
  // The player list is global, so both players are removed before the next test fills it again.
  ~NoticeableActionNodeTest() override { zyn::GetPlayerList().Clear(); }

  // The record holds the mode at offset 0, the rules object as 16 bits at 4, the entry index at 8
  // and the player id at 12.
  void BuildMode(int32_t mode, uint32_t inputs, uint32_t outputs, uint16_t object = kRulesObject) {
    Rebuild(kType, Record().I32(0, mode).U16(4, object).U32(8, kEntryIndex).U32(12, kPlayerId), inputs, outputs);
  }
  void Press(uint32_t input, const AGValue& value = AGValue::Signal()) {
    Write(input, value);
    Drain();
  }
  // The receiving instance and the player named in the event are separate arguments, which lets a
  // test send a pair that does not match.
  void Notify(zyn::Instance* to, zyn::Player* who, uint32_t key, uint32_t type) {
    const zyn::NoticeableActionEvent event = {who, key, type};
    zyn::GetEventManager()->SendByName("noticeable_action_event", to, sizeof event, &event, 0);
    Drain();
  }

  ::test::InstanceWorld world;
  test_player::PlayerRecordBytes record_;
  test_player::PlayerRecordBytes otherRecord_;
  zyn::Instance* hero_ = nullptr;
  zyn::Instance* other_ = nullptr;
  zyn::Player* player = nullptr;
  zyn::Player* otherPlayer = nullptr;
  FakeActions actions;
  // Declared after the fake it installs: members are destroyed in reverse order, so the service
  // slot is given up while the fake still exists.
  zyn::ScopedService<zyn::NoticeableActionManager> useActions_{zyn::NoticeableActionManagerSlot(), actions};
  FakeStation station;
  ::test::ScopedNetManager useStation_{station};
};

TEST_F(NoticeableActionNodeTest, AQueryReadsEnabledCountAndWhetherTheCountIsFull) {
  actions.enabled[kKey] = true;
  actions.counts[kKey] = kLargest;
  BuildMode(kQuery, 2, 3);
  Press(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 1, 2}));
  EXPECT_NE(On(0)[0].words[0], 0u);
  EXPECT_EQ(On(1)[0].AsInt(), kLargest);
  EXPECT_NE(On(2)[0].words[0], 0u);
  Clear();
  actions.counts[kKey] = 1;
  Press(1);
  EXPECT_EQ(On(2)[0].words[0], 0u);

  // Object 78 has no entry in the fake, so the press must not send even default values.
  BuildMode(kQuery, 2, 3, kRulesObject + 1);
  Press(1);
  EXPECT_TRUE(sent.empty()) << "a node without its table entry does nothing";
}

TEST_F(NoticeableActionNodeTest, ControlChangesTheActionOnlyWhereTheRulesAreOwned) {
  struct Case {
    const char* name;
    Role role;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"host", Role::kHost, {"enable 2766", "disable 2766", "reset 2766"}},
      {"offline", Role::kOffline, {"enable 2766", "disable 2766", "reset 2766"}},
      {"client", Role::kClient, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    station.role = c.role;
    // The fake lives through all the rows, so its log is emptied here; the sent outputs start
    // afresh with the node that BuildMode makes.
    actions.calls.clear();
    BuildMode(kControl, 4, 1);
    // Inputs 1, 2 and 3 are enable, disable and reset, in the order of the expected calls.
    for (uint32_t input : {1u, 2u, 3u}) Press(input);
    EXPECT_EQ(actions.calls, c.calls);
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0, 0})) << "done fires on every station";
  }
}

TEST_F(NoticeableActionNodeTest, AWatchFiresTheTypeOfItsPlayersNotificationsOfItsAction) {
  // The event's type picks the output of the same number, so five outputs cover the types 0 to 4.
  // Of the five notifications below just the first matches in key, player and type, and type 5 has
  // no output.
  BuildMode(kWatch, 1, 5);
  Notify(hero_, player, kKey, 3);
  Notify(hero_, player, kKey + 1, 1);
  Notify(hero_, otherPlayer, kKey, 1);
  Notify(hero_, player, kKey, 5);
  Notify(other_, otherPlayer, kKey, 2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3})) << "another key, player or type fires nothing";

  Clear();
  // Writing a player id to input 0 moves the watch without a rebuild. The next two notifications
  // check both sides: the new player's type 2 fires, and the old player's type 0 no longer does.
  Press(0, AGValue::Unsigned(kOtherId));
  Notify(other_, otherPlayer, kKey, 2);
  Notify(hero_, player, kKey, 0);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{2})) << "the listener follows the new player";
}

}  // namespace noticeable_action_node
}  // namespace nodetest
