// The player's state-control owner: the controllers her record defines, their links, the
// per-frame step, the routing of her messages and of animation-done signals, the push off a
// proxy's support, and the owner side that answers her controllers.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "engine/anim/layered/AnimDoneRecord.h"
#include "engine/core/events/EventId.h"
#include "engine/core/math/Scalar.h"
#include "game/physics/ProxyComponentArray.h"
#include "game/physics/collision/ContactMessages.h"
#include "game/player/melee/ContactPriority.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "game/player/statecontrol/PlayerStateControlOwner.h"
#include "game/player/markup/PlayerJumpSearch.h"
#include "tests/game/player/QuietPlayerServices.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

namespace player_state_control_test {

using test::PlayerStateControlRig;
using zyn::MakeEventId;

// Four controllers. Controller 0 may carry the switch values of the case (%VALUES%) and leaves
// its first state in its third frame; controller 1 consumes "evAnimationDone"; controller 2
// consumes the messages the table sends; controller 3 leaves its rest state on
// "evAnimationDoneEx" or "evConsumeOnThree".
std::string FourControllers(const char* values = "") {
  // Events are named by their place in the definition's event list: controller 3's first state
  // listens for events 0 and 1, and both lead through transition 0 to state 1. On controllers 1
  // and 2 the candidate lists are empty, so an event is consumed without a change of state.
  std::string source = R"(id 12
record player
control definition default=0 layer=0
control state
control   entries 3
control   transitions 0
%VALUES%
control state
control   entries 3
control transition target=1
control   condition entry=3 operand=3
control definition default=0 layer=1
control state
control   entries 3
control   events 0
control event key=evAnimationDone listen=0 result=0 candidates=
control definition default=0 layer=2
control state
control   entries 3
control   events 0 1 2 3 4 5 6
control event key=evPhysicsCollideGravity listen=0 result=0 candidates=
control event key=evPhysicsCollideSlide listen=0 result=0 candidates=
control event key=evPhysicsCollideSlopeSlide listen=0 result=0 candidates=
control event key=evCollideWithOffensiveSphere listen=0 result=0 candidates=
control event key=0x2000074 listen=0 result=0 candidates=
control event key=evConsumed listen=0 result=0 candidates=
control event key=evScriptRequestPlayVeskaAnim listen=0 result=0 candidates=
control definition default=0 layer=3
control state                 # 0 at rest
control   entries 3
control   events 0 1
control state                 # 1 moved
control   entries 3
control transition target=1
control event key=evAnimationDoneEx listen=0 result=1 candidates=0
control event key=evConsumeOnThree listen=0 result=0 candidates=0
)";
  // The placeholder is 8 characters long. Replaced by an empty text it leaves a blank line in the
  // source.
  source.replace(source.find("%VALUES%"), 8, values);
  return source;
}

TEST(PlayerStateControl, TwoDefinitionsGiveTwoControllersWithTheSharedAndOwnHandlersAndAZeroFilledRecord) {
  PlayerStateControlRig p(R"(id 12
record player
control definition default=0
control state
control definition default=0
control state
)");
  zyn::PlayerStateControl& owner = p.Owner();
  ASSERT_EQ(owner.Count(), 2u);
  // Slots 2 and 3 are unfilled and 7 is past the four slots; all three give null, so a caller has
  // to test the pointer.
  EXPECT_EQ(owner.Controller(2), nullptr);
  EXPECT_EQ(owner.Controller(3), nullptr);
  EXPECT_EQ(owner.Controller(7), nullptr);
  for (uint32_t i = 0; i < 2; ++i) {
    const zyn::StateControl& c = *owner.Controller(i);
    // Id 0 closes a handler list, and the table's slot 0 shows what the end records hold: a true
    // condition and handlers that do nothing. The two controllers end their pre-enter lists
    // differently, which is checked after the loop.
    EXPECT_EQ(c.Handlers(0).condition, &zyn::StateControl::DefaultCondition) << "entry 0 is always true";
    EXPECT_EQ(c.Handlers(0).onSet, static_cast<zyn::OnSetHandler>(&zyn::DoNothing));
    EXPECT_EQ(c.Handlers(0).enter, static_cast<zyn::StateHandler>(&zyn::DoNothing));
    EXPECT_NE(c.Handlers(26).onSet, nullptr) << "the shared handlers are there";
    EXPECT_EQ(c.controllerNumber, i);
    EXPECT_EQ(c.ownerWord2, p.player);
    EXPECT_TRUE(c.IsReady());
  }
  EXPECT_EQ(owner.Controller(0)->Handlers(0).preEnter, static_cast<zyn::StateHandler>(&zyn::DoNothing));
  EXPECT_EQ(owner.Controller(1)->Handlers(0).preEnter, nullptr) << "controller 1's end record has no pre-enter";
  ASSERT_NE(owner.activityData, nullptr);
  EXPECT_EQ(owner.activityData->interaction.entryIndex, zyn::PlayerInteractionRecord::kNoEntryIndex);
  p.rig.clock.step = 1.0f;
  owner.Update(*p.player);  // the missing controllers are skipped
  EXPECT_EQ(owner.Controller(0)->framesInState, 1);
}

