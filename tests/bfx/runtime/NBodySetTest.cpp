// Overlap tracking by sweep and prune: pairs appear and go as boxes move, touching boxes
// pair, an added body pairs once with each box it meets, removal leaves its partners' other
// pairs, growth keeps a box's ends in order, and random moves, jumps, additions and
// removals on a coarse grid (so that ends often tie) always agree with a direct test.
#include "bfx/runtime/nbody/NBodySet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/BoxOverlap.h"
#include "tests/support/MiddlewareSystemFixture.h"
#include "bfx/runtime/memory/MemoryCategory.h"
#include "bfx/runtime/memory/MemoryManager.h"

namespace {

using bfx::Box;
using bfx::NBody;

Box Cube(float lo, float hi) { return {{lo, lo, lo}, {hi, hi, hi}}; }

bool HasPartner(const NBody* body, const NBody* partner) {
  return std::count(body->pairs.begin(), body->pairs.end(), partner) == 1;
}

class NBodySetTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override {
    bfx::SystemParams params;
    params.collectMemoryStats = true;
    Create(params);
    set_.emplace();
    set_->Init();
  }
  void TearDown() override {
    for (NBody* body : bodies_) set_->Remove(body);
    set_.reset();
    test::MiddlewareSystemFixture::TearDown();
  }

  NBody* Add(const Box& box) {
    NBody* body = set_->Add(box, nullptr);
    bodies_.push_back(body);
    boxes_.push_back(box);
    return body;
  }
  void Move(size_t index, const Box& box) {
    set_->Move(bodies_[index], box);
    boxes_[index] = box;
  }
  void RemoveAt(size_t index) {
    set_->Remove(bodies_[index]);
    bodies_.erase(bodies_.begin() + static_cast<std::ptrdiff_t>(index));
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(index));
  }

  /// Every axis sorted with minima first on ties, every endpoint pointer on its entry, each
  /// body's minimum before its maximum, and the pair lists exactly the overlapping boxes,
  /// symmetric and without duplicates.
  void ExpectConsistent(const char* when) {
    for (int32_t axis = 0; axis < bfx::kNBodyAxisCount; ++axis) {
      const bfx::Array<bfx::NBodyEndpoint>& entries = set_->GetAxis(axis);
      ASSERT_EQ(entries.Count(), 2 * static_cast<int32_t>(bodies_.size())) << when;
      for (int32_t i = 0; i < entries.Count(); ++i) {
        const bfx::NBodyEndpoint& entry = entries[i];
        ASSERT_EQ(entry.slot >> 1, axis) << when;
        ASSERT_EQ(entry.body->endpoints[entry.slot], &entry) << when;
        if (i == 0) continue;
        const bfx::NBodyEndpoint& before = entries[i - 1];
        ASSERT_TRUE(before.value < entry.value || (before.value == entry.value && (!before.IsMax() || entry.IsMax())))
            << when << " axis " << axis << " entry " << i;
      }
    }
    for (size_t i = 0; i < bodies_.size(); ++i) {
      const NBody* body = bodies_[i];
      for (int32_t axis = 0; axis < bfx::kNBodyAxisCount; ++axis) ASSERT_LT(body->Min(axis), body->Max(axis)) << when;
      std::set<const NBody*> expected;
      for (size_t j = 0; j < bodies_.size(); ++j) {
        if (j != i && test::BoxesOverlap(boxes_[i], boxes_[j])) expected.insert(bodies_[j]);
      }
      const std::multiset<const NBody*> recorded(body->pairs.begin(), body->pairs.end());
      ASSERT_EQ(std::set<const NBody*>(recorded.begin(), recorded.end()), expected) << when << " body " << i;
      ASSERT_EQ(recorded.size(), expected.size()) << when << " duplicates at body " << i;
    }
  }

  std::optional<bfx::NBodySet> set_;
  std::vector<NBody*> bodies_;
  std::vector<Box> boxes_;
};

TEST_F(NBodySetTest, APairAppearsWhenABoxMovesIntoAnotherAndGoesWhenItMovesBack) {
  NBody* a = Add(Cube(0, 1));
  NBody* b = Add(Cube(2, 3));
  EXPECT_EQ(a->pairs.Count(), 0);
  EXPECT_EQ(b->pairs.Count(), 0);
  Move(1, Cube(0.5f, 1.5f));
  EXPECT_TRUE(HasPartner(a, b));
  EXPECT_TRUE(HasPartner(b, a));
  Move(1, Cube(2, 3));
  EXPECT_EQ(a->pairs.Count(), 0);
  EXPECT_EQ(b->pairs.Count(), 0);
  ExpectConsistent("moved back");
}

