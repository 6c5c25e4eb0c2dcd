// Where the menu manager puts the movies it opens, its overlay movies, the game's freeze,
// notifications and save-storage events, the HUD record's skill masks and markers, the
// player's view and controls as the HUD reads them, and what the set-up listens to.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/core/pause/PauseManager.h"
#include "engine/core/symbols/Symbol.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/componentcore/MeshComponent.h"
#include "game/ui/MeshPartMasks.h"
#include "game/player/Player.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/records/PlayerTraitSet.h"
#include "game/player/services/camera/PlayerCameraReads.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/UiGameServices.h"
#include "game/ui/UiMatchServices.h"
#include "tests/game/ui/MenuManagerFixture.h"
#include "game/player/progression/PlayerInfoList.h"
#include "tests/game/player/PackedProgressionRecord.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/support/PlacedLayout.h"

namespace zyn::test {
namespace {

constexpr uint32_t kHudPlayerId = 5, kAnchorId = 77, kCampId = 78, kModelId = 79;
constexpr uint16_t kModelPartSymbol = 4321;
constexpr int32_t kScreenMovie = 60, kPlacedMovie = 61, kFlatMovie = 62;

/// A camera looking along +y wherever its player stands.
class ForwardCamera final : public PlayerCameraReads {
 public:
  bool Read(Instance&, PlayerCameraState* out) override {
    if (!present) return false;
    out->viewDirection = {0.0f, 2.0f, -1.0f, 0.0f};  // not level, not unit: only its ground heading counts
    return true;
  }
  void SetQuickTurnOptions(Instance&, bool) override {}
  bool IsCategoryEnabled(uint32_t) override { return true; }
  // Set to false, the read fails, as for a player without a camera.
  bool present = true;
};

class MenuManagerHudStateTest : public MenuManagerFixture {
 protected:
  MenuManagerHudStateTest() {
    player_.instance = Spawn(kHudPlayerId);
    Spawn(kAnchorId);
    Spawn(kCampId);
  }
  // The record is reset first, while the player and the instances still exist. The instances are
  // freed next, and an empty GlobalUiInfo keeps what one test set from reaching the next.
  ~MenuManagerHudStateTest() override {
    menus_.ResetHudRecord(menus_.GetPlayerHud(0));
    FreeAllInstances();
    GlobalUiInfo::SetCurrent(GlobalUiInfo());
  }
  // Takes an instance from the shared array and files it by id, which is how the menu manager
  // finds an anchor. The array owns it, and the destructor frees them all together.
  Instance* Spawn(uint32_t id) {
    Instance* instance = AllocateInstance();
    instance->uniqueId = id;
    EXPECT_TRUE(InsertUniqueId(*instance));
    return instance;
  }
  // Ties the HUD record to the player. The fixture does not do this itself, so a test can first
  // check what happens while the record has no player.
  HudPlayerRecord& Keyed() {
    HudPlayerRecord& record = menus_.GetPlayerHud(kHudPlayerId);
    record.playerInstanceId = kHudPlayerId;
    record.player = &player_;
    return record;
  }
  static const ScaleformWorldPlacement& Placement(IScaleformMovieInstance* movie) {
    return Full(movie)->WorldPlacement();
  }

