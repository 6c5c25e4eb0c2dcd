// Instances come back from their saved records: a unit's replay queues them as their
// placements would be born now, the birth pass prefers a placement's saved record, spawned
// instances wait for the instance they re-attach to, linked placements wait for the
// placement they are linked to, and parts and units going away cancel what waits.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/lifecycle/BirthQueues.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/lifecycle/IntroBirth.h"
#include "engine/instance/objects/ObjectTable.h"
#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/instance/TimeBudget.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/hierarchy/HierarchyComponentLinks.h"
#include "engine/instance/lifecycle/InstanceActivationParts.h"
#include "engine/instance/lifecycle/InstanceBirthSteps.h"
#include "engine/instance/uber/InstanceUberObjects.h"
#include "engine/instance/objects/ObjectFamilyHandlers.h"
#include "engine/instance/lifecycle/SavedBirthRecordRebirth.h"
#include "engine/instance/hierarchy/InstanceHierarchyLinks.h"
#include "engine/world/units/UnitActivationManager.h"
#include "engine/world/units/UnitBirthPass.h"
#include "engine/world/units/UnitSavedRecordReplay.h"
#include "engine/world/streaming/UnitUnload.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tests/support/SavedBirthRecords.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

// Swallows the queues' requests for objects. An object therefore becomes resident only when a test
// calls `Resident()`, which lets a test hold a birth back and then allow it.
class QuietQueueObjects final : public BirthQueueObjects {
 public:
  void Request(uint32_t) override {}
  void Release(uint32_t) override {}
};

constexpr uint16_t kLamp = 82;
constexpr uint16_t kPost = 83;
constexpr int32_t kDockId = 32;
constexpr int32_t kOtherUnitId = 99;
// UnitSettings::flags: placements born by distance.
constexpr uint32_t kDistanceActivatedUnit = 0x8;

// The post (7101) and a lone lamp (7104) are in the default part, -1. Lamp 7102 is in the pier,
// part 0, which starts active, and lamp 7103 in the yard, part 1, which does not. With no saved
// records, a birth pass therefore takes up three placements: 7101, 7102 and 7104.
packer::UnitSource Dock() {
  packer::UnitSource unit;
  unit.unitId = kDockId;
  unit.parts = {{"pier", true, true}, {"yard", false, false}};
  // The last list of an intro holds indexes of the intros it is linked to. The `{0}` of 7102 on
  // the next row names this one, the post, so reordering the rows would change the link.
  unit.intros = {{kPost, 7101, -1, {1, 2, 3}, 0, 0, {}},
                 {kLamp, 7102, 0, {4, 5, 6}, 0, 0, {0}},
                 {kLamp, 7103, 1, {7, 8, 9}, 0, 0, {}},
                 {kLamp, 7104, -1, {100, 0, 0}, 0, 0, {}}};
  return unit;
}

// A placed-instance record of `id` in `unitId`, with a saved position when given.
::test::SavedRecordBytes PlacedRecord(uint32_t id, int32_t unitId, const float* position) {
  ::test::SavedRecordBytes r;
  r.U32(4, static_cast<uint32_t>(unitId));
  r.U32(16, id);
  r.I16(28, position != nullptr ? 1 : 0);
  // When there is a position, the loop below writes its x over this same word.
  r.U32(32, 0);
  if (position != nullptr) {
    for (uint32_t axis = 0; axis < 3; ++axis) r.F32(32 + axis * 4, position[axis]);
  }
  // Closing comes after the fields. A test that changes a field afterwards closes the record
  // again.
  r.Close(kSavedPlacedInstance);
  return r;
}

// A spawned lamp's record (kind 4): it re-attaches to the post (7101), at x and turned by z.
::test::SavedRecordBytes LampOnThePost(uint32_t id, float x, float z) {
  ::test::SavedRecordBytes r;
  // Bytes 24 and 28 hold the unit and id of the instance to re-attach to. The position starts at
  // 36 and the rotation at 48, which puts its z at 48 + 8 = 56.
  r.U32(4, kDockId);
  r.U32(16, id);
  r.U32(20, kLamp);
  r.U32(24, kDockId);
  r.U32(28, 7101);
  r.F32(36, x);
  r.F32(56, z);
  // 56 + 4 = 60: the record ends right after the rotation's z.
  r.bytes.resize(60);
  r.Close(kSavedSpawnedInstance);
  return r;
}

