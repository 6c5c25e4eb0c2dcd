#include "game/shell/notifier/VNGameNotifier.h"

#include <gtest/gtest.h>

#include "bfx/AIMiddleware.h"
#include "engine/instance/BirthDataHandlers.h"
#include "engine/instance/Instance.h"
#include "tests/support/InstanceFixtures.h"
#include "engine/world/StreamUnit.h"
#include "game/npc/NpcGameHooks.h"
#include "game/player/PlayerLayer.h"
#include "game/render/GameRender.h"
#include "game/render/TerrainRender.h"
#include "tests/support/QuietServices.h"
#include "game/shell/markup/VNMarkupManager.h"
#include "game/ui/WorldMap.h"

namespace zyn {
namespace {

class VNGameNotifierTest : public testing::Test {
 protected:
  void SetUp() override { GetPlayerLayer().Clear(); }
  void TearDown() override { GetPlayerLayer().Clear(); }

  // The game's notifier, installed as game start does.
  static IGameNotifier& Installed() {
    InstallGameNotifier();
    return GetGameNotifier();
  }

  IGameNotifier& notifier = Installed();
};

TEST_F(VNGameNotifierTest, InstallsItselfAndTheFragmentHandlers) {
  EXPECT_NE(dynamic_cast<VNGameNotifier*>(&notifier), nullptr);
  for (uint32_t command : {1024u, 1031u, 1032u, 1033u, 1034u, 1035u, 1036u, 1037u, 1041u, 1045u, 1046u, 1047u})
    EXPECT_NE(FindBirthDataHandler(command), nullptr) << command;
  EXPECT_EQ(FindBirthDataHandler(1036), &ApplyModelBirthData);  // directly; the others forward
  EXPECT_NE(FindBirthDataHandler(1035), &ApplyModelBirthData);
  EXPECT_EQ(FindBirthDataHandler(1040), nullptr);
  EXPECT_EQ(FindBirthDataHandler(kModelBirthDataKind), &ApplyModelBirthData) << "the engine's own kind";
  {
    VNGameNotifier other;  // not installed: its end leaves the installed one alone
  }
  EXPECT_EQ(&GetGameNotifier(), &notifier);
}

TEST_F(VNGameNotifierTest, TerrainRendererFollowsTheUnitsHeightfield) {
  int32_t npcUnits = NpcKnownUnitCount();
  int32_t glueUnits = RenderGlueKnownUnitCount();
  HeightfieldRender* stale = reinterpret_cast<HeightfieldRender*>(0x10);  // never deleted

  UnitData flat;
  StreamUnit plain{7, &flat, stale};
  notifier.OnTerrainUnitLoaded(plain);
  EXPECT_EQ(plain.terrainRenderer, nullptr);
  notifier.OnTerrainUnitUnloaded(plain);  // destroys nothing

  int material = 0;
  Heightfield field{&material, 2.0f, 0.5f};
  UnitData hills;
  hills.heightfield = &field;
  hills.placement.m[3][0] = 10.0f;
  StreamUnit unit{8, &hills, nullptr};
  notifier.OnTerrainUnitLoaded(unit);
  auto* terrain = dynamic_cast<HeightfieldRender*>(unit.terrainRenderer);
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->heightfield, &field);
  EXPECT_EQ(terrain->material, &material);
  EXPECT_EQ(terrain->horizontalScale, 2.0f);
  EXPECT_EQ(terrain->verticalScale, 0.5f);
  EXPECT_EQ(terrain->patchSize, 100);
  EXPECT_EQ(terrain->range, 102400);
  EXPECT_EQ(terrain->lodDistance, 64);
  EXPECT_EQ(terrain->flags, 0);
  EXPECT_EQ(terrain->placedCount, 1u);
  EXPECT_EQ(terrain->placement.m[3][0], 10.0f);

  hills.placement.m[3][0] = 20.0f;
  notifier.OnTerrainUnitMoved(unit);
  EXPECT_EQ(terrain->placedCount, 2u);
  EXPECT_EQ(terrain->placement.m[3][0], 20.0f);

