// A unit's navigation as it switches on and off: meshes added once, link markups made in the
// directions their departure bytes or the traversal entries allow with their kinds' user
// flags, obstacle markups switched on once, parts and units taking theirs away, origin
// shifts, and the unit check of the navigation block.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/planner/Planner.h"
#include "engine/core/statics/Service.h"
#include "engine/navigation/LinkTraversal.h"
#include "engine/navigation/MarkupNavigationElements.h"
#include "engine/navigation/PlannerNavigationQueries.h"
#include "bfx/planner/links/LinkBase.h"
#include "tests/engine/navigation/UnitNavigationFixture.h"
#include "tests/support/MarkupFixtures.h"

namespace {

class UnitNavigationTest : public test::UnitNavigationFixture {
 protected:
  /// The record's links in registry order with their parameters.
  std::vector<bfx::LinkDat> LinksOf(const zyn::LinkMarkupRecord& record) {
    // Four places are enough for these records, which make two links at most.
    bfx::ResourceHandle handles[4];
    const uint32_t found = zyn::CollectMarkupLinks(handles, 4, &record);
    // Sized before the loop, because GetLinkDat writes straight into the elements.
    std::vector<bfx::LinkDat> params(found);
    for (uint32_t i = 0; i < found; ++i) {
      EXPECT_TRUE(handles[i].IsValid());
      bfx::GetLinkDat(handles[i], &params[i]);
    }
    return params;
  }
};

TEST_F(UnitNavigationTest, TheUnitsMeshIsAddedOnceAndGoesWithTheUnit) {
  zyn::StreamUnit& unit = Load("navmesh ground\n");
  zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
  // The repeated activation must find the mesh already added; otherwise the count below would be
  // 2.
  zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().resources, 1u);
  EXPECT_NE(Layer(0), nullptr);
  // With false the mesh stays registered, and only true takes it away. TearDown calls the release
  // once more with true, so releasing an already released unit has to be harmless.
  zyn::ReleaseUnitNavigation(unit, false);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().resources, 1u);
  zyn::ReleaseUnitNavigation(unit, true);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().resources, 0u);
}

// In `line` a `*` after a point marks it as a place to depart from. Array elements beyond `links`
// are zero and are not compared.
struct DirectionCase {
  const char* name;
  const char* line;
  int links;
  // Per link in registry order: bidirectional and user flags.
  uint8_t bidirectional[2];
  // As the cases show, 4 marks a plain link and a strip adds 1. A special link carries its kind's
  // own bits in place of the 4: 2 for kind 1, none for kind 3.
  uint32_t userFlags[2];
};

