// The multiplayer execution's handlers: the exit request, the struggle value on the master
// copy only, and the lost struggle on the host with a finisher partner only.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventListener.h"
#include "engine/instance/Instance.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/InstanceArray.h"
#include "game/player/combat/CombatSenses.h"
#include "game/player/melee/MeleeAttack.h"
#include "game/player/services/network/MeleeNetwork.h"
#include "game/player/activities/weapon/MpExecution.h"
#include "tests/game/player/conditions/StatusConditionRig.h"
#include "tests/game/player/melee/MeleeTargetSenses.h"
#include "tests/game/player/SessionNetwork.h"

namespace mp_execution_test {

using test_activities::BoundHandler;
using test_activities::Role;
using test_conditions::HookRig;

// The list is a function-local static, so it outlives each test in the process; a test that counts
// events has to clear it first.
std::vector<zyn::EventId>& Heard() {
  static std::vector<zyn::EventId> heard;
  return heard;
}

// Keeps just the id, since the tests count deliveries and never look at the listener or the
// message.
void Hear(zyn::EventListener*, zyn::EventId id, zyn::Msg*) { Heard().push_back(id); }

TEST(MpExecution, BoundInControllersZeroAndOne) {
  EXPECT_EQ(BoundHandler(0, 359, Role::kEnter), &zyn::MpExecution_Enter);
  EXPECT_EQ(BoundHandler(1, 359, Role::kEnter), &zyn::MpExecution_Enter);
  EXPECT_EQ(BoundHandler(0, 359, Role::kExit), &zyn::MpExecution_Exit);
  EXPECT_EQ(BoundHandler(1, 359, Role::kExit), &zyn::MpExecution_Exit);
  EXPECT_EQ(BoundHandler(1, 361, Role::kExit), &zyn::MpFinisherStruggle_Exit);
  EXPECT_EQ(BoundHandler(1, 362, Role::kEnter), &zyn::MpFinisherStruggleLost_Enter);
}

// The count is read straight after the handler returns, with no event pump between, so the
// listener is set up with kImmediate and the event has to arrive inside the call.
TEST(MpExecution, ExitAsksTheOwnerToLeaveTheFinisher) {
  HookRig rig;
  Heard().clear();
  const uint8_t flags = zyn::EventListener::kRegistered | zyn::EventListener::kImmediate;
  zyn::EventListener listener("OnExitMultiplayerFinisherRequest", rig.hero, &Hear, 0, 0, flags);
  zyn::MpExecution_Exit(rig.sc);
  ASSERT_EQ(Heard().size(), 1u);
}

// Runs the same exit twice on one rig: the first call must leave the hook's list empty, so the
// single value counted at the end belongs to the second call.
TEST(MpExecution, StruggleValueGoesToTheReplicatedPlayerOfAMasterOnly) {
  HookRig rig;
  rig.hero->flags |= zyn::Instance::kPlayerFlag;
  zyn::MpFinisherStruggle_Exit(rig.sc);  // no replicated player
  EXPECT_TRUE(rig.hooks.struggleValues.empty());
  test::NetworkRole withNetPlayer;
  withNetPlayer.netPlayers = true;
  // The service works on this very object, not a copy, which is why the lost-struggle test can
  // install it once and change its fields between calls.
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork(zyn::PlayerNetworkSlot(), withNetPlayer);
  zyn::MpFinisherStruggle_Exit(rig.sc);
  EXPECT_EQ(rig.hooks.struggleValues.size(), 1u);
}

// Adds one condition at a time to the same rig. Both early calls must leave no event and no
// damage, so the counts of one after the last call also prove that the earlier ones did nothing.
TEST(MpExecution, LostStruggleNeedsTheHostAndAPartner) {
  HookRig rig;
  rig.hero->flags |= zyn::Instance::kPlayerFlag;
  test::NetworkRole withNetPlayer;
  withNetPlayer.netPlayers = true;
  zyn::ScopedService<zyn::PlayerNetwork> useNetwork(zyn::PlayerNetworkSlot(), withNetPlayer);
  rig.p.rig.ownerSide.controllers[0] = rig.sc;
  zyn::MpFinisherStruggleLost_Enter(rig.sc);  // off the host
  withNetPlayer.offline = false;
  withNetPlayer.host = true;
  zyn::MpFinisherStruggleLost_Enter(rig.sc);  // no partner
  EXPECT_TRUE(rig.hooks.netEvents.empty());
  EXPECT_TRUE(rig.p.rig.ownerSide.health.damage.empty());
  // Her own instance stands in for a partner player.
  rig.sc->work.actions.finisherPartner = zyn::HandleOf(rig.hero);
  // Starts with the three low bits set and expects 0x1 afterwards: bits 1 and 2 are cleared while
  // bit 0 survives, so the handler may not simply zero the flags.
  rig.p.rig.ownerSide.health.flags = 0x7;
  // A value set on the hook alone; finding 9 in the damage record shows that the type comes from
  // the hook.
  rig.hooks.damageType = 9;
  zyn::MpFinisherStruggleLost_Enter(rig.sc);
  ASSERT_EQ(rig.hooks.netEvents.size(), 1u);
  EXPECT_EQ(rig.hooks.netEvents[0], "evMultiplayerFinisherStruggleLost");
  EXPECT_EQ(rig.p.rig.ownerSide.health.flags, 0x1u);
  ASSERT_EQ(rig.p.rig.ownerSide.health.damage.size(), 1u);
  EXPECT_EQ(rig.p.rig.ownerSide.health.damage[0].amount, 10000.0f);
  EXPECT_EQ(rig.p.rig.ownerSide.health.damage[0].type, 9);
  // The owner side holds a raw pointer to the rig's controller, so it is dropped before the rig
  // goes away.
  rig.p.rig.ownerSide.controllers[0] = nullptr;
}

// A two-player match: her replicated player's move and victim as the test sets them (whether
// she has one is the execution rig's network role).
class MatchNetwork final : public zyn::MeleeNetwork {
 public:
  const zyn::MeleeAttack* ReplicatedAttack(zyn::Instance&) override { return replicatedMove; }
  zyn::Instance* ReplicatedTarget(zyn::Instance&) override { return victim; }
  // Also takes over the target, so a ReplicatedTarget call later in the same enter sees the victim
  // just published.
  void PublishMeleeMove(zyn::Instance&, int32_t index, zyn::Instance* target) override {
    published.push_back(index);
    victim = target;
  }
  void SetMeleeVictim(zyn::Instance&, zyn::Instance*) override {}
  void DenyLocalFinisherOn(zyn::Instance&) override {}
  const zyn::MeleeAttack* replicatedMove = nullptr;
  zyn::Instance* victim = nullptr;
  std::vector<int32_t> published;
};

// The attacker (the rig's player) and a victim player; both read their controllers through
// the rig's owner side, which answers the rig's controller 0 for 0 and 1.
class ExecutionRig {
 public:
  ExecutionRig()
      : useSenses_(zyn::CombatSensesSlot(), senses), useNetwork_(zyn::MeleeNetworkSlot(), network) {
    victim = &rig.p.rig.world.Add(kVictimId);
    victim->flags |= zyn::Instance::kPlayerFlag;
    rig.hero->flags |= zyn::Instance::kPlayerFlag;
    rig.p.rig.ownerSide.controllers[0] = rig.sc;
    // Both slots give the same controller, so an entry set through rig.SetBool is also what the
    // handler reads as the victim's.
    rig.p.rig.ownerSide.controllers[1] = rig.sc;
    // Differs from the table index 5 used below, so a test can tell the move's id from its index.
    move.meleeMoveId = 77;
  }
  // The body runs before any member is destroyed, so the pointers are cleared while the rig still
  // exists.
  ~ExecutionRig() {
    rig.p.rig.ownerSide.controllers[0] = nullptr;
    rig.p.rig.ownerSide.controllers[1] = nullptr;
  }
  bool Variable(const char* name) { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, name).GetBool(); }
  int32_t ActiveMove() { return zyn::VariableRef::MakeInstanceVariable(*rig.hero, "melee_move_active_id").GetInt(); }
  void OnHost() {
    role.netPlayers = true;
    role.offline = false;
    role.host = true;
  }

