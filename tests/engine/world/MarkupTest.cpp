/*
 * Checks how the markup manager keeps, finds and forgets markups, and how a markup gives its world
 * points. AddMarkup and RemoveMarkup act on the manager set through SetMarkupManager, while other
 * tests call a manager directly. Kept markups may belong to the caller or come from the manager's
 * fixed pool, where NewMarkup takes a record and Remove gives it back. A markup's link is the
 * address of an outside pointer to it, which the manager nulls on removal or at its own end.
 */
#include "engine/world/Markup.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace zyn {
namespace {

// A manager that records what the base tells it.
class RecordingManager : public MarkupManager {
 public:
  bool IsMarkupKindA(const Markup&) override { return false; }
  bool IsMarkupKindB(const Markup&) override { return false; }
  void GetMarkupNormal(Vector3* out, const Markup&, uint32_t) override { *out = {}; }
  Markup* GetPlayerMarkup(Instance*) override { return nullptr; }
  void ValidateMarkup(Markup&) override {}
  uint32_t QueryMarkupVolume(const MarkupBounds&, const IntroPlacement&, CollisionBoxHits*, bool, bool) override {
    return 0;
  }
  uint32_t GetTypeBit(uint32_t) override { return 0; }
  uint32_t GetTypeClass(uint32_t) override { return 0; }
  int OnMarkupAdded(Markup* markup) override {
    added.push_back(markup);
    return 0;
  }
  int OnMarkupRemoved(Markup* markup) override {
    // The subclass still finds the markup kept while it hears of its removal.
    removedWhileKept.push_back(FindMarkupOf(markup->owner) == markup);
    return 0;
  }

  std::vector<Markup*> added;
  std::vector<bool> removedWhileKept;
};

// The manager is unset in TearDown, before manager_ is destroyed, so the global pointer never
// outlives it.
class MarkupManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { SetMarkupManager(&manager_); }
  void TearDown() override { SetMarkupManager(nullptr); }
  RecordingManager manager_;
  // Stand-ins for owners: only their addresses are compared.
  Instance* Owner(int i) { return reinterpret_cast<Instance*>(&owners_[i]); }
  int owners_[4] = {};
};

TEST_F(MarkupManagerTest, KeepsEachMarkupOnceAndForgetsItOnRemoval) {
  Markup ledge, pole;
  ledge.owner = Owner(0);
  pole.owner = Owner(1);
  AddMarkup(&ledge);
  AddMarkup(&pole);
  // A second add of a kept markup changes nothing: the count stays at 2 and the subclass is not
  // told again.
  AddMarkup(&ledge);
  EXPECT_EQ(manager_.added, (std::vector<Markup*>{&ledge, &pole}));
  EXPECT_EQ(manager_.GetMarkupCount(), 2u);
  EXPECT_EQ(manager_.FindMarkupOf(Owner(1)), &pole);
  EXPECT_EQ(manager_.FindMarkupOf(Owner(2)), nullptr);

  Markup* link = &pole;
  pole.link = &link;
  RemoveMarkup(&pole);
  RemoveMarkup(&pole);  // not kept now: nothing
  EXPECT_EQ(manager_.removedWhileKept, std::vector<bool>{true});
  EXPECT_EQ(link, nullptr);
  EXPECT_EQ(manager_.FindMarkupOf(Owner(1)), nullptr);
  EXPECT_EQ(manager_.GetMarkupCount(), 1u);
  // manager_ outlives the locals of this test, and its destructor clears the links of markups it
  // still keeps. A local markup left in it would by then be a dangling pointer.
  RemoveMarkup(&ledge);  // the markups end with this test
}