TEST_F(UnitNavigationTest, LinksRunTheWaysTheirPointsAndKindsAllow) {
  // Where both directions are open and alike, one two-way link serves. Where only one is special,
  // two one-way links are needed because the flags belong to the whole link, and the reverse one
  // comes first. That is why mode 1 of kind 1 gives {4, 2} and mode 2 of kind 3 gives {0, 4}. In a
  // strip, points 0 and 1 form one end and points 2 and 3 the other.
  const DirectionCase cases[] = {
      {"departing at either end: one two-way link", "navlink 0 -1 250,250,0* 1750,250,0*", 1, {1}, {4}},
      {"departing at point 1 only: one one-way reverse link", "navlink 0 -1 250,250,0 1750,250,0*", 1, {0}, {4}},
      {"departing nowhere: no link", "navlink 0 -1 250,250,0 1750,250,0", 0, {}, {}},
      {"kind 1, mode 0, an object: one two-way special link", "navlink 1 -1 250,250,0* 1750,250,0* objects 0 -1",
       1, {1}, {2}},
      {"kind 1, mode 1, the first object: the reverse plain link first, then the forward special one",
       "navlink 1 -1 250,250,0* 1750,250,0* objects 0 -1 mode 1", 2, {0, 0}, {4, 2}},
      {"kind 1 without objects: plain", "navlink 1 -1 250,250,0* 1750,250,0*", 1, {1}, {4}},
      {"kind 3, mode 2: the reverse link special", "navlink 3 -1 250,250,0* 1750,250,0* mode 2 list 0", 2, {0, 0},
       {0, 4}},
      {"a strip: plain strip flags", "navlink 0 -1 250,250,0* 250,750,0 1750,250,0 1750,750,0", 1, {0}, {5}},
      {"a kind 1 strip, mode 0, an object: kind bits with the strip bit",
       "navlink 1 -1 250,250,0* 250,750,0 1750,250,0* 1750,750,0 objects -1 0", 1, {1}, {3}},
  };
  for (const DirectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The single intro makes object index 0 valid, while -1 names no object.
    zyn::StreamUnit& unit = Load(std::string("navmesh ground\n") + c.line, 1);
    ASSERT_EQ(Check(), "");
    zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
    const std::vector<bfx::LinkDat> links = LinksOf(LinkRecord(0));
    // Has to stop the test on a mismatch, since the loop below indexes `links` by the expected
    // count.
    ASSERT_EQ(static_cast<int>(links.size()), c.links);
    for (int i = 0; i < c.links; ++i) {
      EXPECT_EQ(links[i].m_bidirectional, c.bidirectional[i]) << i;
      EXPECT_EQ(links[i].m_userFlags, c.userFlags[i]) << i;
      EXPECT_EQ(links[i].m_type, 1);
      EXPECT_EQ(links[i].m_mask, 0xFFFFu);
    }
    // Load replaces the placed block and clears the slot without releasing anything, so this row's
    // links must go before the next row loads.
    zyn::ReleaseUnitNavigation(unit, true);
    EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 0u);
  }
}

TEST_F(UnitNavigationTest, ALinkOfOnePointMakesNothing) {
  zyn::StreamUnit& unit = Load("navmesh ground\nnavlink 0 -1 250,250,0* 1750,250,0*");
  // Changed after loading, so the record still stores two points and only its count says one. A
  // link needs both ends, and the activation must go by the count.
  LinkRecord(0).pointCount = 1;
  zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 0u);
}

// Gives the same answer whatever ends it is asked about, so one `entry` decides both directions
// and null refuses both.
class ScriptedTraversal final : public zyn::LinkTraversal {
 public:
  const zyn::LinkTraversalSettings* GetSettings() override { return &settings; }
  const zyn::LinkTraversalEntry* SelectLinkTraversal(const zyn::Vector3&, const zyn::Vector3&) override {
    return entry;
  }
  const zyn::LinkMarkupRecord* GetLinkTemplate() override { return nullptr; }
  zyn::LinkTraversalSettings settings{1, 0};
  // Not owned: the entry belongs to the test, which must keep it alive while links are being made.
  const zyn::LinkTraversalEntry* entry = nullptr;
};

TEST_F(UnitNavigationTest, TheTraversalCheckDecidesTheDirections) {
  ScriptedTraversal traversal;
  // Its scope is the test body, so it ends before TearDown releases the unit.
  zyn::ScopedService<zyn::LinkTraversal> use(zyn::LinkTraversalSlot(), traversal);
  // Neither point has a `*`, so departure marks alone would give no link. Whatever link appears
  // below is owed to the traversal entry.
  const char* line = "navmesh ground\nnavlink 1 -1 250,250,0 1750,250,0 check objects 0 -1";
  {
    SCOPED_TRACE("no entry accepts either direction");
    zyn::StreamUnit& unit = Load(line, 1);
    zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
    EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 0u);
    zyn::ReleaseUnitNavigation(unit, true);
  }
  // The points are 1750 - 250 = 1500 apart, which is above the limit of 1000 given here, so the
  // entry is refused although one was found.
  const zyn::LinkTraversalEntry tooShort{0, 100, 0, 1000, 0, 100, 0, 1000};
  traversal.entry = &tooShort;
  {
    SCOPED_TRACE("the 1,500 length lies outside the entry's distance range");
    zyn::StreamUnit& unit = Load(line, 1);
    zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
    EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 0u);
    zyn::ReleaseUnitNavigation(unit, true);
  }
  // Raising the fourth value to 2000 admits the 1500 length. The last value stays at 1000, below
  // that length, so the link is no longer plain.
  const zyn::LinkTraversalEntry reaches{0, 100, 0, 2000, 0, 100, 0, 1000};
  traversal.entry = &reaches;
  traversal.settings.rangeCheck = 1;
  {
    SCOPED_TRACE("both ways usable; past the plain distance both are special");
    zyn::StreamUnit& unit = Load(line, 1);
    zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
    const std::vector<bfx::LinkDat> links = LinksOf(LinkRecord(0));
    // Both directions are special, so they share one two-way link instead of taking two.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].m_bidirectional, 1);
    EXPECT_EQ(links[0].m_userFlags, 2u);
  }
}

