/*
 * Tests the markup manager: what it installs on creation and takes back on destruction, how it
 * reads type numbers and flag bits, how it counts segments and works out normals, and how it keeps
 * one renderable per rope. The base fixture creates a manager before each test and destroys it
 * afterwards, and since services such as the volume index are global, a test that destroys the
 * manager creates it again. The rope tests swap in a factory that records the renderables it
 * makes, so g_created and g_destroyed show what the rope table did. A rope enters through
 * AddMarkups, is looked up with FindRope and leaves through RemoveMarkups; one that waits for
 * level start gets its navigation link in OnLevelStart.
 */
#include "game/shell/markup/VNMarkupManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "bfx/planner/planner/PlannerInstance.h"
#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/tasks/SystemMCore.h"
#include "engine/instance/Instance.h"
#include "engine/instance/units/UnitNavigationData.h"
#include "engine/navigation/LinkTraversal.h"
#include "engine/navigation/UnitNavigation.h"
#include "game/physics/components/RopeRenderable.h"
#include "game/player/markup/PlayerMarkupTests.h"
#include "game/player/services/world/PlayerMarkupNotices.h"
#include "game/shell/data/GeneralBank.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace zyn {
namespace {

Vector3 P(float x, float y, float z) { return {x, y, z, 0.0f}; }

// Passes whatever it is given, so a markup whose own bits fail the group test can be seen to pass
// through the player's test instead.
bool AcceptEveryMarkup(const Markup&) { return true; }

class VNMarkupManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { manager_ = VNMarkupManager::Create(); }
  // Expects a manager to be there, so a test that destroys its own must create another. The player
  // tests and the general bank are set through free functions, so they are cleared apart from the
  // manager and do not leak into the next test.
  void TearDown() override {
    VNMarkupManager::Destroy();
    SetPlayerMarkupTests(nullptr, nullptr);
    SetGeneralBank(nullptr, 0);
  }
  VNMarkupManager* manager_ = nullptr;
};

TEST_F(VNMarkupManagerTest, CreateInstallsItAsTheEnginesManager) {
  EXPECT_EQ(GetMarkupManager(), manager_);
  EXPECT_EQ(GetVNMarkupManager(), manager_);
}

TEST_F(VNMarkupManagerTest, CreateInstallsItsVolumeTreeAndTheFrameUpdatesIt) {
  MarkupVolumeIndex& index = MarkupVolumeIndexSlot().Get();
  const MarkupBox box{P(0, 0, 0), P(1, 1, 1)};
  // Both volumes get the same box, so they are sure to overlap. The last argument is what sets the
  // sensor apart from the plain volume.
  MarkupVolume* sensor = index.AddVolume(0xFFFF0000u, box, true);
  MarkupVolume* plain = index.AddVolume(1, box, false);
  ASSERT_NE(sensor, nullptr);
  ASSERT_NE(plain, nullptr);
  uint32_t key = 0;
  // Adding volumes does not pair them yet: the overlap shows up after the frame update.
  EXPECT_EQ(index.PairKeys(sensor, &key, 1), 0u);
  manager_->UpdateFrame();
  // An ASSERT, because the key below means something only when a pair was written. The key is 1,
  // the one the plain volume was added with.
  ASSERT_EQ(index.PairKeys(sensor, &key, 1), 1u);
  EXPECT_EQ(key, 1u);

  // Destroy puts back the index in force before: the least one refuses volumes.
  VNMarkupManager::Destroy();
  EXPECT_EQ(MarkupVolumeIndexSlot().Get().AddVolume(2, box, false), nullptr);
  manager_ = VNMarkupManager::Create();
  EXPECT_NE(MarkupVolumeIndexSlot().Get().AddVolume(2, box, false), nullptr);
}

