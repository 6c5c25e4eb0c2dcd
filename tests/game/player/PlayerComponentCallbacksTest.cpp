// The callbacks the player hangs on her components: the cloth is re-seated once when her
// skeleton jumps (bone 1 moving more than 50 in a frame; in distance mode the root-to-bone-1
// distance changing by more than 50, never at the first step), side wind is bent downward,
// her health feeds her and asks her damage filter, and her input actions stay home offline.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/physics/cloth/ClothComponent.h"
#include "game/physics/cloth/ClothComponentArray.h"
#include "game/physics/cloth/ClothParts.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/presentation/PlayerSoundService.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"

namespace player_component_callbacks_test {

// Runs the player's component callbacks against test doubles set behind the cloth, sound and
// network service slots. The fixture gives an instance cloth and health first and makes the player
// last, so her creation finds both components. The cloth tests pose two frames of bone matrices,
// run one physics step and read the re-seat from the double's swap count and from flags. The other
// tests call a callback or change her health, then read what was written or recorded.
constexpr uint32_t kBones = 2;

// A two-bone skeleton (root, bone 1) with this frame's and the last frame's matrices, and the
// wind the world blows.
class SkeletonParts final : public zyn::ClothParts {
 public:
  const zyn::ClothModelDef* ModelCloth(zyn::Instance&) override { return nullptr; }
  zyn::Matrix* SkeletonMatrices(zyn::Instance&, bool previous, uint32_t* count) override {
    *count = kBones;
    return previous ? last.data() : now.data();
  }
  bool BindPosition(zyn::Instance&, uint32_t, zyn::Vector3*, uint32_t*) override { return false; }
  uint32_t BaseBoneCount(zyn::Instance&) override { return kBones; }
  bool TransformReady(zyn::Instance&) override { return true; }
  // The buffers really change places, so the two swaps of a re-seat leave `now` and `last` as Pose
  // wrote them, while the count still shows that they happened.
  void SwapMatrixBuffers(zyn::Instance&) override {
    std::swap(now, last);
    ++swaps;
  }
  uint32_t InstanceFlags(zyn::Instance&) override { return 0; }
  bool DrawableVisible(zyn::Instance&) override { return true; }
  void MarkDrawableDirty(zyn::Instance&) override {}
  bool MarkerMatrix(zyn::Instance&, zyn::ClothMarkerRef, bool, zyn::Matrix*) override { return false; }
  zyn::Vector3 WindAt(const zyn::Vector3&) override { return wind; }
  void SetSoundWind(zyn::Instance&, float) override {}
  void StartEffect(zyn::Instance&, int32_t, uint32_t) override {}
  void StopEffects(zyn::Instance&, uint32_t) override {}
  void SetBurnValues(zyn::Instance&, const zyn::Vector3*, uint32_t, uint32_t) override {}

  // Places bone 1 at `bone` in this frame (root at the origin); the last frame keeps `from`.
  void Pose(const zyn::Vector3& from, const zyn::Vector3& bone) {
    now[0].BuildTranslation({0.0f, 0.0f, 0.0f, 1.0f});
    // The root stays at the origin in both frames, so only bone 1 moves and its distance from the
    // root is the length of its position.
    last[0] = now[0];
    last[1].BuildTranslation(from);
    now[1].BuildTranslation(bone);
  }

  std::array<zyn::Matrix, kBones> now{};
  std::array<zyn::Matrix, kBones> last{};
  zyn::Vector3 wind{};
  int swaps = 0;
};

class RecordingSounds final : public zyn::PlayerSoundService {
 public:
  void PlaySoundListEntry(zyn::Instance&, int32_t) override {}
  void SetHealthPercent(float percent) override { fed.push_back(percent); }
  std::vector<float> fed;
};

class SessionNetwork final : public zyn::LeastPlayerNetwork {
 public:
  bool IsOffline() override { return offline; }
  void SendInputAction(zyn::Instance&) override { ++sent; }
  bool offline = true;
  int sent = 0;
};

class PlayerComponentCallbacksTest : public testing::Test {
 protected:
  // Members are initialised before this body runs, so the doubles are already in their slots when
  // PlayerCreation is called. The player list and the component arrays are shared by all the
  // tests, hence the clearing and constructing first.
  PlayerComponentCallbacksTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    zyn::ClothComponentArray().Construct("ClothComponentArray");
    zyn::HealthComponentArray().Construct("HealthComponentArray");
    hero = &world.Add(80, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(*hero);
    // Her cloth (inert: no model) and her health are there before she is made.
    cloth = zyn::ClothComponentArray().Add(hero->handle.slotIndex, hero->handle.uniqueId);
    cloth->owner = hero;
    packer::AppendHealthData(layout, {});
    placed = std::make_unique<::test::PlacedLayout>(layout);
    health = zyn::CreateHealthComponent(*hero, placed->As<zyn::HealthData>(0));
    health->maximumHealth = 100;
    health->currentHealth = 100;
    zyn::PlayerCreation(hero);
    player = zyn::Player::Of(hero);
  }
  // The player list is cleared while her cloth and health still exist; then the shared arrays are
  // emptied for the next test.
  ~PlayerComponentCallbacksTest() override {
    zyn::GetPlayerList().Clear();
    zyn::HealthComponentArray().RemoveAll();
    zyn::ClothComponentArray().RemoveAll();
  }

