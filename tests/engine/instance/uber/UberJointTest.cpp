// An uber composite's joints: made once per definition by kind (physics joints, the
// coupling, ropes), destroyed and broken, their records, motors and ranges, the frame's pass
// (thresholds once each way, ropes taut or stepped) and their saved state with couplings.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/containers/ScratchBuffer.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/BaseQuery.h"
#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "engine/instance/streaming/StateStreams.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectFamilies.h"
#include "engine/instance/components/uberjoints/UberJointParts.h"
#include "tests/engine/instance/uber/UberCompositeFixture.h"
#include "tests/support/UberJointFakes.h"

namespace zyn {
namespace {

using namespace uber_fixture;
using Log = std::vector<std::string>;

// Replaces the physics behind the joints with a recorder. Most tests compare its log line by line,
// so both the calls and their order are being checked.
class UberJointTest : public UberObjectCompositeTest {
 protected:
  // The composite is not deleted by the tests. It goes when its owner instance is removed, either
  // by the test or in TearDown.
  UberObjectComposite& Composite() {
    Instance& instance = NewComposite();
    return *new UberObjectComposite(instance, false);
  }
  // Saves the composite whole (sizing first) and removes it.
  std::vector<uint8_t> SaveAndRemove(UberObjectComposite& composite) {
    // A writer without a buffer only measures. The second pass fills a buffer of exactly that
    // length, so both passes have to produce the same number of bytes.
    StateWriter sizing(nullptr, 0);
    EXPECT_TRUE(composite.SaveState(sizing));
    std::vector<uint8_t> bytes(sizing.Length());
    StateWriter writer(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(composite.SaveState(writer));
    // The loaded sections come back under their saved ids, 700 and 701 in the logs, so the first
    // composite is removed before another is loaded.
    RemoveInstance(*composite.owner, RemovalKind::kGone, true);
    return bytes;
  }
  // The composite is constructed with true and gets its contents from LoadState. Requiring nothing
  // to remain makes each load also a check that reader and writer agree on length. NewComposite
  // resets the definitions on the way, so edits made before the save do not reach the load.
  UberObjectComposite& Load(const std::vector<uint8_t>& bytes) {
    UberObjectComposite& loaded = *new UberObjectComposite(NewComposite(), true);
    StateReader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(loaded.LoadState(reader));
    EXPECT_EQ(reader.Remaining(), 0u);
    return loaded;
  }
  // Joints appear in the log by the fake's token number. A test that loads builds its expected
  // lines from this, as it cannot assume which token the new joint received.
  std::string Token(const UberJointEntry* entry) { return std::to_string(physics_.TokenIndex(entry->parts.joint)); }

  ::test::RecordingUberJoints physics_;
  // Declared after physics_, so the installation ends before the recorder is destroyed.
  ScopedService<UberJointParts> usePhysics_{UberJointPartsSlot(), physics_};
};

// The log fixes the order: scripts on the composite, then on section A and section B, then the
// creation, then the made event. The second Add returns true yet adds no line, so true means that
// the joint is listed, not that it was just made.
TEST_F(UberJointTest, AJointIsMadeOnceTellingTheCompositeAndItsSectionsFirst) {
  UberObjectComposite& composite = Composite();
  // Script lines are recorded only while this is set. Other tests leave it off and see just
  // creations and events.
  physics_.logScripts = true;
  EXPECT_TRUE(composite.joints.Add(composite, kBreakingHinge));
  EXPECT_TRUE(composite.joints.Add(composite, kBreakingHinge)) << "listed already";
  EXPECT_EQ(physics_.log, (Log{"script made 0 on 10", "script made 0 on 700", "script made 0 on 701",
                               "create 700-701 marker 0.0", "event 0 on 700 at 1"}))
      << "made once; its made event runs on the first section";
  // The record holds six definitions, so 99 is past the end. The count stays at 1, showing that a
  // refused Add leaves no entry behind.
  EXPECT_FALSE(composite.joints.Add(composite, 99)) << "no such definition";
  EXPECT_EQ(composite.joints.Count(), 1u);
  EXPECT_EQ(composite.joints.IndexOf(kBreakingHinge), 0);
  EXPECT_EQ(composite.joints.Find(kSlider), nullptr);
}

// The slider normally ties section 1 to section 2. With another instance given, 55 takes the place
// of 701 in the creation and section 1 hears nothing, while the composite and section B are still
// told.
TEST_F(UberJointTest, AnotherInstanceStandsInForSectionAWithItsMarkers) {
  UberObjectComposite& composite = Composite();
  Instance& other = world_.Add(55);
  physics_.logScripts = true;
  EXPECT_TRUE(composite.joints.Add(composite, kSlider, &other, 3, 9));
  EXPECT_EQ(physics_.log, (Log{"script made 2 on 10", "script made 2 on 702", "create 55-702 marker 3.9"}))
      << "the other instance is not told";
  // Needed before the next Add: a definition already listed returns true without being made, and
  // there would be no new creation line to compare.
  composite.joints.Destroy(composite, kSlider);
  physics_.log.clear();
  // One missing marker is enough to drop both: the 3 is passed here too, but the joint is made
  // with 0.0 and not 3.0.
  composite.joints.Add(composite, kSlider, &other, 3, UberJointList::kNoMarker);
  EXPECT_EQ(physics_.log.back(), "create 55-702 marker 0.0") << "a marker byte of 255 keeps the definition's";
}

TEST_F(UberJointTest, ADefinitionWhoseSectionsAreGoneMakesNoJoint) {
  UberObjectComposite& composite = Composite();
  // Section 1 is the hinge's section B, so the definition is still valid but one of its ends no
  // longer exists.
  RemoveInstance(*composite.GetSectionInstance(1), RemovalKind::kGone, true);
  EXPECT_FALSE(composite.joints.Add(composite, kBreakingHinge));
  physics_.refuse = true;
  EXPECT_FALSE(composite.joints.Add(composite, kSlider)) << "the physics refused it";
  EXPECT_EQ(composite.joints.Count(), 0u);
}

TEST_F(UberJointTest, CompositesAnswerTheirJointsAndTheirSavedState) {
  UberObjectComposite& composite = Composite();
  // The owner's query handler is set by hand so that Instance::Query reaches the composite. The
  // sections queried at the end of the test need no such step.
  GetObjectComponent(composite.owner)->handlers.query = &CompositeQuery;
  composite.joints.Add(composite, kBreakingHinge);
  EXPECT_EQ(Instance::Query(composite.owner, kQueryIsUberComposite), 1u);
  EXPECT_EQ(Instance::Query(composite.owner, kQueryJointCount), 1u);
  // The joint index travels as a pointer to a uint32_t. With one joint listed, 0 is the last valid
  // index and 1 is the first beyond it.
  const uint32_t first = 0;
  const uint32_t past = 1;
  EXPECT_EQ(Instance::QueryWithData(composite.owner, kQueryJointAt, &first),
            reinterpret_cast<uintptr_t>(composite.joints.At(0)->parts.joint));
  EXPECT_EQ(Instance::QueryWithData(composite.owner, kQueryJointAtAlso, &past), 0u) << "past the list";

  StateWriter sizing(nullptr, 0);
  ASSERT_TRUE(composite.SaveState(sizing));
  // This query returns an address as an integer: a header with the length, followed by the saved
  // bytes.
  const auto* block = reinterpret_cast<const ScratchHeader*>(Instance::Query(composite.owner, kQuerySaveScratch));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->length, sizing.Length());
  // The same state is saved a second time straight into a vector, so the query and SaveState are
  // held to identical bytes, not just equal lengths.
  std::vector<uint8_t> direct(sizing.Length());
  StateWriter writer(direct.data(), sizing.Length());
  ASSERT_TRUE(composite.SaveState(writer));
  EXPECT_EQ(std::vector<uint8_t>(block->payload, block->payload + block->length), direct);

