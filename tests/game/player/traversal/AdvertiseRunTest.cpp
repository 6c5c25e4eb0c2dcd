// The advertisement controller 1 plays (entry 277): started on Enter, followed on Update (a
// switch ends the old advertisement first), ended on Exit unless its object died; and the
// rope points her limbs catch and let go of (alarms 94 and 95).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/components/interact/AdvertiseEntry.h"
#include "game/components/interact/InteractServices.h"
#include "game/components/interact/LootData.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/handlers/attach/RopeRenderer.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/traversal/search/AdvertiseRun.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace advertise_run_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;
using zyn::Instance;

// Calls the enter, update and exit handlers of an advertisement by hand and compares what they did
// with an expected log. The script double and the event recorders append to the same log, so the
// order between a script call and its event is checked as well as their content. Tests either
// write the chosen advertisement straight into the activity data or offer entries for Update to
// choose from. The rope test at the end stands apart: it seeds one rope point and checks the flags
// that SetPointHeld leaves.
constexpr uint32_t kBenchId = 5410, kStatueId = 5411;

// What happened, in order: "start:<object>:<entry>", "end:...", and the events raised.
using Log = std::vector<std::string>;

// The advertised objects' scripts: the advertisement's start and end calls.
class RecordingScripts final : public zyn::InteractServices {
 public:
  explicit RecordingScripts(Log& log) : log_(log) {}
  bool HasScript(const Instance&) override { return true; }
  void CallScript(Instance& object, zyn::InteractScriptEvent event, Instance& user, const char* name) override {
    const bool start = event == zyn::InteractScriptEvent::kAdvertiseStart;
    // Other script events are dropped, so the exact log comparisons see advertisement calls and
    // nothing else.
    if (!start && event != zyn::InteractScriptEvent::kAdvertiseEnd) return;
    log_.push_back(std::string(start ? "start:" : "end:") + std::to_string(object.uniqueId) + ":" + name);
    player = &user;
  }
  bool IsInGroup(int32_t, int32_t) override { return false; }
  bool InHeldItemRegistry(const Instance&) override { return false; }
  void AddToHeldItemRegistry(Instance&) override {}
  void RemoveFromHeldItemRegistry(Instance&) override {}
  void AwardExperience(Instance&, int32_t, const char*) override {}
  int32_t TakeRegionReward(Instance&, int32_t, int32_t, bool) override { return 0; }
  uint32_t TakeRegionItem(Instance&, bool) override { return zyn::kLootNoneKey; }
  int32_t EmbeddedArrows(const Instance&) override { return -1; }
  void SetModelPartVisible(Instance&, int32_t, bool) override {}
  void ShowSalvagePickup(Instance&, uint32_t, int32_t) override {}
  Instance* player = nullptr;

 private:
  Log& log_;
};

// Listens for one named event on one object. The tests read the log as soon as a handler returns,
// so the event has to arrive while it is being raised; kImmediate is there for that.
class EventRecorder final : public zyn::EventListener {
 public:
  EventRecorder(const char* name, const Instance& object, Log& log)
      : zyn::EventListener(name, &object, nullptr, 0, 0, kRegistered | kImmediate), name_(name), log_(log) {}
  void HandleEvent(zyn::EventId, zyn::Msg* msg) override {
    zyn::Advertise::EventPayload payload = {};
    // The payload is copied into a zeroed local, so an event without one logs "?" and leaves the
    // player null instead of reading a null pointer.
    if (msg != nullptr && msg->GetPayload() != nullptr) std::memcpy(&payload, msg->GetPayload(), sizeof payload);
    log_.push_back(std::string(name_) + ":" + (payload.entryName != nullptr ? payload.entryName : "?"));
    player = payload.player;
  }
  Instance* player = nullptr;

 private:
  const char* name_;
  Log& log_;
};

// Members are built in declaration order, whatever the initialiser list says. The log therefore
// comes before the scripts that keep a reference to it, and the rig before the two objects added
// to its world.
class AdvertiseRun : public ::testing::Test {
 protected:
  AdvertiseRun()
      : use_(zyn::InteractServicesSlot(), scripts),
        bench(rig.p.rig.world.Add(kBenchId)),
        statue(rig.p.rig.world.Add(kStatueId)) {}
  zyn::PlayerActivityData& Data() { return *rig.p.Owner().activityData; }
  // The entry is stored as a bare address, so it must outlive the list; sit and lean are fixture
  // members for that reason. Update later copies the kind into the advertisement's word.
  void Offer(Instance& object, const zyn::AdvertiseEntry& entry, int32_t kind) {
    rig.player->interaction.entries.PushBack({object.handle, reinterpret_cast<uintptr_t>(&entry), kind});
  }
  float Enabled() { return zyn::activity::OwnerFloat(*rig.hero, "player_advertise_enabled"); }