  // One physics step; whether the cloth was re-seated (stepped: two buffer swaps).
  bool Step(const zyn::Vector3& from, const zyn::Vector3& bone) {
    parts.Pose(from, bone);
    const int swaps = parts.swaps;
    // An earlier step may have left the skip flag set; with it cleared, the flag read below was
    // set by this step.
    cloth->flags &= static_cast<uint8_t>(~zyn::kClothSkipUpdate);
    zyn::Player::OnPhysicsStep(hero);
    const bool stepped = parts.swaps != swaps;
    // The swap count, the player's clothReset and the cloth's skip flag must agree. ASSERT would
    // not compile here, as it returns no value from a function that returns bool.
    EXPECT_EQ(stepped, player->clothReset != 0);
    EXPECT_EQ(stepped, (cloth->flags & zyn::kClothSkipUpdate) != 0) << "a re-seated cloth skips the frame's update";
    return stepped;
  }

  // Each double is declared before the scoped service that refers to it, so it is built earlier
  // and destroyed later than its service.
  SkeletonParts parts;
  zyn::ScopedService<zyn::ClothParts> useParts{zyn::ClothPartsSlot(), parts};
  RecordingSounds sounds;
  zyn::ScopedService<zyn::PlayerSoundService> useSounds{zyn::PlayerSoundServiceSlot(), sounds};
  SessionNetwork network;
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork{zyn::PlayerNetworkSlot(), network};
  // Instances point at data inside this record, so it is declared before the world and outlives
  // it.
  test_player::PlayerRecordBytes record;
  ::test::InstanceWorld world;
  packer::ByteLayout layout;
  std::unique_ptr<::test::PlacedLayout> placed;
  zyn::Instance* hero = nullptr;
  zyn::ClothComponent* cloth = nullptr;
  zyn::HealthComponent* health = nullptr;
  zyn::Player* player = nullptr;
};

TEST_F(PlayerComponentCallbacksTest, HerCreationInstallsTheCallbacks) {
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(cloth->preUpdate, &zyn::Player::OnClothWind);
  EXPECT_GT(cloth->control, 0) << "the cloth takes the wind the callback writes";
  EXPECT_EQ(health->changedCallback, &zyn::Player::OnHealthChanged);
  EXPECT_EQ(health->damageFilter, &zyn::Player::FilterDamage);
  // All 100 points are taken and then given back, so the last percentage fed is 0 and then 100.
  health->ApplyHealthChange(-100, true, nullptr, false);
  ASSERT_FALSE(sounds.fed.empty());
  EXPECT_EQ(sounds.fed.back(), 0.0f) << "a change of health feeds her percentage";
  health->ApplyHealthChange(100, true, nullptr, false);
  EXPECT_EQ(sounds.fed.back(), 100.0f);
}

// The steps share one player and their order matters: the fourth, without movement, must clear the
// reset that the third left set.
TEST_F(PlayerComponentCallbacksTest, ATeleportReseatsTheClothOnceForThatStepOnly) {
  const zyn::Vector3 standing{0.0f, 0.0f, 100.0f, 1.0f};
  const zyn::Vector3 nudged{40.0f, 0.0f, 100.0f, 1.0f};
  const zyn::Vector3 far{0.0f, 51.0f, 100.0f, 1.0f};
  EXPECT_FALSE(Step(standing, standing));
  EXPECT_FALSE(Step(standing, nudged)) << "40 in a frame is no jump";
  EXPECT_TRUE(Step(standing, far)) << "51 in a frame is a teleport";
  EXPECT_FALSE(Step(far, far)) << "the flag lasts one step";
}

TEST_F(PlayerComponentCallbacksTest, DistanceModeNeverResetsAtTheFirstStep) {
  cloth->flags |= zyn::kClothTeleported;
  const zyn::Vector3 near{0.0f, 0.0f, 10.0f, 1.0f};
  const zyn::Vector3 away{500.0f, 0.0f, 10.0f, 1.0f};
  // The distance is 10 in the last frame and about 500.1 in this one, far more than 50 apart, yet
  // nothing may be reset.
  EXPECT_FALSE(Step(near, away)) << "no spread measured before the first step";
  cloth->flags |= zyn::kClothTeleported;
  // Bone 1 itself moves about 686 here, a teleport in the other mode. Only the distance counts
  // now, and it changes by about 20.
  EXPECT_FALSE(Step(away, {0.0f, 0.0f, 480.0f, 1.0f})) << "the skeleton kept its size (500 to 480)";
  cloth->flags |= zyn::kClothTeleported;
  // The 470 is the 480 measured in the step before, less the 10 of this pose.
  EXPECT_TRUE(Step(away, near)) << "the root-to-bone-1 distance shrank by 470";
}

TEST_F(PlayerComponentCallbacksTest, SideWindIsBentDownwardAndOtherWindPassesUnchanged) {
  struct Case {
    zyn::Vector3 wind, expected;
  };
  // Bending by 45 degrees keeps the strength: 10 becomes 7.071 along -x and 7.071 down, and the
  // root of 50 + 50 is 10 again.
  const float bent = 10.0f * 0.70710678f;
  const Case cases[] = {
      {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
      {{10.0f, 0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f, 0.0f}},
      {{0.0f, 10.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f, 0.0f}},
      {{-10.0f, 0.0f, 0.0f, 0.0f}, {-bent, 0.0f, -bent, 0.0f}},
  };
  for (const Case& c : cases) {
    parts.wind = c.wind;
    // The callback reads the double's wind and writes windOverride. The calm case would also show
    // a division by a zero length, since EXPECT_NEAR fails on a NaN.
    zyn::Player::OnClothWind(hero);
    EXPECT_NEAR(cloth->windOverride.x, c.expected.x, 1e-4f) << c.wind.x << "," << c.wind.y;
    EXPECT_NEAR(cloth->windOverride.y, c.expected.y, 1e-4f) << c.wind.x << "," << c.wind.y;
    EXPECT_NEAR(cloth->windOverride.z, c.expected.z, 1e-4f) << c.wind.x << "," << c.wind.y;
  }
}

TEST_F(PlayerComponentCallbacksTest, TheDamageFilterTakesGatedAndDisabledHits) {
  struct Case {
    uint32_t damageFlags;
    uint8_t gate;
    bool offline;
    int32_t kind;
    bool taken;
  };
  // A taken hit is one for which the filter returns true and `accept` ends at 0. The off flag
  // takes a hit even with the gate at 0. The gate takes kind 2 offline, but lets kinds 1 and 6
  // through, and kind 2 as well when online.
  const Case cases[] = {
      {zyn::Player::kDamageFilterOff, 0, true, 1, true},
      {0, 0, true, 2, false},
      {0, 1, true, 2, true},
      {0, 1, true, 1, false},
      {0, 1, true, 6, false},
      {0, 1, false, 2, false},
  };
  for (const Case& c : cases) {
    player->damageFlags = c.damageFlags;
    player->singlePlayerDamageGate = c.gate;
    network.offline = c.offline;
    zyn::DamageFilterEvent event;
    event.kind = c.kind;
    EXPECT_EQ(zyn::Player::FilterDamage(hero, event), c.taken) << c.damageFlags << " " << int{c.gate} << " " << c.kind;
    EXPECT_EQ(event.accept, c.taken ? 0u : 1u);
  }
}

TEST_F(PlayerComponentCallbacksTest, Action492StaysHomeOfflineAndWithoutItsTruth) {
  player->OnInputAction(492);
  EXPECT_EQ(network.sent, 0) << "offline";
  network.offline = false;
  // The session is online now, so 491 is held back by its number and 492 by the truth that is not
  // set.
  player->OnInputAction(491);
  player->OnInputAction(492);
  EXPECT_EQ(network.sent, 0) << "another action, or no truth 666 in her main controller";
}

}  // namespace player_component_callbacks_test