// A link is written on two controllers: `leader` on the one that names it and `follower` on the
// one named. When both name each other, a and b therefore hold the same partner in both fields.
TEST(PlayerStateControl, LinksFollowTheDefinitionsBothWaysAndAFifthDefinitionIsNotBuilt) {
  PlayerStateControlRig mutual(R"(id 12
record player
control definition default=0 leader=1
control state
control definition default=0 leader=0
control state
)");
  zyn::StateControl& a = mutual.Controller(0);
  zyn::StateControl& b = mutual.Controller(1);
  EXPECT_EQ(a.leader, &b);
  EXPECT_EQ(a.follower, &b);
  EXPECT_EQ(b.leader, &a);
  EXPECT_EQ(b.follower, &a);

  std::string four = "id 12\nrecord player\n";
  for (int i = 0; i < 4; ++i) four += "control definition default=0\ncontrol state\n";
  packer::ByteLayout five = test::PlayerRecordOf(four.c_str());
  // The source defines four controllers and only the count in the record is raised to 5. There is
  // no fifth definition to read behind it, so building has to stop at the fourth slot before
  // following the count any further.
  const uint32_t count = 5;
  std::memcpy(five.bytes.data() + offsetof(zyn::PlayerObjectRecord, controllerCount), &count, sizeof count);
  PlayerStateControlRig p(five);
  EXPECT_EQ(p.Owner().Count(), 4u) << "four slots: the fifth definition is left unbuilt";
  for (uint32_t i = 0; i < 4; ++i) EXPECT_TRUE(p.Controller(i).IsReady());
}

TEST(PlayerStateControl, UpdateCopiesHoldBytesAndARemotePlayerUpdatesControllersZeroAndOneOnly) {
  for (const bool remote : {false, true}) {
    PlayerStateControlRig p(FourControllers().c_str(), remote ? 9 : 0);
    zyn::PlayerStateControl& owner = p.Owner();
    for (uint32_t i = 0; i < 4; ++i) {
      // Distinct values 1 to 4 show that byte i reaches controller i, and the zeroed copy tells an
      // updated controller from one that was skipped.
      p.player->holdBytes[i] = static_cast<uint8_t>(i + 1);
      owner.Controller(i)->heldLastUpdate = 0;
    }
    owner.Update(*p.player);
    for (uint32_t i = 0; i < 4; ++i) {
      const bool updated = !remote || i < 2;
      EXPECT_EQ(owner.Controller(i)->framesInState, updated ? 1 : 0) << i << (remote ? " remote" : "");
      EXPECT_EQ(owner.Controller(i)->heldLastUpdate, updated ? i + 1 : 0u) << i << (remote ? " remote" : "");
    }
  }
}

