// The sky slots: a unit's settings choose the sky (its first holding condition, else the
// default, or its removal), the slot loads it and bears it once resident in place of the
// previous one, and a new choice while a load runs puts the earlier sky back without holding
// a second reference.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "game/components/sky/SkySlots.h"
#include "tests/support/InstanceFixtures.h"

namespace sky_slots_test {

using zyn::Instance;
using zyn::SkySlot;

/// Units, conditions and objects as the test sets them; what was asked, in order.
class SetSkyWorld final : public zyn::SkyWorld {
 public:
  // A unit that was never entered gives false and leaves out as it was. That differs from a unit
  // whose settings are merely disabled.
  bool UnitSkySettingsOf(uint32_t unitId, zyn::UnitSkySettings& out) override {
    auto found = units.find(unitId);
    if (found == units.end()) return false;
    out = found->second;
    return true;
  }
  // At most one condition id holds at a time. The default of 0 matches none of the entries used
  // here, which carry 5 and 6.
  bool ConditionHolds(uint32_t, uint32_t condition) override { return condition == holding; }
  // The presence of the key decides, not the stored bool: an entry set to false would still count
  // as resident.
  uint32_t ObjectState(uint16_t objectId) override { return resident.count(objectId) != 0 ? kResident : kNotResident; }
  void LoadObject(uint16_t objectId) override { log.push_back("load " + std::to_string(objectId)); }
  void ReleaseObject(uint16_t objectId) override { log.push_back("release " + std::to_string(objectId)); }
  void ClearKeepResident(uint16_t objectId) override { log.push_back("keep off " + std::to_string(objectId)); }
  // Adds a real instance, so the slot's handle can be resolved afterwards, and stores the rotation
  // as passed, so a test can check the conversion made by the slot.
  Instance* BirthSky(uint32_t unitId, uint16_t objectId, const zyn::Euler& rotation) override {
    Instance& sky = world->Add(nextId++);
    sky.rotation = rotation;
    log.push_back("birth " + std::to_string(objectId) + " in " + std::to_string(unitId));
    return &sky;
  }
  void MoveToUnit(Instance&, uint32_t unitId) override { log.push_back("move to " + std::to_string(unitId)); }
  // Sets the removal flag but leaves the instance in the world, so a pointer taken earlier can
  // still be read after the removal.
  void RemoveSky(Instance& sky) override {
    sky.flags |= Instance::kQueuedForRemoval;
    log.push_back("remove");
  }

  test::InstanceWorld* world = nullptr;
  uint32_t nextId = 700;
  std::map<uint32_t, zyn::UnitSkySettings> units;
  std::map<uint16_t, bool> resident;
  uint32_t holding = 0;
  std::vector<std::string> log;
};

// The slots are global state, so they are reset before and after each test; otherwise a sky born
// in one test would be the previous sky of the next.
class SkySlotsTest : public testing::Test {
 protected:
  SkySlotsTest() {
    sky_.world = &world_;
    zyn::ResetSkySlots();
  }
  ~SkySlotsTest() override { zyn::ResetSkySlots(); }

  static SkySlot& Slot(uint32_t index) { return zyn::SkySlots()[index]; }
  /// The slot's sky chosen in the unit and born.
  void Bear(uint32_t unitId, uint16_t objectId) {
    // Marked resident before the choice, so the single update below both requests the load and
    // bears the sky. Without it that update would stop at the load request.
    sky_.resident[objectId] = true;
    zyn::UnitSkySettings settings;
    settings.enabled = true;
    settings.defaultId = objectId;
    sky_.units[unitId] = settings;
    SkySlot::ChooseForPlayer(nullptr, 0, unitId);
    zyn::SkydomeUpdate();
  }