  Instance* section = composite.GetSectionInstance(0);
  EXPECT_EQ(Instance::Query(section, kQueryIsUberSection), 1u);
  EXPECT_EQ(Instance::Query(section, kQueryIsUberComposite), 0u);
  // A section answers this query with all bits set, which a caller must not confuse with the plain
  // 0 of the query above.
  EXPECT_EQ(Instance::Query(section, kQuerySectionNoValue), static_cast<uintptr_t>(-1));
}

TEST_F(UberJointTest, DestroyingAJointRetiresItFreesItAndTellsEveryone) {
  UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kBreakingHinge);
  physics_.log.clear();
  composite.joints.Destroy(composite, kSlider);  // not listed: nothing
  EXPECT_TRUE(physics_.log.empty());
  composite.joints.Destroy(composite, kBreakingHinge);
  // The motor is switched off and both sections are woken while the joint still exists; freeing it
  // comes last.
  EXPECT_EQ(physics_.log, (Log{"motor 0 axis -1 off", "wake 700", "wake 701", "free 0"}));
  EXPECT_EQ(composite.joints.Find(kBreakingHinge), nullptr);
  EXPECT_EQ(physics_.liveJoints, 0);
  EXPECT_TRUE(composite.joints.Add(composite, kBreakingHinge)) << "it can be made again";
}

// Joints are made as hinge, slider, coupling, so their tokens are 0, 1 and 2. The log has no free
// line for any of them, unlike Destroy: a broken joint is only switched off and taken off the
// list. The coupling has to be made last because it needs the other two.
TEST_F(UberJointTest, ABrokenJointLeavesTheListWakingItsSectionsUnlessACouplingOrUnsaved) {
  UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kBreakingHinge);
  composite.joints.Add(composite, kSlider);
  composite.joints.Add(composite, kCoupling);
  ASSERT_EQ(composite.joints.Count(), 3u);
  physics_.log.clear();
  composite.joints.OnJointBroken(composite, composite.joints.Find(kCoupling)->parts.joint);
  EXPECT_EQ(physics_.log, (Log{"motor 2 axis -1 off"})) << "a coupling wakes nobody";
  physics_.log.clear();
  // The slider would otherwise wake sections 701 and 702. The flag alone suppresses that.
  composite.joints.Find(kSlider)->flags |= UberJointEntry::kUnsaved;
  composite.joints.OnJointBroken(composite, composite.joints.Find(kSlider)->parts.joint);
  EXPECT_EQ(physics_.log, (Log{"motor 1 axis -1 off"}));
  physics_.log.clear();
  composite.joints.OnJointBroken(composite, composite.joints.Find(kBreakingHinge)->parts.joint);
  EXPECT_EQ(physics_.log, (Log{"motor 0 axis -1 off", "wake 700", "wake 701"}));
  EXPECT_EQ(composite.joints.Count(), 0u);
  physics_.log.clear();
  // Token 0 was the hinge, which has just left the list. Lookup goes by joint pointer, so a late
  // or repeated report finds no entry and does nothing.
  composite.joints.OnJointBroken(composite, &physics_.tokens[0]);
  EXPECT_TRUE(physics_.log.empty()) << "a joint the list no longer holds";
}

