/*
 * Tests the game's notifier, which takes the engine's events and passes each on to the part of the
 * game that needs it: terrain renderers, cameras, the player list, the tracked objects, the world
 * map and the level-start step. Each test calls the notifier directly and then reads the state of
 * the receiver. Those receivers are mostly global, so the fixture empties the player list and the
 * tracked objects on both sides of a test, and the tests clear or restore the other state they
 * change. Where a count may already hold something, it is read first and compared afterwards.
 */
#include "game/shell/notifier/VNGameNotifier.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/camera/components/CameraComponentArray.h"
#include "engine/camera/CameraData.h"
#include "engine/instance/lifecycle/BirthDataHandlers.h"
#include "engine/instance/events/DefaultGameNotifier.h"
#include "engine/instance/Instance.h"
#include "engine/instance/objects/ObjectSectionData.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "tests/support/InstanceFixtures.h"
#include "game/npc/NpcGameHooks.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/senses/TrackedObjects.h"
#include "game/render/GameRender.h"
#include "engine/render/null/NullRenderDevice.h"
#include "game/render/TerrainRender.h"
#include "game/render/world/HeightfieldRender.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/QuietServices.h"
#include "game/shell/markup/VNMarkupManager.h"
#include "game/ui/map/WorldMap.h"
#include "game/render/GameRenderFront.h"
#include "game/render/screen/ScreenRenderMgr.h"

namespace zyn {
namespace {

class VNGameNotifierTest : public testing::Test {
 protected:
  void SetUp() override {
    GetPlayerList().Clear();
    GetTrackedObjects().Clear();
  }
  void TearDown() override {  // a level load after these tests would wait for their tracked objects
    GetPlayerList().Clear();
    GetTrackedObjects().Clear();
  }

  // The game's notifier, installed as game start does.
  static IGameNotifier& Installed() {
    InstallGameNotifier();
    return GetGameNotifier();
  }

