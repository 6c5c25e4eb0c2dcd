// What one frame of the player's senses learns of a candidate and shares between them: one
// sample per candidate and key until the next frame, none for a candidate that is gone, and
// the same bands as senses stepped on their own, senses with the same bands sharing the bands
// found.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/GameFlagComponent.h"
#include "game/player/senses/PlayerSenses.h"
#include "game/player/senses/SenseCandidateCache.h"
#include "game/player/senses/SenseTargetList.h"
#include "platform/processor/PortableMath.h"
#include "tests/game/player/senses/SenseFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test {
namespace sense_candidate_cache_test {

using test_senses::Angle;
using test_senses::Condition;
using test_senses::DefinitionBuilder;
using zyn::Instance;
using zyn::SenseCandidateCache;
using zyn::SenseCandidateSample;

class SenseCandidateCacheTest : public testing::Test {
 protected:
  SenseCandidateCacheTest() { zyn::InitEventSystem(); }

  // A candidate at a place, flagged as a target and listed with the owner's senses.
  Instance& AddCandidate(zyn::SenseTargetList& list, Instance& owner, uint32_t id, float x, float y, float z) {
    Instance& c = world.Add(id);
    c.position = {x, y, z, 0.0f};
    zyn::CreateGameFlagComponent(c);
    candidates.push_back(&c);
    list.AddCandidate(&owner, &c, 1u << 2, -1);
    return c;
  }

  // Every node sits in the band a fresh test of its candidate gives.
  static void ExpectFreshBands(zyn::SenseTargetList& list, Instance& owner, const std::string& when) {
    uint32_t index = 0;
    list.ForEachList([&](zyn::SenseTargetBand& band) {
      for (zyn::SenseTargetNode* n = band.first; n != nullptr; n = n->next)
        EXPECT_EQ(list.FindBandIndex(&owner, *n), index) << when << ", candidate " << n->entry.handle.uniqueId;
      ++index;
    });
  }

  // A repeatable walk: the same seed gives the same steps on every machine.
  struct Walk {
    uint32_t state;
    float Unit() {
      state = state * 1103515245u + 12345u;
      return static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f;
    }
    float Signed() { return Unit() * 2.0f - 1.0f; }
  };