// Controller 0 stays in its first state for two updates and leaves on the third, when condition
// entry 3 with operand 3 holds. The event moves controller 3 between the first and second update,
// so the two changes fall in different frames and the flag can be tied to one of them.
TEST(PlayerStateControl, AStateChangeOfControllerZeroOrOneMakesTheSpeedMultiplierStale) {
  PlayerStateControlRig p(FourControllers().c_str());
  zyn::PlayerStateControl& owner = p.Owner();
  owner.Update(*p.player);
  EXPECT_EQ(p.player->speedMultiplierStale, 0);
  p.Controller(3).SendEvent(MakeEventId("evConsumeOnThree"));
  ASSERT_NE(p.Controller(3).currentState, p.Controller(3).Data().State(0));
  owner.Update(*p.player);
  EXPECT_EQ(p.player->speedMultiplierStale, 0) << "controller 3's change does not count";
  owner.Update(*p.player);  // controller 0's third frame: it moves on
  EXPECT_NE(p.Controller(0).currentState, p.Controller(0).Data().State(0));
  EXPECT_EQ(p.player->speedMultiplierStale, 1);
}

// The message table, one case per row: the switch values of controller 0, the message, the
// host flag, and whether the player gets the message back.
TEST(PlayerStateControl, MessagesAreActedOnThenOfferedToEveryController) {
  struct Case {
    const char* what;
    const char* values;
    uint32_t id;
    bool host;
    bool returned;
  };
  const char* kBlockFall = "control   value 554 bool 1";
  // Whether the player gets the message back depends on its kind first. Gravity, slope-slide and
  // the raw id come back though controller 2 consumes them; slide and evConsumed do not;
  // evPhysicsFall is stopped by controller 0's value 554 and not by a consumer. The offensive
  // contact appears twice, since the host flag alone turns its answer round.
  const Case cases[] = {
      {"a message nobody knows goes on", "", MakeEventId("evUnknown"), false, true},
      {"a consumed message stays", "", MakeEventId("evConsumed"), false, false},
      {"the fall is blocked by entry 554 though all let it through", kBlockFall, MakeEventId("evPhysicsFall"), false,
       false},
      {"the fall goes on without entry 554", "", MakeEventId("evPhysicsFall"), false, true},
      {"a gravity contact goes on though consumed", "", MakeEventId("evPhysicsCollideGravity"), false, true},
      {"a slide contact consumed stays", "", MakeEventId("evPhysicsCollideSlide"), false, false},
      {"a slope-slide contact goes on though consumed", "", MakeEventId("evPhysicsCollideSlopeSlide"), false, true},
      {"an offensive contact goes on on the host though consumed", "", MakeEventId("evCollideWithOffensiveSphere"),
       true, true},
      {"an offensive contact off the host, consumed, stays", "", MakeEventId("evCollideWithOffensiveSphere"), false,
       false},
      {"a raw message goes on though consumed", "", 0x2000074, false, true},
  };
  for (const Case& c : cases) {
    const std::string source = FourControllers(c.values);
    // The rig is new for each row, so a contact time or state left by one message cannot affect
    // the next.
    PlayerStateControlRig p(source.c_str());
    p.rig.neighbours.host = c.host;
    p.rig.clock.playMs = 4321;
    zyn::DeferredPlayerMessage message{c.id, 0};
    zyn::DeferredPlayerMessage* result = p.Owner().HandleMessage(*p.player, &message);
    EXPECT_EQ(result == &message, c.returned) << c.what;
    EXPECT_EQ(result == nullptr, !c.returned) << c.what;
  }
  // A different time for each message shows that the three stamps go to separate fields, and that
  // controller 0 receives them although controller 2 consumes the contacts.
  PlayerStateControlRig p(FourControllers().c_str());
  p.rig.clock.playMs = 777;
  zyn::DeferredPlayerMessage gravity{MakeEventId("evPhysicsCollideGravity"), 0};
  zyn::DeferredPlayerMessage slide{MakeEventId("evPhysicsCollideSlide"), 0};
  zyn::DeferredPlayerMessage slope{MakeEventId("evPhysicsCollideSlopeSlide"), 0};
  p.Owner().HandleMessage(*p.player, &gravity);
  p.rig.clock.playMs = 778;
  p.Owner().HandleMessage(*p.player, &slide);
  p.rig.clock.playMs = 779;
  p.Owner().HandleMessage(*p.player, &slope);
  EXPECT_EQ(p.Controller(0).gravityContactTime, 777u);
  EXPECT_EQ(p.Controller(0).slideContactTime, 778u);
  EXPECT_EQ(p.Controller(0).slopeSlideContactTime, 779u);
}

