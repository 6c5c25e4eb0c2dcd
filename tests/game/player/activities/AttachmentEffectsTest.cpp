// Entry 46's attachment effects: what entering stops and starts by entry 99's value, how
// leaving puts her limb locks back, and the binding.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ik/LimbLockController.h"
#include "engine/anim/ik/LimbLockSettings.h"
#include "engine/core/Ptr32.h"
#include "engine/core/statics/Service.h"
#include "game/player/activities/AttachmentEffects.h"
#include "game/player/services/presentation/PlayerEffectService.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlEntry.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/player/statecontrol/StateValues.h"

namespace attachment_effects_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Role;
using test::state_values::Truth;
using test::state_values::Typed;

// Records the attachment calls as "stop" and "start N".
class RecordingEffects final : public zyn::PlayerEffectService {
 public:
  void SpawnAlarmEffect(zyn::Instance&, uint32_t, const uint8_t*, uint32_t, bool) override {}
  bool GetEffectTable(zyn::Instance&, const uint8_t**, uint32_t*) override { return false; }
  bool ToAnimatedFrame(zyn::Instance&, const zyn::Vector3&, zyn::Vector3*) override { return false; }
  bool FromAnimatedFrame(zyn::Instance&, const zyn::Vector3&, zyn::Vector3*) override { return false; }
  bool GetEffectValue(zyn::Instance&, float*) override { return false; }
  void SetEffectValue(zyn::Instance&, float) override {}
  void SetFadeWord(zyn::Instance&, float) override {}
  void ApplyTimedEffect(uint32_t, zyn::Instance&, zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&) override {}
  void StartAttachmentEffect(zyn::Instance& player, uint32_t index) override {
    calls.push_back("start " + std::to_string(index));
    owners.push_back(&player);
  }
  void StopAttachmentEffects(zyn::Instance& player) override {
    calls.push_back("stop");
    owners.push_back(&player);
  }
  std::vector<std::string> calls;
  std::vector<zyn::Instance*> owners;
};

// Lists live in the program's static data, where a 32-bit word can address them.
const uint16_t kThreeEffects[] = {3, 4, 0, 9};
const uint16_t kNoEffects[] = {0};

uint32_t ListWord(const uint16_t* list) { return zyn::Ptr32<const uint16_t>(list).Word(); }

TEST(AttachmentEffects, EntryIsBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 46, Role::kPreEnter), &zyn::AttachmentEffects_PreEnter);
  EXPECT_EQ(BoundHandler(0, 46, Role::kExit), &zyn::AttachmentEffects_Exit);
  EXPECT_EQ(BoundHandler(0, 46, Role::kEnter), nullptr);
}

// Entering always stops what runs first, then starts the index or each listed index; values
// that name no index start nothing.
TEST(AttachmentEffects, EnteringStopsAllThenStartsWhatEntry99Names) {
  struct Case {
    const char* what;
    bool hasValue;
    uint16_t type;
    uint32_t payload;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"no value", false, 0, 0, {"stop"}},
      {"one index", true, 51, 7, {"stop", "start 7"}},
      {"index 0", true, 51, 0, {"stop", "start 0"}},
      {"a list", true, 60, ListWord(kThreeEffects), {"stop", "start 4", "start 0", "start 9"}},
      {"an empty list", true, 60, ListWord(kNoEffects), {"stop"}},
      {"a null list", true, 60, 0, {"stop"}},
      {"a truth value", true, zyn::StateControlValue::kBool, 1, {"stop"}},
      {"an integer", true, zyn::StateControlValue::kInt, 7, {"stop"}},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    RecordingEffects effects;
    zyn::ScopedService<zyn::PlayerEffectService> use{zyn::PlayerEffectServiceSlot(), effects};
    if (c.hasValue) rig.SetValue(99, c.type, c.payload);
    zyn::AttachmentEffects_PreEnter(rig.sc);
    EXPECT_EQ(effects.calls, c.calls) << c.what;
    for (zyn::Instance* owner : effects.owners) EXPECT_EQ(owner, rig.hero) << c.what;
  }
}

// Her controller 0 walks from state 0 through two states that hold entry 46 (the second
// changes her locks: engages lock 1, releases lock 0) to state 3, one frame each.
constexpr const char* kThroughTheEffectsStates = R"(id 12
record player
control definition default=0 layer=0
control state          # 0 before
control   entries 3
control   transitions 0
control state          # 1 the effects start
control   entries 3 46
control   transitions 1
control   value 99 type 51 1
control state          # 2 the locks change under the effects
control   entries 3 46
control   transitions 2
control   value 97 type 51 1
control   value 98 type 51 0
control state          # 3 after
control   entries 3
control transition target=1
control   condition entry=3 operand=1
control transition target=2
control   condition entry=3 operand=1
control transition target=3
control   condition entry=3 operand=1
)";