  InstanceWorld world;
  std::vector<Instance*> candidates;
};

TEST_F(SenseCandidateCacheTest, OneSamplePerCandidateAndKeyUntilTheNextFrame) {
  Instance& a = world.Add(10);
  Instance& b = world.Add(11);
  SenseCandidateCache cache;
  cache.Begin();
  SenseCandidateSample* first = cache.Find(a.handle, -1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->instance, &a);
  EXPECT_FALSE(first->hasPoint);
  first->hasPoint = true;
  first->validity[0] = SenseCandidateSample::kValid;
  EXPECT_EQ(cache.Find(a.handle, -1), first);
  EXPECT_TRUE(cache.Find(a.handle, -1)->hasPoint);
  EXPECT_EQ(cache.Find(b.handle, -1)->instance, &b);

  // Another key is another sample; it takes the place, and the first is learnt again.
  EXPECT_FALSE(cache.Find(a.handle, 2)->hasPoint);
  EXPECT_FALSE(cache.Find(a.handle, -1)->hasPoint);

  // A new frame forgets everything.
  cache.Find(a.handle, -1)->hasPoint = true;
  cache.Begin();
  SenseCandidateSample* fresh = cache.Find(a.handle, -1);
  EXPECT_FALSE(fresh->hasPoint);
  EXPECT_EQ(fresh->validity[0], SenseCandidateSample::kUnknown);
}

TEST_F(SenseCandidateCacheTest, AGoneCandidateHasNoSample) {
  Instance& a = world.Add(10);
  const zyn::InstanceHandle gone = a.handle;
  SenseCandidateCache cache;
  cache.Begin();
  ASSERT_NE(cache.Find(gone, -1), nullptr);
  zyn::FreeInstanceSlot(gone.slotIndex);
  cache.Begin();
  EXPECT_EQ(cache.Find(gone, -1), nullptr);
  EXPECT_EQ(cache.Find(gone, -1), nullptr);
}

TEST_F(SenseCandidateCacheTest, CandidatesSharingAPlaceTakeTurns) {
  std::vector<Instance*> instances;
  for (uint32_t i = 0; i < 300; ++i) instances.push_back(&world.Add(100 + i));
  Instance* a = instances.front();
  Instance* b = nullptr;
  for (Instance* other : instances)
    if (other != a && other->handle.slotIndex % 256 == a->handle.slotIndex % 256) b = other;
  ASSERT_NE(b, nullptr);
  SenseCandidateCache cache;
  cache.Begin();
  cache.Find(a->handle, -1)->hasPoint = true;
  SenseCandidateSample* sampleB = cache.Find(b->handle, -1);
  EXPECT_EQ(sampleB->instance, b);
  EXPECT_FALSE(sampleB->hasPoint);
  SenseCandidateSample* sampleA = cache.Find(a->handle, -1);
  EXPECT_EQ(sampleA->instance, a);
  EXPECT_FALSE(sampleA->hasPoint);
}

// Three senses of one player stepped together put every candidate in the band each would
// put it in stepped alone, frame after frame, also once a candidate has gone away.
TEST_F(SenseCandidateCacheTest, SharedFramesBandAsSensesSteppedAlone) {
  Instance& owner = world.Add(1);
  const zyn::SenseDefinition definitions[zyn::kSenseCount] = {
      DefinitionBuilder().Band({Condition(1, 1, 100.0f)}).Band({Condition(1, 1, 300.0f)}).Definition(),
      DefinitionBuilder()
          .Band({Condition(1, 1, 200.0f), Angle(4, 1, 45.0f, 0.0f, -1.0f, 0.0f)}, true)
          .Band({Condition(2, 1, 250.0f)})
          .Definition(),
      DefinitionBuilder().Band({Condition(3, 1, 20.0f), Condition(1, 0, 50.0f)}).Definition()};
  const zyn::SenseDefinition* pointers[zyn::kSenseCount] = {&definitions[0], &definitions[1], &definitions[2]};
  zyn::PlayerSenses together(&owner, pointers);
  std::unique_ptr<zyn::SenseTargetList> alone[zyn::kSenseCount];
  for (uint32_t s = 0; s < zyn::kSenseCount; ++s)
    alone[s] = std::make_unique<zyn::SenseTargetList>(&owner, static_cast<int32_t>(s), together.Definition(s));

  const float places[][3] = {{0, -50, 0},   {30, -150, 10}, {-120, -120, 40}, {0, 80, 0},
                             {260, 0, -5}, {0, -199, 0},   {10, -60, 30},   {400, 400, 0}};
  for (uint32_t i = 0; i < sizeof places / sizeof places[0]; ++i) {
    Instance& c = world.Add(20 + i);
    c.position = {places[i][0], places[i][1], places[i][2], 0.0f};
    candidates.push_back(&c);
    for (uint32_t s = 0; s < zyn::kSenseCount; ++s) {
      together.AddToSense(&c, s, -1);
      alone[s]->AddCandidate(&owner, &c, 1u << s, -1);
    }
  }
  const auto bandsOf = [](zyn::SenseTargetList& list) {
    std::vector<std::vector<uint32_t>> out;
    list.ForEachList([&](zyn::SenseTargetBand& band) {
      out.emplace_back();
      for (zyn::SenseTargetNode* n = band.first; n != nullptr; n = n->next)
        out.back().push_back(zyn::GetInstance(n->entry.handle)->uniqueId);
    });
    return out;
  };
  for (uint32_t frame = 0; frame < 3; ++frame) {
    if (frame == 1) {
      // Everyone moves closer; one candidate leaves the world.
      for (Instance* c : candidates) c->position = {c->position.x * 0.5f, c->position.y * 0.5f, c->position.z, 0.0f};
      zyn::FreeInstanceSlot(candidates[2]->handle.slotIndex);
    }
    together.Update(1.0f);
    for (uint32_t s = 0; s < zyn::kSenseCount; ++s) {
      alone[s]->Update(&owner, 1.0f);
      EXPECT_EQ(bandsOf(together.List(s)), bandsOf(*alone[s])) << "frame " << frame << " sense " << s;
    }
  }
  EXPECT_EQ(together.List(0).nodeCount, static_cast<int32_t>(candidates.size()) - 1);
}

TEST_F(SenseCandidateCacheTest, AFrameGivesOneIdToEachBandGeometry) {
  SenseCandidateCache cache;
  cache.Begin();
  const uint32_t a[] = {1, 2, 3};
  const uint32_t b[] = {1, 2, 4};
  const uint32_t c[] = {1, 2};
  const uint32_t d[] = {9};
  const uint32_t idA = cache.GeometryId(a, 3);
  EXPECT_NE(idA, 0u);
  EXPECT_EQ(cache.GeometryId(a, 3), idA);
  const uint32_t idB = cache.GeometryId(b, 3);
  const uint32_t idC = cache.GeometryId(c, 2);  // a prefix is another geometry
  EXPECT_NE(idB, 0u);
  EXPECT_NE(idC, 0u);
  EXPECT_NE(idB, idA);
  EXPECT_NE(idC, idA);
  EXPECT_NE(idC, idB);
  // The frame holds one geometry per sense; a fourth shares nothing.
  EXPECT_EQ(cache.GeometryId(d, 1), 0u);
  EXPECT_EQ(cache.GeometryId(b, 3), idB);
  // A new frame starts afresh, and a sample forgets the band it met.
  SenseCandidateSample* sample = cache.Find(world.Add(10).handle, -1);
  sample->bandGeometry = idA;
  cache.Begin();
  EXPECT_EQ(cache.GeometryId(d, 1), 1u);
  EXPECT_EQ(cache.Find(world.Add(11).handle, -1)->bandGeometry, 0u);
  sample->Forget();
  EXPECT_EQ(sample->bandGeometry, 0u);
}

// Senses with the same bands take the band one of them found for a candidate; a sense whose
// limit differs by the least step does not, and a candidate sitting on that limit shows it.
TEST_F(SenseCandidateCacheTest, SensesWithTheSameBandsShareTheBandsFoundOnly) {
  Instance& owner = world.Add(1);
  const float justBelow = std::nextafter(100.0f, 0.0f);
  const zyn::SenseDefinition same =
      DefinitionBuilder()
          .Band({Condition(1, 1, 100.0f)})
          .Band({Condition(1, 1, 300.0f), Angle(4, 1, 45.0f, 0.0f, -1.0f, 0.0f)})
          .Definition();
  const zyn::SenseDefinition nearlySame =
      DefinitionBuilder()
          .Band({Condition(1, 1, justBelow)})
          .Band({Condition(1, 1, 300.0f), Angle(4, 1, 45.0f, 0.0f, -1.0f, 0.0f)})
          .Definition();
  const zyn::SenseDefinition* pointers[zyn::kSenseCount] = {&same, &same, &nearlySame};
  zyn::PlayerSenses together(&owner, pointers);
  std::unique_ptr<zyn::SenseTargetList> alone[zyn::kSenseCount];
  for (uint32_t s = 0; s < zyn::kSenseCount; ++s)
    alone[s] = std::make_unique<zyn::SenseTargetList>(&owner, static_cast<int32_t>(s), pointers[s]);
  const float places[][3] = {{0, -100, 0}, {0, -250, 0}, {250, 0, 0}, {0, 50, 0}, {-90, -90, 0}};
  for (uint32_t i = 0; i < sizeof places / sizeof places[0]; ++i) {
    Instance& c = world.Add(20 + i);
    c.position = {places[i][0], places[i][1], places[i][2], 0.0f};
    for (uint32_t s = 0; s < zyn::kSenseCount; ++s) {
      together.AddToSense(&c, s, -1);
      alone[s]->AddCandidate(&owner, &c, 1u << s, -1);
    }
  }
  const auto bandOf = [](zyn::SenseTargetList& list, uint32_t uniqueId) {
    uint32_t index = 0, found = ~0u;
    list.ForEachList([&](zyn::SenseTargetBand& band) {
      for (zyn::SenseTargetNode* n = band.first; n != nullptr; n = n->next)
        if (zyn::GetInstance(n->entry.handle)->uniqueId == uniqueId) found = index;
      ++index;
    });
    return found;
  };
  // The owner moves up and down each frame: no node keeps the band it met the frame before.
  const float heights[] = {0.0f, 0.0f, 20.0f, -20.0f, 0.0f};
  for (uint32_t frame = 0; frame < sizeof heights / sizeof heights[0]; ++frame) {
    owner.position.z = heights[frame];
    together.Update(1.0f);
    for (uint32_t s = 0; s < zyn::kSenseCount; ++s) {
      alone[s]->Update(&owner, 1.0f);
      for (uint32_t i = 0; i < sizeof places / sizeof places[0]; ++i)
        EXPECT_EQ(bandOf(together.List(s), 20 + i), bandOf(*alone[s], 20 + i))
            << "frame " << frame << " sense " << s << " candidate " << i;
    }
  }
  // On the limit: within the first band of the first two senses, not of the third.
  owner.position.z = 0.0f;
  together.Update(1.0f);
  EXPECT_EQ(bandOf(together.List(0), 20), 0u);
  EXPECT_EQ(bandOf(together.List(1), 20), 0u);
  EXPECT_EQ(bandOf(together.List(2), 20), 1u);
}

// A node keeps the band its candidate met while the candidate's point and the bands'
// geometry stay bit for bit the same; whatever moves, turns or changes, every node sits in
// the band a fresh test gives.
TEST_F(SenseCandidateCacheTest, KeptBandsAreTheBandsAFreshTestGives) {
  Instance& owner = world.Add(1);
  const zyn::SenseDefinition near = DefinitionBuilder()
                                        .Band({Condition(1, 1, 100.0f)})
                                        .Band({Condition(1, 1, 300.0f), Angle(4, 1, 45.0f, 0.0f, -1.0f, 0.0f)})
                                        .Definition();
  const zyn::SenseDefinition far =
      DefinitionBuilder().Band({Condition(1, 1, 150.0f)}).Band({Condition(1, 0, 150.0f)}).Definition();
  zyn::SenseTargetList list(&owner, 2, &near);
  const float places[][2] = {{0, -50}, {0, -100}, {0, -250}, {250, 0}, {0, 120}, {-60, -200}};
  for (const auto& place : places)
    AddCandidate(list, owner, 30 + static_cast<uint32_t>(candidates.size()), place[0], place[1], 0.0f);
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"nothing moves", [] {}},
      {"a candidate steps just past a limit", [&] { candidates[1]->position.y = std::nextafter(-100.0f, -200.0f); }},
      {"it steps back", [&] { candidates[1]->position.y = -100.0f; }},
      {"the owner moves", [&] { owner.position = {0, -40, 0, 0}; }},
      {"the owner turns", [&] { owner.rotation.z = 3.14159265f; }},
      {"a candidate is no target", [&] { candidates[0]->gameFlags->gameFlags |= zyn::SenseTargetList::kNotTargetableFlag; }},
      {"it is one again", [&] { candidates[0]->gameFlags->gameFlags &= ~zyn::SenseTargetList::kNotTargetableFlag; }},
      {"other bands", [&] { list.SetDefinition(&far); }},
      {"the first bands again", [&] { list.SetDefinition(&near); }},
  };
  for (const Step& step : steps) {
    step.change();
    list.Update(&owner, 1.0f);
    ExpectFreshBands(list, owner, step.what);
  }
  EXPECT_EQ(list.Band(0).count + list.Band(1).count + list.Rest().count, static_cast<int32_t>(candidates.size()));
}

