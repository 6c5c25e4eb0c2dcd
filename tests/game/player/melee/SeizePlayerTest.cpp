// An NPC seizing a player: her records at the end of her activity record, the admission of a
// lone player, the host's remote methods and a client's relayed taps.

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/variables/VariableRef.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "tools/packer/objects/combat/HealthDataWriter.h"
#include "game/player/melee/FinisherActivity.h"
#include "game/player/melee/seize/SeizeDetach.h"
#include "game/player/melee/seize/SeizeMeter.h"
#include "game/player/melee/seize/SeizeSession.h"
#include "game/player/services/network/MeleeNetwork.h"
#include "game/player/services/input/PlayerControlState.h"
#include "game/player/statecontrol/PlayerActivityData.h"
#include "game/player/statecontrol/PlayerStateControl.h"
#include "tests/game/player/melee/NpcSeizesPlayerRig.h"
#include "tests/game/player/melee/SeizeRig.h"

namespace seize_player_test {

using test::SeizeLeaf;
using test::SeizeRig;

/// Her controls: the pressed flags of the actions the test names.
class PressedControls final : public zyn::PlayerControlState {
 public:
  // A control missing from the map gives false, with `out` untouched; one stored as false gives a
  // record with no flags. Not known and not pressed are thus different answers.
  bool Read(const zyn::Instance&, int32_t control, zyn::PlayerControlRecord* out) override {
    auto it = pressed.find(control);
    if (it == pressed.end()) return false;
    out->flags = it->second ? zyn::PlayerControlRecord::kDown : 0;
    return true;
  }
  uint32_t Now(const zyn::Instance&) override { return 0; }
  int32_t InputDevice(const zyn::Instance&) override { return 0; }
  void SetStickFrame(const zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&, const zyn::Vector3&) override {}
  void SetScreenStickFrame(const zyn::Instance&, const zyn::Vector3&, const zyn::Vector3&, const zyn::Vector3&) override {}
  // An entry stays as set until the test changes it, so a control left at true reads as down in
  // each update.
  std::map<int32_t, bool> pressed;
};

class SeizePlayerTest : public ::testing::Test, public test::NpcSeizesPlayerRig {
 protected:
  SeizePlayerTest() {
    // The meter starts at 50 of 100 and the struggle may begin after 0.1 s. The defender gains 5
    // with each tap of button 11, while the attacker drains 50 a second without pressing anything.
    packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 0.1f, 1.0f);
    move.record.defender.inputKind = zyn::SeizeSide::kTap;
    move.record.defender.input.step = 5.0f;
    move.defender.buttons = {11};
    move.record.attacker.inputKind = zyn::SeizeSide::kContinuous;
    move.record.attacker.input.step = -50.0f;
    move.record.attacker.input.easyBonus = 0.1f;
    Load({move});
  }

  PressedControls controls;
  // Declared after `controls`, so the slot is set once the fake exists and let go before it is
  // destroyed.
  zyn::ScopedService<zyn::PlayerControlState> useControls{zyn::PlayerControlStateSlot(), controls};
};

TEST_F(SeizePlayerTest, HerRecordsAreAtTheEndOfHerActivityRecord) {
  zyn::SeizeRecord& record = r.player->stateControl->activityData->seize;
  EXPECT_EQ(zyn::GetSeizeParticipant(hero), &record.participant);
  // The session lookup depends on this flag: with it set, the session is the one in her own
  // record.
  record.participant.attacker = 1;
  EXPECT_EQ(zyn::GetSeizeSession(hero), &record.session);
}

TEST_F(SeizePlayerTest, ALonePlayerIsSeizedOfflineButNotOnTheHost) {
  // The NPC has no target: the only player is the one targeting it.
  EXPECT_EQ(zyn::FindPlayerTargeting(npc), hero);
  EXPECT_EQ(zyn::FindPlayerTargeting(hero), nullptr);
  // Offline a single player is enough: the start succeeds with her as partner.
  zyn::Seize_Attacker_Enter(npcControl);
  EXPECT_EQ(zyn::GetSeizeParticipant(npc)->startFailed, 0);
  EXPECT_EQ(zyn::GetSeizePartner(npc), hero);
  EXPECT_TRUE(services.created.empty()) << "offline makes no replicated seize";

  role.offline = false;
  role.host = true;
  // The same call on the host fails: with her seized, nobody would be left free.
  zyn::Seize_Attacker_Enter(npcControl);
  EXPECT_EQ(zyn::GetSeizeParticipant(npc)->startFailed, 1) << "no other player is free";
}