// Unit slots, activation manager, focus points, object table and birth queues are shared by the
// whole process, so each test starts and ends by clearing what it may have touched. The two scoped
// services last until the fixture is destroyed, so `TearDown` still runs with them in place.
class SavedRebirthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStreamUnits();
    GetUnitActivationManager().Reset();
    GetStreamingFocusPoints().Clear();
    GetStreamingFocusPoints().averagePosition = {};
  }
  // The queues are emptied first, while the units and object records that their entries refer to
  // still exist. The slots, which point into `placed_`, are reset last.
  void TearDown() override {
    ClearBirthQueues();
    RemoveAllInstances();
    EraseObjectRecord(kLamp);
    EraseObjectRecord(kPost);
    GetStreamingFocusPoints().Clear();
    GetStreamingFocusPoints().averagePosition = {};
    GetUnitActivationManager().Reset();
    ResetStreamUnits();
  }
  // Can be called again within a test: the slot starts from a blank unit each time and takes up
  // whatever bytes `placed_` holds at that moment.
  StreamUnit& ArriveDock() {
    StreamUnit& unit = GetStreamUnits()[0];
    unit = StreamUnit{};
    unit.unitId = kDockId;
    unit.state = StreamUnit::kLoaded;
    std::strcpy(unit.name, "dock");
    unit.unitData = placed_.As<UnitData>(0);
    unit.unitDataSize = static_cast<uint32_t>(placed_.size());
    // Registering gives the unit its active parts from the settings in the placed data: the pier
    // comes up active and the yard does not. Without it no part would count as active.
    GetUnitActivationManager().RegisterUnit(unit, false);
    return unit;
  }
  // The facts carry no family record, so births of this object take the plain path unless a test
  // sets one.
  static void Resident(uint16_t objectId) {
    ObjectRecord* object = CreateObjectRecord(objectId);
    object->state = kObjectResident;
    object->facts.objectId = objectId;
  }
  // Dereferences the result directly, so `id` has to be one of the dock's four placements.
  static IntroRecord& Intro(StreamUnit& unit, uint32_t id) { return *FindUnitIntro(unit, id); }
  // A record that cannot be read fails the test but still returns. Callers use the result within
  // the expression that made the bytes, so the bytes outlive it.
  static SavedBirthRecord Read(const ::test::SavedRecordBytes& bytes) {
    SavedBirthRecord saved;
    EXPECT_TRUE(ReadSavedBirthRecord(bytes.bytes.data(), static_cast<uint32_t>(bytes.bytes.size()), saved));
    return saved;
  }

  ::test::InstanceWorld world_;
  QuietQueueObjects objects_;
  ScopedService<BirthQueueObjects> useObjects_{BirthQueueObjectsSlot(), objects_};
  ::test::MemorySavedRecords saved_;
  ScopedService<SavedBirthRecordStore> useSaved_{SavedBirthRecordStoreSlot(), saved_};
  ::test::PlacedLayout placed_{packer::LayOutUnitData(Dock())};
};

// Two records lie in the pool. The one for 7104 names the dock, and the lamp is born at its saved
// x of 10 instead of the placement's 100. The one for 7101 names unit 99, and the dock must leave
// that placement alone.
TEST_F(SavedRebirthTest, TheBirthPassBringsAPlacementBackFromItsOwnUnitsSavedRecord) {
  const float moved[3] = {10, 0, 0};
  saved_.Keep(7104, PlacedRecord(7104, kDockId, moved));
  saved_.Keep(7101, PlacedRecord(7101, kOtherUnitId, nullptr));
  StreamUnit& dock = ArriveDock();
  Resident(kLamp);
  // The budget of 0 does not stop the birth: the lamp exists after this one pass.
  EXPECT_FALSE(RunUnitBirthPasses(TimeBudget(0)));
  const Instance* back = FindInstanceByIntroID(7104);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->position.x, 10.0f) << "where it was saved";
  EXPECT_NE(Intro(dock, 7104).birthFlags & kIntroBorn, 0);
  EXPECT_EQ(saved_.removed, std::vector<uint32_t>{7104}) << "its record leaves the pool";
  // The post is in the default part, which is active, and with no saved record it would be queued,
  // as the last count of waiting placements in this suite shows. A record held for another unit
  // keeps it out of the queue altogether.
  EXPECT_EQ(Intro(dock, 7101).introFlags & kIntroQueued, 0) << "another unit's record schedules nothing";
  EXPECT_EQ(FindInstanceByIntroID(7101), nullptr);
}

