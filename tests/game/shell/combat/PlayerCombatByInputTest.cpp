// Her fight played by input: a short input track goes through the whole input chain (the
// track's pad, remapping, the action map, her tracker's control records) into a player born
// from a small object source, whose controllers' button transitions start her melee attack,
// her aim and her shots. The attack sweeps a deer-like target in front of her and the hit
// reaches its health; each pull of the trigger while she aims asks her bow for a shot with her
// aim point through the equipped slot's use request.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/neighbours/InventoryNotices.h"
#include "game/components/neighbours/PlayerNeighbour.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/combat/PlayerShotTally.h"
#include "game/player/Player.h"
#include "game/player/aim/AimResult.h"
#include "game/player/aim/AimTarget.h"
#include "game/player/aim/AimWorld.h"
#include "game/player/melee/MeleeAttackActivity.h"
#include "game/player/melee/MeleeSweepHit.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/shell/camera/PlayerControlStateView.h"
#include "game/shell/camera/TrackerPlayerControls.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/input/InputTrack.h"
#include "game/shell/input/InputTrackReplay.h"
#include "game/shell/objectmodel/GameInventoryNotices.h"
#include "tests/engine/instance/components/DamageTestServices.h"
#include "tests/game/components/inventory/InventoryFixtures.h"
#include "tests/game/player/aim/AimWorldFake.h"
#include "tests/game/player/melee/FakeMeleeNpcs.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/shell/input/InputTestSupport.h"
#include "tests/game/shell/input/JumpActionBank.h"
#include "tests/support/LowPlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "tools/packer/objects/items/InventoryDataWriter.h"
#include "tools/packer/objects/items/ItemDefinitionWriter.h"

namespace player_combat_by_input {

/// Her controls, as the general bank's action map names them: the melee attack (pad X,
/// logical 1), the aim (left trigger, logical 4) and the fire (right trigger, logical 5).
constexpr int kControlMeleeAttack = 20;
constexpr int kControlAim = 188;
constexpr int kControlFire = 175;
constexpr uint16_t kLogicalX = 1;
constexpr uint16_t kLogicalLeftTrigger = 4;
constexpr uint16_t kLogicalRightTrigger = 5;

/// A player with one swing (10 damage to what stands 0 to 150 ahead, within 45 degrees, on
/// frames 5 to 9) and two controllers. Controller 0: standing (0, aim-target mode off, entry
/// 431); the melee button down takes her into the swing (1), back to standing after 15 frames;
/// the aim held takes her into her aiming stance (2: aim-target mode on), released back.
/// Controller 1: holstered (0); the aim held takes her to aiming (1: her bow drawn and re-armed,
/// entries 307 and 316), released back; the fire pressed within the last half frame (entry 36
/// under entry 403: a fresh press, not a held one) takes her from aiming to firing (2: the
/// equipped slot's use, entry 286), back to aiming after 4 frames.
constexpr const char* kFighter = R"(id 12
record player
melee attack 10 0 200
melee hit-window 5 9
melee sweep 5 9
melee shape first 0 150 -100 100 -45 45
melee move-id 1
control definition default=0 layer=0
control state
control   entries 3
control   transitions 0 2
control   value 431 bool 0
control state
control   entries 3 261
control   transitions 1
control   value 422 attack 0
control state
control   entries 3
control   transitions 3
control   value 431 bool 1
control transition target=1
control   condition entry=31 operand=20
control transition target=0
control   condition entry=3 operand=15
control transition target=2
control   condition entry=31 operand=188
control transition target=0
control   condition entry=31 operand=188 negate=1
control definition default=0 layer=1
control state
control   entries 3
control   transitions 0
control state
control   entries 3 307 316
control   transitions 1 2
control   value 403 float 0.5
control state
control   entries 3 286
control   transitions 3
control transition target=1
control   condition entry=31 operand=188
control transition target=0
control   condition entry=31 operand=188 negate=1
control transition target=2
control   condition entry=36 operand=175
control transition target=1
control   condition entry=3 operand=4
)";

/// The states of her two controllers frame by frame, and whether her aim-target mode is on.
struct Frame {
  int32_t body;
  int32_t weapon;
  bool aimTargetMode;
};

/// The index of the controller's current state among its first four; -1 for none of them.
int32_t StateIndex(const zyn::StateControl& sc) {
  for (uint32_t i = 0; i < 4; ++i) {
    if (sc.currentState != nullptr && sc.currentState == sc.Data().State(i)) return static_cast<int32_t>(i);
  }
  return -1;
}