// The hinge's limits are 1.0 linear and 2.0 angular. The angle crossing upwards sends event 9 and
// downwards event 11; the linear value sends 10 and 12. Each fires on the crossing only, so the
// state has to be remembered between passes.
TEST_F(UberJointTest, ThresholdsFireOnceEachWay) {
  UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kBreakingHinge);
  physics_.log.clear();
  struct Step {
    float linear, angular;
    Log events;
  };
  // Traced: 0.5 / 1.0 is under both limits. The angle reaches 2.0 and sends 9, then rises to 3.0
  // in silence. Linear 1.5 sends 10, the angle back at 1.0 sends 11, linear back at 0.5 sends 12,
  // and the repeated last step sends nothing.
  const Step steps[] = {
      {0.5f, 1.0f, {}},
      {0.5f, 2.0f, {"event 9 on 701 at 2"}},  // at the threshold counts as over
      {0.5f, 3.0f, {}},
      {1.5f, 3.0f, {"event 10 on 701 at 2"}},
      {1.5f, 1.0f, {"event 11 on 701 at 2"}},
      {0.5f, 1.0f, {"event 12 on 701 at 2"}},
      {0.5f, 1.0f, {}},
  };
  for (const Step& step : steps) {
    physics_.linear = step.linear;
    physics_.angular = step.angular;
    composite.QueueJointUpdate();
    RunCompositeJointPass();
    EXPECT_EQ(physics_.log, step.events) << step.linear << " / " << step.angular;
    physics_.log.clear();
  }
  // The hinge hangs on section 1, so removing that section must also empty the list and release
  // the physics joint.
  RemoveInstance(*composite.GetSectionInstance(1), RemovalKind::kGone, true);
  EXPECT_EQ(physics_.liveJoints, 0) << "a section leaving frees its joints";
  EXPECT_EQ(composite.joints.Count(), 0u);
}