// A zero bit does not by itself mean an unknown type: 0, 20 and 0xFFFFFFFF have no bit and the
// class 0x80000000, while 17 has no bit either but the class 0.
TEST_F(VNMarkupManagerTest, TypeBitsAndClasses) {
  struct Case {
    uint32_t type, bit, typeClass;
  } cases[] = {
      {0, 0, 0x80000000u},          {1, 0x40000000, 1}, {2, 0x20000000, 1}, {4, 0x8000000, 1},
      {7, 0x1000000, 1},            {10, 0x100000, 0},  {13, 0x2000, 1},    {16, 0x10, 1},
      {17, 0, 0},                   {18, 0x8000, 1},    {19, 0x4000, 1},    {20, 0, 0x80000000u},
      {0xFFFFFFFFu, 0, 0x80000000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(manager_->GetTypeFlags(c.type), c.bit) << "type " << c.type;
    EXPECT_EQ(manager_->GetTypeExtraFlags(c.type), c.typeClass) << "type " << c.type;
  }
}

// The flags are the bits of types 16, 13 and 10 from the table in the test above. Type 10 belongs
// to neither group by its bit.
TEST_F(VNMarkupManagerTest, KindsByTypeBitsOrThePlayersTests) {
  Markup ledge, cover, other;
  ledge.flags = 0x10;
  cover.flags = 0x2000;
  other.flags = 0x100000;
  EXPECT_TRUE(manager_->IsTypeGroupA(ledge));
  EXPECT_FALSE(manager_->IsTypeGroupB(ledge));
  EXPECT_TRUE(manager_->IsTypeGroupB(cover));
  EXPECT_FALSE(manager_->IsTypeGroupA(other));
  // Only the first test is given, so the third markup joins group A and still stays out of group
  // B.
  SetPlayerMarkupTests(AcceptEveryMarkup, nullptr);
  EXPECT_TRUE(manager_->IsTypeGroupA(other));
  EXPECT_FALSE(manager_->IsTypeGroupB(other));
}

// A point count that does not suit the type sets kDisabled in the data, yet a count is still
// returned. Most rows give points minus one; type 4 gives one less from three points on, so 3
// points make 1 and 4 points make 2.
TEST_F(VNMarkupManagerTest, SegmentCountsByPointCountAndType) {
  struct Case {
    uint32_t flags;
    uint8_t type;  // read when the flags are 0
    int points;
    int32_t segments;
    bool disabled;
  } cases[] = {
      {0x8000000, 0, 2, 1, false},   // type 4, one segment
      {0x8000000, 0, 3, 1, false},   // type 4, two segments count as one
      {0x8000000, 0, 4, 2, true},    // type 4, three segments
      {0x40000000, 0, 1, 0, true},   // a single point
      {0x40000000, 0, 5, 4, false},  // type 1 takes any run
      {0x1000000, 0, 3, 2, true},    // a rope has one segment
      {0, 7, 3, 2, true},            // the same rope by its type number
      {0x10, 0, 2, 1, false},
      {0x400000, 0, 3, 2, false},    // type 9 needs two segments
      {0x400000, 0, 2, 1, true},
      {0x2000, 0, 4, 3, true},       // type 13 likewise
  };
  for (const Case& c : cases) {
    ::test::MarkupDataBlock block({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}, c.type, c.flags);
    // The block is always built with five points and only the count is lowered. It is new for each
    // case, so a kDisabled set by one row cannot reach the next.
    block.Data().points.Get()->count = c.points;
    // This has to run before the flag check below, because counting is what sets kDisabled.
    EXPECT_EQ(manager_->CountSegments(block.Data()), c.segments) << std::hex << c.flags << std::dec << " " << c.points;
    EXPECT_EQ((block.Data().flags & Markup::kDisabled) != 0, c.disabled)
        << std::hex << c.flags << " with " << std::dec << c.points << " points";
  }
}

TEST_F(VNMarkupManagerTest, NormalsOfPlanesAndSegments) {
  ::test::MarkupDataBlock plane({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  Vector3 normal;
  // (p3 - p1) x (p2 - p1) = y x x = -z: type 9 keeps it, type 2 turns it up.
  const Markup type9 = ::test::MarkupOver(plane, 0x400000);
  manager_->GetNormal(&normal, type9, 0);
  EXPECT_NEAR(normal.z, -1.0f, 1e-3f);
  // The same three points again with only the type bit changed, so the flipped sign comes from the
  // type and not from the geometry.
  const Markup type2 = ::test::MarkupOver(plane, 0x20000000);
  manager_->GetNormal(&normal, type2, 0);
  EXPECT_NEAR(normal.z, 1.0f, 1e-3f);

  // A ledge along +X faces -Y after the quarter turn about Z.
  ::test::MarkupDataBlock ledgePoints({{0, 0, 1}, {2, 0, 1}});
  const Markup ledge = ::test::MarkupOver(ledgePoints, 0x10);
  manager_->GetNormal(&normal, ledge, 0);
  EXPECT_NEAR(normal.x, 0.0f, 1e-6f);
  // The segment (2, 0, 0) turns into (0, -2, 0): the result keeps the segment's length and is not
  // normalised.
  EXPECT_NEAR(normal.y, -2.0f, 1e-6f);
  // Its last point has no next point: the direction is empty.
  manager_->GetNormal(&normal, ledge, 1);
  EXPECT_TRUE(normal.IsNearZero());
}

// Rope renderables that record their destruction.
std::vector<RopeRenderable*> g_created;
int g_destroyed = 0;
class CountedRope : public RopeRenderable {
 public:
  // Counts first and touches nothing of the object after the base class has run its own Destroy.
  void Destroy() override {
    ++g_destroyed;
    RopeRenderable::Destroy();
  }
};
// Keeps the same pointer it hands out, in order of creation, so a test can tell which add made
// which renderable.
RopeRenderable* MakeCountedRope(Instance*) {
  g_created.push_back(new CountedRope);
  return g_created.back();
}

// The battle conductor's link template for markup objects.
class TemplateTraversal final : public LinkTraversal {
 public:
  // Only the pointer is kept, so the record has to outlive this object.
  explicit TemplateTraversal(const LinkMarkupRecord* linkTemplate) : template_(linkTemplate) {}
  const LinkTraversalSettings* GetSettings() override { return nullptr; }
  const LinkTraversalEntry* SelectLinkTraversal(const Vector3&, const Vector3&) override { return nullptr; }
  const LinkMarkupRecord* GetLinkTemplate() override { return template_; }

 private:
  const LinkMarkupRecord* template_;
};

class RopeTableTest : public VNMarkupManagerTest {
 protected:
  void SetUp() override {
    VNMarkupManagerTest::SetUp();
    g_created.clear();
    g_destroyed = 0;
    SetRopeRenderableFactory(MakeCountedRope);
  }
  void TearDown() override {
    // The factory goes back before the base fixture destroys the manager.
    SetRopeRenderableFactory(nullptr);
    VNMarkupManagerTest::TearDown();
  }
  // The ropes' data records name their rope data by a 32-bit word: static storage.
  static constexpr RopeData kAtStart = {1, 0.5f, 0.02f};
  // Differs from kAtStart in its first word alone: ropes with 1 there are counted as waiting for
  // level start, ropes with 0 are not.
  static constexpr RopeData kLater = {0, 0.5f, 0.02f};
  // The rope data must be in place before AddMarkups, since a rope without it gets no renderable.
  // The new markup is read from the head of the world list, which holds for repeated adds too. The
  // mask ~0u lets every type bit through.
  Markup* AddRope(::test::MarkupDataBlock& block, const RopeData* data) {
    block.Data().extra = data;
    manager_->AddMarkups(&block.Data(), 1, ~0u, nullptr);
    return manager_->WorldList().First();
  }
};

// The player's handlers reach the rope of a markup through the notices the manager installs;
// without the manager the least notices are back.
TEST_F(RopeTableTest, PlayerNoticesShowAndHideTheMarkupsRope) {
  ::test::MarkupDataBlock block({{0, 0, 5}, {4, 0, 2}}, 7);
  Markup* rope = AddRope(block, &kLater);
  ASSERT_NE(rope, nullptr);
  RopeRenderable* renderable = manager_->FindRope(rope);
  ASSERT_NE(renderable, nullptr);
  PlayerMarkupNotices& notices = GetPlayerMarkupNotices();
  notices.NotifyMarkupObject(*rope, 0);
  EXPECT_EQ(renderable->visible, 0);
  // Read after the hide, so the difference below belongs to the show alone.
  const int commits = renderable->commits;
  notices.NotifyMarkupObject(*rope, 1);
  EXPECT_EQ(renderable->visible, 1);
  EXPECT_EQ(renderable->commits, commits + 1);
  ::test::MarkupDataBlock plain({{0, 0, 0}, {1, 0, 0}});
  const Markup other = ::test::MarkupOver(plain, 0);
  notices.NotifyMarkupObject(other, 0);  // the manager keeps no object for it: nothing
  EXPECT_EQ(renderable->visible, 1);
  EXPECT_EQ(renderable->commits, commits + 1);
  VNMarkupManager::Destroy();
  manager_ = nullptr;
  EXPECT_NE(dynamic_cast<LeastPlayerMarkupNotices*>(&GetPlayerMarkupNotices()), nullptr);
  manager_ = VNMarkupManager::Create();
}

TEST_F(RopeTableTest, RopeAddedOnceMovedAndRemoved) {
  ::test::MarkupDataBlock block({{0, 0, 5}, {4, 0, 2}}, 7);
  Markup* rope = AddRope(block, &kLater);
  ASSERT_NE(rope, nullptr);
  manager_->OnMarkupAdded(rope);  // told again: still one renderable
  ASSERT_EQ(g_created.size(), 1u);
  RopeRenderable* renderable = manager_->FindRope(rope);
  ASSERT_EQ(renderable, g_created[0]);
  EXPECT_EQ(renderable->visible, 1);
  EXPECT_EQ(renderable->commits, 1);
  EXPECT_EQ(renderable->ends[1].x, 4.0f);
  EXPECT_EQ(renderable->ropeData, &kLater);
  EXPECT_EQ(manager_->GetLevelStartCount(), 0u);

  manager_->HideRope(rope);
  EXPECT_EQ(renderable->visible, 0);
  manager_->ShowRope(rope);
  EXPECT_EQ(renderable->visible, 1);

  // The point is changed in place in the data block; UpdateMarkupVolumes then carries it over to
  // the renderable's end.
  block.Points()[1] = P(6, 1, 2);
  manager_->UpdateMarkupVolumes(rope);
  EXPECT_EQ(renderable->ends[1].x, 6.0f);
  // One commit came from the add; the hide, the show and the move bring it to four.
  EXPECT_EQ(renderable->commits, 4);

  manager_->RemoveMarkups(&block.Data(), 1, nullptr);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(manager_->FindRope(rope), nullptr);
  EXPECT_EQ(manager_->GetRopeCount(), 0u);
}

TEST_F(RopeTableTest, OtherMarkupsLeaveTheTableAlone) {
  ::test::MarkupDataBlock ledge({{0, 0, 5}, {4, 0, 2}}, 16);
  ::test::MarkupDataBlock ropeWithoutData({{0, 0, 5}, {4, 0, 2}}, 7);
  // Each pair lacks one of the two things a rope needs: the ledge has rope data but type 16, the
  // other has type 7 but no data. The cast gives both pairs the same type, without which the list
  // would not compile.
  for (auto [block, data] : {std::pair{&ledge, &kLater}, std::pair{&ropeWithoutData, (const RopeData*)nullptr}}) {
    Markup* markup = AddRope(*block, data);
    manager_->UpdateMarkupVolumes(markup);
    manager_->RemoveMarkups(&block->Data(), 1, nullptr);
  }
  EXPECT_TRUE(g_created.empty());
  EXPECT_EQ(g_destroyed, 0);
  EXPECT_EQ(manager_->GetRopeCount(), 0u);
}

TEST_F(RopeTableTest, TableStaysSortedAndLevelStartLinksOnlyLiveRopes) {
  // Held by pointer so that each block keeps its address while the vector grows; the markups still
  // refer to their data.
  std::vector<std::unique_ptr<::test::MarkupDataBlock>> blocks;
  Markup* ropes[4] = {};
  for (int i : {2, 0, 3, 1}) {
    blocks.push_back(std::make_unique<::test::MarkupDataBlock>(
        std::initializer_list<std::initializer_list<float>>{{0, 0, 5}, {4, 0, 2}}, 7));
    ropes[i] = AddRope(*blocks.back(), &kAtStart);
  }
  ASSERT_EQ(manager_->GetRopeCount(), 4u);
  // Ropes are added in the order 2, 0, 3, 1, so ropes[0] came second and is g_created[1], and
  // ropes[1] came last and is g_created[3]. A lookup that went wrong after an insert in the middle
  // would return another rope's renderable.
  const int createdAs[4] = {1, 3, 0, 2};  // the order of the adds above
  for (int i = 0; i < 4; ++i) EXPECT_EQ(manager_->FindRope(ropes[i]), g_created[createdAs[i]]);
  EXPECT_EQ(manager_->GetLevelStartCount(), 4u);

  // A middleware with the planner and the battle conductor's link template: a plain link that
  // leaves where its departure byte says.
  ::test::ScopedMiddlewareSystem middleware(bfx::SystemParams{});
  bfx::RegisterPlanner();
  bfx::Start();
  bfx::g_system->multicore->SetMulticore(false);
  LinkMarkupRecord linkTemplate{};
  TemplateTraversal traversal(&linkTemplate);
  // Declared after the traversal and the template, so it is undone first and the slot does not
  // point at an object that is already gone.
  ScopedService<LinkTraversal> useTemplate(LinkTraversalSlot(), traversal);

  auto remove = [&](int i) { manager_->RemoveMarkups(ropes[i]->data, 1, nullptr); };
  remove(3);  // gone before level start
  // Four ropes were waiting and one has been removed, so three links are made and the waiting list
  // is emptied.
  manager_->OnLevelStart();
  EXPECT_EQ(manager_->GetLevelStartCount(), 0u);
  EXPECT_EQ(GetUnitNavigationCounts().links, 3u) << "a link for each live rope";

  // Removing a linked rope takes its link along: 3, then 2, then 0 once the last two are gone.
  remove(1);
  EXPECT_EQ(GetUnitNavigationCounts().links, 2u);
  for (int i : {0, 2}) remove(i);
  EXPECT_EQ(GetUnitNavigationCounts().links, 0u);
  // Includes the rope removed before level start, which had a renderable but no link.
  EXPECT_EQ(g_destroyed, 4);
}

}  // namespace
}  // namespace zyn