  // Initialised while the fixture is constructed, so the game's notifier is in force before SetUp
  // and the test body run.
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
  {
    VNGameNotifier replacement;
    SetGameNotifier(&replacement);
  }  // the end of the notifier in force puts the default one back
  EXPECT_EQ(&GetGameNotifier(), &GetDefaultGameNotifier());
  // The block above left the default notifier in force, so the game's own is put back.
  SetGameNotifier(&notifier);
}

TEST_F(VNGameNotifierTest, TerrainRendererFollowsTheUnitsHeightfield) {
  // Both counts are read before the first load. Two loads and two unloads follow, so they must end
  // where they began.
  int32_t npcUnits = NpcKnownUnitCount();
  int32_t glueUnits = RenderGlueKnownUnitCount();
  HeightfieldRender* stale = reinterpret_cast<HeightfieldRender*>(0x10);  // never deleted

  UnitTerrain flat;
  // The unit starts with a leftover renderer pointer and has no heightfield. Loading has to
  // overwrite the pointer with null, or the unload below would take 0x10 for a real renderer.
  StreamUnit plain{7, &flat, stale};
  notifier.OnUnitLoaded(plain);
  EXPECT_EQ(plain.terrainRenderer, nullptr);
  notifier.OnUnitUnloaded(plain);  // destroys nothing

  // Eight by four heights: the narrower side gives the world size below, 4 * 100 = 400.
  NullRenderTexture heights(8, 4);
  Heightfield field{nullptr, &heights, 2.0f, 0.5f};
  UnitTerrain hills;
  hills.heightfield = &field;
  hills.placement.m[3][0] = 10.0f;
  StreamUnit unit{8, &hills, nullptr};
  notifier.OnUnitLoaded(unit);
  auto* terrain = dynamic_cast<HeightfieldRender*>(unit.terrainRenderer);
  ASSERT_NE(terrain, nullptr);
  EXPECT_EQ(terrain->GridResolution(), 64u);
  EXPECT_EQ(terrain->WorldSize(), 400.0f) << "the narrower side of the heights, 100 units a cell";
  EXPECT_EQ(terrain->Position().x, 10.0f);
  EXPECT_EQ(terrain->BoundsMaximum().z, 0.5f + 1.0f) << "the offset middle and half the range";

  // The placement changes before the event is sent. The renderer takes its position from there and
  // not from the shift: it ends at 20, where adding the shift would give 10 + 5 = 15.
  hills.placement.m[3][0] = 20.0f;
  CameraComponentArray& cameras = CameraComponentArray::Get();
  // Emptied so that the recorded distances below start from zero.
  cameras.Clear();
  notifier.OnUnitMoved(unit, Vector3{5, 0, 0, 0});
  EXPECT_EQ(terrain->Position().x, 20.0f);
  // The cameras keep how far the unit went and where it is placed now.
  const uint32_t unitId = static_cast<uint32_t>(unit.unitId);
  // Recorded moves add up, 5 + 1 = 6, while the reference position stays at the placement's 20.
  notifier.OnUnitMoved(unit, Vector3{1, 0, 0, 0});
  EXPECT_EQ(cameras.UnitRecordedPosition(unitId).x, 6.0f);
  EXPECT_EQ(cameras.UnitReferencePosition(unitId).x, 20.0f);
  cameras.Clear();

  // The renderer goes with the unit, so the terrain pointer taken above is not used after this
  // call.
  notifier.OnUnitUnloaded(unit);
  EXPECT_EQ(unit.terrainRenderer, nullptr);
  EXPECT_EQ(NpcKnownUnitCount(), npcUnits);
  EXPECT_EQ(RenderGlueKnownUnitCount(), glueUnits);
}

TEST_F(VNGameNotifierTest, HeldInstanceIsValidOnlyWhenItStillLives) {
  Instance playerInstance;
  ::test::InstanceWorld world;
  Instance& held = world.Add(1);
  Player* player = GetPlayerList().Append(new Player(&playerInstance));
  ASSERT_NE(player, nullptr);

  struct Case {
    const char* name;
    InstanceHandle link;
    bool valid;
  };
  // The second and third cases each spoil one half of a good handle: the slot is out of range with
  // the right id, or the slot is right with an id one too high. Both halves must match for the
  // instance to count as held.
  const Case cases[] = {
      {"holds nothing", {0, 0}, false},
      {"beyond the array", {3000, held.handle.uniqueId}, false},
      {"stale id", {held.handle.slotIndex, held.handle.uniqueId + 1}, false},
      {"live", held.handle, true},
  };
  for (const Case& c : cases) {
    player->link.handle = c.link;
    // Reset for each case, because the calls add to these counters.
    player->linkedFlagSets = player->linkedFlagClears = 0;
    EXPECT_EQ(notifier.IsPlayerHeldInstanceValid(playerInstance, true), c.valid) << c.name;
    // The two calls differ only in the flag: true leads to one set on the player and false to one
    // clear, and both give the same answer.
    EXPECT_EQ(notifier.IsPlayerHeldInstanceValid(playerInstance, false), c.valid) << c.name;
    EXPECT_EQ(player->linkedFlagSets, c.valid ? 1u : 0u) << c.name;  // the player is told only when valid
    EXPECT_EQ(player->linkedFlagClears, c.valid ? 1u : 0u) << c.name;
  }
  // An instance that no listed player belongs to has nothing to hold, so the answer is false.
  Instance stranger;
  EXPECT_FALSE(notifier.IsPlayerHeldInstanceValid(stranger, true));
  // Waiting for TearDown would be too late, as playerInstance is a local of this test.
  GetPlayerList().Clear();  // she must go before her instance does
}

TEST_F(VNGameNotifierTest, TrackedObjectsAreMarkedAndDroppedByTheirFlag) {
  TrackedObjectTable& players = GetTrackedObjects();
  players.Track(40);
  players.Track(41);
  // Tracking an id again adds no second entry, which the count after the removal shows.
  players.Track(40);
  ObjectSectionData untrackedData{};
  untrackedData.objectId = 41;
  // Object 41 is in the table, but its data lacks the tracked flag, so its mark stays 0.
  notifier.OnObjectLoaded(untrackedData);
  EXPECT_EQ(players.MarkOf(41), 0);
  ObjectSectionData trackedData{};
  trackedData.objectId = 40;
  trackedData.flags2 = ObjectData::kPlayerTracked;
  notifier.OnObjectLoaded(trackedData);
  EXPECT_EQ(players.MarkOf(40), 1);

  ObjectData tracked;
  tracked.objectId = 40;
  tracked.flagWord = ObjectData::kPlayerTracked;

  Instance instance;
  instance.objectData = &tracked;
  // The removal finds the entry through the instance's object data, so both the flag and the id
  // have to be set there.
  notifier.OnInstanceRemoved(instance);
  // Only 41 is left. MarkOf answers -1 for an id that is not in the table, as against 0 for one
  // that is tracked but not marked.
  EXPECT_EQ(players.Count(), 1u);
  EXPECT_EQ(players.MarkOf(40), -1);
}

TEST_F(VNGameNotifierTest, UnitChangesOfPlayersReachTheWorldMap) {
  WorldMap& map = GetWorldMap();
  Instance npc;
  npc.flags = Instance::kNpcFlag;
  // The map is shared by all tests, so the number heard is compared with what it was before.
  uint32_t heard = map.unitsHeard;
  notifier.OnInstanceUnitChanged(npc, 5, 4);
  EXPECT_EQ(map.unitsHeard, heard);
  Instance player;
  player.flags = Instance::kPlayerFlag;
  // The first number is the one that reaches the map: 6, not 5.
  notifier.OnInstanceUnitChanged(player, 6, 5);
  EXPECT_EQ(map.lastUnit, 6);
  // This event sets the map's last unit as well, with no instance involved.
  notifier.OnGameFlowEvent(9);
  EXPECT_EQ(map.lastUnit, 9);
}

// A lens effect that keeps the last origin shift it was told.
class ShiftedLens final : public ScreenRenderMgr::IScreenRenderEffect {
 public:
  void Render(float, const CameraState&, int32_t, ScreenRenderMgr&, uint32_t) override {}
  // Overwrites instead of adding, so the value is the last shift alone.
  void ShiftOrigin(const Vector3& by) override { offset = by; }
  Vector3 offset = {};
};

TEST_F(VNGameNotifierTest, QueriesAndLevelStart) {
  ObjectData data;
  Instance instance;
  EXPECT_FALSE(notifier.ShowIntroInstance(instance));  // no object data
  instance.objectData = &data;
  EXPECT_FALSE(notifier.ShowIntroInstance(instance));
  data.flagWord = ObjectData::kInstanceObjectFlag;
  EXPECT_TRUE(notifier.ShowIntroInstance(instance));

  {
    ::test::CountingGameRender render;
    // The counting render object is in force for this block only, so the level starts below are
    // counted on it.
    ScopedService<GameRender> useRender(GameRenderSlot(), render);
    CameraDataHeader free = {};
    free.showInView = 1;
    CameraComponentArray& cameras = CameraComponentArray::Get();
    cameras.Clear();
    ASSERT_NE(cameras.RegisterCameraData(InstanceHandle{2999, 0x77}, &free), nullptr);  // shown in view 0
    ScreenRenderMgr& effects = *GameRenderFront::Get().GetViewRecord(0).screenEffects;
    auto lens = std::make_unique<ShiftedLens>();
    // The effect manager takes ownership on the next line. This pointer is good until the slot is
    // emptied, so the offset is read before that.
    const ShiftedLens* shifted = lens.get();
    effects.SetEffect(ScreenRenderMgr::kLensEffectSlot, std::move(lens));
    notifier.OnWorldShifted(Vector3{1, 2, 3, 0});  // the cameras move, then the level-start body
    EXPECT_EQ(render.levelStarts, 1u);
    EXPECT_EQ(shifted->offset.z, 3.0f) << "the full view's lens effect moves with the world";
    effects.SetEffect(ScreenRenderMgr::kLensEffectSlot, nullptr);
    // The camera data was zeroed, so after the shift by (1, 2, 3) the stored z is 0 + 3.
    CameraState view;
    cameras.GetStoredCameraState(&view, 0);
    EXPECT_EQ(view.position.z, 3.0f);
    cameras.Clear();
    // A direct call raises the same counter that the world shift raised, from 1 to 2.
    RunGameLevelStart();
    EXPECT_EQ(render.levelStarts, 2u);
  }

  notifier.OnAdrenalineInterruptEnd();
  EXPECT_TRUE(HasAdrenalineInterruptEnded());
}

TEST_F(VNGameNotifierTest, LevelStartLinksTheWaitingRopes) {
  RunGameLevelStart();  // without a markup manager: only the render object's step
  VNMarkupManager* markups = VNMarkupManager::Create();
  static const RopeData atStart = {1, 0.5f, 0.02f};  // static: data records name it by a 32-bit word
  ::test::MarkupDataBlock ropeData({{0, 0, 5}, {4, 0, 2}}, 7);
  ropeData.Data().extra = &atStart;
  markups->AddMarkups(&ropeData.Data(), 1, VNMarkupManager::kRopeBit, nullptr);
  // The markup just added is the head of the world list.
  Markup* rope = markups->WorldList().First();
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(markups->GetLevelStartCount(), 1u);
  // No planner is started here, so the test looks at the waiting count and not at the links.
  RunGameLevelStart();
  EXPECT_EQ(markups->GetLevelStartCount(), 0u);
  markups->RemoveMarkups(&ropeData.Data(), 1, nullptr);
  // This fixture does not look after a markup manager, so the test has to destroy its own;
  // otherwise it would still be installed for the next one.
  VNMarkupManager::Destroy();
}

}  // namespace
}  // namespace zyn