TEST_F(UberJointTest, TheJointPassSkipsCompositesGoneSinceTheyQueued) {
  UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kBreakingHinge);
  // Well over the angular limit of 2.0, so a pass that still reached the removed composite would
  // show up as an event in the log.
  physics_.angular = 5.0f;
  composite.QueueJointUpdate();
  RemoveInstance(*composite.owner, RemovalKind::kGone, true);
  // Removal logs its own lines for the joint. They are dropped so that only the pass itself is
  // judged.
  physics_.log.clear();
  RunCompositeJointPass();
  EXPECT_TRUE(physics_.log.empty());
}

TEST_F(UberJointTest, ACouplingNeedsBothJointsAndTakesDegreesForASliderToAHinge) {
  UberObjectComposite& composite = Composite();
  EXPECT_FALSE(composite.joints.Add(composite, kCoupling)) << "its joints are not made";
  composite.joints.Add(composite, kSlider);
  EXPECT_FALSE(composite.joints.Add(composite, kCoupling)) << "one of them";
  composite.joints.Add(composite, kBreakingHinge);
  ASSERT_TRUE(composite.joints.Add(composite, kCoupling));
  // Slider first, hinge second: the ratio is converted from degrees to radians, 90 x 0.017453292 =
  // about 1.5708.
  EXPECT_FLOAT_EQ(physics_.lastRatio, 90.0f * 0.017453292f) << "slider first, hinge second";
  // The coupling must leave the list before its definition is changed, since adding a listed
  // definition does not make it again and lastRatio would keep its old value.
  composite.joints.Destroy(composite, kCoupling);
  // Edits the shared definition in place. Add reads it at the time of the call, and the next
  // FreshData puts it back.
  PutWord<uint32_t>(Data().joints[kCoupling], UberCouplingLayout::kFirst, kBreakingHinge);
  PutWord<uint32_t>(Data().joints[kCoupling], UberCouplingLayout::kSecond, kSlider);
  ASSERT_TRUE(composite.joints.Add(composite, kCoupling));
  EXPECT_FLOAT_EQ(physics_.lastRatio, 90.0f) << "a hinge to a slider keeps its ratio";
}

// Accumulated values are saved relative to the bodies' displacement and rebuilt against the
// displacement at load. Side A: 5 - 1 = 4 is kept, and 4 + 10 = 14 comes back. Side B: 7 - 2 = 5
// is kept, and 5 + 20 = 25 comes back.
TEST_F(UberJointTest, ACouplingsAccumulatedValuesFollowTheBodiesToWhereTheyLoad) {
  UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kSlider);
  composite.joints.Add(composite, kBreakingHinge);
  composite.joints.Add(composite, kCoupling);
  void* coupling = composite.joints.Find(kCoupling)->parts.joint;
  // The fake keys coupling state by joint pointer, so it can only be set once the coupling has
  // been made.
  physics_.couplings[coupling] = {0x8000, 0x3F800000, {5.0f, 7.0f}};
  physics_.displacement[0] = 1.0f;
  physics_.displacement[1] = 2.0f;
  const std::vector<uint8_t> bytes = SaveAndRemove(composite);

  // Changed between save and load on purpose: with equal displacements, a load that copied the raw
  // values would pass as well.
  physics_.displacement[0] = 10.0f;
  physics_.displacement[1] = 20.0f;
  UberObjectComposite& loaded = Load(bytes);
  ASSERT_EQ(loaded.joints.Count(), 3u);
  // Found through the loaded list, because the earlier pointer belonged to a joint of the removed
  // composite.
  const UberCouplingState& state = physics_.couplings[loaded.joints.Find(kCoupling)->parts.joint];
  EXPECT_EQ(state.engagedWord, 0x8000u);
  EXPECT_EQ(state.ratioWord, 0x3F800000u);
  EXPECT_FLOAT_EQ(state.accumulated[0], 14.0f) << "4 past side A's displacement";
  EXPECT_FLOAT_EQ(state.accumulated[1], 25.0f) << "5 past side B's";
}

