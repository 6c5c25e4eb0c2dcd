// Joint nodes on the shared uber composite: joints made once (inside it, or to another instance
// with marker selectors) and undone, from the composite or one of its sections; the speed of
// the body a joint moves; a rope's new length; ranges switched for the moved section or the
// naming section; the
// script-handled commands, which need the script object only for link joints; and the
// interaction point and NPC switch of the composite's object section.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "engine/instance/uber/UberObjectSection.h"
#include "engine/instance/uber/UberSectionParts.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/engine/instance/uber/UberCompositeFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/UberJointFakes.h"

namespace nodetest {
namespace joint_nodes {

using zyn::AGValue;
using namespace zyn::uber_fixture;
using Log = std::vector<std::string>;

constexpr uint32_t kCompositeId = 10;
// The section ids run on from this one: section 1 is kFirstSectionId + 1.
constexpr uint32_t kFirstSectionId = kFirstFreeId;

// Joins the composite world with the node harness and puts a recording fake in place of the
// physics joints, so tests can check both the composite's joint list and the calls made to
// physics.
class JointNodesTest : public UberObjectCompositeTest, public NodeHarness {
 protected:
  // Constructed afresh before and after each test, so that bodies attached to sections in one test
  // cannot reach the next.
  JointNodesTest() { zyn::ConstructRigidbodyComponentArray(); }
  ~JointNodesTest() override { zyn::ConstructRigidbodyComponentArray(); }

  // Makes the composite at the first call and returns the same one afterwards. Some tests call it
  // just to have the composite in the world before a node names it.
  zyn::UberObjectComposite& Composite() {
    if (composite_ == nullptr) composite_ = new zyn::UberObjectComposite(NewComposite(), false);
    return *composite_;
  }
  void Fire() {
    Write(0, AGValue::Signal());
    Drain();
  }

  ::test::RecordingUberJoints physics;
  // Declared after the fake it installs, so it is destroyed first and the slot does not refer to a
  // fake that is gone.
  zyn::ScopedService<zyn::UberJointParts> usePhysics{zyn::UberJointPartsSlot(), physics};

 private:
  zyn::UberObjectComposite* composite_ = nullptr;
};

/// Section parts that know nothing but the composites' interaction point table.
class PointTableParts final : public zyn::UberSectionParts {
 public:
  // Keeps a view and no copy, so the table must outlive this object.
  explicit PointTableParts(std::span<const zyn::UberInteractionPoint> table) : table_(table) {}
  // Every instance gets the same table; the node's choice of section shows in which section's
  // pointer changes.
  std::span<const zyn::UberInteractionPoint> InteractionPoints(zyn::Instance&) override { return table_; }

 private:
  std::span<const zyn::UberInteractionPoint> table_;
};

TEST_F(JointNodesTest, TheSectionsInteractionPointIsAnEntryOfTheCompositesTableOrNone) {
  zyn::UberObjectComposite& composite = Composite();
  const zyn::UberInteractionPoint table[3] = {{{1, 2, 3}}, {{4, 5, 6}}, {{7, 8, 9}}};
  PointTableParts parts(table);
  zyn::ScopedService<zyn::UberSectionParts> useParts(zyn::UberSectionPartsSlot(), parts);
  // Fetched once and read after each Fire, so every row looks at the same section whichever object
  // its record names.
  const zyn::UberObjectSection* first = zyn::GetUberObjectSection(composite.GetSectionInstance(0));
  ASSERT_NE(first, nullptr);
  struct Case {
    int16_t type;
    uint32_t object;
    int32_t index;
    const zyn::UberInteractionPoint* point;
  };
  // The rows depend on their order. Index 3 is one past the table of three, so the pointer stays
  // at table[0] from the row before, while -1 sets it to null. All four report.
  const Case cases[] = {
      {427, kCompositeId, 2, &table[2]},     // the composite stands for its first section
      {428, kFirstSectionId, 0, &table[0]},  // the section itself
      {427, kCompositeId, 3, &table[0]},     // beyond the table: kept
      {428, kCompositeId, -1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    Rebuild(c.type, Record().I32(0, c.index).U32(4, c.object), 2, 1);
    Fire();
    EXPECT_EQ(first->interactionPoint, c.point);
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  }
  // An instance without a section still reports; one that is gone does not.
  world_.Add(57);
  // A plain instance has no section to change, but it resolves, and that is enough for the report.
  Rebuild(427, Record().I32(0, 1).U32(4, 57), 2, 1);
  Fire();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  Rebuild(427, Record().I32(0, 1).U32(4, 999), 2, 1);
  Fire();
  EXPECT_TRUE(sent.empty());
}

TEST_F(JointNodesTest, NpcInteractionsOfACompositeWithoutInteractionsAreSwitchedOnItsSection) {
  zyn::UberObjectComposite& composite = Composite();
  const zyn::UberObjectSection* first = zyn::GetUberObjectSection(composite.GetSectionInstance(0));
  ASSERT_NE(first, nullptr);
  // Off comes first, so the second pass has to bring the flag back from 0 and cannot pass on a
  // starting value.
  for (uint8_t disable : {1, 0}) {
    // Entry -1 means the whole object. Without an interact component to switch, the node falls
    // back to the flag of the composite's section.
    Rebuild(445, Record().U32(0, kCompositeId).U8(4, disable).I32(8, -1).I32(12, 3), 2, 1);
    Fire();
    EXPECT_EQ(first->npcInteractionEnabled, disable == 0 ? 1 : 0);
    EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  }
}

TEST_F(JointNodesTest, AJointIsMadeOnceFromTheCompositeOrASectionAndUndone) {
  zyn::UberObjectComposite& composite = Composite();
  // Made through the first section: its composite's joint.
  ASSERT_NE(Build(435, Record().U32(0, kFirstSectionId).I32(4, kBreakingHinge).U32(8, 0).U8(12, 0).Size(15), 4, 1), nullptr);
  // The second signal finds the joint already made: it adds nothing to the composite or to
  // physics, yet it reports like the first.
  Fire();
  Fire();
  EXPECT_EQ(composite.joints.Count(), 1u) << "fired twice, one joint";
  EXPECT_EQ(physics.liveJoints, 1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 0}));