  FakeUiGameServices game_;
  FakeUiMatchServices match_;
  ScopedService<UiGameServices> gameScope_{UiGameServicesSlot(), game_};
  ScopedService<UiMatchServices> matchScope_{UiMatchServicesSlot(), match_};
  Player player_;
};

TEST_F(MenuManagerHudStateTest, DefinitionsPutTheirMoviesOnTheScreenOrOnTheirAnchor) {
  // Three definitions cover the cases: one placed on the screen, one placed in the world and one
  // with neither flag, which gets no world placement at all.
  DefineMovies({kScreenMovie, kPlacedMovie, kFlatMovie}, [](int32_t id, ScaleformMovieDesc& desc) {
    if (id == kScreenMovie) desc.screenPlacement = 1;
    if (id == kPlacedMovie) desc.placed3D = 1;
  });
  EXPECT_TRUE(Placement(menus_.LoadPlayerMovie(kScreenMovie, nullptr, 0)).IsActive()) << "on the screen, no anchor";
  EXPECT_FALSE(Placement(menus_.LoadPlayerMovie(kFlatMovie, nullptr, 0)).IsActive());
  EXPECT_TRUE(Placement(menus_.LoadPlayerMovie(kPlacedMovie, nullptr, kAnchorId)).IsActive());
  EXPECT_TRUE(Placement(menus_.LoadPlayerMovie(kPlacedMovie, &player_, 0)).IsActive()) << "on the player without one";
  // Id 404 names no instance and no player is given to fall back on, so the movie loads but its
  // placement stays inactive.
  EXPECT_FALSE(Placement(menus_.LoadPlayerMovie(kPlacedMovie, nullptr, 404)).IsActive()) << "the anchor is not there";
}

TEST_F(MenuManagerHudStateTest, CampsiteMoviesStandOnTheRecordsAnchorsAndItsPanelsOnlyKeepTheirLayout) {
  DefineMovies({kHudMovieCampsiteSalvageTab, kHudMovieCampsiteMain, kHudMovieSkillsPanel},
               [](int32_t, ScaleformMovieDesc& desc) { desc.layoutFlagA = 1; });
  HudPlayerRecord& record = Keyed();
  // The salvage tab without its anchor: the anchor the caller gives is not used.
  EXPECT_FALSE(Placement(menus_.LoadPlayerMovie(kHudMovieCampsiteSalvageTab, &player_, kAnchorId)).IsActive());
  // Campsite movies take their anchor from the record. The same movie that stayed inactive with
  // the caller's anchor is placed once the record has one, though the caller now passes 0.
  menus_.SetCampsiteAnchor(kHudPlayerId, kHudMovieCampsiteSalvageTab, kCampId);
  EXPECT_TRUE(Placement(menus_.LoadPlayerMovie(kHudMovieCampsiteSalvageTab, &player_, 0)).IsActive());
  // The main screen has its own anchor, and the one set for the salvage tab does not serve it.
  EXPECT_FALSE(Placement(menus_.LoadPlayerMovie(kHudMovieCampsiteMain, &player_, kAnchorId)).IsActive());
  // The address serves only as a pointer that is not null, so the test can see the load overwrite
  // it with the definition's missing layout.
  record.panelLayouts[0] = &record;  // replaced by the definition's (none)
  EXPECT_FALSE(Placement(menus_.LoadPlayerMovie(kHudMovieSkillsPanel, &player_, kAnchorId)).IsActive());
  EXPECT_EQ(record.panelLayouts[0], nullptr);
}

TEST_F(MenuManagerHudStateTest, TheLoadingMovieOfANetworkGamePlaysTheMultiplayerOverride) {
  DefineMovies({kHudMovieLoading});
  match_.online = true;
  IScaleformMovieInstance* loading = menus_.LoadPlayerMovie(kHudMovieLoading, nullptr, 0);
  ASSERT_NE(loading, nullptr);
  // The order matters: the override has to be set before it is played.
  EXPECT_EQ(Invokes(loading), (std::vector<std::string>{"_root.SetLoadingOverride", "_root.PlayLoadingOverride"}));
  // Looks the call up by its path, since the log holds the play call as well, and checks that the
  // override's name is its single argument.
  for (const flashkit::CallRecord& call : Full(loading)->View()->GetCallLog())
    if (std::string(call.path) == "_root.SetLoadingOverride") {
      ASSERT_EQ(call.argCount, 1u);
      EXPECT_STREQ(call.args[0].text, MenuManagerImpl::kMultiplayerLoadingOverride);
    }
}

TEST_F(MenuManagerHudStateTest, TheOverlayMoviesLoadOnceAndMovie8BlocksInputAsItGoes) {
  DefineMovies({kHudMovieOverlay8, kHudMovieOverlay94});
  menus_.LoadMovie94();
  menus_.LoadMovie94();
  menus_.LoadMovie8();
  uint32_t open = 0;
  // Each movie definition keeps its own instances, so they are added up. Three load calls give 2,
  // because the second LoadMovie94 finds its movie already open.
  for (ScaleformMovie* movie : manager().Movies()) open += movie->Instances().Count();
  EXPECT_EQ(open, 2u);
  EXPECT_FALSE(menus_.IsHudInputBlocked(0));
  // Letting movie 8 go starts the input block timer at index 1, a different one from the timer the
  // status menu's close sets at index 0.
  menus_.ReleaseMovie8();
  EXPECT_TRUE(menus_.IsHudInputBlocked(0));
  EXPECT_FLOAT_EQ(menus_.GetPlayerHud(0).inputBlockTimers[1], MenuManagerImpl::kMovie8InputBlockSeconds);
}

TEST_F(MenuManagerHudStateTest, FreezingHoldsThePauseManagerAndSetsThePauseState) {
  // Remembers whether this call supplied the pause manager, so that the test destroys it at the
  // end only in that case.
  const bool created = PauseManager::Create() != nullptr;
  menus_.FreezeGame(3);
  EXPECT_EQ(game_.pauseState, MenuManagerImpl::kPauseStateFrozen);
  EXPECT_TRUE(menus_.IsGameFrozen());
  // The second freeze does not add to the first: a single unfreeze brings the pause state back to
  // 0.
  menus_.FreezeGame(3);  // one hold whatever the count of freezes
  menus_.UnfreezeGame(3);
  EXPECT_EQ(game_.pauseState, 0);
  EXPECT_FALSE(menus_.IsGameFrozen());
  if (created) PauseManager::Destroy();
}

TEST_F(MenuManagerHudStateTest, SaveStorageEventsAndMarkerDurations) {
  const struct {
    int32_t event, flag, state;
  } events[] = {{2, 1, MenuManagerImpl::kSaveStorageStateReady}, {2, 0, 0}, {1, 1, 0}};
  for (const auto& e : events) {
    // Cleared before each row, so the ready state of the first row cannot be mistaken for a result
    // of the next two. Only event 2 with flag 1 sets it.
    game_.saveState = 0;
    MenuManagerImpl::OnSaveStorageEvent(e.event, e.flag);
    EXPECT_EQ(game_.saveState, e.state) << e.event << " " << e.flag;
  }
  HudPlayerRecord& record = Keyed();
  // With true the end is set from the time and the 9 is not stored. With false the value becomes 9
  // and the end is left as it was, so the 6.5 checked last is the first call's 4 plus the hold of
  // 2.5 seconds and has nothing to do with the new time of 6.
  menus_.SetMarkerDurations(kHudPlayerId, 4.0f, 9.0f, true);
  EXPECT_FLOAT_EQ(record.markerTime, 4.0f);
  EXPECT_FLOAT_EQ(record.markerEnd, 4.0f + MenuManagerImpl::kMarkerHoldSeconds);
  EXPECT_EQ(record.markerValue, 0.0f);
  menus_.SetMarkerDurations(kHudPlayerId, 6.0f, 9.0f, false);
  EXPECT_FLOAT_EQ(record.markerTime, 6.0f);
  EXPECT_FLOAT_EQ(record.markerValue, 9.0f);
  EXPECT_FLOAT_EQ(record.markerEnd, 6.5f) << "kept";
}

class RecordingDisplay final : public NotificationDisplayManagerBase {
 public:
  // Notes the argument and then clears as the base does, so the display still behaves normally
  // while the calls are counted.
  void Clear(bool all) override {
    clears.push_back(all);
    NotificationDisplayManagerBase::Clear(all);
  }
  std::vector<bool> clears;
};

TEST_F(MenuManagerHudStateTest, NotificationsTakeTheirStyleFromTheirKind) {
  EXPECT_EQ(menus_.AddNotification("no display", 0, 0, 0, 1, 0), -1);
  RecordingDisplay display;
  // Building a display makes it the current one, which is why the same kind of request failed with
  // -1 just before.
  ASSERT_EQ(GetNotificationDisplayManager(), &display);
  const struct {
    int32_t kind, style;
  } kinds[] = {{1, 1}, {2, 2}, {3, 0}, {0, 0}};
  for (const auto& k : kinds) {
    // Empties the display for each row, so that Current is the notification just added. These four
    // calls are the four true entries in the final list, and ClearNotifications adds the false.
    display.Clear(true);
    EXPECT_GE(menus_.AddNotification("Saved", 1, 2, 3, k.kind, 4), 0);
    ASSERT_NE(display.Current(), nullptr);
    EXPECT_EQ(display.Current()->style, k.style) << k.kind;
    EXPECT_STREQ(display.Current()->text, "Saved");
    EXPECT_EQ(display.Current()->words[2], 3);
    EXPECT_EQ(display.Current()->extraValue, 4);
  }
  menus_.ClearNotifications();
  EXPECT_EQ(display.clears, (std::vector<bool>{true, true, true, true, false}));
}

TEST_F(MenuManagerHudStateTest, SkillMasksAreTheOrOfTheOwnedItemsOfEachCategory) {
  packer::ProgressionSource source;
  // Makes one item of a category with its two masks. An item's index in the list below is the
  // number by which it is owned.
  auto item = [](int32_t type, uint32_t first, uint32_t second) {
    packer::ProgressionTraitSource trait;
    trait.type = type;
    trait.skillMasks[0] = first;
    trait.skillMasks[1] = second;
    return trait;
  };
  source.traits = {item(4, 0x1, 0x10), item(4, 0x2, 0x20), item(8, 0x4, 0x40), item(9, 0x8, 0x80), item(5, 0x100, 0)};
  const ::test::PackedProgressionRecord placed(source);
  // The progression data is global, so the former one is kept and put back at the end.
  const ProgressionData before = ProgressionData::Current();
  ProgressionData::SetCurrent(placed.View());
  ASSERT_TRUE(ProgressionData::Current().IsValid());
  Keyed();
  PlayerInfoList& infos = GetPlayerInfoList();
  // The player joins before her trait set is asked for, and the test cannot go on without that
  // set.
  infos.JoinLocal(0);
  PlayerTraitSet* traits = player_.GetTraitSet();
  ASSERT_NE(traits, nullptr);
  // Items 0 to 3 are owned and item 4 is not. Category 4 combines items 0 and 1, so its masks are
  // 0x1 | 0x2 = 0x3 and 0x10 | 0x20 = 0x30.
  for (uint32_t owned : {0u, 1u, 2u, 3u}) traits->Set(owned, true);
  // The masks are read from a cache in the record, so the refresh has to follow the change of
  // ownership.
  menus_.RefreshSkillMasks(kHudPlayerId);
  EXPECT_EQ(menus_.GetSkillMask(kHudPlayerId, 4, 0), 0x3u);
  EXPECT_EQ(menus_.GetSkillMask(kHudPlayerId, 4, 1), 0x30u);
  EXPECT_EQ(menus_.GetSkillMask(kHudPlayerId, 8, 1), 0x40u);
  EXPECT_EQ(menus_.GetSkillMask(kHudPlayerId, 5, 0), 0u) << "not owned";
  // Item 3 is owned, but its type 9 has no cached category, so its masks are not kept. An index
  // past the two masks also gives 0.
  EXPECT_EQ(menus_.GetSkillMask(kHudPlayerId, 9, 0), 0u) << "no such category";
  EXPECT_EQ(menus_.GetSkillMask(kHudPlayerId, 4, 2), 0u);
  infos.ReleaseAll();
  ProgressionData::SetCurrent(before);
}

// The weapon model shows the parts of the upgrade over those the category's owned items give.
TEST_F(MenuManagerHudStateTest, TheWeaponModelShowsAnUpgradesPartsOverTheCategorysCache) {
  packer::ProgressionSource source;
  packer::ProgressionTraitSource upgrade;
  upgrade.type = 6;
  // The first mask names parts to hide and the second names parts to show.
  upgrade.skillMasks[0] = 0x0F;
  upgrade.skillMasks[1] = 0x100;
  upgrade.modelParts = {{kModelPartSymbol, 2.5f}};
  packer::ProgressionTraitSource plain;
  plain.type = 2;  // no cached category
  plain.skillMasks[0] = 0x1;
  source.traits = {upgrade, plain};
  const ::test::PackedProgressionRecord placed(source);
  const ProgressionData before = ProgressionData::Current();
  ProgressionData::SetCurrent(placed.View());
  ASSERT_TRUE(ProgressionData::Current().IsValid());
  ASSERT_EQ(ProgressionData::Current().GetItem(0)->modelPartCount, 1u);
  // The component table must be built before a mesh component can be created for the model.
  MeshComponentTable().Construct("MeshComponentArray");
  Instance* model = Spawn(kModelId);
  MeshComponent* mesh = MeshComponent::Create(*model);
  ASSERT_NE(mesh, nullptr);
  HudPlayerRecord& record = Keyed();
  // The cache starts at kFirstSkillCategory, so category 6 is stored at the difference. It is
  // filled by hand here, without owned items or a refresh.
  record.skillMasks[6 - HudPlayerRecord::kFirstSkillCategory][0] = 0xF0;
  record.skillMasks[6 - HudPlayerRecord::kFirstSkillCategory][1] = 0x2000;

  EXPECT_EQ(menus_.SetWeaponModelParts(kModelId, kHudPlayerId, 0), mesh);
  // The upgrade's masks join the cached ones: ~(0x0F | 0xF0) | 0x100 | 0x2000 is 0xFFFFFF00. The
  // sum is made in 32 bits and then widened, which leaves the high word 0.
  EXPECT_EQ(GetMeshPartMask(*model), uint64_t{(~0xFFu | 0x100u | 0x2000u)}) << "high word 0";
  // The upgrade's model part also reaches the model, as a float variable under the part's symbol.
  EXPECT_FLOAT_EQ(VariableRef(*model, Symbol::FromId(kModelPartSymbol)).GetFloat(), 2.5f);
  EXPECT_EQ(menus_.SetWeaponModelParts(kModelId, kHudPlayerId, 1), mesh);
  // Type 2 has no cache, so only the item's own mask counts: ~0x1 is 0xFFFFFFFE. The bits of the
  // earlier upgrade do not linger, since the mask is built anew on each call.
  EXPECT_EQ(GetMeshPartMask(*model), uint64_t{~0x1u}) << "a category without a cache uses 0 for both";
  EXPECT_EQ(menus_.SetWeaponModelParts(kModelId, kHudPlayerId, 2), nullptr) << "no such item";
  EXPECT_EQ(menus_.SetWeaponModelParts(kModelId + 1, kHudPlayerId, 0), nullptr) << "no such model";
  // The mesh leaves the table while its model still exists; the fixture frees the instances later.
  MeshComponentTable().Remove(mesh);
  ProgressionData::SetCurrent(before);
}

TEST_F(MenuManagerHudStateTest, DirectionAnglesTurnClockwiseFromTheCameraOnTheGroundPlane) {
  ForwardCamera camera;
  ScopedService<PlayerCameraReads> cameraScope(PlayerCameraReadsSlot(), camera);
  Instance* target = Spawn(90);
  // Asked before Keyed, so the record has no player yet and the angle falls back to 0.
  EXPECT_EQ(menus_.GetDirectionAngle(kHudPlayerId, target), 0) << "no player on the record";
  Keyed();
  player_.instance->position = {10.0f, 20.0f, 0.0f, 0.0f};
  struct Case {
    float x, y, z;
    int32_t degrees;
  };
  // The player stands at 10, 20 and the camera's ground heading is +y. A target at 20, 30 is
  // offset by 10, 10 and gives 45, and one at 20, 20 lies along +x and gives 90. Angles to the
  // left count on to 270 and 315 instead of going negative. Height plays no part, and a target
  // with no ground offset gives 0.
  const Case cases[] = {{10, 30, 50, 0},  {20, 30, 0, 45},  {20, 20, -9, 90}, {10, 10, 0, 180},
                        {0, 20, 0, 270}, {0, 30, 0, 315}, {10, 20, 40, 0}};  // the last straight above her
  for (const Case& c : cases) {
    target->position = {c.x, c.y, c.z, 0.0f};
    EXPECT_EQ(menus_.GetDirectionAngle(kHudPlayerId, target), c.degrees) << c.x << ", " << c.y;
  }
  EXPECT_EQ(menus_.GetDirectionAngle(kHudPlayerId, nullptr), 0);
  camera.present = false;
  // With a camera this position gives 90, so the 0 can only come from the failed camera read.
  target->position = {20, 20, 0, 0};
  EXPECT_EQ(menus_.GetDirectionAngle(kHudPlayerId, target), 0) << "no camera";
}

TEST_F(MenuManagerHudStateTest, ActionStatesAreTheRecordPlayers) {
  // The bytes stand in for action states that are compared by address, so their content does not
  // matter.
  alignas(8) static const unsigned char kStates[64] = {};
  const auto* states = reinterpret_cast<const InputActionState*>(kStates);
  HudPlayerRecord& record = Keyed();
  record.actionStates = states;
  EXPECT_EQ(menus_.GetPlayerActionState(kHudPlayerId), states);
  EXPECT_EQ(menus_.GetPlayerActionState(404), states) << "no record of that id: the first one's";
}

TEST_F(MenuManagerHudStateTest, CharacterModelsAreThoseTheGlobalUiInfoOffersInThisKindOfGame) {
  packer::GlobalUiInfoSource source;
  source.characterModels = {{7, kUiModelSinglePlayer}, {8, kUiModelMultiplayer},
                            {9, kUiModelSinglePlayer | kUiModelMultiplayer}};
  const ::test::PlacedLayout placed(packer::GlobalUiInfoRecord(source));
  GlobalUiInfo::SetCurrent(GlobalUiInfo(placed.data(), static_cast<uint32_t>(placed.size())));
  ASSERT_TRUE(GlobalUiInfo::Current().IsValid());
  // Model 7 is allowed offline once the record has its player, as the first row shows, so the
  // missing player is what refuses it here.
  EXPECT_FALSE(menus_.IsCharacterModelAllowed(7)) << "no player on the record";
  Keyed();
  const struct {
    int32_t model;
    bool offline, online;
  } cases[] = {{7, true, false}, {8, false, true}, {9, true, true}, {10, false, false}, {-1, false, false}};
  // Each model is asked for in both kinds of game, with only the online switch changed in between.
  // Model 9 carries both flags and passes twice, while 10 and -1 are not in the list and fail
  // twice.
  for (const auto& c : cases) {
    match_.online = false;
    EXPECT_EQ(menus_.IsCharacterModelAllowed(c.model), c.offline) << c.model;
    match_.online = true;
    EXPECT_EQ(menus_.IsCharacterModelAllowed(c.model), c.online) << c.model;
  }
  match_.online = false;
}

TEST_F(MenuManagerHudStateTest, SetUpListensToTheSessionAndToTheSaveBackEnd) {
  menus_.InitMenus();
  EXPECT_EQ(match_.sessionMask, UiMatchServices::kEverySessionEvent);
  ASSERT_NE(match_.sessionListener, nullptr);
  // Calls the registered listener as the session would, and the manager's count shows that the
  // event arrived.
  match_.sessionListener->Call(0x40000, nullptr);
  EXPECT_EQ(menus_.SessionEventsHeard(), 1u);
  // Emptying the fake's pointer makes a second registration visible: it would fill the pointer
  // again.
  match_.sessionListener = nullptr;
  menus_.InitMenus();
  EXPECT_EQ(match_.sessionListener, nullptr) << "registered once";
  ASSERT_NE(game_.saveActivity, nullptr);
  // Calls the function that InitMenus handed to the save back end. The ready event with flag 1
  // must lead to the same ready state as a direct call of OnSaveStorageEvent.
  game_.saveActivity(MenuManagerImpl::kSaveEventReady, 1);
  EXPECT_EQ(game_.saveState, MenuManagerImpl::kSaveStorageStateReady);
}

}  // namespace
}  // namespace zyn::test