// The coupling's bytes are in the stream even when the physics refuses the joint. LoadState must
// still step over them, or whatever follows would be read from the wrong place; the check in Load
// that nothing remains is what catches it.
TEST_F(UberJointTest, ACouplingNotMadeAgainStillHasItsStateReadPast) {
  UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kSlider);
  composite.joints.Add(composite, kBreakingHinge);
  composite.joints.Add(composite, kCoupling);
  const std::vector<uint8_t> bytes = SaveAndRemove(composite);
  physics_.refuse = true;  // no joint is made on load
  UberObjectComposite& loaded = Load(bytes);
  EXPECT_EQ(loaded.joints.Count(), 0u);
}

TEST_F(UberJointTest, RecordsAreSetFromTheObjectsTablesAndComeBackWithTheLoad) {
  UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kBreakingHinge);
  physics_.log.clear();
  // The last argument indexes the object's own limit table, which has two records, so 1 is the
  // last valid one. The physics receives the address of that record.
  EXPECT_TRUE(composite.joints.SetRecord(composite, kBreakingHinge, UberJointRecordKind::kLimit, 1));
  EXPECT_EQ(physics_.lastRecord, Data().limits[1]);
  EXPECT_TRUE(composite.joints.SetRecord(composite, kBreakingHinge, UberJointRecordKind::kRangeProfile, 0));
  EXPECT_FALSE(composite.joints.SetRecord(composite, kBreakingHinge, UberJointRecordKind::kMotor, 2))
      << "past the table";
  EXPECT_FALSE(composite.joints.SetRecord(composite, kSlider, UberJointRecordKind::kMotor, 0)) << "not made";
  // The two refused calls leave no trace: neither the index past the table nor the joint that was
  // never made reaches the physics.
  EXPECT_EQ(physics_.log, (Log{"record 1 on 0", "record 2 on 0"}));

  const std::vector<uint8_t> bytes = SaveAndRemove(composite);
  physics_.log.clear();
  UberObjectComposite& loaded = Load(bytes);
  const UberJointEntry* again = loaded.joints.Find(kBreakingHinge);
  ASSERT_NE(again, nullptr);
  // The entry remembers which index was set for each kind of record, and that is what survives the
  // save. The motor record stays at kNoRecord because its only call was refused.
  EXPECT_EQ(again->limitRecord, 1);
  EXPECT_EQ(again->profileRecord, 0);
  EXPECT_EQ(again->motorRecord, UberJointEntry::kNoRecord);
  // On load the joint is created and its made event runs before the limit and then the profile are
  // applied again, as a record needs a joint to be set on.
  EXPECT_EQ(physics_.log, (Log{"create 700-701 marker 0.0", "event 0 on 700 at 1", "record 1 on " + Token(again),
                               "record 2 on " + Token(again)}));
}

// The first argument is a position in the list, not a definition index. Axes 1 and -1 are passed
// on as they are, while axis 3 and list position 1 are ignored without a log line.
TEST_F(UberJointTest, MotorsSwitchByListIndexAndAxis) {
  UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kBreakingHinge);
  physics_.log.clear();
  composite.joints.SetMotorEnabled(0, 1, true);
  composite.joints.SetMotorEnabled(0, -1, false);
  composite.joints.SetMotorEnabled(0, 3, true);  // no such axis
  composite.joints.SetMotorEnabled(1, 0, true);  // past the list
  EXPECT_EQ(physics_.log, (Log{"motor 0 axis 1 on", "motor 0 axis -1 off"}));
}