TEST_F(SavedRebirthTest, ALinkedPlacementWaitsUntilThePlacementItIsLinkedToIsBorn) {
  ArriveDock();
  Resident(kLamp);
  EXPECT_FALSE(RunUnitBirthPasses(TimeBudget(0)));
  EXPECT_EQ(FindInstanceByIntroID(7102), nullptr) << "its link, the post, is not born";
  // These are the post, whose object is not resident, and the lamp linked to it. 7104 has no link
  // and was born in the pass above; 7103 is in the inactive yard and was never queued.
  EXPECT_EQ(GetPendingBirthCount(), 2u);
  Resident(kPost);
  // The first of the two passes can bear the post. The second makes sure that the lamp is tried
  // once more after that, whatever order the queue has.
  RunUnitBirthPasses(TimeBudget(0));
  RunUnitBirthPasses(TimeBudget(0));
  EXPECT_NE(FindInstanceByIntroID(7101), nullptr);
  EXPECT_NE(FindInstanceByIntroID(7102), nullptr);
}

// Collide flags by instance, with the collision switches asked for.
class CollideSwitches final : public InstanceActivationParts {
 public:
  void StopAnimationGraph(Instance&) override {}
  void TellAnimation(Instance&, const char*) override {}
  void SetFlammableActive(Instance&, bool) override {}
  // One word of flags answers for whichever instance asks, and `SetCollideFlags` writes that same
  // word. Returning true reports that flags were found.
  bool FindCollideFlags(Instance&, uint32_t& out) override {
    out = flags;
    return true;
  }
  void SetCollideFlags(Instance&, uint32_t value) override { flags = value; }
  // Keeps each switch in order, so the test can check that exactly one came and that it was "off".
  void SwitchCollision(Instance&, bool on) override { switches.push_back(on); }
  void ResetCollideState(Instance&) override {}
  void PlayLayeredAnimation(Instance&, const AnimPlayRequest&) override {}
  void HideDrawable(Instance&) override {}
  bool IsDrawableHidden(Instance&) override { return false; }
  uint32_t flags = 0;
  std::vector<bool> switches;
};

TEST_F(SavedRebirthTest, AReBornPlacementKeepsItsLinkAndItsSavedCollisionSwitch) {
  CollideSwitches collide;
  // The 0x1 is there to survive. Re-birth must clear only the was-off bit, leaving 0x1.
  collide.flags = InstanceActivationParts::kCollideWasOff | 0x1;
  ScopedService<InstanceActivationParts> useCollide(InstanceActivationPartsSlot(), collide);
  ::test::SavedRecordBytes record = PlacedRecord(7102, kDockId, nullptr);
  // In a placed record, byte 24 holds the id of the linked placement. `PlacedRecord` has already
  // closed the record, so it is closed again after this change.
  record.U32(24, 7101);
  record.Close(kSavedPlacedInstance);
  saved_.Keep(7102, record);
  ArriveDock();
  Resident(kPost);
  Resident(kLamp);
  // The post has to be born before the lamp that is linked to it, so several passes are run.
  // Further passes must not switch the collision a second time.
  for (int pass = 0; pass < 3; ++pass) RunUnitBirthPasses(TimeBudget(0));
  Instance* lamp = FindInstanceByIntroID(7102);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(HierarchyComponentLinks().LinkedPlacementId(*lamp), 7101u);
  EXPECT_EQ(collide.switches, std::vector<bool>{false}) << "saved with collision off";
  EXPECT_EQ(collide.flags, 0x1u) << "the switch is spent";
}

