// Birth from a unit's placement record: the taken test, the object checks, where the record
// places the instance and the order of the announcement.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceBirth.h"
#include "engine/instance/InstanceBirthSteps.h"
#include "engine/instance/InstanceRemoval.h"
#include "engine/instance/IntroBirth.h"
#include "engine/instance/IntroIds.h"
#include "engine/instance/ObjectTable.h"
#include "engine/instance/units/IntroRecord.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

// The birth steps append to this in call order and it is compared as a whole, so a missing, extra
// or swapped step fails the test. SetUp empties it, since a global outlives the single test.
std::vector<std::string> g_introLog;

// Replaces the engine's birth steps with entries in the log. The steps with empty bodies leave no
// trace, so the expected order speaks for the eight logged ones alone.
class IntroLoggingSteps final : public InstanceBirthSteps {
 public:
  // Differs from the record's 4100, so an instance that took a generated id would show 900 in the
  // id check.
  uint32_t NextGeneratedId() override { return 900; }
  void TakeObjectUse(Instance&) override { g_introLog.push_back("object use"); }
  void OnInstanceCreated(Instance&) override {}
  void CreateEngineComponents(Instance&, const IntroPlacement*, uint32_t) override {}
  void OnInstanceBirth(Instance&) override {}
  void CreateDataComponents(Instance&) override {}
  void EnterCollisionWorld(Instance&) override {}
  void SetUpEffects(Instance&) override {}
  void SetUpMarkupAndGraphs(Instance&) override {}
  void OnInstanceInitialised(Instance&) override { g_introLog.push_back("initialised"); }
  // The flags go into the text, so one string comparison covers both the step's place in the order
  // and the value it was given.
  void CreateNetObject(Instance&, uint32_t flags) override { g_introLog.push_back("net object " + std::to_string(flags)); }
  void RunNetCallbacks(Instance&) override { g_introLog.push_back("net callbacks"); }
  void StartAnimation(Instance&) override { g_introLog.push_back("animation"); }
  void NotifyBirthWaiters(Instance&) override { g_introLog.push_back("waiters"); }
  void StartScripts(Instance&) override { g_introLog.push_back("scripts"); }
  void RegisterWithActionGraphs(Instance&) override { g_introLog.push_back("action graphs"); }
};

// Reports an id as saved or dead when it equals the one the test has set. Both start at 0, which
// does not match the record's 4100, so this state takes no record until a test sets an id.
class ListedSavedState final : public SavedIntroState {
 public:
  bool FindInstanceState(uint32_t, SavedInstanceRecord&) override { return false; }
  bool HasSavedInstanceRecord(uint32_t id) override { return id == savedId; }
  bool IsIntroDead(uint32_t id) override { return id == deadId; }
  uint32_t savedId = 0;
  uint32_t deadId = 0;
};

constexpr uint16_t kBarrelObject = 61;

class IntroBirthTest : public testing::Test {
 protected:
  void SetUp() override {
    g_introLog.clear();
    ObjectRecord* barrel = CreateObjectRecord(kBarrelObject);
    barrel->state = kObjectResident;
    barrel->facts.objectId = kBarrelObject;
    // Zeroing clears the flag words, so each test turns on just the flags it is about.
    std::memset(&record_, 0, sizeof(record_));
    record_.objectId = kBarrelObject;
    record_.uniqueId = 4100;
    record_.placementNumber = 7;
    record_.position[0] = 10;
    record_.position[1] = 20;
    record_.position[2] = 30;
    record_.rotation[0] = 0.5f;
    record_.rotation[2] = 1.25f;
  }
  void TearDown() override {
    // Instances go before the object record they were born from is erased.
    RemoveAllInstances();
    EraseObjectRecord(kBarrelObject);
  }
  // Needs the barrel's record to exist, which holds between SetUp and TearDown.
  ObjectData& Barrel() { return FindObjectRecord(kBarrelObject)->facts; }

  ::test::InstanceWorld world_;
  IntroLoggingSteps steps_;
  // Members are destroyed in reverse order, so this guard ends while steps_ still exists. The same
  // holds for useSaved_ and saved_.
  ScopedService<InstanceBirthSteps> useSteps_{InstanceBirthStepsSlot(), steps_};
  ListedSavedState saved_;
  ScopedService<SavedIntroState> useSaved_{SavedIntroStateSlot(), saved_};
  IntroRecord record_;
};