// Online, an NPC may seize a player only while another living player is free.
TEST_F(SeizePlayerTest, AdmissionWantsAnotherLivingPlayerWhoIsNotSeized) {
  // The others need health data, as a player counts as free only while her health is above zero.
  packer::HealthDataContents contents;
  contents.startingHealth = 10;
  contents.baseMaximum = 10;
  packer::ByteLayout layout;
  packer::AppendHealthData(layout, contents);
  test::LowPlacedLayout healthData(layout);
  std::vector<zyn::Instance*> others;
  for (uint32_t id : {502u, 503u}) {
    zyn::Instance& other = r.rig.world.Add(id);
    // The object data has to be in place before the player is created from it.
    other.objectData = &r.object;
    ASSERT_NE(zyn::PlayerCreation(&other), nullptr);
    zyn::CreateHealthComponent(other, healthData.As<zyn::HealthData>(0));
    others.push_back(&other);
  }
  role.offline = false;
  role.host = true;
  // Her flag is raised first so that the session lookup gives her own session to write; only then
  // does it take its final value. Setting it to 0 first would lose the way to that session when
  // clearing the state.
  auto seized = [&](zyn::Instance* player, bool on) {
    zyn::SeizeParticipant* p = zyn::GetSeizeParticipant(player);
    p->attacker = 1;  // her own session
    zyn::GetSeizeSession(player)->state = on ? zyn::SeizeState::kStruggle : zyn::SeizeState::kIdle;
    p->attacker = on ? 1 : 0;
  };
  struct Case {
    const char* name;
    bool secondSeized, thirdAlive;
    bool free;
  };
  // One player who is both alive and not seized is enough. In the third case each of the others
  // fails for a different reason, so the answer is false.
  for (const Case& c : {Case{"two others free", false, true, true}, Case{"the second seized", true, true, true},
                        Case{"the second seized, the third dead", true, false, false},
                        Case{"the third dead", false, false, true}}) {
    SCOPED_TRACE(c.name);
    seized(others[0], c.secondSeized);
    zyn::FindHealthComponent(others[1])->currentHealth = c.thirdAlive ? 10 : 0;
    EXPECT_EQ(zyn::IsAnyOtherPlayerFree(hero), c.free);
  }
  // The last case left the third player dead; both others are made free again, so the admission
  // below does not hang on the order of the cases.
  seized(others[0], false);
  zyn::FindHealthComponent(others[1])->currentHealth = 10;
  // Several players exist now, so the NPC is given its target explicitly.
  npcs.targets[npc] = hero;
  zyn::Seize_Attacker_Enter(npcControl);
  EXPECT_EQ(zyn::GetSeizeParticipant(npc)->startFailed, 0);
  EXPECT_EQ(zyn::GetSeizePartner(npc), hero);
  ASSERT_EQ(services.created.size(), 1u) << "the host makes the pair's replicated seize";
  EXPECT_EQ(services.created[0].first, 0);
  EXPECT_EQ(zyn::GetSeizeParticipant(npc)->replicaBound, 1);
  // The health data is local to this test while the instances belong to the rig, so the components
  // go before the data does.
  for (zyn::Instance* other : others) zyn::RemoveHealthComponent(*other);
}

TEST_F(SeizePlayerTest, TheHostTellsTheReplicaOfTheBeginMeterAndResult) {
  // Entering as the host would be refused, as she is the only player; the role changes once the
  // pair is made.
  zyn::Seize_Attacker_Enter(npcControl);  // admitted offline
  role.offline = false;
  role.host = true;
  services.present = true;
  r.rig.clock.playMs = 1000;
  zyn::Seize_Defender_Enter(&r.Controller(0));
  EXPECT_EQ(r.rig.neighbours.markers, std::vector<int32_t>{3});
  // Ten drains from 1300 to 2200 use up the 50, so the loop runs one tick further. Both sides
  // update on each tick, the attacker first.
  for (uint32_t t = 1100; t <= 2300; t += 100) {
    r.rig.clock.playMs = t;
    zyn::Seize_Attacker_Update(npcControl);
    zyn::Seize_Defender_Update(&r.Controller(0));
  }
  // The NPC drains 5 each 100 ms from 1300 on: zero is passed at 2300.
  EXPECT_EQ(S().state, zyn::SeizeState::kHitZero);
  // Taking the front of an empty list is undefined, so this stops the test instead.
  ASSERT_FALSE(services.net.calls.empty());
  EXPECT_EQ(services.net.calls.front(), "begin");
  // The zero end of the meter is the attacker's: hitting it wins for the NPC and loses for her.
  EXPECT_EQ(zyn::GetSeizeParticipant(npc)->goal, zyn::SeizeGoalStatus::kWon);
  EXPECT_EQ(zyn::GetSeizeParticipant(hero)->goal, zyn::SeizeGoalStatus::kLost);
}