  // Undone through the composite although it was made through a section, since both lead to the
  // same joint list.
  Rebuild(437, Record().U32(0, kCompositeId).I32(4, kBreakingHinge), 3, 1);
  Fire();
  EXPECT_EQ(composite.joints.Find(kBreakingHinge), nullptr);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(JointNodesTest, AJointToAnotherInstanceTakesItsMarkerSelectors) {
  Composite();
  world_.Add(55);
  // Offset 8 holds the other instance, where the test before had 0 for a joint within the
  // composite. The bytes at 13 and 14 are the marker selectors.
  ASSERT_NE(Build(435, Record().U32(0, kCompositeId).I32(4, kSlider).U32(8, 55).U8(12, 1).U8(13, 3).U8(14, 9), 4, 1),
            nullptr);
  // Leaves out whatever building the composite and the node has logged.
  physics.log.clear();
  Fire();
  // The selectors 3 and 9 from the record come out as "3.9", and the other instance, 55, is named
  // first.
  EXPECT_NE(std::find(physics.log.begin(), physics.log.end(), "create 55-702 marker 3.9"), physics.log.end());
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // Another instance that is gone: no joint is made inside the composite instead.
  Rebuild(435, Record().U32(0, kCompositeId).I32(4, kBreakingHinge).U32(8, 999).U8(12, 1).U8(13, 3).U8(14, 9), 4, 1);
  Fire();
  EXPECT_EQ(Composite().joints.Find(kBreakingHinge), nullptr);
  EXPECT_TRUE(sent.empty());
}

TEST_F(JointNodesTest, AnInstanceThatIsNoCompositeMakesNothingAndFiresNothing) {
  world_.Add(56);
  for (int16_t type : {435, 437}) {
    SCOPED_TRACE(type);
    // One record serves both types, because each reads the object at 0 and the joint at 4.
    Rebuild(type, Record().U32(0, 56).I32(4, kBreakingHinge).Size(15), 3, 1);
    Fire();
    EXPECT_TRUE(sent.empty());
  }
}

TEST_F(JointNodesTest, TheJointForceIsTheSpeedOfTheBodyTheJointMovesByMode) {
  zyn::UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kBreakingHinge);
  zyn::PhysicsBody body{};
  // Gives a speed that is easy to check: the square root of 9 + 16 is 5. The angular velocity has
  // the length 2, so the two modes cannot be mistaken for each other.
  body.linearVelocity = {3.0f, 4.0f, 0.0f, 0.0f};
  body.angularVelocity = {0.0f, 0.0f, 2.0f, 0.0f};
  struct Case {
    uint32_t mode;
    std::vector<uint32_t> outputs;
    float speed;
  };
  const Case withoutBody{0, {}, 0.0f};
  Rebuild(460, Record().U32(0, kCompositeId).I32(4, kBreakingHinge).U32(8, 0), 3, 2);
  Fire();
  EXPECT_EQ(Outputs(), withoutBody.outputs) << "section B has no body yet";
  // The hinge moves section 1, so the body belongs there even though the records name the
  // composite or its first section.
  zyn::CreateRigidbodyComponent(*composite.GetSectionInstance(1), nullptr)->body = &body;
  // Mode 0 gives the linear speed and mode 1 the angular speed, each sent on output 1 ahead of the
  // signal on output 0. Mode 2 sends the signal without a value.
  for (const Case& c : {Case{0, {1, 0}, 5.0f}, Case{1, {1, 0}, 2.0f}, Case{2, {0}, 0.0f}}) {
    SCOPED_TRACE(c.mode);
    Rebuild(460, Record().U32(0, kFirstSectionId).I32(4, kBreakingHinge).U32(8, c.mode), 3, 2);
    Fire();
    EXPECT_EQ(Outputs(), c.outputs);
    // Mode 2 sends nothing on output 1, so there would be no first element to read.
    if (!On(1).empty()) {
      EXPECT_FLOAT_EQ(On(1)[0].AsFloat(), c.speed);
    }
  }
  Rebuild(460, Record().U32(0, kCompositeId).I32(4, kSlider).U32(8, 0), 3, 2);
  Fire();
  EXPECT_TRUE(sent.empty()) << "a joint not made";
  // The body is a local variable while the component lives on until the fixture is torn down, so
  // the pointer is taken back here.
  zyn::FindRigidbodyComponent(composite.GetSectionInstance(1))->body = nullptr;
}

TEST_F(JointNodesTest, ARopeTakesANewLengthItsDrawnRopeAShareOfIt) {
  zyn::UberObjectComposite& composite = Composite();
  ASSERT_TRUE(composite.joints.Add(composite, kRope));
  composite.joints.Add(composite, kBreakingHinge);
  struct Case {
    const char* what;
    uint32_t object;
    int32_t joint;
    float length;
    std::vector<std::string> log;
    std::vector<uint32_t> outputs;
  };
  // The drawn rope gets nine tenths of the length: 10 gives 9 and 0.5 gives 0.45. The length must
  // be above zero and the joint must exist, or nothing fires. A joint that exists but is no rope
  // is left unchanged and still reports.
  const Case cases[] = {
      {"a rope through its composite", kCompositeId, kRope, 10.0f, {"rope length 0 10.000000 drawn 9.000000"}, {0}},
      {"a rope through a section", kFirstSectionId + 2, kRope, 0.5f, {"rope length 0 0.500000 drawn 0.450000"}, {0}},
      {"no length", kCompositeId, kRope, 0.0f, {}, {}},
      {"a length below nothing", kCompositeId, kRope, -3.0f, {}, {}},
      {"a joint that is no rope", kCompositeId, kBreakingHinge, 10.0f, {}, {0}},
      {"a rope not made", kCompositeId, kRopeToOther, 10.0f, {}, {}},
      {"no joint number", kCompositeId, -1, 10.0f, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Here the object id lies at 4, not at 0 as in the other joint records, followed by the joint
    // at 8 and the length at 12.
    Rebuild(464, Record().U32(4, c.object).I32(8, c.joint).F32(12, c.length), 4, 1);
    // Cleared after the Rebuild, so the log holds just what this row's signal caused.
    physics.log.clear();
    Fire();
    EXPECT_EQ(physics.log, c.log);
    EXPECT_EQ(Outputs(), c.outputs);
  }
}

TEST_F(JointNodesTest, RangesSwitchForTheMovedSectionOrTheNamingSection) {
  zyn::UberObjectComposite& composite = Composite();
  composite.joints.Add(composite, kBreakingHinge);
  // Through the composite: the hinge moves section 1.
  ASSERT_NE(Build(447, Record().U32(0, kCompositeId).I32(4, 7).I32(8, kBreakingHinge).I32(12, 0), 5, 1), nullptr);
  Fire();
  // The key joins the 7 from offset 4, the section and the 0 from offset 12. The record names the
  // composite, so the section is the one the hinge moves, 1.
  EXPECT_EQ(composite.joints.Find(kBreakingHinge)->rangeKeys, (std::vector<zyn::UberJointRangeKey>{{7, 1, 0}}));
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  // Off again through section 1 itself.
  Rebuild(442, Record().U32(0, kFirstSectionId + 1).I32(4, 7).I32(8, kBreakingHinge).I32(12, 0), 5, 1);
  Fire();
  EXPECT_TRUE(composite.joints.Find(kBreakingHinge)->rangeKeys.empty());
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(JointNodesTest, WithoutAScriptObjectLinkJointsDoNothingButMotorsAndLimitsStillReport) {
  Composite();
  struct Case {
    int16_t type;
    Record record;
    uint32_t inputs;
    std::vector<uint32_t> outputs;
  };
  // The composite has no script object. The first two types need one and stay silent; the other
  // four report anyway. The last two keep the object at 4 and the joint at 8, where the others
  // have them at 0 and 4.
  const Case cases[] = {
      {448, Record().U32(0, kCompositeId).I32(4, 0), 3, {}},
      {443, Record().U32(0, kCompositeId).I32(4, 0), 3, {}},
      {446, Record().U32(0, kCompositeId).I32(4, 0), 3, {0}},
      {441, Record().U32(0, kCompositeId).I32(4, 0), 3, {0}},
      {466, Record().U32(4, kCompositeId).I32(8, 0).I32(12, 1), 4, {0}},
      {465, Record().U32(4, kCompositeId).I32(8, 0).I32(12, 1), 4, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Rebuild(c.type, c.record, c.inputs, 1);
    Fire();
    EXPECT_EQ(Outputs(), c.outputs);
  }
  // Reporting without a script still needs an object: the same type that fired in the last row is
  // silent for an unknown id.
  Rebuild(465, Record().U32(4, 999).I32(8, 0).I32(12, 1), 4, 1);
  Fire();
  EXPECT_TRUE(sent.empty()) << "an object that does not resolve";
}

}  // namespace joint_nodes
}  // namespace nodetest