TEST_F(UberJointTest, RangesOfTheJointsKindSwitchForSectionsAndReportToSectionThenComposite) {
  UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kBreakingHinge);
  physics_.log.clear();
  // The 7, 1 and 0 together form the range's key, and the last of them also picks the range
  // record. Record 0 has type 1 like the hinge and is accepted; record 1 has type 3 and is
  // refused, and index 2 is past rangeCount.
  EXPECT_TRUE(composite.joints.SetRange(composite, kBreakingHinge, 7, 1, 0, true));
  EXPECT_TRUE(composite.joints.SetRange(composite, kBreakingHinge, 7, 1, 0, true)) << "on again";
  EXPECT_FALSE(composite.joints.SetRange(composite, kBreakingHinge, 8, 1, 1, true)) << "a range of kind 3";
  EXPECT_FALSE(composite.joints.SetRange(composite, kBreakingHinge, 8, 1, 2, true)) << "past the records";
  EXPECT_EQ(composite.joints.Find(kBreakingHinge)->rangeKeys, (std::vector<UberJointRangeKey>{{7, 1, 0}}))
      << "a key once";

  physics_.log.clear();
  composite.joints.OnRangeReport(composite, 0, {7, 1, 0}, true, 5);
  composite.joints.OnRangeReport(composite, 0, {7, 1, 0}, false, 6);
  // Each report is delivered twice, to section 701 first and the composite second, both on
  // reaching and on leaving the range.
  EXPECT_EQ(physics_.log, (Log{"reached 5 0 0 on 701", "reached 5 0 0 on 10", "left 6 0 0 on 701", "left 6 0 0 on 10"}));

  const std::vector<uint8_t> bytes = SaveAndRemove(composite);
  physics_.log.clear();
  UberObjectComposite& loaded = Load(bytes);
  EXPECT_EQ(loaded.joints.Find(kBreakingHinge)->rangeKeys, (std::vector<UberJointRangeKey>{{7, 1, 0}}));
  EXPECT_EQ(physics_.log.back(), "range on 0 key 7") << "switched on again at load";
  physics_.log.clear();
  // Switching off uses the same key as switching on and removes it from the entry, so a later save
  // would no longer bring the range back.
  EXPECT_TRUE(loaded.joints.SetRange(loaded, kBreakingHinge, 7, 1, 0, false));
  EXPECT_EQ(physics_.log, (Log{"range off 0 key 7"})) << "the key names the range switched off";
  EXPECT_TRUE(loaded.joints.Find(kBreakingHinge)->rangeKeys.empty());
}