TEST_F(SavedRebirthTest, ASpawnedInstanceWaitsForTheInstanceItReattachesTo) {
  StreamUnit& dock = ArriveDock();
  saved_.Keep(9001, LampOnThePost(9001, 20.0f, 0.5f));
  // Queues the record even though the lamp's object is not resident yet: the wait for the object
  // and the wait for the post both happen in the queue.
  ReplayUnitSavedRecords(dock);
  EXPECT_EQ(GetPendingBirthCount(), 1u);
  Resident(kLamp);
  // The object is there now, so the post is the only thing still holding the birth back.
  EXPECT_FALSE(ProcessPendingBirths(TimeBudget(0)));
  EXPECT_EQ(FindInstanceByIntroID(9001), nullptr) << "the post it hangs on is not there";
  // Put straight into the world and not born by the queue. The waiting lamp looks for a live
  // instance with that id, whatever way it came.
  Instance& post = world_.Add(7101);
  EXPECT_FALSE(ProcessPendingBirths(TimeBudget(0)));
  const Instance* lamp = FindInstanceByIntroID(9001);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->position.x, 20.0f);
  EXPECT_EQ(lamp->rotation.z, 0.5f);
  EXPECT_EQ(GetStreamComponent(lamp)->currentUnitId, kDockId);
  // Re-attaching reaches the other side too: the post is marked as held.
  EXPECT_NE(GetObjectComponent(&post)->stateFlags & ObjectComponent::kHeld, 0u);
  EXPECT_EQ(saved_.removed, std::vector<uint32_t>{9001});
}

TEST_F(SavedRebirthTest, ARecordThePoolMovesWhileItWaitsIsReadWhereItNowLies) {
  StreamUnit& dock = ArriveDock();
  saved_.Keep(9002, LampOnThePost(9002, 20.0f, 0.0f));
  ReplayUnitSavedRecords(dock);
  Resident(kLamp);
  // One attempt is made before the bytes move, so anything the queue might remember from reading
  // the record is already stale by the next attempt.
  EXPECT_FALSE(ProcessPendingBirths(TimeBudget(0)));
  ASSERT_EQ(GetPendingBirthCount(), 1u) << "it waits for the post";
  // The pool compacts: the record's bytes move (the old ones freed) and now say 30.
  saved_.Move(9002, [](std::vector<uint8_t>& bytes) {
    const float moved = 30.0f;
    // Byte 36 is the saved x. An entry that kept a copy would give 20, and one that kept the
    // address would read freed memory. Only looking the record up again gives 30.
    std::memcpy(bytes.data() + 36, &moved, sizeof moved);
  });
  world_.Add(7101);
  EXPECT_FALSE(ProcessPendingBirths(TimeBudget(0)));
  const Instance* lamp = FindInstanceByIntroID(9002);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->position.x, 30.0f);
}

// The record itself carries no position, so the outcome depends only on the placement, its unit
// and the focus.
TEST_F(SavedRebirthTest, TheReplayQueuesARecordOnlyWhereItsPlacementWouldBeBornNow) {
  struct Case {
    const char* what;
    bool distanceUnit;
    uint8_t introFlags;
    uint8_t birthFlags;
    uint32_t intro;
    float focusX;  // one focus point and the average, on the x axis
    bool queued;
  };
  // The radius is 50 and 7104 stands at x = 100. A focus at 1000 is 900 away and out of range; one
  // at 100 is right on it. In a distance-activated unit the part does not decide: 7103 is queued
  // although the yard is inactive. The at-once flag wins over the distance, and a placement
  // already born is not queued even when near.
  const Case cases[] = {
      {"active part", false, 0, 0, 7104, 1000, true},
      {"inactive part", false, 0, 0, 7103, 1000, false},
      {"distance-activated intro, far", false, kIntroDistanceActivated, 0, 7104, 1000, false},
      {"distance-activated intro, near", false, kIntroDistanceActivated, 0, 7104, 100, true},
      {"distance-activated unit, near in the plane", true, 0, 0, 7103, 7, true},
      {"distance-activated unit, far", true, 0, 0, 7104, 1000, false},
      {"distance-activated unit, at once", true, kIntroRebornAtOnce, 0, 7104, 1000, true},
      {"distance-activated unit, born", true, 0, kIntroBorn, 7104, 100, false},
  };
  for (const Case& c : cases) {
    ::test::PlacedLayout fresh{packer::LayOutUnitData(Dock())};
    // The cases write flags into the placed bytes, so each starts from a new layout. The swap
    // comes before `ArriveDock`, which stores the address. The old bytes then live in `fresh`
    // until the iteration ends, when the slot no longer points at them.
    std::swap(placed_, fresh);
    StreamUnit& dock = ArriveDock();
    if (c.distanceUnit) dock.unitData->settings->flags |= kDistanceActivatedUnit;
    IntroRecord& intro = Intro(dock, c.intro);
    intro.introFlags = c.introFlags;
    intro.birthFlags = c.birthFlags;
    intro.activationRadius = 50.0f;
    StreamingFocusList& focus = GetStreamingFocusPoints();
    focus.Clear();
    focus.Add(Vector3{c.focusX, 0, 0, 0}, kDockId);
    focus.averagePosition = Vector3{c.focusX, 0, 0, 0};
    // Hands over one record directly, leaving the store of saved records out of it.
    ReplaySavedRecord(Read(PlacedRecord(c.intro, kDockId, nullptr)), dock);
    EXPECT_EQ((intro.introFlags & kIntroQueued) != 0, c.queued) << c.what;
    // Drops what this case queued before its placed bytes are replaced by the next one's.
    ClearBirthQueues();
    GetUnitActivationManager().Reset();
  }
}