// A node keeps its band while the candidate's offsets from the owner's frames move less than
// the margins of the decisions that gave it. Candidates start on and about every limit (a
// distance, an angle, an eye-frame band) and everyone walks by steps from the least float
// step to a few units, the owner now and then turning: after every frame each node sits in
// the band a fresh test gives.
TEST_F(SenseCandidateCacheTest, KeptBandsFollowMovingCandidatesAsAFreshTestDoes) {
  Instance& owner = world.Add(1);
  const zyn::SenseDefinition definition =
      DefinitionBuilder()
          .Band({Condition(1, 1, 50.0f)})
          .Band({Condition(1, 0, 20.0f), Condition(1, 1, 120.0f), Angle(4, 1, 30.0f, 0.0f, -1.0f, 0.0f)})
          .Band({Condition(1, 1, 90.0f), Angle(4, 0, 60.0f, 1.0f, 0.0f, 0.0f)}, true)
          .Band({Condition(1, 1, 200.0f), Angle(4, 1, 90.0f, 0.0f, 0.0f, 1.0f)})
          .Definition();
  zyn::SenseTargetList list(&owner, 2, &definition);
  Walk walk{99};
  const auto add = [&](float x, float y, float z) {
    AddCandidate(list, owner, 100 + static_cast<uint32_t>(candidates.size()), x, y, z);
  };
  // On the limits: distances 20, 50, 90 (from the eyes), 120 and 200, the 30 degree cone
  // about -y and the 60 degree one about x, and the point straight above.
  const float distances[] = {20.0f, 50.0f, 120.0f, 200.0f};
  for (const float d : distances) {
    add(0.0f, -d, 0.0f);
    add(std::nextafter(d, 0.0f), 0.0f, 0.0f);
    add(0.0f, 0.0f, std::nextafter(d, 1000.0f));
  }
  const float cone = 30.0f * 3.14159265f / 180.0f;
  add(100.0f * zyn::Sin(cone), -100.0f * zyn::Cos(cone), 0.0f);
  add(-70.0f * zyn::Sin(cone), -70.0f * zyn::Cos(cone), 0.0f);
  const float side = 60.0f * 3.14159265f / 180.0f;
  add(80.0f * zyn::Cos(side), 80.0f * zyn::Sin(side), 0.0f);
  add(0.0f, 0.0f, 150.0f);
  for (uint32_t i = 0; i < 40; ++i) add(walk.Signed() * 220.0f, walk.Signed() * 220.0f, walk.Signed() * 60.0f);

  const float steps[] = {0.0f, 1e-6f, 1e-4f, 0.01f, 0.5f, 3.0f};
  for (uint32_t frame = 0; frame < 300; ++frame) {
    const float step = steps[frame % (sizeof steps / sizeof steps[0])];
    for (Instance* c : candidates) {
      if (walk.Unit() < 0.5f) continue;
      if (step == 0.0f) {
        c->position.x = std::nextafter(c->position.x, walk.Signed() * 1000.0f);
      } else {
        c->position.x += walk.Signed() * step;
        c->position.y += walk.Signed() * step;
        c->position.z += walk.Signed() * step;
      }
    }
    owner.position.x += walk.Signed() * step;
    owner.position.y += walk.Signed() * step;
    if (frame % 37 == 36) owner.rotation.z += 0.05f;
    list.Update(&owner, 1.0f);
    ExpectFreshBands(list, owner, "frame " + std::to_string(frame));
  }
}