// The host flag is left alone here, so the answer rests on the struck instance: net handle 0 makes
// this machine its master and the message comes back despite controller 2 consuming it. With net
// handle 3 consumption counts again. The payload travels as an integer holding its address and has
// to outlive the call.
TEST(PlayerStateControl, AnOffensiveContactOnAnInstanceThisMachineMastersGoesOn) {
  PlayerStateControlRig p(FourControllers().c_str());
  zyn::Instance& struck = p.rig.world.Add(600);
  zyn::OffensiveContactPayload payload{};
  payload.struck = &struck;
  zyn::DeferredPlayerMessage message{MakeEventId("evCollideWithOffensiveSphere"), reinterpret_cast<uintptr_t>(&payload)};
  EXPECT_EQ(p.Owner().HandleMessage(*p.player, &message), &message);
  struck.netHandle = 3;  // a replica: not the master here
  EXPECT_EQ(p.Owner().HandleMessage(*p.player, &message), nullptr);
}

// An offset contact makes controller 0 choose her attach target (entry 63's choice) only while
// its entry 564 holds true; either way the message is offered to the controllers.
TEST(PlayerStateControl, AnOffsetContactChoosesTheAttachTargetWhileEntry564HoldsTrue) {
  // Counts the attempts and answers false, so no attach is reported back to the handler.
  class CountingAttach final : public test::QuietJumpSearch {
   public:
    bool TryAttachOfKind(zyn::Instance&, int32_t) override {
      ++tries;
      return false;
    }
    int tries = 0;
  };
  for (const bool on : {false, true}) {
    // The counter and its slot are set up before the rig, and so remain in place until the rig has
    // been destroyed.
    CountingAttach attach;
    zyn::ScopedService<zyn::PlayerJumpSearch> use{zyn::PlayerJumpSearchSlot(), attach};
    PlayerStateControlRig p(FourControllers(on ? "control   value 564 bool 1" : "control   value 564 bool 0").c_str());
    zyn::DeferredPlayerMessage message{MakeEventId("evCollideOffset"), 0};
    EXPECT_EQ(p.Owner().HandleMessage(*p.player, &message), &message) << on;
    EXPECT_EQ(attach.tries, on ? 1 : 0) << on;
  }
}

TEST(PlayerStateControl, ARequestToPlayAnAnimationIsKeptAndGoesOnAsTheScriptRequest) {
  PlayerStateControlRig p(FourControllers().c_str());
  // The first word, 4711, is the one kept, on controller 1. The message is then rewritten in
  // place: its id becomes the script request and its data 0, so a caller holding the message sees
  // the new id after the call, and the pointer to these words is not passed on.
  const uint32_t words[2] = {4711, 9};
  zyn::DeferredPlayerMessage message{MakeEventId("evBendieRequestPlayVeskaAnim"), reinterpret_cast<uintptr_t>(words)};
  EXPECT_EQ(p.Owner().HandleMessage(*p.player, &message), nullptr) << "controller 2 consumes the script request";
  EXPECT_EQ(p.Controller(1).requestedAnimation, 4711u);
  EXPECT_EQ(message.id, MakeEventId("evScriptRequestPlayVeskaAnim"));
  EXPECT_EQ(message.data, 0u);
}

TEST(PlayerStateControl, ACollideForceRecordIsKeptAndTheEndOfTurnRunsControllerZerosCallback) {
  PlayerStateControlRig p(FourControllers().c_str());
  zyn::HitFeedbackMessage force{};
  force.impulse = 12.5f;
  zyn::DeferredPlayerMessage message{MakeEventId("evCollideForce"), reinterpret_cast<uintptr_t>(&force)};
  p.Owner().HandleMessage(*p.player, &message);
  EXPECT_EQ(p.player->lastCollideForce.impulse, 12.5f);
  // A lambda without captures can become a plain function pointer, and it can still reach a
  // static. The static keeps its value between runs in one process, hence the reset.
  static int calls;
  calls = 0;
  p.Controller(0).SetStateCallback([](zyn::StateControl*) { ++calls; });
  zyn::DeferredPlayerMessage turn{MakeEventId("evControlEOTProcess"), 0};
  p.Owner().HandleMessage(*p.player, &turn);
  EXPECT_EQ(calls, 1);
}