TEST_F(SavedRebirthTest, ASavedPositionElsewhereBecomesThePlacementsAlternativePosition) {
  StreamUnit& dock = ArriveDock();
  // Exactly where the placement stands. An alternative position is set only when the saved one
  // differs, so here the flag stays clear.
  const float same[3] = {100, 0, 0};
  ReplaySavedRecord(Read(PlacedRecord(7104, kDockId, same)), dock);
  EXPECT_EQ(Intro(dock, 7104).sceneFlags & kIntroUsesAlternativePosition, 0);
  // Drops the entry of the first replay, so the second does not start with the same placement
  // still waiting.
  ClearBirthQueues();
  // Differs from the placement in y alone, and that is enough.
  const float moved[3] = {100, 3, 0};
  ReplaySavedRecord(Read(PlacedRecord(7104, kDockId, moved)), dock);
  EXPECT_NE(Intro(dock, 7104).sceneFlags & kIntroUsesAlternativePosition, 0);
  EXPECT_EQ(Intro(dock, 7104).alternativePosition[1], 3.0f);
}

TEST_F(SavedRebirthTest, APartGoingInactiveAndTheUnitLeavingCancelWhatWaits) {
  StreamUnit& dock = ArriveDock();
  EXPECT_FALSE(RunUnitBirthPasses(TimeBudget(0)));
  // 7101, 7102 and 7104 wait. 7103 does not, because its part, the yard, is inactive.
  EXPECT_EQ(GetPendingBirthCount(), 3u) << "nothing is resident";
  // Part 0 is the pier and holds only 7102, so 3 - 1 = 2 are left. Its queued flag has to go as
  // well, or the placement would look as if it were still waiting.
  GetUnitActivationManager().SetPartActive(dock, 0, false, false);
  EXPECT_EQ(GetPendingBirthCount(), 2u) << "the pier's lamp no longer waits";
  EXPECT_EQ(Intro(dock, 7102).introFlags & kIntroQueued, 0);
  // The two that are left are in the default part, so this count shows that unloading cancels more
  // than the parts switched off one by one.
  UnloadStreamUnit(dock, false);
  EXPECT_EQ(GetPendingBirthCount(), 0u);
}