  static constexpr uint32_t kVictimId = 502;
  HookRig rig;
  zyn::Instance* victim = nullptr;
  test::MeleeTargetSenses senses;
  MatchNetwork network;
  test::NetworkRole role;  ///< whether the players have network players: `role.netPlayers`
  zyn::MeleeAttack move{};

 private:
  // The scoped services are declared after the fakes they refer to: members are built in
  // declaration order and destroyed in reverse, so each fake outlives its registration.
  zyn::ScopedService<zyn::CombatSenses> useSenses_;
  zyn::ScopedService<zyn::MeleeNetwork> useNetwork_;
  zyn::ScopedService<zyn::PlayerNetwork> useRole_{zyn::PlayerNetworkSlot(), role};
};

// The variable starts true and a move and the host role are ready, so a value still true shows
// that the enter returned before writing it.
TEST(MpExecution, WithoutAMeleeTargetTheEnterDoesNothingAtAll) {
  ExecutionRig x;
  x.OnHost();
  x.rig.hooks.resolvedMove = &x.move;
  zyn::VariableRef::MakeInstanceVariable(*x.rig.hero, "mp_execution_is_charged_kill").SetBool(1);
  zyn::MpExecution_Enter(x.rig.sc);
  EXPECT_TRUE(x.Variable("mp_execution_is_charged_kill"));
  EXPECT_EQ(x.ActiveMove(), 0);
  EXPECT_TRUE(x.rig.hooks.locks.empty());
}