TEST_F(SeizePlayerTest, AClientRelaysHerTapsToTheHostAndFollowsItsMeter) {
  zyn::Seize_Attacker_Enter(npcControl);
  zyn::Seize_Defender_Enter(&r.Controller(0));
  // Set by hand, so the tap is tested without waiting for the begin time.
  S().state = zyn::SeizeState::kStruggle;
  role.offline = false;
  services.present = true;
  npc->netHandle = 77;  // the host runs the NPC
  controls.pressed[11] = true;
  zyn::Seize_Defender_Update(&r.Controller(0));
  // The tap leaves as a message with its button; the meter waits for the host's answer.
  EXPECT_EQ(services.net.calls, std::vector<std::string>{"input 11"});
  EXPECT_FLOAT_EQ(S().meter, 50.0f) << "a client's tap does not move the meter";
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*hero, "seize_actor_meter_delta").GetFloat(), 50.0f);
  S().meter = 60.0f;  // the host's meter arrives
  // Released, so this update relays no second tap and only picks up the new meter: 60 - 50 = 10,
  // the change since the update before.
  controls.pressed[11] = false;
  zyn::Seize_Defender_Update(&r.Controller(0));
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*hero, "seize_actor_meter_delta").GetFloat(), 10.0f);
  EXPECT_EQ(S().state, zyn::SeizeState::kStruggle) << "a client never decides";
}

TEST_F(SeizePlayerTest, HerTapsMoveTheMeterOnlyPastTheCooldownAndTheBeginTime) {
  zyn::Seize_Attacker_Enter(npcControl);
  r.rig.clock.playMs = 1000;
  zyn::Seize_Defender_Enter(&r.Controller(0));
  S().state = zyn::SeizeState::kStruggle;  // the struggle began early (the host said so)
  zyn::SeizeParticipant& her = *zyn::GetSeizeParticipant(hero);
  // No cooldown is running, so only the begin time, 1000 + 100 = 1100, can hold the first tap
  // back.
  her.tapCooldownEnd = 0;
  controls.pressed[11] = true;
  // Earlier messages are dropped, so the receivers below belong to this one update.
  test::SeizeMessages().clear();
  zyn::Seize_Defender_Update(&r.Controller(0));
  EXPECT_FLOAT_EQ(S().meter, 50.0f) << "before the begin time a tap only raises its event";
  EXPECT_EQ(SeizeRig::Receivers("evSeizeInputTriggered"), (std::vector<zyn::Instance*>{hero, npc}));
  r.rig.clock.playMs = 1200;
  S().meter = 50.0f;
  // Past 1100 the tap counts: 50 + 5 = 55. The attacker is not updated here, so no drain mixes in.
  zyn::Seize_Defender_Update(&r.Controller(0));
  EXPECT_FLOAT_EQ(S().meter, 55.0f);
  EXPECT_EQ(her.tapCooldownEnd, 1200u) << "no cooldown in this move";
  // Each entry is the tap's time plus 1000, the moment it expires. The tap at 1000 is listed
  // although it did not move the meter.
  EXPECT_EQ(her.recentTaps, (std::vector<uint32_t>{2000, 2200}));
  // At 2100 the entry for 2000 has expired and goes, 2200 stays, and the new tap adds 3100.
  r.rig.clock.playMs = 2100;
  zyn::Seize_Defender_Update(&r.Controller(0));
  EXPECT_EQ(her.recentTaps, (std::vector<uint32_t>{2200, 3100})) << "expired taps go at the next accepted one";
}

TEST_F(SeizePlayerTest, TheHostTakesARemotePlayersTapFromTheReplicatedSeize) {
  zyn::Seize_Attacker_Enter(npcControl);
  r.rig.clock.playMs = 1000;
  zyn::Seize_Defender_Enter(&r.Controller(0));
  S().state = zyn::SeizeState::kStruggle;
  r.rig.clock.playMs = 1200;
  // The role changes only after both have entered, so the recorded calls are those of the one
  // update below.
  role.offline = false;
  role.host = true;
  services.present = true;
  hero->netHandle = 78;  // her station runs her
  r.player->controlKind = zyn::Player::kControlRemote;
  // No control of the fixture is pressed, so the tap can come only from the replicated seize. It
  // is reset to -1 once read, or the next update would count it again.
  services.net.remoteInput = 11;
  zyn::Seize_Defender_Update(&r.Controller(0));
  EXPECT_EQ(services.net.remoteInput, -1) << "taken";
  // The host applies her step itself, 50 + 5, and sends the resulting meter.
  EXPECT_EQ(services.net.calls, (std::vector<std::string>{"meter 55"})) << "sent once for the tap";
}