TEST_F(IntroBirthTest, ARecordIsBornWhereItPlacesTheObjectAndAnnounced) {
  record_.introFlags = kIntroSetsIntroFlagged;
  record_.birthFlags = kIntroKeepsState;
  const NetBirthRecord net = {0, 1};
  record_.networkFlags = 0x01;
  Instance* barrel = BirthIntroInstance(&record_, 5, false, &net);
  ASSERT_NE(barrel, nullptr);
  EXPECT_EQ(g_introLog, (std::vector<std::string>{"object use", "initialised", "scripts", "animation", "waiters",
                                                  "action graphs", "net object 1", "net callbacks"}));
  EXPECT_EQ(barrel->uniqueId, 4100u) << "the record's id, not a generated one";
  EXPECT_EQ(FindInstanceByIntroID(4100), barrel);
  EXPECT_EQ(barrel->placementNumber, 7);
  EXPECT_EQ(barrel->position.y, 20.0f);
  EXPECT_EQ(barrel->rotation.x, 0.5f);
  EXPECT_NE(barrel->flags & Instance::kIntroFlagged, 0);
  EXPECT_EQ(GetStreamComponent(barrel)->currentUnitId, 5);
  // The component points at the caller's record itself, not at a copy, so the record must outlive
  // the instance. Here record_ is a fixture member and TearDown removes the instances first.
  EXPECT_EQ(GetIntroComponent(barrel)->placementRecord, &record_);
  EXPECT_NE(GetObjectComponent(barrel)->stateFlags & ObjectComponent::kKeepsState, 0u);
  EXPECT_NE(record_.birthFlags & kIntroBorn, 0) << "marked born";
}

TEST_F(IntroBirthTest, YawOnlyAndTheAlternativePositionChangeThePlacement) {
  record_.introFlags = kIntroYawOnly;
  record_.sceneFlags = kIntroUsesAlternativePosition;
  record_.alternativePosition[0] = -4;
  Instance* barrel = BirthIntroInstance(&record_, 1, false, nullptr);
  ASSERT_NE(barrel, nullptr);
  // The record's 0.5 about x is dropped while its 1.25 about z is kept.
  EXPECT_EQ(barrel->rotation.x, 0.0f);
  EXPECT_EQ(barrel->rotation.z, 1.25f);
  // The alternative -4 replaces the record's 10, and the intro component is given the same
  // position as the instance.
  EXPECT_EQ(barrel->position.x, -4.0f);
  EXPECT_EQ(GetIntroComponent(barrel)->position.x, -4.0f);
}

TEST_F(IntroBirthTest, ATakenRecordIsMarkedBornAndNothingIsBornUnlessForced) {
  struct Case {
    const char* name;
    uint32_t savedId, deadId;
    bool live;
  };
  for (const Case& c : {Case{"live instance", 0, 0, true}, Case{"saved record", 4100, 0, false},
                        Case{"dead mark", 0, 4100, false}}) {
    SCOPED_TRACE(c.name);
    // The forced instance of the round before has id 4100 and would itself make the record taken,
    // hiding whether this round's own cause does so.
    RemoveAllInstances();
    saved_.savedId = c.savedId;
    saved_.deadId = c.deadId;
    if (c.live) world_.Add(4100);
    // The mark left by the round before would otherwise satisfy the kIntroBorn check without this
    // call having set it.
    record_.birthFlags = 0;
    EXPECT_EQ(BirthIntroInstance(&record_, 1, false, nullptr), nullptr);
    EXPECT_NE(record_.birthFlags & kIntroBorn, 0);
    // The record is now marked born and its cause for being taken still stands; the third argument
    // overrides both.
    Instance* forced = BirthIntroInstance(&record_, 1, true, nullptr);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->uniqueId, 4100u);
  }
}

TEST_F(IntroBirthTest, AnObjectNotResidentOrNeverBornBirthsNothing) {
  // The fixture creates no record for object 62, while the loading case further down has a record
  // in the wrong state. Both must refuse the birth.
  record_.objectId = kBarrelObject + 1;
  EXPECT_EQ(BirthIntroInstance(&record_, 1, false, nullptr), nullptr);
  EXPECT_EQ(record_.birthFlags & kIntroBorn, 0) << "not resident: the record waits";
  record_.objectId = kBarrelObject;
  FindObjectRecord(kBarrelObject)->state = kObjectLoading;
  EXPECT_EQ(BirthIntroInstance(&record_, 1, false, nullptr), nullptr);
  FindObjectRecord(kBarrelObject)->state = kObjectResident;
  Barrel().flagWord = ObjectData::kNeverBorn;
  EXPECT_EQ(BirthIntroInstance(&record_, 1, false, nullptr), nullptr);
  EXPECT_NE(record_.birthFlags & kIntroBorn, 0) << "never born: marked so the queues skip it";
  EXPECT_EQ(FindInstanceByIntroID(4100), nullptr);
}

}  // namespace
}  // namespace zyn
