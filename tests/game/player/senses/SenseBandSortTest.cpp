// The order of a band sorted by a measure of each candidate alone: every neighbour pair is in
// the order the pairwise comparison gives, equal measures keep their order, and a candidate
// gone since the band was filled goes last.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/senses/SenseTargetList.h"
#include "tests/game/player/senses/SenseFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace sense_band_sort_test {

using test_senses::Angle;
using test_senses::Condition;
using test_senses::DefinitionBuilder;
using zyn::Instance;

class SenseBandSortTest : public testing::Test {
 protected:
  SenseBandSortTest() { zyn::InitEventSystem(); }
  InstanceWorld world;
};

TEST_F(SenseBandSortTest, NeighboursFollowThePairwiseOrder) {
  Instance& owner = world.Add(1);
  struct Case {
    const char* name;
    zyn::SenseCondition key;
  };
  const Case cases[] = {
      {"nearest first", Condition(1, 0, 0.0f)},
      {"farthest first", Condition(1, 1, 1000.0f)},
      {"flattest first", Condition(3, 0, 0.0f)},
      {"narrowest angle first", Angle(4, 0, 0.0f, 0.0f, -1.0f, 0.0f)},
      {"any other kind: squared distance", Condition(29, 0, 0.0f)},
  };
  // Two pairs tie on every measure (mirror images), one sits on the owner.
  const float places[][3] = {{0, -50, 5},  {40, -30, 0}, {-40, -30, 0}, {0, -200, -20},
                             {120, 10, 0}, {0, 0, 0},    {-120, 10, 0}, {15, -15, 60}};
  constexpr uint32_t kPlaces = sizeof places / sizeof places[0];
  constexpr uint32_t kCases = sizeof cases / sizeof cases[0];
  // Every case's candidates are made first: each case lets one of its own go.
  std::vector<Instance*> all;
  for (uint32_t i = 0; i < kCases * kPlaces; ++i) {
    Instance& candidate = world.Add(100 + i);
    const float* place = places[i % kPlaces];
    candidate.position = {place[0], place[1], place[2], 0.0f};
    all.push_back(&candidate);
  }
  for (uint32_t k = 0; k < kCases; ++k) {
    const Case& c = cases[k];
    const zyn::SenseDefinition definition = DefinitionBuilder().Band({c.key, Condition(1, 1, 1000.0f)}).Definition();
    zyn::SenseTargetList list(&owner, 0, &definition);
    const std::vector<Instance*> candidates(all.begin() + k * kPlaces, all.begin() + (k + 1) * kPlaces);
    for (Instance* candidate : candidates) list.AddCandidate(&owner, candidate, 1u, -1);
    list.Update(&owner, 1.0f);
    ASSERT_EQ(list.Band(0).count, static_cast<int32_t>(candidates.size())) << c.name;
    for (zyn::SenseTargetNode* a = list.Band(0).first; a->next != nullptr; a = a->next)
      EXPECT_EQ(list.CompareBySort(definition.bands[0], &owner, a, a->next), a) << c.name;

    // A candidate that goes away is dropped at the next update, and sorted last until then.
    zyn::FreeInstanceSlot(list.Band(0).first->entry.handle.slotIndex);
    list.SortBand(&owner);
    EXPECT_EQ(zyn::GetInstance(list.Band(0).last->entry.handle), nullptr) << c.name;
    list.Update(&owner, 1.0f);
    EXPECT_EQ(list.Band(0).count, static_cast<int32_t>(candidates.size()) - 1) << c.name;
  }
}

}  // namespace sense_band_sort_test
}  // namespace test