class PlayerCombatByInput : public ::testing::Test {
 protected:
  PlayerCombatByInput() {
    player().ownControls = {new zyn::TrackerPlayerControls(hero()), [](zyn::PlayerControls* c) { delete c; }};
    player().ownControls->SetPad(0, true);
    // The deer stands 100 ahead of her (she faces -y): an NPC of the melee code with health.
    deer->position = {0.0f, -100.0f, 0.0f, 0.0f};
    deer->flags |= zyn::Instance::kNpcFlag;
    npcs.states[deer];
    npcs.order.push_back(deer);
    packer::HealthDataContents contents;
    contents.startingHealth = contents.baseMaximum = kDeerHealth;
    packer::ByteLayout layout;
    packer::AppendHealthData(layout, contents);
    healthData = std::make_unique<test::LowPlacedLayout>(layout);
    zyn::CreateHealthComponent(*deer, healthData->As<zyn::HealthData>(0));
    zyn::MeleeHitsDelivered() = 0;
  }
  ~PlayerCombatByInput() override {
    zyn::RemoveHealthComponent(*deer);
    player().ownControls.reset();
    zyn::Input::Shutdown();
    zyn::RemoveInputTrackReplay();
    zyn::GetInputMode() = {};
  }

  zyn::Player& player() { return *fighter.player; }
  zyn::Instance* hero() { return fighter.hero; }

  /// Plays the track and answers her controllers' states after each frame.
  std::vector<Frame> Play(const std::string& text) {
    zyn::InputTrack track;
    zyn::InputTrackError error;
    EXPECT_TRUE(zyn::ParseInputTrack(text, &track, &error)) << error.reason;
    zyn::InstallInputTrackReplay(std::move(track));
    EXPECT_TRUE(zyn::Input::Init());
    zyn::InputTrackReplay* replay = zyn::GetInputTrackReplay();
    replay->Start();
    std::vector<Frame> frames;
    while (!replay->Ended()) {
      clock.Advance(33);
      replay->Deliver(nullptr);
      zyn::Input::Update(false);
      player().ownControls->Update();
      fighter.Owner().Update(player());
      // Her combat step: while aim-target mode is on her aim follows the camera's look.
      zyn::UpdateAimTarget(player().combat->aim, zyn::PlayerCombat::kObjectDataAimElement, &player().combat->aimTarget);
      replay->EndFrame();
      frames.push_back({StateIndex(fighter.Controller(0)), StateIndex(fighter.Controller(1)),
                        (player().combat->flags & zyn::PlayerCombat::kAimTargetMode) != 0});
    }
    return frames;
  }

  static constexpr int32_t kDeerHealth = 60;
  inputtest::ManualClock clock;
  inputtest::JumpActionBank bank{"combat_input_config",
                                 {{kLogicalX, kControlMeleeAttack},
                                  {kLogicalLeftTrigger, kControlAim},
                                  {kLogicalRightTrigger, kControlFire}}};
  test::PlayerStateControlRig fighter{kFighter};
  zyn::ScopedService<zyn::PlayerControlState> useView{zyn::PlayerControlStateSlot(), zyn::TrackedPlayerControlState()};
  test::FakeMeleeNpcs npcs;
  zyn::ScopedService<zyn::MeleeNpcs> useNpcs{zyn::MeleeNpcsSlot(), npcs};
  test::FakeDamageServices damage;
  zyn::Instance* deer = &fighter.rig.world.Add(502);
  std::unique_ptr<test::LowPlacedLayout> healthData;
};

TEST_F(PlayerCombatByInput, TheMeleeButtonStartsHerSwingWhichHitsTheDeerInFrontOfHerOnce) {
  const std::vector<Frame> frames = Play("3 pad x 1\n5 pad x 0\n30 end\n");
  std::vector<int32_t> body;
  for (const Frame& f : frames) body.push_back(f.body);
  // She stands until the button goes down on frame 3, swings for 15 frames, then stands.
  for (int32_t i = 0; i < 30; ++i) EXPECT_EQ(body[i], i >= 3 && i < 18 ? 1 : 0) << "frame " << i;
  EXPECT_EQ(zyn::FindHealthComponent(deer)->currentHealth, kDeerHealth - 10) << "one hit of 10";
  EXPECT_EQ(zyn::MeleeHitsDelivered(), 1u) << "her hit memory keeps a second sweep frame off";
}

/// The use requests her bow was sent, with the shooter and the aim point each carried.
struct UseRequest {
  zyn::InstanceHandle shooter;
  zyn::Vector3 aim;
};
std::vector<UseRequest>& BowRequests() {
  static std::vector<UseRequest> requests;
  return requests;
}
void BowMessage(zyn::Instance*, uint32_t message, const void* data) {
  if (message != zyn::kMsgUseItem || data == nullptr) return;
  const auto* request = static_cast<const zyn::WeaponShotParams*>(data);
  BowRequests().push_back({request->shooter, request->aimPoint});
}
uintptr_t BowQuery(zyn::Instance*, uint32_t) { return 0; }

/// Her bow (item kind 1, object 300) in her inventory's current slot, held by her; the player
/// neighbour knows her as a player and the game's notices have her fill her use requests.
class PlayerBowByInput : public PlayerCombatByInput {
 protected:
  static constexpr uint32_t kBowObject = 300;