TEST_F(NBodySetTest, BoxesPairExactlyWhenTheyOverlapOrTouch) {
  struct Case {
    const char* name;
    Box second;
    bool paired;
  };
  const Case cases[] = {
      {"apart on x", {{2, 0, 0}, {3, 1, 1}}, false},
      {"apart on z only", {{0, 0, 1.5f}, {1, 1, 2}}, false},
      {"touching on the x face", {{1, 0, 0}, {2, 1, 1}}, true},
      {"touching on the lower z face", {{0, 0, -1}, {1, 1, 0}}, true},
      {"touching on an edge", {{1, 1, 0}, {2, 2, 1}}, true},
      {"touching at a corner", {{1, 1, 1}, {2, 2, 2}}, true},
      {"a flat box on the face", {{1, 0.2f, 0.2f}, {1, 0.8f, 0.8f}}, true},
      {"inside", {{0.25f, 0.25f, 0.25f}, {0.75f, 0.75f, 0.75f}}, true},
      {"enclosing", {{-1, -1, -1}, {2, 2, 2}}, true},
  };
  for (const Case& c : cases) {
    for (const bool addedSecond : {true, false}) {
      // Entered by Add, and brought there by a Move from far off.
      NBody* a = Add(Cube(0, 1));
      NBody* b = Add(addedSecond ? c.second : Cube(10, 11));
      if (!addedSecond) Move(1, c.second);
      EXPECT_EQ(HasPartner(a, b), c.paired) << c.name << (addedSecond ? " added" : " moved");
      EXPECT_EQ(HasPartner(b, a), c.paired) << c.name;
      ExpectConsistent(c.name);
      RemoveAt(1);
      RemoveAt(0);
    }
  }
}

TEST_F(NBodySetTest, AnAddedBodyOverlappingTwoRecordsBothPairsOnce) {
  NBody* a = Add(Cube(0, 1));
  NBody* b = Add(Cube(2, 3));
  NBody* c = Add({{0.5f, 0.5f, 0.5f}, {2.5f, 2.5f, 2.5f}});
  EXPECT_EQ(c->pairs.Count(), 2);
  EXPECT_TRUE(HasPartner(c, a));
  EXPECT_TRUE(HasPartner(c, b));
  EXPECT_EQ(a->pairs.Count(), 1);
  EXPECT_EQ(b->pairs.Count(), 1);
  ExpectConsistent("added across two");
}

TEST_F(NBodySetTest, RemovalTakesTheBodyFromItsPartnersAndSwapsTheirLastPairIntoItsPlace) {
  NBody* hub = Add(Cube(0, 10));
  NBody* first = Add(Cube(1, 2));
  NBody* second = Add(Cube(3, 4));
  NBody* third = Add(Cube(5, 6));
  ASSERT_EQ(hub->pairs.Count(), 3);
  ASSERT_EQ(hub->pairs[0], first);
  RemoveAt(1);
  ASSERT_EQ(hub->pairs.Count(), 2);
  EXPECT_EQ(hub->pairs[0], third);
  EXPECT_EQ(hub->pairs[1], second);
  ExpectConsistent("removed");
  // Its entries left the arrays with the others in their order.
  RemoveAt(0);
  EXPECT_EQ(second->pairs.Count(), 0);
  ExpectConsistent("hub removed");
  RemoveAt(0);
  RemoveAt(0);
  EXPECT_EQ(set_->GetBodyCount(), 0);
  EXPECT_EQ(bfx::g_system->memoryManager->GetStats(bfx::kCategoryNBody).liveBlocks, 0u);
  EXPECT_EQ(bfx::g_system->memoryManager->GetStats(bfx::kCategoryNBodyPairs).liveBlocks, 0u);
}

TEST_F(NBodySetTest, AMoveThatOnlyGrowsKeepsEachMinimumBeforeItsMaximum) {
  for (int32_t i = 0; i < 6; ++i) Add(Cube(3.0f * i, 3.0f * i + 1));
  // A point box first, then growth on every side past every other box.
  Move(2, Cube(6.5f, 6.5f));
  ExpectConsistent("a point");
  for (float half = 1.0f; half < 40.0f; half *= 2.0f) {
    Move(2, Cube(6.5f - half, 6.5f + half));
    ExpectConsistent("grown");
  }
  EXPECT_EQ(bodies_[2]->pairs.Count(), 5);
  // An inverted box, as a negative reach gives, spans its ends.
  set_->Move(bodies_[2], {{9, 9, 9}, {4, 4, 4}});
  boxes_[2] = {{4, 4, 4}, {9, 9, 9}};
  ExpectConsistent("inverted");
  EXPECT_EQ(bodies_[2]->pairs.Count(), 2);
}

TEST_F(NBodySetTest, RandomMovesJumpsAdditionsAndRemovalsAgreeWithTheDirectTest) {
  std::mt19937 random(148);
  // Whole-unit ends on a small grid, so ends tie and boxes touch often.
  std::uniform_int_distribution<int> place(0, 12), size(0, 3), step(-1, 1), action(0, 19);
  auto randomBox = [&] {
    Box box;
    float* lo = &box.min.x;
    float* hi = &box.max.x;
    for (int axis = 0; axis < 3; ++axis) {
      lo[axis] = static_cast<float>(place(random));
      hi[axis] = lo[axis] + static_cast<float>(size(random));
    }
    return box;
  };
  for (int i = 0; i < 24; ++i) Add(randomBox());
  ExpectConsistent("start");
  for (int round = 0; round < 400; ++round) {
    const int what = action(random);
    const size_t index = std::uniform_int_distribution<size_t>(0, bodies_.size() - 1)(random);
    if (what == 0 && bodies_.size() > 4) {
      RemoveAt(index);
    } else if (what == 1) {
      Add(randomBox());
    } else if (what == 2) {
      Move(index, randomBox());
    } else {
      Box box = boxes_[index];
      float* lo = &box.min.x;
      float* hi = &box.max.x;
      for (int axis = 0; axis < 3; ++axis) {
        lo[axis] += static_cast<float>(step(random));
        hi[axis] = std::max(lo[axis], hi[axis] + static_cast<float>(step(random)));
      }
      Move(index, box);
    }
    ExpectConsistent(("round " + std::to_string(round)).c_str());
    if (HasFatalFailure()) return;
  }
}

}  // namespace
