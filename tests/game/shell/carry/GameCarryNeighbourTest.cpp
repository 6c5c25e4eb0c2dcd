// The carrying code asks the player herself: her combat object's aim-target mode is her
// aiming and its aim point her stored one (where a weapon she holds launches too), her
// current markup the one she hangs from, so an aiming player throws a carried crate at the
// point she aims at with the aiming throw values; a throw clears her carried-object word and
// her throw time, and a portable set to skip synchronisation is marked by its variable.
#include "game/shell/objectmodel/GameCarryNeighbour.h"

#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/world/markup/Markup.h"
#include "game/components/families/portable/PortableCarry.h"
#include "game/components/neighbours/CarryNeighbour.h"
#include "game/components/neighbours/WeaponFireNeighbour.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerList.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/shell/objectmodel/GameWeaponFire.h"
#include "tests/game/components/families/portable/PortableFixtures.h"

namespace zyn {
namespace game_carry_neighbour_test {

constexpr float kRange = 100.0f;
constexpr float kLead = 300.0f;
constexpr float kPlainNear = 5.0f;
constexpr float kPlainFar = 7.0f;
constexpr float kAimingNear = 11.0f;
constexpr float kAimingFar = 13.0f;

// The game's carry answers in force over a scene's doubles, with the scene's carrier as a
// listed player.
class GameCarry {
 public:
  explicit GameCarry(Instance& carrier) {
    GetPlayerList().Clear();
    InstallGameCarryNeighbour();
    player = GetPlayerList().CreatePlayer(carrier);
  }
  ~GameCarry() {
    GetPlayerList().Clear();
    CarryNeighbourSlot().Install(previous_);
  }
  GameCarry(const GameCarry&) = delete;
  GameCarry& operator=(const GameCarry&) = delete;

  Player* player = nullptr;

 private:
  CarryNeighbour& previous_ = CarryNeighbourSlot().Get();
};

void GiveThrowValues(Portable& state) {
  state.hasRecord = true;
  const float plain[4] = {kRange, kLead, kPlainNear, kPlainFar};
  const float aiming[4] = {kRange, kLead, kAimingNear, kAimingFar};
  for (int i = 0; i < 4; ++i) {
    state.record.throwSets[0][i] = plain[i];
    state.record.throwSets[PortableRecord::kAimingSet][i] = aiming[i];
  }
}

TEST(GameCarryNeighbour, HerAimingAimPointAndMarkupAreHersAndOthersHaveNone) {
  ::test::CarriedCrate c;
  GameCarry game(c.carrier);
  CarryNeighbour& carry = GetCarryNeighbour();
  ASSERT_NE(game.player->combat, nullptr);
  PlayerCombat& combat = *game.player->combat;
  combat.aimTarget.aimPoint = {4, 5, 6, 0};

  Vector3 aim = {9, 9, 9, 0};
  EXPECT_EQ(carry.PlayerFlags(c.carrier) & CarryNeighbour::kAimingFlag, 0u);
  combat.flags |= PlayerCombat::kAimTargetMode;
  EXPECT_NE(carry.PlayerFlags(c.carrier) & CarryNeighbour::kAimingFlag, 0u);
  ASSERT_TRUE(carry.AimPoint(c.carrier, aim));
  EXPECT_EQ(aim.x, 4.0f);
  EXPECT_EQ(aim.z, 6.0f);
  // A weapon she holds launches at the same point.
  ScopedService<WeaponFireNeighbour> keepFire{WeaponFireNeighbourSlot(), WeaponFireNeighbourSlot().Get()};
  InstallGameWeaponFire();
  Vector3 launchAim = {9, 9, 9, 0};
  ASSERT_TRUE(GetWeaponFireNeighbour().PlayerAimPoint(c.carrier, launchAim));
  EXPECT_EQ(launchAim.y, 5.0f);
  EXPECT_FALSE(GetWeaponFireNeighbour().PlayerAimPoint(c.crate, launchAim));
  // A slide without a markup of its own goes down the one she hangs from.
  Markup ledge = {};
  EXPECT_EQ(carry.HeldMarkup(c.carrier), nullptr);
  game.player->markupAttachment.current = &ledge;
  EXPECT_EQ(carry.HeldMarkup(c.carrier), &ledge);

  // The crate is no player: no flags, no aim point, no markup, and nothing to clear.
  EXPECT_EQ(carry.PlayerFlags(c.crate), 0u);
  EXPECT_FALSE(carry.AimPoint(c.crate, aim));
  EXPECT_EQ(carry.HeldMarkup(c.crate), nullptr);
  carry.ClearCarriedObject(c.crate);
  carry.SetThrowTime(c.crate, 0.0f);
}

// Offline the throw aims from her chest (her position: she has no body height here); the
// crate lies 10 units below her, so the direction also points down by 10.
TEST(GameCarryNeighbour, AnAimingPlayerThrowsAtHerAimPointWithTheAimingValues) {
  struct Case {
    const char* name;
    bool aiming;
    Vector3 aimPoint;
    Vector3 target;  // where the throw goes: her aim point, or the lead distance ahead of her
    float speed;
  };
  const Case cases[] = {
      {"aiming far", true, {0, 500, 0, 0}, {0, 500, 0, 0}, kAimingFar},
      {"aiming within the range", true, {50, 0, 0, 0}, {50, 0, 0, 0}, kAimingNear},
      {"not aiming: ahead of her", false, {0, 500, 0, 0}, {0, -kLead, 0, 0}, kPlainFar},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    ::test::CarriedCrate c;
    GameCarry game(c.carrier);
    GiveThrowValues(*c.state);
    c.crate.position = {0, 0, -10, 0};
    PlayerCombat& combat = *game.player->combat;
    combat.aimTarget.aimPoint = test.aimPoint;
    if (test.aiming) combat.flags |= PlayerCombat::kAimTargetMode;

    const Vector3 velocity = ComputeThrowVelocity(c.crate, c.carrier);
    Vector3 expected = test.target;
    expected.SubAssign(c.crate.position);
    expected.MulAssign(test.speed / expected.Length());
    EXPECT_NEAR(velocity.x, expected.x, 1e-4f);
    EXPECT_NEAR(velocity.y, expected.y, 1e-4f);
    EXPECT_NEAR(velocity.z, expected.z, 1e-4f);
  }
}

TEST(GameCarryNeighbour, HerThrowClearsHerCarriedWordAndHerThrowTime) {
  {
    ::test::CarriedCrate c;
    GameCarry game(c.carrier);
    GiveThrowValues(*c.state);
    game.player->mp.carriedObject = 42;
    c.Send(kObjectThrowId);
    EXPECT_EQ(game.player->mp.carriedObject, 0u);
    EXPECT_EQ(c.state->carryState & Portable::kCarried, 0u);
  }
  {
    ::test::CrateScene s;
    GameCarry game(s.holder);
    game.player->throwTime = 3.0f;
    ThrowPortable(*s.portable, {}, {}, {1, 0, 0, 0});
    EXPECT_EQ(game.player->throwTime, 0.0f);
  }
}

TEST(GameCarryNeighbour, APortableThatSkipsSynchronisationIsMarkedAsItLeavesHerHands) {
  ::test::CrateScene s;
  GameCarry game(s.holder);
  const VariableRef skip = VariableRef::MakeInstanceVariable(s.crate, "mp_skip_synchronization");
  s.portable->data.flags |= PortableData::kSkipSynchronization;
  EXPECT_FALSE(skip.GetBool());
  ReleasePortable(*s.portable, false);
  EXPECT_TRUE(skip.GetBool());
}

}  // namespace game_carry_neighbour_test
}  // namespace zyn