TEST_F(UberJointTest, RopesTakeTheirEndsFromTheSectionsMarkersOrAnotherInstance) {
  UberObjectComposite& composite = Composite();
  // End A is marker 4 on section 0 and end B marker 6 on section 2, which the fake turns into x
  // positions 4 and 6.
  ASSERT_TRUE(composite.joints.Add(composite, kRope));
  // The fake's marker positions: x the marker index.
  EXPECT_EQ(physics_.log.back(), "rope 4..6");
  Instance& other = world_.Add(55);
  // Of the two marker bytes, the second picks the other instance's marker for end A: the log shows
  // 9, not 2. End B still comes from the definition, marker 8.
  ASSERT_TRUE(composite.joints.Add(composite, kRopeToOther, &other, 2, 9));
  EXPECT_EQ(physics_.log.back(), "rope 9..8") << "the other instance's marker for end A";
  composite.joints.Destroy(composite, kRopeToOther);
  ASSERT_TRUE(composite.joints.Add(composite, kRopeToOther));
  EXPECT_EQ(physics_.log.back(), "rope 7..8") << "no section A: the composite's marker";

  UberRopeEnds ends;
  // With both bytes set to kNoMarker, RopeEndFrames uses the markers of the definition.
  const uint8_t none[2] = {UberJointList::kNoMarker, UberJointList::kNoMarker};
  ASSERT_TRUE(RopeEndFrames(composite, Data().joints[kRopeToOther], nullptr, none, ends));
  EXPECT_EQ(ends.a.y, 0.0f) << "selector 0: the composite's own rotation and position";
  EXPECT_EQ(ends.velocityA.x, 0.0f) << "no body A";
  // The fake puts the instance id into the x velocity, so 701 shows that end B moves with section
  // 1.
  EXPECT_EQ(ends.velocityB.x, 701.0f);
  PutWord<uint32_t>(Data().joints[kRopeToOther], UberRopeLayout::kSelectorA, UberRopeLayout::kSectionBFrame);
  ASSERT_TRUE(RopeEndFrames(composite, Data().joints[kRopeToOther], nullptr, none, ends));
  EXPECT_EQ(ends.a.y, 701.0f) << "selector 2: placed by section B";

  // Bodies are taken away one at a time, by section id, so each refusal has a single cause: 702 is
  // the rope's section B and 700 its section A.
  physics_.bodiless[702] = true;
  EXPECT_FALSE(RopeEndFrames(composite, Data().joints[kRope], nullptr, none, ends)) << "section B without a body";
  physics_.bodiless[702] = false;
  physics_.bodiless[700] = true;
  EXPECT_FALSE(RopeEndFrames(composite, Data().joints[kRope], nullptr, none, ends)) << "A without a body";
  // The rope is destroyed first so that Add has to build it again, which fails because 700 is
  // still without a body.
  composite.joints.Destroy(composite, kRope);
  EXPECT_FALSE(composite.joints.Add(composite, kRope));
  RemoveInstance(*composite.owner, RemovalKind::kGone, true);
  EXPECT_EQ(physics_.liveRopes, 0);
  EXPECT_EQ(physics_.liveJoints, 0);
}

TEST_F(UberJointTest, ARopeIsDrawnStraightWhenTautElseSteppedBetweenItsEnds) {
  UberObjectComposite& composite = Composite();
  ASSERT_TRUE(composite.joints.Add(composite, kRope));
  struct Case {
    float anchorB;
    float restLength;
    bool withJoint;
    Log expected;
  };
  // End A's anchor is at x = 1. In the first case the ends are 20 apart, over 19.95, so the rope
  // is straight; at 20.9 they are 19.9 apart and it is stepped. The last case has no joint, so its
  // ends come from markers 4 and 6 and the anchor given is ignored.
  const Case cases[] = {
      {21.0f, 19.0f, true, {"straight 1..21", "draw rope"}},  // 20 apart, 1.05 x 19 = 19.95
      {20.9f, 19.0f, true, {"last 20 moving 702", "first 1 moving 700", "step 1.000000", "draw rope"}},
      {2.0f, 10.0f, true, {"last 2 moving 702", "first 1 moving 700", "step 1.000000", "draw rope"}},
      {0.0f, 0.0f, false, {"last 6 moving 702", "first 4 moving 700", "step 1.000000", "draw rope"}},
  };
  for (const Case& c : cases) {
    // Rebuilds the rope without a physics joint. The switch is not turned back, so this case has
    // to stay last in the table, and the removal below relies on it.
    if (!c.withJoint) {
      composite.joints.Destroy(composite, kRope);
      physics_.ropeWithJoint = false;
      ASSERT_TRUE(composite.joints.Add(composite, kRope));
    }
    physics_.anchorB = {c.anchorB, 0, 0, 0};
    physics_.restLength = c.restLength;
    physics_.log.clear();
    composite.QueueJointUpdate();
    RunCompositeJointPass();
    EXPECT_EQ(physics_.log, c.expected) << c.anchorB << " / " << c.restLength;
  }
  physics_.log.clear();
  RemoveInstance(*composite.GetSectionInstance(0), RemovalKind::kGone, true);
  EXPECT_EQ(physics_.log, (Log{"release rope"})) << "a rope without a joint loses its parts";
  composite.QueueJointUpdate();
  RunCompositeJointPass();
  // The log was not cleared after the removal, so finding the same single line proves that the
  // pass added nothing.
  EXPECT_EQ(physics_.log, (Log{"release rope"})) << "and is not stepped again";
}

}  // namespace
}  // namespace zyn
