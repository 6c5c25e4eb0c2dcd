// What carries the player and what she weighs: her mass with the bodies she carries, and the
// motion of the owner of the markup she moves along; the instances related to her by number
// and the orientation that stands on a normal.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/components/health/DamageInfo.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/world/markup/Markup.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "game/physics/families/projectiles/ProjectileComponent.h"
#include "game/player/services/network/PlayerNetwork.h"
#include "game/player/services/PlayerResponsibleService.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace player_carriers_test {

class PlayerCarriersTest : public ::testing::Test {
 protected:
  PlayerCarriersTest() {
    zyn::ConstructRigidbodyComponentArray();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  MotionRig rig;
  zyn::Player& player = *rig.player;
};

TEST_F(PlayerCarriersTest, HerMassAddsTheBodiesSheCarries) {
  rig.record.Set<float>(zyn::PlayerRecordField::kMass, 70.0f);
  EXPECT_EQ(player.GetMassWithCarried(), 70.0f);
  zyn::InventoryComponent inventory;
  player.inventory = &inventory;
  zyn::Instance& crate = rig.world.Add(43);
  zyn::Instance& lamp = rig.world.Add(44);  // no body: weighs nothing
  inventory.slotReferences[0] = zyn::HandleOf(&crate);
  inventory.slotReferences[1] = zyn::HandleOf(&lamp);
  zyn::PhysicsBody body;
  body.Reset(nullptr);
  body.mass = 12.5f;
  zyn::CreateRigidbodyComponent(crate, nullptr)->body = &body;
  EXPECT_EQ(player.GetMassWithCarried(), 82.5f);
  zyn::RemoveRigidbodyComponent(crate);
  player.inventory = nullptr;
}

TEST_F(PlayerCarriersTest, TheCarrierMotionFollowsTheMarkupsOwner) {
  zyn::Markup markup;
  player.carriedMotion = {9.0f, 9.0f, 9.0f, 0.0f};
  player.UpdateCarrierMotion(&markup);
  EXPECT_TRUE(player.carriedMotion.IsZero()) << "no owner: no motion";
  player.carriedMotion = {9.0f, 9.0f, 9.0f, 0.0f};
  player.UpdateCarrierMotion(nullptr);
  EXPECT_TRUE(player.carriedMotion.IsZero());

  // An owner moved by its root between the last two poses.
  zyn::Instance& lift = rig.world.Add(40);
  markup.owner = &lift;
  zyn::TransformComponent* bones = zyn::TransformComponent::Create(lift);
  bones->AllocateMatrices(1, true);
  bones->RootMatrix()->BuildTranslation({1.0f, 2.0f, 23.0f, 0.0f});
  bones->PreviousRootMatrix()->BuildTranslation({1.0f, 2.0f, 3.0f, 0.0f});
  player.UpdateCarrierMotion(&markup);
  EXPECT_EQ(player.carriedMotion.z, 20.0f);
  EXPECT_EQ(player.carriedMotion.x, 0.0f);

  // An owner with a body: its velocity at her attach point over the frame step, at most 2.
  zyn::PhysicsBody body;
  body.position = {0.0f, 0.0f, 0.0f, 0.0f};
  body.linearVelocity = {1.0f, 0.0f, 2.0f, 0.0f};
  body.angularVelocity = {};
  zyn::CreateRigidbodyComponent(lift, nullptr)->body = &body;
  rig.clock.frameTime = 3.0f;
  player.UpdateCarrierMotion(&markup);
  EXPECT_EQ(player.carriedMotion.x, 2.0f);
  EXPECT_EQ(player.carriedMotion.z, 4.0f);
  rig.clock.frameTime = 0.5f;
  player.UpdateCarrierMotion(&markup);
  EXPECT_EQ(player.carriedMotion.z, 1.0f);
  zyn::RemoveRigidbodyComponent(lift);
}

TEST_F(PlayerCarriersTest, RelatedInstancesOutsideTheTableAreNone) {
  for (const int32_t n : {-1, 3, 4, 10, 11, 12, 15, 16}) EXPECT_EQ(player.GetRelatedInstance(n), nullptr) << n;
  EXPECT_EQ(player.GetRelatedInstance(14), rig.hero);
  for (const int32_t n : {0, 1, 2, 13}) EXPECT_EQ(player.GetRelatedInstance(n), nullptr) << "no inventory: " << n;
  zyn::Instance& boat = rig.world.Add(41);
  EXPECT_EQ(player.GetRelatedInstance(5), nullptr);
  player.LinkTo(&boat, -1, 0);
  EXPECT_EQ(player.GetRelatedInstance(5), &boat);
  player.ReleaseLinkedInstance();
}

// An instance whose bone 0 rose `rise` between the last pose and this one.
zyn::Instance& RisingCarrier(MotionRig& rig, uint32_t id, float rise) {
  zyn::Instance& carrier = rig.world.Add(id);
  zyn::TransformComponent* bones = zyn::TransformComponent::Create(carrier);
  bones->AllocateMatrices(1, true);
  bones->current[0].BuildTranslation({0.0f, 0.0f, rise, 0.0f});
  bones->previous[0].BuildTranslation({0.0f, 0.0f, 0.0f, 0.0f});
  return carrier;
}

TEST_F(PlayerCarriersTest, TheCarrierVelocityTakesTheRecordThenTheLinkThenTheMarkupsOwner) {
  rig.clock.frameTime = 4.0f;  // the bone's rise counts over at most 2 frame steps
  zyn::Instance& cart = RisingCarrier(rig, 40, 20.0f);
  zyn::Instance& lift = RisingCarrier(rig, 41, 30.0f);
  zyn::Instance& bare = rig.world.Add(42);  // no poses

  EXPECT_TRUE(player.GetCarrierVelocity(nullptr).IsZero()) << "nothing carries her";

  zyn::CarrierRecord record{cart.handle, 0};
  EXPECT_EQ(player.GetCarrierVelocity(&record).z, 10.0f);

  player.link = {lift.handle, true, 0};
  EXPECT_EQ(player.GetCarrierVelocity(&record).z, 10.0f) << "the record comes before the link";
  zyn::CarrierRecord stale{cart.handle, 0};
  stale.handle.uniqueId += 1;
  EXPECT_EQ(player.GetCarrierVelocity(&stale).z, 15.0f) << "a stale record: the link";
  EXPECT_EQ(stale.handle, lift.handle) << "the record receives the carrier";

  player.link = {bare.handle, true, 0};
  EXPECT_TRUE(player.GetCarrierVelocity(nullptr).IsZero());
  EXPECT_FALSE(player.link.handle.IsSet()) << "a link without both poses is released";

  // Her active current markup's owner: one without poses is cleared from the markup.
  zyn::Markup markup;
  player.markupAttachment.current = &markup;
  markup.owner = &bare;
  EXPECT_TRUE(player.GetCarrierVelocity(nullptr).IsZero());
  EXPECT_EQ(markup.owner, nullptr);
  EXPECT_TRUE(player.GetCarrierVelocity(nullptr).IsZero()) << "an active markup without an owner";

  // A carrier with a body carries her at its velocity at her position.
  zyn::PhysicsBody body;
  body.position = {0.0f, 0.0f, 0.0f, 0.0f};
  body.linearVelocity = {3.0f, 0.0f, 0.0f, 0.0f};
  body.angularVelocity = {};
  zyn::CreateRigidbodyComponent(lift, nullptr)->body = &body;
  markup.owner = &lift;
  const zyn::Vector3 v = player.GetCarrierVelocity(nullptr);
  EXPECT_EQ(v.x, 3.0f);
  EXPECT_EQ(v.z, 0.0f);
  zyn::RemoveRigidbodyComponent(lift);
  player.markupAttachment.current = nullptr;
}

// Counts the look-ups of her network player and answers with a token object.
class CountingNetwork final : public zyn::LeastPlayerNetwork {
 public:
  zyn::NetInstance* FindNetPlayer(zyn::Instance&) override {
    ++lookUps;
    return answer;
  }
  int lookUps = 0;
  zyn::NetInstance* answer = nullptr;
};

TEST_F(PlayerCarriersTest, HerNetworkPlayerIsLookedUpOnlyWithAHandleAndCachedOnceFound) {
  CountingNetwork network;
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork(zyn::PlayerNetworkSlot(), network);
  int token = 0;
  network.answer = reinterpret_cast<zyn::NetInstance*>(&token);

  player.instance->netHandle = 0;
  EXPECT_EQ(player.GetNetPlayer(), nullptr);
  EXPECT_EQ(network.lookUps, 0) << "no network handle: nothing asked";

  player.instance->netHandle = 12;
  zyn::NetInstance* const found = network.answer;
  network.answer = nullptr;  // not (yet) a valid network player
  EXPECT_EQ(player.GetNetPlayer(), nullptr);
  EXPECT_EQ(player.netPlayer, nullptr) << "nothing cached";
  network.answer = found;
  EXPECT_EQ(player.GetNetPlayer(), found);
  EXPECT_EQ(player.GetNetPlayer(), found);
  EXPECT_EQ(network.lookUps, 2) << "once found, never looked up again";
  player.netPlayer = nullptr;
  player.instance->netHandle = 0;
}

TEST_F(PlayerCarriersTest, AProjectileLeadsToThePlayerWhoShotIt) {
  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  rig.hero->flags |= zyn::Instance::kPlayerFlag;
  EXPECT_EQ(zyn::GetPlayerOfInstance(rig.hero), &player);
  EXPECT_EQ(zyn::GetPlayerOfInstance(nullptr), nullptr);
  zyn::Instance& arrow = rig.world.Add(42);
  EXPECT_EQ(zyn::GetPlayerOfInstance(&arrow), nullptr) << "nothing leads anywhere";
  zyn::PhysicsBody body;
  body.Reset(nullptr);
  zyn::CreateRigidbodyComponent(arrow, nullptr)->body = &body;  // a projectile flies on a body
  zyn::ProjectileComponent* projectile = zyn::CreateProjectileComponent(arrow, nullptr);
  ASSERT_NE(projectile, nullptr);
  projectile->shooter = zyn::HandleOf(rig.hero);
  EXPECT_EQ(zyn::GetPlayerOfInstance(&arrow), &player);
  projectile->shooter = {0, 0};
  EXPECT_EQ(zyn::GetPlayerOfInstance(&arrow), nullptr);
  zyn::RemoveProjectileComponent(arrow);
  zyn::RemoveRigidbodyComponent(arrow);
}

// A session whose noticeable-action manager names one player in place of another.
class ResponsibleSession final : public zyn::LeastPlayerNetwork, public zyn::PlayerResponsibleService {
 public:
  bool IsOffline() override { return offline; }
  bool IsHost() override { return false; }
  zyn::Player* NamedInstead(zyn::Player& player) override { return &player == from ? named : nullptr; }
  bool offline = false;
  zyn::Player* from = nullptr;
  zyn::Player* named = nullptr;
};

TEST_F(PlayerCarriersTest, TheResponsiblePlayerIsTheOneBehindTheInstanceOrTheDamagesAttacker) {
  rig.hero->flags |= zyn::Instance::kPlayerFlag;
  zyn::Instance& other = rig.world.Add(8, &zyn::PlayerMessage, &zyn::PlayerQuery);
  rig.record.Attach(other);
  zyn::Player* second = zyn::PlayerCreation(&other);
  ASSERT_NE(second, nullptr);
  other.flags |= zyn::Instance::kPlayerFlag;
  zyn::Instance& rock = rig.world.Add(43);
  zyn::DamageInfo fromHero;
  fromHero.kind = 6;
  fromHero.source = zyn::HandleOf(rig.hero);
  ResponsibleSession session;
  session.from = &player;
  session.named = second;
  zyn::ScopedService<zyn::PlayerNetwork> useSession(zyn::PlayerNetworkSlot(), session);
  zyn::ScopedService<zyn::PlayerResponsibleService> useNamed(zyn::PlayerResponsibleServiceSlot(), session);
  const struct {
    bool offline;
    zyn::Instance* instance;
    zyn::Instance* source;
    uint32_t kind;
    zyn::Player* expected;
  } cases[] = {
      {true, &rock, rig.hero, 6, nullptr},        // offline: only the player behind the instance
      {true, rig.hero, rig.hero, 6, &player},     // offline the manager is not asked
      {false, &rock, nullptr, 6, &player},        // a player character's damage names her
      {false, &rock, nullptr, 1, nullptr},        // another kind names nobody
      {false, rig.hero, &other, 6, &player},      // another source: the player behind it stays
      {false, rig.hero, rig.hero, 6, second},     // her own instance: the manager's choice
      {false, &other, &other, 6, second},         // the manager names nobody for the second
  };
  for (const auto& c : cases) {
    session.offline = c.offline;
    fromHero.kind = c.kind;
    EXPECT_EQ(zyn::GetResponsiblePlayer(c.instance, c.source, &fromHero), c.expected)
        << c.offline << " " << c.kind << " " << (c.instance == &rock);
  }
  EXPECT_EQ(zyn::GetResponsiblePlayer(&rock, nullptr, nullptr), nullptr) << "online without a damage record";
}

TEST(MakeOrientationFromNormalTest, AnUprightNormalFacesAwayFromTheForward) {
  const zyn::Quaternion upright = zyn::MakeOrientationFromNormal({0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  EXPECT_NEAR(std::fabs(upright.z), 1.0f, 1e-6f) << "half a turn about z";
  EXPECT_NEAR(upright.w, 0.0f, 1e-6f);
  // A wall's normal: the frame's z axis is the normal.
  const zyn::Vector3 wall = {1.0f, 0.0f, 0.0f, 0.0f};
  const zyn::Quaternion q = zyn::MakeOrientationFromNormal(wall, {0.0f, 0.0f, 1.0f, 0.0f});
  zyn::Matrix m;
  m.FromQuaternion(q);
  EXPECT_NEAR(m.m[2][0], 1.0f, 1e-5f);
  EXPECT_NEAR(m.m[2][1], 0.0f, 1e-5f);
  EXPECT_NEAR(m.m[2][2], 0.0f, 1e-5f);
}

}  // namespace player_carriers_test
}  // namespace test_player
