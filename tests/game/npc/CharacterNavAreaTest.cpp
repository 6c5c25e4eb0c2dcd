// The navigation area of a character: a player's own area per query, kept once found; the
// area under an NPC's mover; else the middleware's area at the character's position.

#include <gtest/gtest.h>

#include "engine/navigation/AIMiddleware.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/npc/CharacterNavArea.h"
#include "game/npc/NpcLayer.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace {

/// Areas of a navigation world, named by their index: a handle names the area at its
/// index, 0 naming none.
struct FakeAreas {
  struct Area {
    uint32_t backWord = 0;
  };
  Area areas[16];
  bfx::AreaHandle Handle(uint32_t index) {
    return index == 0 ? bfx::AreaHandle() : bfx::AreaHandle::To(&areas[index], nullptr);
  }
  uint32_t IndexOf(const bfx::AreaHandle& handle) const {
    const void* area = handle.GetArea();
    return area == nullptr ? 0 : static_cast<uint32_t>(static_cast<const Area*>(area) - areas);
  }
};

FakeAreas& Areas() {
  static FakeAreas areas;
  return areas;
}

class CharacterNavAreaTest : public test::MiddlewareSystemFixture {};

/// Names area `area` under any position (none when 0) and keeps what it was asked.
class FakeNavigation final : public zyn::AIMiddleware {
 public:
  void StartEngineSide(zyn::AITypeRegistration) override {}
  void FinishStart() override {}
  void Step(float) override {}
  void GetNavAreaAtPosition(bfx::AreaHandle* out, const zyn::Vector3& position, uint32_t queryIndex,
                            float heightRange) override {
    ++asked;
    asked_position = position;
    asked_query = queryIndex;
    asked_range = heightRange;
    *out = Areas().Handle(area);
  }
  uint32_t area = 7;
  int asked = 0;
  zyn::Vector3 asked_position = {};
  uint32_t asked_query = 0;
  float asked_range = 0.0f;
};

/// Gives the instance it names a mover standing in area 9.
class MoverNpcs final : public zyn::NpcLayer {
 public:
  void MarkPhase(const char*, int32_t) override {}
  void LocomotionStep(float) override {}
  void CorpseSenseStep() override {}
  void ResetCounters() override {}
  void Reset() override {}
  bool IsCorpseSenseTableFilled() const override { return false; }
  void ClearCorpseSenseTable() override {}
  bool GetMoverArea(const zyn::Instance& npc, bfx::AreaHandle* out) override {
    if (&npc != withMover) return false;
    *out = Areas().Handle(9);
    return true;
  }
  const zyn::Instance* withMover = nullptr;
};

TEST_F(CharacterNavAreaTest, AskedAtTheCharactersPositionOrNone) {
  FakeNavigation navigation;
  zyn::ScopedService<zyn::AIMiddleware> use(zyn::AIMiddlewareSlot(), navigation);
  bfx::AreaHandle area;
  area = Areas().Handle(3);
  zyn::GetCharacterNavArea(&area, nullptr, 1);
  EXPECT_FALSE(area.IsValid()) << "no character: no area";
  EXPECT_EQ(navigation.asked, 0);

  zyn::Instance npc;
  npc.flags = zyn::Instance::kNpcFlag;
  npc.position = {4.0f, 5.0f, 6.0f, 0.0f};
  zyn::GetCharacterNavArea(&area, &npc, 2);
  EXPECT_EQ(Areas().IndexOf(area), 7u) << "an NPC without a mover is asked at its position";
  EXPECT_EQ(navigation.asked_position.y, 5.0f);
  EXPECT_EQ(navigation.asked_query, 2u);
  EXPECT_EQ(navigation.asked_range, zyn::kCharacterNavAreaHeightRange);
}

TEST_F(CharacterNavAreaTest, AnNpcWithAMoverStandsInItsMoversArea) {
  FakeNavigation navigation;
  MoverNpcs npcs;
  zyn::ScopedService<zyn::AIMiddleware> use(zyn::AIMiddlewareSlot(), navigation);
  zyn::ScopedService<zyn::NpcLayer> useNpcs(zyn::NpcLayerSlot(), npcs);
  zyn::Instance npc;
  npc.flags = zyn::Instance::kNpcFlag;
  npcs.withMover = &npc;
  bfx::AreaHandle area;
  zyn::GetCharacterNavArea(&area, &npc, 0);
  EXPECT_EQ(Areas().IndexOf(area), 9u);
  EXPECT_EQ(navigation.asked, 0);
  // The same instance without the NPC flag is no NPC: its position is asked.
  npc.flags = 0;
  zyn::GetCharacterNavArea(&area, &npc, 0);
  EXPECT_EQ(Areas().IndexOf(area), 7u);
}

TEST_F(CharacterNavAreaTest, APlayerKeepsTheAreaOfEachQueryOnceFound) {
  FakeNavigation navigation;
  zyn::ScopedService<zyn::AIMiddleware> use(zyn::AIMiddlewareSlot(), navigation);
  test::InstanceWorld world;
  zyn::GetPlayerList().Clear();
  zyn::Instance& hero = world.Add(7);
  hero.position = {10.0f, 20.0f, 30.0f, 0.0f};
  zyn::Player& player = *zyn::GetPlayerList().CreatePlayer(hero);

  // Nothing found is not kept: the next ask looks again.
  navigation.area = 0;
  bfx::AreaHandle area;
  zyn::GetCharacterNavArea(&area, &hero, 3);
  EXPECT_FALSE(area.IsValid());
  navigation.area = 12;
  zyn::GetCharacterNavArea(&area, &hero, 3);
  EXPECT_EQ(Areas().IndexOf(area), 12u);
  EXPECT_EQ(navigation.asked_query, 3u);
  EXPECT_EQ(navigation.asked_position.z, 30.0f);
  EXPECT_EQ(navigation.asked, 2);

  // Found once, kept: the middleware is not asked again, even after she moves.
  navigation.area = 13;
  hero.position = {500.0f, 0.0f, 0.0f, 0.0f};
  zyn::GetCharacterNavArea(&area, &hero, 3);
  EXPECT_EQ(Areas().IndexOf(area), 12u);
  EXPECT_EQ(navigation.asked, 2);
  // Another query has its own area.
  zyn::GetCharacterNavArea(&area, &hero, 0);
  EXPECT_EQ(Areas().IndexOf(area), 13u);
  // Queries past her seven have none.
  area = Areas().Handle(5);
  zyn::GetPlayerNavArea(&area, player, zyn::PlayerNavAreas::kQueries);
  EXPECT_FALSE(area.IsValid());
  EXPECT_EQ(navigation.asked, 3);
  zyn::GetPlayerList().Clear();
}

TEST_F(CharacterNavAreaTest, TheLeastMiddlewareFindsNoArea) {
  zyn::Instance npc;
  bfx::AreaHandle area;
  area = Areas().Handle(3);
  zyn::GetCharacterNavArea(&area, &npc, 0);
  EXPECT_FALSE(area.IsValid());
}

}  // namespace