// Uber births that log what they are asked and birth a plain instance: a placement's under its
// id, a spawn under the first generated id (a second id is drawn to show it is not the saved one).
class RebirthUberObjects final : public UberObjects {
 public:
  explicit RebirthUberObjects(::test::InstanceWorld& world) : world_(world) {}
  // Logs the unit id, the force flag and the x cut to a whole number, so the test can compare
  // whole lines.
  Instance* BirthFromIntro(IntroRecord& record, uint16_t unitId, void*, bool force, const NetBirthRecord*,
                           const Vector3* position, const Euler*) override {
    log.push_back("intro " + std::to_string(record.uniqueId) + " unit " + std::to_string(unitId) +
                  (force ? " forced" : "") + " at " + std::to_string(static_cast<int>(position->x)));
    Instance& instance = world_.Add(record.uniqueId);
    // Born disabled on purpose, so the test can see that the re-birth enables the instance
    // afterwards.
    instance.flags |= Instance::kDisabled;
    return &instance;
  }
  Instance* BirthObject(Instance*, const ObjectData*, uint16_t unitId, const Vector3* position, const Euler*,
                        const void*, bool startScripts, const NetBirthRecord*) override {
    InstanceBirthSteps& steps = InstanceBirthStepsSlot().Get();
    // Ids are drawn through the birth steps service and not made up here, because that is where a
    // re-birth puts the saved id in place of a new one.
    const uint32_t id = steps.NextGeneratedId();
    nextId = steps.NextGeneratedId();
    log.push_back("object " + std::to_string(id) + " unit " + std::to_string(unitId) + " at " +
                  std::to_string(static_cast<int>(position->x)) + (startScripts ? " scripts" : ""));
    Instance& instance = world_.Add(id);
    instance.flags |= Instance::kDisabled;
    return &instance;
  }
  bool Remove(Instance&, RemovalKind, bool) override { return false; }
  std::vector<std::string> log;
  uint32_t nextId = 0;

 private:
  ::test::InstanceWorld& world_;
};

TEST_F(SavedRebirthTest, UberObjectsComeBackThroughTheUberBirthsUnderTheirSavedIds) {
  RebirthUberObjects uber(world_);
  ScopedService<UberObjects> useUber(UberObjectsSlot(), uber);
  StreamUnit& dock = ArriveDock();
  Resident(kLamp);
  // Pointing the lamp's facts at a composite family tag is what sends both re-births below through
  // the uber births and not the plain ones.
  const ObjectFamilyTag composite = {0, kUberCompositeFamily, ObjectFamilyTag::kTag};
  IsObjectResident(kLamp)->facts.familyRecord = &composite;

  // A placement's composite: the placement birth at its saved place (it takes its own saved state).
  bool completed = true;
  // The placement stands at x = 100, so the "at 30" in the log can only come from the record.
  const float savedAt[3] = {30, 0, 0};
  Instance* placed = RebirthPlacementInstance(Read(PlacedRecord(7104, kDockId, savedAt)), &dock, completed);
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(completed);
  EXPECT_EQ(placed->flags & Instance::kDisabled, 0) << "enabled as any re-birth";
  // Called a second time with the first instance alive. A null result, and no further log line,
  // shows that one placement does not get two instances.
  EXPECT_EQ(RebirthPlacementInstance(Read(PlacedRecord(7104, kDockId, nullptr)), &dock, completed), nullptr)
      << "its instance lives";

  // A spawned composite: a fresh uber spawn at the saved place, filed under the saved id.
  ::test::SavedRecordBytes spawned;
  // Unlike `LampOnThePost`, this record leaves bytes 28 to 31 unwritten. It names no instance to
  // re-attach to, so it can be born without the post.
  spawned.U32(4, kDockId);
  spawned.U32(16, 9001);
  spawned.U32(20, kLamp);
  spawned.U32(24, kDockId);
  spawned.F32(36, 20.0f);
  spawned.bytes.resize(60);
  spawned.Close(kSavedSpawnedInstance);
  Instance* spawn = RebirthSpawnedInstance(Read(spawned), &dock, completed);
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->uniqueId, 9001u);
  // The saved id replaces one draw only. If it stuck, later spawns would all be given 9001.
  EXPECT_NE(uber.nextId, 9001u) << "only the spawn's own id is the saved one";
  EXPECT_EQ(FindInstanceByIntroID(9001), spawn);
  // Two lines for three calls. The placement was not forced, and the spawn was asked to start its
  // scripts.
  EXPECT_EQ(uber.log, (std::vector<std::string>{"intro 7104 unit " + std::to_string(kDockId) + " at 30",
                                                "object 9001 unit " + std::to_string(kDockId) + " at 20 scripts"}));
}

}  // namespace
}  // namespace zyn