  test::InstanceWorld world_;
  SetSkyWorld sky_;
  zyn::ScopedService<zyn::SkyWorld> useSky_{zyn::SkyWorldSlot(), sky_};
};

TEST_F(SkySlotsTest, TheFirstHoldingConditionElseTheDefaultChoosesTheSky) {
  const zyn::UnitSkyEntry entries[] = {{31, 90.0f, 5}, {32, 45.0f, 6}};
  struct Case {
    uint32_t holding;
    uint16_t chosen;
    float rotation;
  };
  // Condition 5 picks the first entry, 31 at 90 degrees, and 6 the second, 32 at 45. With 0 no
  // entry holds, which leaves the default, 30 at 10 degrees.
  const Case cases[] = {{5, 31, 90.0f}, {6, 32, 45.0f}, {0, 30, 10.0f}};
  for (const Case& c : cases) {
    zyn::ResetSkySlots();
    zyn::UnitSkySettings settings;
    settings.enabled = true;
    settings.defaultId = 30;
    settings.defaultRotation = 10.0f;
    settings.entries = entries;
    settings.entryCount = 2;
    sky_.units[4] = settings;
    sky_.holding = c.holding;
    // No update follows, so the checks see the choice alone: the id, rotation and unit are
    // recorded and the slot is still pending.
    SkySlot::ChooseForPlayer(nullptr, 2, 4);
    EXPECT_EQ(Slot(2).currentId, c.chosen) << "condition " << c.holding;
    EXPECT_EQ(Slot(2).rotation, c.rotation);
    EXPECT_EQ(Slot(2).pending, 1);
    EXPECT_EQ(Slot(2).unitId, 4u);
    EXPECT_EQ(Slot(0).currentId, 0) << "other slots untouched";
  }
  // A unit without data, or a slot past the last, changes nothing.
  zyn::ResetSkySlots();
  SkySlot::ChooseForPlayer(nullptr, 0, 99);
  // Unit 4 still has its settings from the loop, so the index, one past the last slot, is the
  // reason for the refusal.
  SkySlot::ChooseForPlayer(nullptr, SkySlot::kCount, 4);
  EXPECT_EQ(Slot(0).pending, 0);
}

TEST_F(SkySlotsTest, ThePendingSkyLoadsThenIsBornTurnedInItsUnitAndReplacesThePrevious) {
  zyn::UnitSkySettings settings;
  settings.enabled = true;
  settings.defaultId = 30;
  settings.defaultRotation = 90.0f;
  sky_.units[4] = settings;
  SkySlot::ChooseForPlayer(nullptr, 0, 4);
  // The object is not resident yet, so this update gets no further than the load request.
  // loadStarted then keeps the next update from asking again.
  zyn::SkydomeUpdate();
  EXPECT_EQ(sky_.log, std::vector<std::string>{"load 30"});
  EXPECT_EQ(Slot(0).loadStarted, 1);
  zyn::SkydomeUpdate();
  EXPECT_EQ(sky_.log.size(), 1u) << "one load request while it loads";

  sky_.resident[30] = true;
  zyn::SkydomeUpdate();
  EXPECT_EQ(sky_.log, (std::vector<std::string>{"load 30", "keep off 30", "birth 30 in 4"}));
  Instance* sky = zyn::GetInstance(Slot(0).sky);
  ASSERT_NE(sky, nullptr);
  // Settings hold degrees, while the born instance is turned in radians with the opposite sign: 90
  // becomes -pi/2 about z.
  EXPECT_NEAR(sky->rotation.z, -zyn::kPi / 2, 1e-5f);
  EXPECT_NE(zyn::GetObjectComponent(sky)->stateFlags & zyn::ObjectComponent::kKeepsState, 0u);
  EXPECT_EQ(Slot(0).pending, 0);

  // Another unit with another sky: the first goes once the second is born, and its reference too.
  sky_.log.clear();
  settings.defaultId = 40;
  sky_.units[5] = settings;
  sky_.resident[40] = true;
  SkySlot::ChooseForPlayer(nullptr, 0, 5);
  // Object 40 is already resident, so one update runs the whole exchange. The log fixes the order:
  // the old sky is removed and its reference released before the new one is born.
  zyn::SkydomeUpdate();
  EXPECT_EQ(sky_.log, (std::vector<std::string>{"load 40", "keep off 40", "remove", "release 30", "birth 40 in 5"}));
  EXPECT_NE(sky->flags & Instance::kQueuedForRemoval, 0);
  EXPECT_EQ(Slot(0).previousId, 0);

  // The same sky again in a third unit moves the live one there.
  sky_.log.clear();
  sky_.units[6] = settings;
  // The id equals the live sky's, so the choice itself moves the instance. No load, birth or
  // update is needed, and nothing is left pending.
  SkySlot::ChooseForPlayer(nullptr, 0, 6);
  EXPECT_EQ(sky_.log, std::vector<std::string>{"move to 6"});
  EXPECT_EQ(Slot(0).pending, 0);
}

TEST_F(SkySlotsTest, ANewChoiceWhileLoadingPutsTheEarlierSkyBackAndReleasesTheLoadingOne) {
  // Leaves sky 30 live and referenced, with an empty log after the clear, so the entries below
  // belong to 40 and 50.
  Bear(4, 30);
  sky_.log.clear();
  zyn::UnitSkySettings settings;
  settings.enabled = true;
  settings.defaultId = 40;
  sky_.units[5] = settings;
  SkySlot::ChooseForPlayer(nullptr, 0, 5);
  zyn::SkydomeUpdate();  // 40 starts loading, not resident
  EXPECT_EQ(Slot(0).currentId, 40);
  EXPECT_EQ(Slot(0).previousId, 30);

  settings.defaultId = 50;
  sky_.units[6] = settings;
  // Choosing 50 gives up the unfinished load of 40 and releases its reference within the call. Sky
  // 30 returns as the previous one with its reference kept, to be dropped when a successor is
  // born. 50 holds no reference yet, because its load starts with an update.
  SkySlot::ChooseForPlayer(nullptr, 0, 6);
  EXPECT_EQ(sky_.log, (std::vector<std::string>{"load 40", "release 40"}));
  EXPECT_EQ(Slot(0).currentId, 50);
  EXPECT_EQ(Slot(0).previousId, 30) << "the sky still shown stays the previous one";
  EXPECT_EQ(Slot(0).previousReferenced, 1);
  EXPECT_EQ(Slot(0).currentReferenced, 0);
}

TEST_F(SkySlotsTest, TheRemoveFlagTakesTheSkyAwayAndADisabledUnitKeepsTheSlotsOwn) {
  Bear(4, 30);
  Instance* sky = zyn::GetInstance(Slot(0).sky);
  ASSERT_NE(sky, nullptr);

  // Left at its defaults, so it is not enabled. Unlike an unknown unit it does have data, and so
  // the slot reacts by moving its sky.
  zyn::UnitSkySettings disabled;
  sky_.units[7] = disabled;
  sky_.log.clear();
  SkySlot::ChooseForPlayer(nullptr, 0, 7);
  EXPECT_EQ(sky_.log, std::vector<std::string>{"move to 7"}) << "the slot's own sky follows into the unit";

  zyn::UnitSkySettings removing;
  removing.enabled = true;
  removing.removeSky = true;
  sky_.units[8] = removing;
  sky_.log.clear();
  // Removal does not wait for an update: the instance is flagged and the reference on 30 released
  // inside the choice.
  SkySlot::ChooseForPlayer(nullptr, 0, 8);
  EXPECT_EQ(sky_.log, (std::vector<std::string>{"remove", "release 30"}));
  EXPECT_EQ(Slot(0).currentId, 0);
  EXPECT_EQ(zyn::GetInstance(Slot(0).sky), nullptr);
  // Readable through the earlier pointer because RemoveSky in this test only flags the instance;
  // the slot's own handle no longer resolves.
  EXPECT_NE(sky->flags & Instance::kQueuedForRemoval, 0);
}

}  // namespace sky_slots_test