TEST(MpExecution, ChargedKillAndTheStruggleOfAVictimSheFaces) {
  struct Case {
    bool refusesCharge;  ///< the victim's controller-0 entry 669
    float ownerY;        ///< the victim faces -y: below it she stands in front
    bool charged, struggle;
  };
  // With the victim at the origin, y = -10 puts her in front and gives a struggle, while y = 10
  // puts her behind and gives none. The third case refuses the charge yet keeps the struggle, so
  // the two results are decided separately.
  const Case cases[] = {{false, -10.0f, true, true}, {false, 10.0f, true, false}, {true, -10.0f, false, true}};
  for (const Case& c : cases) {
    ExecutionRig x;
    x.senses.target = x.victim;
    x.rig.hooks.chargedKill = true;
    x.rig.SetBool(669, c.refusesCharge);
    x.rig.SetBool(425, true);
    x.rig.hero->position = {0.0f, c.ownerY, 0.0f, 0.0f};
    x.victim->position = {};
    zyn::MpExecution_Enter(x.rig.sc);
    EXPECT_EQ(x.Variable("mp_execution_is_charged_kill"), c.charged) << c.ownerY;
    EXPECT_EQ(x.Variable("mp_execution_is_charged_kill_struggle"), c.struggle) << c.ownerY;
  }
}

TEST(MpExecution, AnNpcVictimIsNoChargedKillButItsMoveIsPublishedAndLockedOnTheHost) {
  ExecutionRig x;
  x.OnHost();
  // The complement is computed as int, hence the cast back to the width of the flags.
  x.victim->flags &= static_cast<uint16_t>(~zyn::Instance::kPlayerFlag);
  x.senses.target = x.victim;
  x.rig.hooks.chargedKill = true;
  x.rig.hooks.resolvedMove = &x.move;
  x.rig.hooks.moveIndex = 5;
  zyn::MpExecution_Enter(x.rig.sc);
  EXPECT_FALSE(x.Variable("mp_execution_is_charged_kill"));
  EXPECT_FALSE(x.Variable("mp_execution_is_charged_kill_struggle"));
  // The network gets the table index 5, whereas the instance variable gets the move's own id, 77.
  EXPECT_EQ(x.network.published, (std::vector<int32_t>{5}));
  EXPECT_EQ(x.ActiveMove(), 77);
  EXPECT_EQ(x.rig.hooks.locks, (std::vector<bool>{true}));
}

TEST(MpExecution, AMoveOutsideHerTableIsNotSentButStillPublishedLocally) {
  ExecutionRig x;
  x.role.netPlayers = true;
  x.senses.target = x.victim;
  x.rig.hooks.resolvedMove = &x.move;  // index -1: not in her table
  zyn::MpExecution_Enter(x.rig.sc);
  EXPECT_TRUE(x.network.published.empty());
  EXPECT_EQ(x.ActiveMove(), 77);
  EXPECT_TRUE(x.rig.hooks.locks.empty());  // off the host
}

TEST(MpExecution, TheHostLocksAPlayerVictimOnlyWhenNoOneElseMayFinishIt) {
  struct Case {
    bool executable;  ///< the victim's controller-0 entry 678
    bool bound;       ///< another replicated player holds it
    bool lock;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    ExecutionRig x;
    x.OnHost();
    x.senses.target = x.victim;
    // Set by hand, because no move is resolved here and the fake otherwise gains a victim through
    // PublishMeleeMove.
    x.network.victim = x.victim;
    x.rig.SetBool(678, c.executable);
    x.rig.hooks.victimBound = c.bound;
    zyn::MpExecution_Enter(x.rig.sc);
    // Expects one entry in every case: a refused lock is recorded as false, not left out as it is
    // off the host.
    EXPECT_EQ(x.rig.hooks.locks, (std::vector<bool>{c.lock})) << c.executable << c.bound;
  }
}

// Neither a melee target nor a resolved move is set, so 77 can come from the replicated move
// alone.
TEST(MpExecution, AReplicaTakesTheReplicatedMove) {
  ExecutionRig x;
  x.network.replicatedMove = &x.move;
  x.rig.hero->netHandle = 1;  // a network object this station does not hold
  zyn::MpExecution_Enter(x.rig.sc);
  EXPECT_EQ(x.ActiveMove(), 77);
  x.rig.hero->netHandle = 0;
}

}  // namespace mp_execution_test