TEST_F(MarkupManagerTest, PoolMarkupsAreFreshAndGoBackWhenRemoved) {
  std::set<Markup*> seen;
  std::vector<Markup*> links(MarkupManager::kCapacity);
  // The loop variable is a reference because each markup stores the address of its vector element.
  // The vector must not be resized while the markups are kept.
  for (Markup*& link : links) {
    Markup* markup = manager_.NewMarkup();
    ASSERT_NE(markup, nullptr);
    EXPECT_EQ(markup->typeWord, 0u);
    EXPECT_EQ(markup->owner, nullptr);
    EXPECT_TRUE(markup->IsActive());
    // A mark left in the record, so that the zero typeWord after reuse below proves the record was
    // reset.
    markup->typeWord = 0x10;
    markup->link = &link;
    link = markup;
    seen.insert(markup);
    manager_.Add(markup);
  }
  EXPECT_EQ(seen.size(), links.size());
  EXPECT_EQ(manager_.GetFreeMarkupCount(), 0u);
  // Every record has its own pool index, and the index finds the record.
  std::set<uint32_t> indices;
  for (Markup* markup : links) {
    const uint32_t index = manager_.GetPoolIndex(markup);
    ASSERT_LT(index, MarkupManager::kCapacity);
    EXPECT_EQ(manager_.GetMarkup(index), markup);
    indices.insert(index);
  }
  EXPECT_EQ(indices.size(), links.size());
  EXPECT_EQ(manager_.GetMarkup(MarkupManager::kCapacity), nullptr);
  // kCapacity doubles as the answer for a markup outside the pool, and GetMarkup turns that same
  // value into nullptr.
  Markup outside;
  EXPECT_EQ(manager_.GetPoolIndex(&outside), MarkupManager::kCapacity);

  // The pool never grows: with every markup in use, nothing is made.
  EXPECT_EQ(manager_.NewMarkup(), nullptr);
  EXPECT_EQ(manager_.GetMarkupCount(), MarkupManager::kCapacity);

  // Copied out first, because Remove nulls links[0] through the markup's link.
  Markup* first = links[0];
  manager_.Remove(first);
  EXPECT_EQ(links[0], nullptr);
  EXPECT_EQ(manager_.GetFreeMarkupCount(), 1u);
  Markup* again = manager_.NewMarkup();
  EXPECT_EQ(again, first);  // the freed record serves the next markup ...
  EXPECT_EQ(again->typeWord, 0u);  // ... fresh
  EXPECT_EQ(manager_.NewMarkup(), nullptr);
  manager_.Add(again);
  manager_.Remove(again);
  // links[0] is already null here, so this loop also relies on Remove accepting nullptr.
  for (Markup* link : links) manager_.Remove(link);  // the links end with this test
  EXPECT_EQ(manager_.GetMarkupCount(), 0u);
  EXPECT_EQ(manager_.GetFreeMarkupCount(), MarkupManager::kCapacity);
}

TEST(MarkupWorldPointTest, PointsInRangeAndPastTheEnd) {
  const Vector3 points[3] = {{0, 0, 0, 0}, {2, 0, 0, 0}, {2, 3, 0, 0}};
  Matrix moved;
  moved.BuildTranslation({10, 20, 30, 0});
  struct Case {
    const Matrix* transform;
    uint32_t index;
    Vector3 expected;
  };
  // Three points have indices 0 to 2 and make two segments. Index 7 is first held to 2, giving
  // (2,3,0), and then moved by (10,20,30) to (12,23,30). The index 0xFFFFFFFF would wrap to 0 if
  // anything added one to it before the range check.
  const Case cases[] = {
      {nullptr, 0, {0, 0, 0, 0}},
      {nullptr, 2, {2, 3, 0, 0}},
      {nullptr, 3, {2, 3, 0, 0}},            // past the last point: the last point
      {nullptr, 0xFFFFFFFFu, {2, 3, 0, 0}},  // far past it: still the last point
      {&moved, 1, {12, 20, 30, 0}},
      {&moved, 7, {12, 23, 30, 0}},          // the end point goes through the transform too
  };
  for (const Case& c : cases) {
    Markup markup;
    markup.points = points;
    markup.pointCount = 3;
    markup.transform = c.transform;
    EXPECT_EQ(markup.GetSegmentCount(), 2u);
    const Vector3 got = markup.GetWorldPoint(c.index);
    EXPECT_EQ(got.x, c.expected.x) << c.index;
    EXPECT_EQ(got.y, c.expected.y) << c.index;
    EXPECT_EQ(got.z, c.expected.z) << c.index;
  }
  // With no points the segment count is 0 and not 0 - 1, which would wrap to a huge unsigned
  // number.
  Markup empty;
  EXPECT_EQ(empty.GetSegmentCount(), 0u);
  EXPECT_EQ(empty.GetWorldPoint(1).x, 0.0f);
}

TEST(MarkupManagerEndTest, LinksOfMarkupsStillKeptAreCleared) {
  Markup* link = nullptr;
  {
    // The record lives in the manager's pool and goes with it, while the outer link pointer lives
    // on and would dangle if it were not cleared.
    RecordingManager manager;
    link = manager.NewMarkup();
    link->link = &link;
    manager.Add(link);
  }
  EXPECT_EQ(link, nullptr);
}

TEST(MarkupSpatialEntryTest, BoxAroundTheCentre) {
  Markup markup;
  // The second vector is a half extent: y runs from 2 - 1 = 1 to 2 + 1 = 3, and z from 3 - 2 = 1
  // to 3 + 2 = 5.
  MarkupManager::UpdateSpatialEntry(&markup, {1, 2, 3, 0}, {0.5f, 1, 2, 0});
  EXPECT_EQ(markup.worldMin.x, 0.5f);
  EXPECT_EQ(markup.worldMin.y, 1.0f);
  EXPECT_EQ(markup.worldMin.z, 1.0f);
  EXPECT_EQ(markup.worldMax.x, 1.5f);
  EXPECT_EQ(markup.worldMax.y, 3.0f);
  EXPECT_EQ(markup.worldMax.z, 5.0f);
}

}  // namespace
}  // namespace zyn