  notifier.OnTerrainUnitUnloaded(unit);
  EXPECT_EQ(unit.terrainRenderer, nullptr);
  EXPECT_EQ(NpcKnownUnitCount(), npcUnits);
  EXPECT_EQ(RenderGlueKnownUnitCount(), glueUnits);
}

TEST_F(VNGameNotifierTest, HeldInstanceIsValidOnlyWhenItStillLives) {
  Instance playerInstance;
  ::test::InstanceWorld world;
  Instance& held = world.Add(1);
  Player* player = GetPlayerLayer().AddPlayer(&playerInstance);
  ASSERT_NE(player, nullptr);

  struct Case {
    const char* name;
    InstanceHandle link;
    bool valid;
  };
  const Case cases[] = {
      {"holds nothing", {0, 0}, false},
      {"beyond the array", {3000, held.handle.uniqueId}, false},
      {"stale id", {held.handle.slotIndex, held.handle.uniqueId + 1}, false},
      {"live", held.handle, true},
  };
  for (const Case& c : cases) {
    player->linked = c.link;
    player->linkedFlagSets = player->linkedFlagClears = 0;
    EXPECT_EQ(notifier.IsPlayerHeldInstanceValid(playerInstance, true), c.valid) << c.name;
    EXPECT_EQ(notifier.IsPlayerHeldInstanceValid(playerInstance, false), c.valid) << c.name;
    EXPECT_EQ(player->linkedFlagSets, c.valid ? 1u : 0u) << c.name;  // the player is told only when valid
    EXPECT_EQ(player->linkedFlagClears, c.valid ? 1u : 0u) << c.name;
  }
  Instance stranger;
  EXPECT_FALSE(notifier.IsPlayerHeldInstanceValid(stranger, true));
}

TEST_F(VNGameNotifierTest, TrackedObjectsAreMarkedAndDroppedByTheirFlag) {
  PlayerLayer& players = GetPlayerLayer();
  players.TrackObject(40);
  players.TrackObject(41);
  players.TrackObject(40);
  ObjectData untracked;
  untracked.objectId = 41;
  notifier.OnUnitSectionFlagged(untracked);
  EXPECT_EQ(players.TrackedMark(41), 0);
  ObjectData tracked;
  tracked.objectId = 40;
  tracked.flagWord = ObjectData::kPlayerTracked;
  notifier.OnUnitSectionFlagged(tracked);
  EXPECT_EQ(players.TrackedMark(40), 1);

  Instance instance;
  instance.objectData = &tracked;
  notifier.OnInstanceRemoved(instance);
  EXPECT_EQ(players.TrackedCount(), 1u);
  EXPECT_EQ(players.TrackedMark(40), -1);
}

TEST_F(VNGameNotifierTest, UnitChangesOfPlayersReachTheWorldMap) {
  WorldMap& map = GetWorldMap();
  Instance npc;
  npc.flags = Instance::kNpcFlag;
  uint32_t heard = map.unitsHeard;
  notifier.OnPlayerEvent(npc, 5);
  EXPECT_EQ(map.unitsHeard, heard);
  Instance player;
  player.flags = Instance::kPlayerFlag;
  notifier.OnPlayerEvent(player, 6);
  EXPECT_EQ(map.lastUnit, 6);
  notifier.OnGameFlowEvent(9);
  EXPECT_EQ(map.lastUnit, 9);
}

TEST_F(VNGameNotifierTest, QueriesAndLevelStart) {
  ObjectData data;
  Instance instance;
  EXPECT_FALSE(notifier.QueryInstanceObjectFlag(instance));  // no object data
  instance.objectData = &data;
  EXPECT_FALSE(notifier.QueryInstanceObjectFlag(instance));
  data.flagWord = ObjectData::kInstanceObjectFlag;
  EXPECT_TRUE(notifier.QueryInstanceObjectFlag(instance));

  {
    ::test::CountingGameRender render;
    ScopedService<GameRender> useRender(GameRenderSlot(), render);
    notifier.OnLevelStart();
    EXPECT_EQ(render.levelStarts, 1u);
  }

  notifier.OnAdrenalineInterruptEnd();
  EXPECT_TRUE(HasAdrenalineInterruptEnded());
}

TEST_F(VNGameNotifierTest, LevelStartLinksTheWaitingRopes) {
  notifier.OnLevelStart();  // without a markup manager: only the render object's step
  VNMarkupManager* markups = VNMarkupManager::Create();
  const Vector3 ends[2] = {{0, 0, 5, 0}, {4, 0, 2, 0}};
  const RopeData atStart = {1, 0.5f, 0.02f};
  Markup rope;
  rope.typeWord = VNMarkupManager::kRopeBit;
  rope.points = ends;
  rope.pointCount = 2;
  rope.ropeData = &atStart;
  AddMarkup(&rope);
  EXPECT_EQ(GetMarkupLevelLinkFlags(&rope), -1);
  notifier.OnLevelStart();
  EXPECT_EQ(GetMarkupLevelLinkFlags(&rope), 1);
  EXPECT_EQ(markups->GetLevelStartCount(), 0u);
  RemoveMarkup(&rope);
  VNMarkupManager::Destroy();
  ClearMarkupLevelLinks();
}

}  // namespace
}  // namespace zyn