TEST_F(UnitNavigationTest, LinkEndsAndRecordsAreFoundByHandleAndMoveWithTheOrigin) {
  zyn::StreamUnit& unit = Load("navmesh ground\nnavlink 0 -1 250,250,0* 1750,250,0*\n"
                               "navlink 0 -1 250,1250,0* 250,1750,0 1750,1250,0 1750,1750,0");
  zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
  bfx::ResourceHandle handles[2];
  // Room for two handles with an expected count of one shows that the other record's link is not
  // collected along with it.
  ASSERT_EQ(zyn::CollectMarkupLinks(handles, 2, &LinkRecord(0)), 1u);
  zyn::Vector3 p, q;
  ASSERT_TRUE(zyn::GetMarkupLinkEnds(handles[0], &p, &q));
  EXPECT_FLOAT_EQ(p.x, 250.0f);
  EXPECT_FLOAT_EQ(q.x, 1750.0f);
  // Both outputs are required; with one missing the call reports failure.
  EXPECT_FALSE(zyn::GetMarkupLinkEnds(handles[0], &p, nullptr));
  // The way back from a handle to its markup, checked by address: the very record in the unit's
  // block is returned, not a copy.
  EXPECT_EQ(zyn::GetMarkupLinkRecord(handles[0], 0, nullptr), &LinkRecord(0));

  // Reuses handles[0], which from here on names the strip's link.
  ASSERT_EQ(zyn::CollectMarkupLinks(handles, 2, &LinkRecord(1)), 1u);
  ASSERT_TRUE(zyn::GetMarkupLinkEnds(handles[0], &p, &q));
  // The strip's first end runs from y 1250 to y 1750, and its middle is (1250 + 1750) / 2 = 1500.
  EXPECT_FLOAT_EQ(p.y, 1500.0f);  // the strip's segment midpoints
  EXPECT_FLOAT_EQ(q.x, 1750.0f);

  // A shift of about 0.00003 must leave the end at 250, as far as the float comparison can tell.
  zyn::ShiftNavigationOrigin({1.0f / 32768.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(zyn::GetMarkupLinkEnds(handles[0], &p, &q));
  EXPECT_FLOAT_EQ(p.x, 250.0f);
  // The shift is added to the stored ends: 250 - 100 = 150. The handle stays valid across it.
  zyn::ShiftNavigationOrigin({-100.0f, 0.0f, 0.0f, 0.0f});
  ASSERT_TRUE(zyn::GetMarkupLinkEnds(handles[0], &p, &q));
  EXPECT_FLOAT_EQ(p.x, 150.0f);

  // Switching links off and on changes their state without unmaking them, so both are still
  // counted.
  zyn::SetMarkupLinksEnabled(&LinkRecord(1), false);
  zyn::SetMarkupLinksEnabled(&LinkRecord(1), true);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 2u);
}

TEST_F(UnitNavigationTest, ObstaclesSwitchOnOnceAndGoWithTheirPart) {
  zyn::StreamUnit& unit = Load("navmesh ground\n"
                               "navobstacle -1 1000 1000 0 100 100 50 on\n"
                               "navobstacle 2 500 500 0 50 50 50 on layers 1\n"
                               "navlink 0 2 250,250,0* 1750,250,0*");
  // Takes only the elements whose part is -1. The second obstacle and the link belong to part 2
  // and wait for that part's own activation.
  zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().obstacles, 1u);
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 1);
  // The obstacle is already on, so this must not add a second one to the planner.
  zyn::SetMarkupObstacleEnabled(ObstacleRecord(0), true);
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 1);
  zyn::SetMarkupObstacleEnabled(ObstacleRecord(0), false);
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 0);
  zyn::SetMarkupObstacleEnabled(ObstacleRecord(0), true);
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 1);

  // Adds part 2's obstacle and link beside what is already on, which brings the obstacles to two.
  zyn::ActivateUnitNavigation(unit, 2);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().obstacles, 2u);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 1u);
  // Takes away what part 2 brought and leaves the obstacle of part -1 standing.
  zyn::DeactivateUnitPartNavigation(unit, 2);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().obstacles, 1u);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 0u);
  zyn::ReleaseUnitNavigation(unit, true);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().obstacles, 0u);
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 0);
}