// Which controller an animation-done record reaches: by its index for the graph (on a
// controller off its fallback animation), controller 1 or else 0 for an old alarm (on one
// playing its fallback animation). Controller 1 consumes the signal, the others do not.
TEST(PlayerStateControl, AnimationDoneRecordsReachTheControllerTheirOriginSelects) {
  constexpr int kNone = -1;
  struct Case {
    const char* what;
    uint8_t index;
    uint8_t origin;
    // Written into the controllers' fallbackAnimation, the flag that a graph record needs off and
    // an old alarm needs on.
    uint8_t fallbackOf[4];
    int routedTo;
    bool result;
  };
  const uint8_t graph = zyn::AnimDoneRecord::kFromGraph;
  const uint8_t old = zyn::AnimDoneRecord::kFromOldAlarm;
  // The same index 1 with fallback on is dropped for a graph record and delivered for an old
  // alarm. An old alarm reaches controller 1 only for index 1; 2 and 3 both fall to controller 0,
  // although in the index 2 row controller 2 is on its fallback too.
  const Case cases[] = {
      {"graph, controller 2", 2, graph, {0, 0, 0, 0}, 2, false},
      {"graph, controller 1 consumes it", 1, graph, {0, 0, 0, 0}, 1, true},
      {"graph, controller 1 on its fallback", 1, graph, {0, 1, 0, 0}, kNone, false},
      {"graph, no controller 5", 5, graph, {0, 0, 0, 0}, kNone, false},
      {"old alarm, controller 1 on its fallback", 1, old, {0, 1, 0, 0}, 1, true},
      {"old alarm, index 3 goes to controller 0", 3, old, {1, 0, 0, 0}, 0, false},
      {"old alarm, index 2 goes to controller 0", 2, old, {1, 0, 1, 0}, 0, false},
      {"old alarm, controller 0 off its fallback", 0, old, {0, 0, 0, 0}, kNone, false},
      {"an unknown origin", 0, 7, {1, 1, 1, 1}, kNone, false},
  };
  for (const Case& c : cases) {
    PlayerStateControlRig p(FourControllers().c_str());
    p.Owner().Update(*p.player);  // a frame into the state: its animation may end
    for (uint32_t i = 0; i < 4; ++i) p.Controller(i).fallbackAnimation = c.fallbackOf[i];
    const zyn::AnimDoneRecord record{p.hero, c.index, c.origin};
    EXPECT_EQ(p.Owner().SignalAnimationDone(&record), c.result) << c.what;
    // The frame counter reading 1 is the trace a delivered signal leaves, consumed or not. Looking
    // at the four controllers catches a signal that reached a second one as well.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(p.Controller(static_cast<uint32_t>(i)).work.animFrameCounter == 1, i == c.routedTo) << c.what << " " << i;
    }
  }
  PlayerStateControlRig p(FourControllers().c_str());
  EXPECT_FALSE(p.Owner().SignalAnimationDone(nullptr));
}

// A record that no controller accepts sends the message back, one that controller 1 consumes gives
// null, and a message without a record comes back as it was. Controller 3 has a transition on
// evAnimationDoneEx, which would have fired had the message been offered round like the others.
TEST(PlayerStateControl, AnAnimationDoneMessageIsRoutedAndNeverOfferedToTheTransitions) {
  PlayerStateControlRig p(FourControllers().c_str());
  p.Owner().Update(*p.player);
  const zyn::StateControlState* rest = p.Controller(3).currentState;
  p.Controller(0).fallbackAnimation = 1;
  const zyn::AnimDoneRecord graphRecord{p.hero, 0, zyn::AnimDoneRecord::kFromGraph};
  zyn::DeferredPlayerMessage message{MakeEventId("evAnimationDoneEx"), reinterpret_cast<uintptr_t>(&graphRecord)};
  EXPECT_EQ(p.Owner().HandleMessage(*p.player, &message), &message) << "controller 0 plays its fallback animation";
  EXPECT_EQ(p.Controller(3).currentState, rest) << "controller 3's transition on the message was not offered it";
  const zyn::AnimDoneRecord toOne{p.hero, 1, zyn::AnimDoneRecord::kFromGraph};
  // The message is evAnimationRollOverEx, yet controller 1, whose one event is evAnimationDone,
  // consumes it: the record is what gets routed, not the message id.
  zyn::DeferredPlayerMessage consumed{MakeEventId("evAnimationRollOverEx"), reinterpret_cast<uintptr_t>(&toOne)};
  EXPECT_EQ(p.Owner().HandleMessage(*p.player, &consumed), nullptr);
  zyn::DeferredPlayerMessage empty{MakeEventId("evAnimationPatternEnding"), 0};
  EXPECT_EQ(p.Owner().HandleMessage(*p.player, &empty), &empty);
}