  Log log;
  RecordingScripts scripts{log};
  ActivityRig rig;
  zyn::ScopedService<zyn::InteractServices> use_;
  Instance& bench;
  Instance& statue;
  // Declared before sit and lean because both take its address.
  const uint32_t types[1] = {7};
  const zyn::AdvertiseEntry sit{"sit", 2, types, 1, 21};
  const zyn::AdvertiseEntry lean{"lean", 1, types, 1, 22};
};

// Compares the bound function addresses, so the tests below can call the handlers directly and
// still exercise what controller 1 runs for this entry.
TEST_F(AdvertiseRun, IsBoundToControllerOne) {
  EXPECT_EQ(BoundHandler(1, 277, Role::kEnter), &zyn::Advertise_Run_Enter);
  EXPECT_EQ(BoundHandler(1, 277, Role::kUpdate), &zyn::Advertise_Run_Update);
  EXPECT_EQ(BoundHandler(1, 277, Role::kExit), &zyn::Advertise_Run_Exit);
}

TEST_F(AdvertiseRun, EnterStartsTheChosenAdvertisementAndExitEndsIt) {
  EventRecorder started(zyn::Advertise::kStartEvent, bench, log), ended(zyn::Advertise::kEndEvent, bench, log);
  // Stands in for the choice normally made before the entry begins: object, entry and word.
  Data().interaction.advertise = {bench.handle, &sit, 1};
  EXPECT_EQ(rig.player->GetRelatedInstance(9), nullptr) << "chosen but not started";
  zyn::Advertise_Run_Enter(rig.sc);
  EXPECT_EQ(log, (Log{"start:5410:sit", "OnAdvertiseStart:sit"}));
  EXPECT_EQ(rig.player->GetRelatedInstance(9), &bench) << "the advertiser while it plays";
  EXPECT_EQ(started.player, rig.hero) << "the payload names her";
  EXPECT_EQ(scripts.player, rig.hero);
  EXPECT_FLOAT_EQ(Enabled(), 1.0f);
  EXPECT_EQ(Data().advertiseStarted, 1);

  // Emptied so that the next comparison sees only what Exit adds.
  log.clear();
  zyn::Advertise_Run_Exit(rig.sc);
  EXPECT_EQ(log, (Log{"end:5410:sit", "OnAdvertiseEnd:sit"}));
  EXPECT_FLOAT_EQ(Enabled(), 0.0f);
  EXPECT_EQ(Data().advertiseStarted, 0);
  EXPECT_FALSE(Data().interaction.advertise.instance.IsSet());
  EXPECT_EQ(rig.player->GetRelatedInstance(9), nullptr);
}

TEST_F(AdvertiseRun, UpdateFollowsTheBestEntryEndingASwitchFirst) {
  EventRecorder benchStart(zyn::Advertise::kStartEvent, bench, log), benchEnd(zyn::Advertise::kEndEvent, bench, log);
  Data().interaction.advertise = {bench.handle, &sit, 1};
  zyn::Advertise_Run_Enter(rig.sc);
  // Offers exactly what is already playing, so Update's choice equals the current object and entry
  // and it has nothing to restart.
  Offer(bench, sit, 1);
  log.clear();
  zyn::Advertise_Run_Update(rig.sc);
  EXPECT_TRUE(log.empty()) << "the same object and entry plays on";

  // The same bench offers a better entry: the old advertisement ends, then the new one starts.
  Offer(bench, lean, 4);
  // Both offers are in the list now, so Update has to prefer lean over sit. The object is the
  // same, which shows that a change of entry alone counts as a switch.
  zyn::Advertise_Run_Update(rig.sc);
  EXPECT_EQ(log, (Log{"end:5410:sit", "OnAdvertiseEnd:sit", "start:5410:lean", "OnAdvertiseStart:lean"}));
  EXPECT_EQ(Data().interaction.advertise.entry, &lean);
  EXPECT_EQ(Data().interaction.advertise.word, 4);
  EXPECT_EQ(Data().advertiseStarted, 1) << "Update leaves the started byte alone";

  // Nothing to choose: nothing happens.
  log.clear();
  rig.player->interaction.entries.Clear();
  // An empty list does not end lean: no end is logged, and it stays the current advertisement.
  zyn::Advertise_Run_Update(rig.sc);
  EXPECT_TRUE(log.empty());
}