TEST_F(UnitNavigationTest, TheUnitCheckRefusesRecordsThatWouldReadOutside) {
  struct Case {
    const char* name;
    // Changes one field in the loaded block itself, so the check reads exactly what was spoiled.
    void (*spoil)(zyn::UnitNavigationData&);
    const char* reason;
  };
  // Each row steps just past a limit or far beyond it. With one intro the only valid object index
  // is 0, so 1 is refused. Layers end at 31. The obstacle count of 1 << 26 is the 67108864 quoted
  // in the reason.
  const Case cases[] = {
      {"five points", [](zyn::UnitNavigationData& n) { n.links.Get()[0]->pointCount = 5; }, "link markup 0"},
      {"a negative point count", [](zyn::UnitNavigationData& n) { n.links.Get()[0]->pointCount = -1; },
       "link markup 0"},
      {"an object past the intros", [](zyn::UnitNavigationData& n) { n.links.Get()[0]->firstObject = 1; },
       "link markup 0"},
      {"a kind 3 list past the section",
       [](zyn::UnitNavigationData& n) {
         // A record of this kind names its objects through a list, so the count has to be held
         // against the section's size: 1 << 28 is 268,435,456 entries.
         n.links.Get()[0]->kind = 3;
         n.links.Get()[0]->objectCount = 1 << 28;
       },
       "link markup 0"},
      {"layer 32", [](zyn::UnitNavigationData& n) { n.obstacles.Get()[0].layers.Get()[0] = 32; },
       "obstacle markup 0"},
      {"a negative layer count", [](zyn::UnitNavigationData& n) { n.obstacles.Get()[0].layerCount = -2; },
       "obstacle markup 0"},
      {"a mesh longer than the section", [](zyn::UnitNavigationData& n) { *n.meshes[0].Get() = 1u << 30; },
       "navigation mesh bytes 0"},
      {"too many obstacles", [](zyn::UnitNavigationData& n) { n.obstacleCount = 1u << 26; },
       "obstacle markup count 67108864"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loads afresh for each row, since the previous one left its block spoiled. Nothing is
    // activated here, so the slot can be refilled without a release.
    Load("navmesh ground\nnavlink 0 -1 250,250,0* 1750,250,0* objects 0 -1\nnavobstacle -1 0 0 0 1 1 1 layers 0", 1);
    // The untouched unit must pass first; only then can the reason below be put down to the
    // spoiled field.
    ASSERT_EQ(Check(), "");
    c.spoil(Navigation());
    EXPECT_EQ(Check(), c.reason);
  }
}

TEST_F(UnitNavigationTest, LevelLogicSwitchesTheUnitsHelpersAndObstaclesByIndex) {
  zyn::StreamUnit& unit = Load("navmesh ground\nnavlink 0 -1 250,250,0* 1750,250,0*\n"
                               "navobstacle -1 1000 1000 0 100 100 50");
  zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
  zyn::MarkupNavigationElements elements;
  EXPECT_EQ(elements.JumpHelperCount(unit), 1u);
  EXPECT_EQ(elements.PlannerObstacleCount(unit), 1u);
  // The interface hands records out as plain byte pointers; the address is that of the link record
  // in the unit's block.
  EXPECT_EQ(elements.JumpHelperRecord(unit, 0), reinterpret_cast<const uint8_t*>(&LinkRecord(0)));
  // One past the last index gives null instead of a pointer beyond the records.
  EXPECT_EQ(elements.JumpHelperRecord(unit, 1), nullptr);

  bfx::ResourceHandle link;
  ASSERT_EQ(zyn::CollectMarkupLinks(&link, 1, &LinkRecord(0)), 1u);
  // The link object is looked up once and watched from then on: switching has to flip the flag on
  // this same object, not replace it.
  const auto* made = static_cast<bfx::LinkBase*>(link.Resolve());
  elements.SetJumpHelperEnabled(unit, 0, false);
  EXPECT_EQ(made->enabled, 0);
  // The second way to switch, by record instead of index, acts on the same link.
  elements.SetJumpHelperRecordEnabled(elements.JumpHelperRecord(unit, 0), true);
  EXPECT_EQ(made->enabled, 1);

  elements.SetPlannerObstacleEnabled(unit, 0, true);
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 1);
  elements.SetPlannerObstacleEnabled(unit, 7, false);  // past the count: nothing
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 1);
  elements.SetPlannerObstacleEnabled(unit, 0, false);
  EXPECT_EQ(DefaultPlanner().GetLiveObstacleCount(), 0);
}

}  // namespace