// Leaving the states that hold entry 46 releases the locks entry 99 names, then puts her locks
// back as they stood when she entered them, by the limb-lock property that set them then.
TEST(AttachmentEffects, LeavingReleasesTheEffectsLocksAndPutsBackTheLocksAsTheStateFoundThem) {
  struct Case {
    const char* what;
    zyn::StateControlValue before;
    bool firstEngaged;
    std::vector<uint8_t> bytes;  // restored, released, engaged after leaving
  };
  const Case cases[] = {
      {"lock 0 engaged by entry 97", Typed(97, 51, 0), true, {0, 1, 1}},
      {"every lock back to its settings by entry 96", Truth(96, true), true, {1, 0, 0}},
      {"every lock released by entry 98", Truth(98, true), false, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    test::PlayerStateControlRig p(kThroughTheEffectsStates);
    RecordingEffects effects;
    zyn::ScopedService<zyn::PlayerEffectService> use{zyn::PlayerEffectServiceSlot(), effects};
    zyn::StateControl& sc = p.Controller(0);
    // Lock 0's settings engage it when the locks take their settings again; lock 1's do not.
    zyn::LimbLockSettings engaging = {}, resting = {};
    engaging.chain = resting.chain = -1;
    resting.flags = zyn::kLimbLockUsable;
    engaging.flags = zyn::kLimbLockUsable | zyn::kLimbLockEnableOnAssign;
    zyn::GenericLimbLockController first(zyn::LimbLockOwner{}, &engaging), second(zyn::LimbLockOwner{}, &resting);
    first.Enable();
    second.Enable();
    zyn::GenericLimbLockController* locks[] = {&first, &second};
    p.player->limbLocks = locks;
    p.player->limbLockCount = 2;
    p.rig.clock.step = 1.0f;

    sc.SetProperty(&c.before, nullptr, 0, false);
    const bool firstBefore = first.IsEngaged();
    zyn::PlayerStateControl& owner = p.Owner();
    owner.Update(*p.player);
    ASSERT_EQ(sc.currentState, sc.Data().State(1)) << c.what;
    EXPECT_EQ(effects.calls, (std::vector<std::string>{"stop", "start 1"})) << c.what;
    owner.Update(*p.player);
    ASSERT_EQ(sc.currentState, sc.Data().State(2)) << c.what;
    EXPECT_FALSE(first.IsEngaged()) << c.what;
    EXPECT_TRUE(second.IsEngaged()) << c.what;
    owner.Update(*p.player);
    ASSERT_EQ(sc.currentState, sc.Data().State(3)) << c.what;

    EXPECT_EQ(effects.calls.size(), 2u) << c.what << ": moving on within the effects starts nothing more";
    EXPECT_EQ(first.IsEngaged(), c.firstEngaged) << c.what;
    EXPECT_EQ(first.IsEngaged(), firstBefore) << c.what;
    EXPECT_FALSE(second.IsEngaged()) << c.what << ": the lock entry 99 names is released";
    EXPECT_EQ(std::vector<uint8_t>(sc.limbLockStates, sc.limbLockStates + 3), c.bytes) << c.what;
    const zyn::StateControlValue* kept = sc.Entry(c.before.entryId).value;
    ASSERT_NE(kept, nullptr) << c.what;
    EXPECT_EQ(kept->type, c.before.type) << c.what;
    EXPECT_EQ(kept->payload, c.before.payload) << c.what << ": the entry holds its value from before again";
    p.player->limbLocks = nullptr;
    p.player->limbLockCount = 0;
    for (auto*& cached : p.player->cachedLimbLocks) cached = nullptr;
  }
}

// Without a value in entry 99 and with no lock property set before, leaving changes no lock.
TEST(AttachmentEffects, LeavingWithNothingKeptChangesNoLock) {
  ActivityRig rig;
  RecordingEffects effects;
  zyn::ScopedService<zyn::PlayerEffectService> use{zyn::PlayerEffectServiceSlot(), effects};
  zyn::GenericLimbLockController lock(zyn::LimbLockOwner{}, nullptr);
  lock.Enable();
  zyn::GenericLimbLockController* locks[] = {&lock};
  rig.player->limbLocks = locks;
  rig.player->limbLockCount = 1;
  zyn::AttachmentEffects_PreEnter(rig.sc);
  lock.Engage();
  zyn::AttachmentEffects_Exit(rig.sc);
  EXPECT_TRUE(lock.IsEngaged());
  EXPECT_EQ(effects.calls, (std::vector<std::string>{"stop"}));
  EXPECT_EQ(rig.sc->Entry(98).value, nullptr);
  rig.player->limbLocks = nullptr;
  rig.player->limbLockCount = 0;
}

}  // namespace attachment_effects_test