/// Her replicated player object: the attack and victim it replicates, and what she publishes.
class FinisherNetwork final : public zyn::MeleeNetwork {
 public:
  const zyn::MeleeAttack* ReplicatedAttack(zyn::Instance&) override { return attack; }
  zyn::Instance* ReplicatedTarget(zyn::Instance&) override { return target; }
  // Notes the move index and only whether there is a target, so the tests compare the order and
  // shape of the calls, not which instance was passed.
  void PublishMeleeMove(zyn::Instance&, int32_t index, zyn::Instance* to) override {
    calls.push_back("move " + std::to_string(index) + (to == nullptr ? " none" : " target"));
  }
  void SetMeleeVictim(zyn::Instance&, zyn::Instance* victim) override {
    calls.push_back(victim == nullptr ? "victim none" : "victim");
  }
  void DenyLocalFinisherOn(zyn::Instance&) override { calls.push_back("deny"); }
  // Neither pointer is owned; what a test assigns must live as long as the fake is used.
  const zyn::MeleeAttack* attack = nullptr;
  zyn::Instance* target = nullptr;
  std::vector<std::string> calls;
};

TEST_F(SeizePlayerTest, OnlineHerFinisherFollowsHerReplicatedMoveAndClearsItAtTheEnd) {
  zyn::MeleeAttack attack{};
  attack.meleeMoveId = 31;
  attack.finisherDamageTiming = zyn::kFinisherDamageAtEnd;
  FinisherNetwork network;
  // The finisher takes its attack and victim from here; the test selects neither in any other way.
  network.attack = &attack;
  network.target = npc;
  zyn::ScopedService<zyn::MeleeNetwork> useNetwork(zyn::MeleeNetworkSlot(), network);
  role.offline = false;
  role.host = true;
  role.netPlayers = true;  // her replicated player object
  r.player->controlKind = zyn::Player::kControlRemote;
  zyn::StateControl* own = &r.Controller(0);
  zyn::Finisher_Enter(own);
  // The whole list is compared, so this also shows that entering publishes no move or victim of
  // its own.
  EXPECT_EQ(network.calls, std::vector<std::string>{"deny"}) << "a remote attacker denies the local finisher";
  // The link goes both ways: each state control holds the other's instance. The active move's id
  // is written on the victim.
  EXPECT_EQ(zyn::GetInstance(own->work.melee.seizePartner), npc);
  EXPECT_EQ(zyn::GetInstance(npcControl->work.melee.seizePartner), hero);
  EXPECT_EQ(zyn::VariableRef::MakeInstanceVariable(*npc, "melee_move_active_id").GetInt(), 31);
  // Cleared so that the next list holds the exit's calls alone: first the victim is taken back,
  // then the move.
  network.calls.clear();
  zyn::Finisher_Exit(own);
  EXPECT_EQ(network.calls, (std::vector<std::string>{"victim none", "move 0 none"}));
  EXPECT_EQ(SeizeRig::Receivers("evMultiplayerFinisherCompleted"), std::vector<zyn::Instance*>{hero});
}

// A player who wins her seize is credited her side's awards (the move's, in the NPC's object
// data) when she detaches; a loser is credited nothing.
TEST_F(SeizePlayerTest, AWinningPlayerIsCreditedHerSidesAwardsAtTheDetach) {
  // Loaded in place of the fixture's move, whose sides carry no awards.
  packer::SeizeMoveSource move = SeizeLeaf(50.0f, 100.0f, 0.1f, 1.0f);
  zyn::AwardProgressRecord award{};
  award.meter = 7;
  move.defender.awards = {award, award};
  Load({move});
  zyn::AdrenalineMeterData meter;
  // Well above the 14 expected, so the maximum does not cut the sum.
  meter.maximum = 100.0f;
  r.player->adrenaline.Bind(hero, &meter, 0.0f);
  zyn::Seize_Attacker_Enter(npcControl);
  zyn::Seize_Defender_Enter(&r.Controller(0));
  // The awards are reached through this side, so it must be the loaded move's defender before a
  // credit means anything.
  ASSERT_EQ(zyn::GetSeizeParticipant(hero)->side, &Move(0)->defender);
  // The result is set by hand; no struggle has to be played out for the detach to read it.
  zyn::GetSeizeParticipant(hero)->goal = zyn::SeizeGoalStatus::kWon;
  zyn::Seize_Detach_Exit(&r.Controller(0));
  EXPECT_FLOAT_EQ(r.player->adrenaline.value, 14.0f) << "each of her two awards adds its meter";
  // The same exit with a lost goal adds nothing, so the value keeps the 14 of the first one.
  zyn::GetSeizeParticipant(hero)->goal = zyn::SeizeGoalStatus::kLost;
  zyn::Seize_Detach_Exit(&r.Controller(0));
  EXPECT_FLOAT_EQ(r.player->adrenaline.value, 14.0f);
  // The meter data is local to this test while the player belongs to the rig, so she is unbound
  // before it goes out of scope.
  r.player->adrenaline.Bind(hero, nullptr, 0.0f);
}

}  // namespace seize_player_test