namespace {

// The battle conductor's link template: a plain link of classes 0 and 2 without the check.
class TemplateTraversal final : public zyn::LinkTraversal {
 public:
  // Fills the fields that matter here; the others keep what the member's `{}` gave them, because
  // member initialisers run before this body.
  TemplateTraversal() {
    record.kind = zyn::LinkMarkupRecord::kKindPlain;
    // One switch per agent class. Classes 0 and 2 become bits 0 and 2 of the link's mask: 1 + 4 =
    // 0x5.
    record.classSwitches[0] = record.classSwitches[2] = 1;
    record.penaltyMult = 3.0f;
    record.firstObject = 5;  // a run-time copy names no objects
    // Four points would describe a strip, yet the link made from a two-point markup carries no
    // strip bit. The points come from the markup, not from this template.
    record.pointCount = 4;
  }
  const zyn::LinkTraversalSettings* GetSettings() override { return nullptr; }
  const zyn::LinkTraversalEntry* SelectLinkTraversal(const zyn::Vector3&, const zyn::Vector3&) override {
    return nullptr;
  }
  const zyn::LinkMarkupRecord* GetLinkTemplate() override { return &record; }
  zyn::LinkMarkupRecord record{};
};

// The planner's links with their ends, in the order they were made.
struct MadeLink {
  bfx::Vec3 from;
  bfx::Vec3 to;
  bfx::LinkDat params;
};
// Copies the ends and parameters out, so the result can still be read after the planner's links
// are gone.
std::vector<MadeLink> PlannerLinks(bfx::Planner& planner) {
  std::vector<MadeLink> links;
  for (bfx::LinkBase* link : planner.GetLinks()) links.push_back({link->GetEndA().start, link->GetEndB().start, link->params});
  return links;
}

// A markup object's link leaves its higher end, 30 out to the side and beyond the end, one
// way; a level segment leaves from its second point. Removing the markup takes its links. (No
// mesh here, so the ends keep their heights: a snap onto flat ground would level them.)
TEST_F(UnitNavigationTest, AMarkupObjectsLinkStartsAtItsHigherEndAndGoesWithIt) {
  TemplateTraversal traversal;
  zyn::ScopedService<zyn::LinkTraversal> use(zyn::LinkTraversalSlot(), traversal);
  struct Case {
    const char* name;
    std::initializer_list<std::initializer_list<float>> points;
    bfx::Vec3 from, to;
  };
  // The level segment starts at B, (1500, 1000), moved to (1530, 1030), and ends at A, moved to
  // (470, 1030). With A 40 higher it starts at A, moved to (530, 970), and ends at (1470, 970). In
  // x the start moves by +30 and the end by -30 in both rows, while the sideways move in y changes
  // sign with the direction.
  const Case cases[] = {
      {"level: from B", {{500, 1000, 0}, {1500, 1000, 0}}, {1530, 1030, 0}, {470, 1030, 0}},
      {"A higher: from A", {{500, 1000, 40}, {1500, 1000, 0}}, {530, 970, 40}, {1470, 970, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::test::MarkupDataBlock block(c.points, 7);
    // The markup is laid over the block's data, so the block is declared first and outlives it.
    zyn::Markup markup = ::test::MarkupOver(block, 0x1000000u);
    ASSERT_TRUE(zyn::CreateMarkupLink(&markup, &traversal.record, 1));
    ASSERT_EQ(zyn::GetUnitNavigationCounts().links, 1u);
    // Asks the planner itself, so the link is proven to exist there and not just in the
    // navigation's own count.
    const std::vector<MadeLink> links = PlannerLinks(DefaultPlanner());
    ASSERT_EQ(links.size(), 1u);
    EXPECT_NEAR(links[0].from.x, c.from.x, 0.01f);
    EXPECT_NEAR(links[0].from.y, c.from.y, 0.01f);
    EXPECT_NEAR(links[0].from.z, c.from.z, 0.01f);
    EXPECT_NEAR(links[0].to.x, c.to.x, 0.01f);
    EXPECT_NEAR(links[0].to.y, c.to.y, 0.01f);
    EXPECT_EQ(links[0].params.m_bidirectional, 0) << "one way";
    EXPECT_EQ(links[0].params.m_mask, 0x5u);
    EXPECT_EQ(links[0].params.m_penaltyMult, 3.0f);
    EXPECT_EQ(links[0].params.m_userFlags, 4u) << "a plain point link";
    zyn::RefreshMarkupLinkInstances();  // leaves the markup's link alone
    // No unit is loaded in this test, so TearDown has nothing to release. The link must go here,
    // or the next row would count two.
    zyn::RemoveMarkupObjectLinks(&markup);
    EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 0u);
    EXPECT_TRUE(PlannerLinks(DefaultPlanner()).empty());
  }
}

// A checked jump template that wants a second link makes two one-way links; both go with
// the markup, and the run-time record with the last of them.
TEST_F(UnitNavigationTest, BothLinksOfAMarkupObjectGoWithIt) {
  TemplateTraversal traversal;
  traversal.record.kind = zyn::LinkMarkupRecord::kKindJump;
  // Mode 1 treats the two directions differently, so a single two-way link cannot serve.
  traversal.record.jumpDirectionMode = 1;
  traversal.record.traversalCheck = 1;
  traversal.record.firstObject = traversal.record.secondObject = zyn::LinkMarkupRecord::kNoObject;
  // This object is the one in force and decides the directions; `traversal` only lends its record
  // as the template.
  ScriptedTraversal checked;
  // The markup's points are 1500 - 500 = 1000 apart, below both limits of 2000, so the entry
  // accepts either direction.
  const zyn::LinkTraversalEntry reaches{0, 100, 0, 2000, 0, 100, 0, 2000};
  checked.entry = &reaches;
  zyn::ScopedService<zyn::LinkTraversal> use(zyn::LinkTraversalSlot(), checked);
  ::test::MarkupDataBlock block({{500, 1000, 0}, {1500, 1000, 0}}, 7);
  zyn::Markup markup = ::test::MarkupOver(block, 0x1000000u);
  ASSERT_TRUE(zyn::CreateMarkupLink(&markup, &traversal.record, 1));
  EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 2u);
  EXPECT_EQ(PlannerLinks(DefaultPlanner()).size(), 2u);
  // One call has to take both links; stopping at the first would leave a count of 1.
  zyn::RemoveMarkupObjectLinks(&markup);
  EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 0u);
}