TEST_F(AdvertiseRun, AnObjectThatDiedGetsNoEnd) {
  Data().interaction.advertise = {statue.handle, &sit, 1};
  zyn::Advertise_Run_Enter(rig.sc);
  log.clear();
  // The handle now asks for id 5412 while the slot holds 5411, so it resolves to nothing although
  // the statue itself still exists in the world.
  Data().interaction.advertise.instance.uniqueId += 1;  // its slot no longer holds it
  zyn::Advertise_Run_Exit(rig.sc);
  EXPECT_TRUE(log.empty());
  // The started byte is cleared even though no end was sent, so it can't carry over into a later
  // advertisement.
  EXPECT_EQ(Data().advertiseStarted, 0);

  // Nor does Enter start anything for it.
  Data().interaction.advertise = {{statue.handle.slotIndex, statue.handle.uniqueId + 1}, &sit, 1};
  zyn::Advertise_Run_Enter(rig.sc);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(Data().advertiseStarted, 0);
}

// --- Rope points ---------------------------------------------------------------------------

float Bits(int32_t v) {
  float f;
  // Copies the bit pattern without converting the value. Bits(3) is a float whose bytes read back
  // as the integer 3, not 3.0f, which lets an integer setting travel through a float slot.
  std::memcpy(&f, &v, sizeof f);
  return f;
}

TEST(RopePoints, AreCaughtAndLetGoWithOrWithoutInterpolation) {
  struct Case {
    const char* what;
    bool immediate;  // "disable_rope_interp"
    bool hold;
    zyn::RopePoint before;
    uint8_t held, requested, releasing;
  };
  const Case cases[] = {
      {"a catch is requested", false, true, {{}, 0, 0, 0, 1}, 0, 1, 0},
      {"an immediate catch holds at once", true, true, {{}, 0, 0, 0, 1}, 1, 0, 0},
      {"a held point stays as it is", false, true, {{}, 1, 0, 0, 1}, 1, 0, 1},
      {"a held point let go releases", false, false, {{}, 1, 1, 0, 0}, 0, 0, 1},
      {"a point not held let go does not release", false, false, {{}, 0, 1, 0, 1}, 0, 0, 0},
      {"an immediate let-go drops at once", true, false, {{}, 1, 0, 0, 0}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // A new rig for each row keeps one row's flags out of the next. The point count goes in as
    // integer bits, and Create sizes the list from it.
    ActivityRig rig({{zyn::RopeRenderer::kPointCount, Bits(3)}});
    zyn::RopeRenderer& rope = rig.player->ropeRenderer;
    rope.Create(rig.hero);
    // Stops the test here if the list has another size, because the lines below index points 1 and
    // 2 without a check.
    ASSERT_EQ(rope.points.size(), 3u);
    zyn::activity::SetOwnerBool(*rig.hero, "disable_rope_interp", c.immediate);
    rope.points[1] = c.before;
    rope.SetPointHeld(1, c.hold);
    EXPECT_EQ(rope.points[1].valid, c.held) << c.what;
    EXPECT_EQ(rope.points[1].holdRequested, c.requested) << c.what;
    EXPECT_EQ(rope.points[1].releasing, c.releasing) << c.what;
    // An index outside the points (the alarm's parameter) changes nothing.
    const zyn::RopePoint kept = rope.points[2];
    // With three points the valid indices are 0 to 2, so 3 is the first one past the end and -1
    // lies just before the start. Point 2 is watched as the neighbour of the upper bound.
    rope.SetPointHeld(3, c.hold);
    rope.SetPointHeld(-1, c.hold);
    EXPECT_EQ(rope.points[2].valid, kept.valid) << c.what;
    EXPECT_EQ(rope.points[2].holdRequested, kept.holdRequested) << c.what;
    rope.Release();
  }
}

}  // namespace advertise_run_test