// The push points away from the support. Its strength is the push speed 2 or half her speed
// towards the support, whichever is greater, and it is added to her velocity: 0 + 2 = 2, and -6 +
// 3 = -3. The sum is capped at length 100 and moves her position at once.
TEST(PlayerStateControl, AProxySupportContactPushesThePlayerOffAndSetsTheCounterBack) {
  struct Case {
    const char* what;
    zyn::Vector3 velocity;
    zyn::Vector3 expectedMove;
  };
  const Case cases[] = {
      {"at rest: away at the push speed", {0, 0, 0, 0}, {2, 0, 0, 0}},
      {"moving at the support: half the speed or the push speed back", {-6, 0, 0, 0}, {-3, 0, 0, 0}},
      {"moving away: capped at 100", {150, 0, 5, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::string source = FourControllers("control   value 556 bool 1");
    PlayerStateControlRig p(source.c_str());
    p.hero->position = {10, 0, 0, 0};
    p.player->forceTable.SetBodyVelocity(c.velocity, zyn::PlayerForceTable::kFrameWorld, "test");
    p.Controller(0).movementTuning[zyn::StateControl::kSupportPushSpeed] = 2.0f;
    // Neither vector has an x or y part, so with her at x = 10 the push is along +x, and the
    // height of 3 in the second does not tilt it.
    const zyn::Vector3 support[2] = {{}, {0, 0, 3, 0}};
    zyn::DeferredPlayerMessage message{MakeEventId("evCollideProxySupport"), reinterpret_cast<uintptr_t>(support)};
    EXPECT_EQ(p.Owner().HandleMessage(*p.player, &message), &message) << c.what;
    // 150 + 2 gives (152, 0, 5), about 152.08 long, so the cap scales x to about 99.95. The z part
    // counts towards that length but is not applied to her position.
    if (c.velocity.x > 100) {
      EXPECT_NEAR(p.hero->position.x - 10.0f, 100.0f * 152.0f / std::sqrt(152.0f * 152.0f + 25.0f), 1e-3f) << c.what;
      EXPECT_EQ(p.hero->position.z, 0.0f) << c.what;
    } else {
      // The direction is normalised with the reciprocal-square-root estimate.
      EXPECT_NEAR(p.hero->position.x, 10.0f + c.expectedMove.x, 1e-3f) << c.what;
    }
    EXPECT_EQ(p.Controller(0).proxySupportCounter, -4) << c.what;
  }
}

// The counter rises by one per update, and a contact sets it back by an amount that depends on its
// sign: from 0 to -4, while still negative to -2. So the run is -4, -3, -2. Without entry 556 the
// contact leaves the 1 from the update alone.
TEST(PlayerStateControl, TwoProxySupportContactsOnConsecutiveFramesLeaveTheCounterAtMinusTwo) {
  const std::string source = FourControllers("control   value 556 bool 1");
  PlayerStateControlRig p(source.c_str());
  zyn::DeferredPlayerMessage message{MakeEventId("evCollideProxySupport"), 0};
  p.Owner().HandleMessage(*p.player, &message);
  EXPECT_EQ(p.Controller(0).proxySupportCounter, -4);
  p.Owner().Update(*p.player);
  EXPECT_EQ(p.Controller(0).proxySupportCounter, -3);
  p.Owner().HandleMessage(*p.player, &message);
  EXPECT_EQ(p.Controller(0).proxySupportCounter, -2) << "it was still negative";

  PlayerStateControlRig off(FourControllers().c_str());
  off.Owner().Update(*off.player);
  EXPECT_EQ(off.Owner().HandleMessage(*off.player, &message), &message) << "without entry 556 it only goes on";
  EXPECT_EQ(off.Controller(0).proxySupportCounter, 1);
}

// Stopping makes the controllers not ready but keeps the objects, so they can still be asked
// afterwards and an update passes over them.
TEST(PlayerStateControl, StopLeavesTheControllersAllocatedAndInactive) {
  PlayerStateControlRig p(FourControllers().c_str());
  p.Owner().Stop();
  for (uint32_t i = 0; i < 4; ++i) EXPECT_FALSE(p.Controller(i).IsReady());
  p.Owner().Update(*p.player);
  EXPECT_EQ(p.Controller(0).framesInState, 0) << "a stopped controller does nothing";
}

// The update hands controller 0's pending contact priority to her proxy: the pending value,
// or the saved one for -1; then nothing is pending.
TEST(PlayerStateControl, TheUpdateAppliesControllerZerosPendingContactPriority) {
  PlayerStateControlRig p(FourControllers().c_str());
  // The proxy array is not part of the rig, so it is built anew before use and again at the end,
  // which keeps this proxy from reaching another test.
  zyn::ConstructProxyComponentArray();
  zyn::ProxyComponent* proxy = zyn::ProxyComponentArray().Add(p.hero->handle.slotIndex, p.hero->handle.uniqueId);
  ASSERT_NE(proxy, nullptr);
  zyn::StateControl& first = p.Controller(0);
  // 5 is applied first and the pending field returns to 0, which stands for nothing pending.
  // kRestoreContactPriority then brings back the saved 3, and the third update finds nothing to
  // do. A pending value is therefore used up by one update.
  first.savedContactPriority = 3;
  first.pendingContactPriority = 5;
  p.Owner().Update(*p.player);
  EXPECT_EQ(proxy->contactPriority, 5);
  EXPECT_EQ(first.pendingContactPriority, 0);
  first.pendingContactPriority = zyn::kRestoreContactPriority;
  p.Owner().Update(*p.player);
  EXPECT_EQ(proxy->contactPriority, 3);
  p.Owner().Update(*p.player);
  EXPECT_EQ(proxy->contactPriority, 3) << "nothing pending";
  zyn::ConstructProxyComponentArray();
}

// An instance that is not a player gives null, as does index 4, one past her last controller.
// Asking for layer 0 gives null even for the player.
TEST(PlayerStateControlOwner, AnswersAPlayersControllersAndNullForAnyOtherOwner) {
  PlayerStateControlRig p(FourControllers().c_str());
  zyn::PlayerStateControlOwner side;
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(side.Controller(*p.hero, i), &p.Controller(i));
  EXPECT_EQ(side.Controller(*p.hero, 4), nullptr);
  EXPECT_EQ(side.Controller(p.rig.world.Add(602), 0), nullptr);
  EXPECT_EQ(side.Layer(*p.hero, 0), nullptr);
}

// The input heading is her stick's heading against her facing, wrapped to a half turn either
// way, so the heading sectors read it as left, right, ahead or behind her; no other owner has one.
TEST(PlayerStateControlOwner, InputHeadingIsHerStickAgainstHerFacing) {
  PlayerStateControlRig p(FourControllers().c_str());
  zyn::PlayerStateControlOwner side;
  float heading = 99.0f;
  p.player->stickHeadingOffset = 1.5f;
  ASSERT_TRUE(side.InputHeading(*p.hero, heading));
  EXPECT_FLOAT_EQ(heading, 1.5f);
  // 4.0 is above half a turn, so a full turn is taken off: 4.0 - 6.283 is about -2.283, the same
  // direction measured the other way.
  p.player->stickHeadingOffset = 4.0f;  // more than a half turn: the other way round
  ASSERT_TRUE(side.InputHeading(*p.hero, heading));
  EXPECT_NEAR(heading, 4.0f - 2.0f * zyn::kPi, 1e-5f);
  // Put back to 99 so that the last check can show a refused request leaving the output untouched.
  heading = 99.0f;
  EXPECT_FALSE(side.InputHeading(p.rig.world.Add(603), heading));
  EXPECT_EQ(heading, 99.0f);
}

}  // namespace player_state_control_test