TEST_F(UnitNavigationTest, AMarkupObjectWithoutDataTemplateOrSegmentMakesNoLink) {
  TemplateTraversal traversal;
  // With a ground in place, the refusals below are down to the arguments alone.
  zyn::ActivateUnitNavigation(Load("navmesh ground\n"), zyn::kWholeUnitPart);
  ::test::MarkupDataBlock block({{500, 1000, 0}, {1500, 1000, 0}}, 7);
  // This markup is complete. It is used with a null template, which shows that the template is
  // what is missing there.
  zyn::Markup markup = ::test::MarkupOver(block, 0x1000000u);
  ::test::MarkupDataBlock lone({{500, 1000, 0}}, 7);
  zyn::Markup point = ::test::MarkupOver(lone, 0x1000000u);
  // Default constructed and never given a data block.
  zyn::Markup bare;
  EXPECT_FALSE(zyn::CreateMarkupLink(nullptr, &traversal.record, 1));
  EXPECT_FALSE(zyn::CreateMarkupLink(&bare, &traversal.record, 1)) << "no data";
  EXPECT_FALSE(zyn::CreateMarkupLink(&markup, nullptr, 1)) << "no template";
  EXPECT_FALSE(zyn::CreateMarkupLink(&point, &traversal.record, 1)) << "no segment";
  EXPECT_EQ(zyn::GetUnitNavigationCounts().links, 0u);
  zyn::RemoveMarkupObjectLinks(&markup);  // none to remove
}