// A node keeps its band while the owner turns, as long as its offsets' slack outlasts the
// turn of the axes since it was met. The owner turns about each axis by steps from one float
// step to a few hundredths, now and then one large turn, while a few candidates step; the
// candidates start on and just beside every cone's edge (within the guard of the limit, and a
// ten-thousandth to a hundredth of a radian beyond it) at near and far distances: after every
// frame each node sits in the band a fresh test gives.
TEST_F(SenseCandidateCacheTest, KeptBandsFollowATurningOwnerAsAFreshTestDoes) {
  Instance& owner = world.Add(1);
  const zyn::SenseDefinition definition =
      DefinitionBuilder()
          .Band({Condition(1, 1, 400.0f), Angle(4, 1, 30.0f, 0.0f, -1.0f, 0.0f)})
          .Band({Condition(1, 1, 400.0f), Angle(4, 0, 60.0f, 1.0f, 0.0f, 0.0f)}, true)
          .Band({Angle(4, 1, 80.0f, 0.0f, 0.0f, 2.0f), Angle(4, 0, 20.0f, 0.0f, -0.5f, 0.0f)})
          .Band({Condition(1, 1, 150.0f)})
          .Definition();
  zyn::SenseTargetList list(&owner, 2, &definition);
  Walk walk{7};
  const auto add = [&](float x, float y, float z) {
    AddCandidate(list, owner, 200 + static_cast<uint32_t>(candidates.size()), x, y, z);
  };
  constexpr float kRadians = 3.14159265f / 180.0f;
  const float edges[] = {0.0f, 1e-6f, -1e-6f, 1e-4f, -1e-4f, 1e-3f, -1e-3f, 1e-2f, -1e-2f};
  const float reaches[] = {2.0f, 90.0f, 390.0f};
  for (const float reach : reaches)
    for (const float edge : edges) {
      // About -y at 30 degrees, in the xy plane and tilted toward z.
      const float a = 30.0f * kRadians + edge;
      add(reach * zyn::Sin(a), -reach * zyn::Cos(a), 0.0f);
      add(0.0f, -reach * zyn::Cos(a), reach * zyn::Sin(a));
      // About x at 60 degrees, seen from the eyes.
      const float b = 60.0f * kRadians + edge;
      add(reach * zyn::Cos(b), reach * zyn::Sin(b), 0.0f);
      // 80 degrees from up and 20 from -y.
      const float c = 10.0f * kRadians + edge;
      add(0.0f, -reach * zyn::Cos(c), reach * zyn::Sin(c));
    }
  for (uint32_t i = 0; i < 30; ++i) add(walk.Signed() * 300.0f, walk.Signed() * 300.0f, walk.Signed() * 100.0f);

  const float turns[] = {0.0f, 1e-7f, 1e-6f, 1e-5f, 1e-4f, 1e-3f, 0.02f};
  for (uint32_t frame = 0; frame < 400; ++frame) {
    const float turn = turns[frame % (sizeof turns / sizeof turns[0])];
    float* const angles[] = {&owner.rotation.x, &owner.rotation.y, &owner.rotation.z};
    float& angle = *angles[static_cast<uint32_t>(walk.Unit() * 2.999f)];
    if (turn == 0.0f) angle = std::nextafter(angle, walk.Signed());
    else angle += walk.Signed() * turn;
    if (frame % 53 == 52) owner.rotation.z += 1.5f;
    if (frame % 5 == 4)
      for (Instance* c : candidates)
        if (walk.Unit() < 0.2f) c->position.x += walk.Signed() * 1e-3f;
    list.Update(&owner, 1.0f);
    ExpectFreshBands(list, owner, "frame " + std::to_string(frame));
  }
}

}  // namespace sense_candidate_cache_test
}  // namespace test