  PlayerBowByInput() {
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
    BowRequests().clear();
    zyn::PlayerShotRequests() = 0;
    players.players = {hero()};
    zyn::InstallGameInventoryNotices();
    Place(data, [](packer::ByteLayout& l) { packer::AppendInventoryData(l, packer::InventoryDataContents{}); });
    Place(definition, [](packer::ByteLayout& l) { packer::AppendItemDefinition(l, inventory_test::PlainItem(1)); });
    inventory = zyn::CreateInventoryComponent(*hero(), data->As<zyn::InventoryData>(0));
    bowObject.objectId = kBowObject;
    bowObject.objectType = kBowObject;
    bow->objectData = &bowObject;
    zyn::CreateInventoryMemberComponent(*bow, definition->As<zyn::ItemDefinition>(0));
    inventory->AddItem(bow, true);
    inventory->currentSlotKey = kBowObject;
    player().inventory = inventory;
    // Her camera, behind and above her, looks at the post 20 ahead and 3 up: its aim ray hits it.
    aimWorld.view.position = {0.0f, 5.0f, 4.0f, 1.0f};
    aimWorld.view.forward = {0.0f, -1.0f, 0.0f, 0.0f};
    zyn::AimResult post;
    post.hit = 1;
    post.origin = aimWorld.view.position;
    post.hitPoint = kPost;
    post.endPoint = {0.0f, -3000.0f, 4.0f, 1.0f};
    aimWorld.results[aimWorld.tuning.aimElement] = post;  // the element her object data names
  }
  ~PlayerBowByInput() override {
    player().inventory = nullptr;
    zyn::InventoryComponentArray().Construct("InventoryComponentArray");
    zyn::InventoryMemberComponentArray().Construct("InventoryMemberComponentArray");
  }

  template <typename Write>
  static void Place(std::unique_ptr<test::LowPlacedLayout>& to, Write write) {
    packer::ByteLayout layout;
    write(layout);
    to = std::make_unique<test::LowPlacedLayout>(layout);
  }

  const zyn::Vector3 kPost = {0.0f, -20.0f, 3.0f, 0.0f};
  test_player::AimWorldFake aimWorld;
  zyn::ScopedService<zyn::AimWorld> useAimWorld{zyn::AimWorldSlot(), aimWorld};
  inventory_test::FakePlayers players;
  zyn::ScopedService<zyn::PlayerNeighbour> usePlayers{zyn::PlayerNeighbourSlot(), players};
  inventory_test::FakeWeapons weapons;
  zyn::ScopedService<zyn::ItemWeaponAccess> useWeapons{zyn::ItemWeaponAccessSlot(), weapons};
  inventory_test::FakeGame game;
  zyn::ScopedService<zyn::InventoryGameServices> useGame{zyn::InventoryGameServicesSlot(), game};
  zyn::ScopedService<zyn::InventoryNotices> keepNotices{zyn::InventoryNoticesSlot(), zyn::InventoryNoticesSlot().Get()};
  std::unique_ptr<test::LowPlacedLayout> data;
  std::unique_ptr<test::LowPlacedLayout> definition;
  zyn::ObjectData bowObject;
  zyn::Instance* bow = &fighter.rig.world.Add(503, &BowMessage, &BowQuery);
  zyn::InventoryComponent* inventory = nullptr;
};

TEST_F(PlayerBowByInput, WhileTheLeftTriggerHoldsHerAimEachPullOfTheRightOneAsksHerBowForAShotWhereHerCameraLooks) {
  // A pull before she aims does nothing; she aims from frame 10 to 40, pulling on frames 14 and
  // 24 (the second pull held for 8 frames: one shot); after the aim a pull does nothing again.
  const std::vector<Frame> frames = Play(
      "2 pad rt 1\n4 pad rt 0\n10 pad lt 1\n14 pad rt 1\n16 pad rt 0\n24 pad rt 1\n32 pad rt 0\n"
      "40 pad lt 0\n44 pad rt 1\n46 pad rt 0\n50 end\n");
  std::vector<int32_t> weapon;
  for (const Frame& f : frames) weapon.push_back(f.weapon);
  for (int32_t i = 0; i < 50; ++i) {
    const bool firing = (i >= 14 && i < 18) || (i >= 24 && i < 28);
    const bool aiming = i >= 10 && i < 40;
    EXPECT_EQ(weapon[i], firing ? 2 : aiming ? 1 : 0) << "frame " << i;
    EXPECT_EQ(frames[i].body, aiming ? 2 : 0) << "frame " << i;
    EXPECT_EQ(frames[i].aimTargetMode, aiming) << "frame " << i;
  }
  ASSERT_EQ(BowRequests().size(), 2u) << "one use of the slot per pull while aiming";
  // Each shot aims where her camera looks (the post its ray hits), not at the world's origin.
  for (const UseRequest& r : BowRequests()) {
    EXPECT_EQ(r.shooter, zyn::HandleOf(hero()));
    EXPECT_EQ(r.aim.x, kPost.x);
    EXPECT_EQ(r.aim.y, kPost.y);
    EXPECT_EQ(r.aim.z, kPost.z);
  }
  EXPECT_EQ(zyn::PlayerShotRequests(), 2u);
}

}  // namespace player_combat_by_input