TEST_F(UnitNavigationTest, TheNearestNavigablePointLiesOnTheUnitsGroundWithinTheRadius) {
  zyn::StreamUnit& unit = Load("navmesh ground\n");
  zyn::ActivateUnitNavigation(unit, zyn::kWholeUnitPart);
  zyn::PlannerNavigationQueries queries;
  // The ground spans 0 to 2000 in x. From -200 its edge is 200 away, inside the radius of 300, so
  // the answer is x = 0; from -400 it is 400 away and nothing is found. A radius of 0 finds
  // nothing even for a point lying on the ground.
  const struct {
    zyn::Vector3 point;
    uint32_t layer;
    float radius;
    bool found;
    float x;
  } cases[] = {
      {{1000, 1000, 50, 0}, 0, 300.0f, true, 1000.0f},  // straight down onto the ground
      {{-200, 1000, 0, 0}, 0, 300.0f, true, 0.0f},      // off its edge, within the radius
      {{-400, 1000, 0, 0}, 0, 300.0f, false, 0.0f},     // beyond it
      {{1000, 1000, 0, 0}, 0, 0.0f, false, 0.0f},       // no radius
      {{1000, 1000, 0, 0}, 1, 300.0f, false, 0.0f},     // a layer without tiles
  };
  for (const auto& c : cases) {
    // Filled with a value that none of the expected answers has, so a failed query that still
    // wrote its output would show.
    zyn::Vector3 out = {7, 7, 7, 0};
    EXPECT_EQ(queries.NearestNavigablePoint(c.point, c.layer, c.radius, &out), c.found) << c.point.x;
    if (c.found) {
      // The answer may be off by up to one unit, so these comparisons are looser than those for
      // link ends.
      EXPECT_NEAR(out.x, c.x, 1.0f);
      EXPECT_NEAR(out.y, 1000.0f, 1.0f);
      EXPECT_NEAR(out.z, 0.0f, 1.0f);
    } else {
      EXPECT_EQ(out.x, 7.0f) << "untouched";
    }
  }
}

}  // namespace
