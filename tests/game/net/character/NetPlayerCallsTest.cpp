// The replicated player's calls on the station they reach: interaction answers, finisher
// confirmation, revive requests, respawns, deaths, kill kinds and avengers, and the refusal
// of positions that are not finite.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/events/EventId.h"
#include "engine/instance/Instance.h"
#include "game/net/character/MeleeHitArbitration.h"
#include "game/net/character/PlayerStateProperties.h"
#include "game/net/character/NetPlayer.h"
#include "game/net/player/InactivityServices.h"
#include "game/net/player/NetPlayerInfo.h"
#include "tests/game/net/NetInstanceWorld.h"
#include "tests/game/net/character/ScriptedNetPlayerWorld.h"
#include "tests/game/net/player/RoleManager.h"

namespace net_player_calls_test {

using Strings = std::vector<std::string>;

// Calls the replicated player's remote methods directly, or through the dispatcher with raw bytes,
// and checks what they leave in the datasets, the call state and the scripted world. Bind sets up
// a master player for an instance, and that instance is then found from the handles passed as
// arguments. Two pieces of state reach beyond a single player: the global hit arbitration list,
// cleared around each test, and the role object, whose host flag decides whether requests are
// taken.
constexpr uint32_t kPlayerId = 34;
constexpr uint32_t kPlayerInfoId = 38;

class NetPlayerCallsTest : public ::testing::Test, public test::NetInstanceWorld {
 protected:
  NetPlayerCallsTest() {
    InitFileAt(Corvane::GetNetPlayer_DDLDeclarations(), kPlayerId - 2);
    // The player-info declarations start one id below their class, where the player's start two
    // below.
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
    // The arbitration list is global, so a report left by another test would spoil the counts
    // here; the destructor clears it again for whatever runs next.
    zyn::GetMeleeHitArbitration().Clear();
  }
  ~NetPlayerCallsTest() override { zyn::GetMeleeHitArbitration().Clear(); }

  /// A master replicated player of this station bound to a listed player character.
  zyn::NetPlayer* Bind(zyn::Instance& instance, uint32_t objectId) {
    auto* player = Master<zyn::NetPlayer>(kPlayerId, objectId);
    player->SetGameInstance(&instance);
    instance.netHandle = player->PeekHandle().GetValue();
    game.AddPlayer(instance);
    return player;
  }
  static uint32_t HandleOf(const Corvane::DuplicatedObject& object) { return object.PeekHandle().GetValue(); }

  test::ScriptedNetPlayerWorld game;
  test::RoleManager roles;
  zyn::Instance hero, rival;
};

TEST_F(NetPlayerCallsTest, AnInteractionAnswerRaisesItsEventOnlyForAPendingRequest) {
  struct Case {
    bool pending;
    bool confirmed;
    Strings events;
    bool profileCleared;
  };
  // Columns are pending, confirmed, expected events and whether the profile is cleared. Only a
  // confirmation nobody waits for clears the profile; an unexpected refusal leaves it alone.
  const Case cases[] = {
      {true, true, {"evActionConfirmInteract"}, false},
      {true, false, {"evActionCancelInteract"}, false},
      {false, true, {}, true},
      {false, false, {}, false},
  };
  zyn::NetPlayer* player = Bind(hero, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pending) + "/" + std::to_string(c.confirmed));
    game.events.clear();
    // Set anew for each case, because the third one wipes the profile and would otherwise hide
    // what the fourth does.
    player->m_dsInteractionProfile.m_InstanceHandle = 77;
    player->m_dsInteractionProfile.m_IsActive = true;
    player->CallState().interactPending = c.pending;
    player->RMC_ConfirmInteract(c.confirmed);
    EXPECT_EQ(game.EventsOf(hero), c.events);
    EXPECT_EQ(player->m_dsInteractionProfile.m_InstanceHandle, c.profileCleared ? 0u : 77u);
    EXPECT_EQ(player->m_dsInteractionProfile.m_IsActive, !c.profileCleared);
    // Either answer uses up the pending request, so a second answer would count as unexpected.
    EXPECT_FALSE(player->CallState().interactPending);
  }
}

TEST_F(NetPlayerCallsTest, AFinisherIsConfirmedOnlyWhereItIsAllowedAndHasATarget) {
  zyn::NetPlayer* player = Bind(hero, 1);
  zyn::NetPlayer* victim = Bind(rival, 2);
  // The move's target is where a confirmed finisher takes its victim from; the field is signed,
  // hence the cast.
  player->m_meleeMove.iTargetHandle = static_cast<int32_t>(HandleOf(*victim));
  // A stale handle, so that the 0 expected below has to be written by the refusal.
  player->m_dsMeleeVictimHandle.m_Handle = 99;

  player->RMC_ConfirmMelee(true);
  EXPECT_EQ(player->m_dsMeleeVictimHandle.m_Handle, 0u) << "not allowed: the victim goes";
  EXPECT_TRUE(game.events.empty());

  game.Set(hero, zyn::kPropertyFinisherAllowed, /*secondary=*/true);
  player->RMC_ConfirmMelee(true);
  EXPECT_EQ(player->m_dsMeleeVictimHandle.m_Handle, HandleOf(*victim)) << "the secondary control allows it";
  EXPECT_EQ(game.EventsOf(hero), (Strings{"evMultiplayerFinisherConfirmed"}));

  // The events are not cleared in between, so the list holds the earlier confirmation followed by
  // the denial.
  player->RMC_ConfirmMelee(false);
  EXPECT_EQ(game.EventsOf(hero), (Strings{"evMultiplayerFinisherConfirmed", "evMultiplayerFinisherDenied"}));
}

TEST_F(NetPlayerCallsTest, TheHostCancelsAReviveOfAPlayerWithoutAReplicatedPlayer) {
  // The reviver's own station 2 masters her.
  auto* reviver = StoredDuplica<zyn::NetPlayer>(kPlayerId, 1);
  reviver->SetGameInstance(&hero);
  hero.netHandle = HandleOf(*reviver);
  game.AddPlayer(hero);
  // This object resolves to a listed instance but is a plain NetInstance, so there is no
  // replicated player to hold the revive.
  zyn::NetInstance* plain = MasterInstance(9);
  plain->SetGameInstance(&rival);
  rival.netHandle = HandleOf(*plain);
  game.AddPlayer(rival);
  world.outbox.sent.clear();

  reviver->RMC_RequestRevive(HandleOf(*plain));
  const uint32_t cancel = zyn::MakeEventId("evActionCancelRevive");
  const std::vector<unsigned char> sent = SentArguments(4);
  ASSERT_EQ(sent.size(), 4u) << "the cancel event goes to the reviver's master";
  EXPECT_EQ(world.outbox.Sent("MESSAGE").back().station, objects_test::StationHandle(2));
  // The event id travels as four bytes, lowest first; shifting them out here keeps the check
  // independent of the machine's byte order.
  EXPECT_EQ(sent, (std::vector<unsigned char>{static_cast<unsigned char>(cancel), static_cast<unsigned char>(cancel >> 8),
                                              static_cast<unsigned char>(cancel >> 16),
                                              static_cast<unsigned char>(cancel >> 24)}));

  zyn::Instance injuredInstance;
  zyn::NetPlayer* injured = Bind(injuredInstance, 3);
  // With a real replicated player the two sides mirror each other: the request stores the
  // reviver's handle on the injured player, and the confirmation stores the injured player's
  // handle on the reviver.
  reviver->RMC_RequestRevive(HandleOf(*injured));
  EXPECT_EQ(injured->CallState().revivorHandle, HandleOf(*reviver));
  reviver->ConfirmRevive(HandleOf(*injured));
  EXPECT_EQ(reviver->CallState().reviveTarget, HandleOf(*injured));
  // The confirmation is the only event on this station, which also shows that the earlier cancel
  // was sent away and not raised here.
  EXPECT_EQ(game.EventsOf(hero), (Strings{"evActionConfirmRevive"}));
  EXPECT_TRUE(zyn::NetPlayer::IsBeingRevived(injuredInstance));
  zyn::NetPlayer::ClearRevive(&hero, &injuredInstance);
  EXPECT_FALSE(zyn::NetPlayer::IsBeingRevived(injuredInstance));
  EXPECT_TRUE(zyn::NetPlayer::IsBeingRevived(rival)) << "without a replicated player";
}

TEST_F(NetPlayerCallsTest, OnlyTheMeleeKillKindsOfALocalKillerRaiseTheMeleeKill) {
  zyn::NetPlayer* killer = Bind(hero, 1);
  zyn::NetPlayer* victim = Bind(rival, 2);
  // The range takes in the neighbours of the melee kinds, such as 26, 28, 39 and 43, so a widened
  // comparison would show up.
  for (int kind = 26; kind <= 43; ++kind) {
    SCOPED_TRACE(kind);
    game.events.clear();
    game.kills.clear();
    // The call runs on the victim's player, yet the melee event is expected on the killer's
    // instance, found through the handle.
    victim->RMC_PlayerDied(HandleOf(*killer), static_cast<int8_t>(kind), false);
    const bool melee = kind == 27 || kind == 29 || kind == 40 || kind == 41 || kind == 42;
    EXPECT_EQ(game.EventsOf(hero), melee ? Strings{"evMPActionMeleeKill"} : Strings{});
    EXPECT_EQ(game.kills.size(), 1u) << "the rules hear each kill once";
    EXPECT_EQ(victim->CallState().killKind, kind);
  }
}

TEST_F(NetPlayerCallsTest, AKillerWhoKillsHisLastKillerIsAvenged) {
  zyn::NetPlayer* ada = Bind(hero, 1);
  zyn::NetPlayer* bram = Bind(rival, 2);
  // The infos use the same object ids as the players, 1 for Ada and 2 for Bram; nothing else in
  // this test pairs them up.
  auto* adaInfo = Master<zyn::NetPlayerInfo>(kPlayerInfoId, 1);
  auto* bramInfo = Master<zyn::NetPlayerInfo>(kPlayerInfoId, 2);

  ada->RMC_UpdateKillerInfoAfterDeath(HandleOf(*bramInfo), 5);  // Bram killed Ada
  EXPECT_EQ(ada->CallState().killerInfoHandle, HandleOf(*bramInfo));
  EXPECT_FALSE(ada->CallState().killerAvenged);
  EXPECT_TRUE(bram->CallState().killerAvenged) << "nobody killed Bram yet";

  // Ada's flag is already false, so with Bram's reset too, a true after the next report can only
  // come from that report.
  bram->CallState().killerAvenged = false;
  bram->RMC_UpdateKillerInfoAfterDeath(HandleOf(*adaInfo), 6);  // Ada takes her revenge
  EXPECT_TRUE(ada->CallState().killerAvenged);
  EXPECT_FALSE(bram->CallState().killerAvenged);
  EXPECT_EQ(game.killedByReports, 2);

  // The handle is valid but names an object of the wrong class, so the killer stored before must
  // survive.
  bram->RMC_UpdateKillerInfoAfterDeath(HandleOf(*ada), 7);
  EXPECT_EQ(bram->CallState().killerInfoHandle, HandleOf(*adaInfo)) << "a player is no player-info";
}

/// A clock at 1 and a spawn limit, with nothing shown.
class TimedInactivity final : public zyn::InactivityServices {
 public:
  uint32_t Now() override { return 1; }
  bool ReadIdleTime(const zyn::NetPlayerInfo&, uint32_t*) override { return false; }
  int32_t ShowMessage(const char*) override { return 0; }
  int32_t ShowNotification(const char*) override { return 0; }
  void ReplaceText(int32_t, const char*) override {}
  void Remove(int32_t) override {}
  const char* Localize(const char* key) override { return key; }
  zyn::InactivityLimits GetLimits() override { return {60000, 30000, 10000}; }
};

TEST_F(NetPlayerCallsTest, TheSpawnInactivityEventsStartAndStopHerPlayerInfosTimer) {
  TimedInactivity timing;
  // Declared after timing and so destroyed before it, which means the service is released while
  // the object still exists.
  zyn::ScopedService<zyn::InactivityServices> use(zyn::InactivityServicesSlot(), timing);
  zyn::NetPlayer* player = Bind(hero, 1);
  // Must do nothing harmful without an info; the same call is repeated once the info exists and
  // then starts the timer.
  player->OnSpawnInactivityEvent(true);  // no player-info yet: nothing to time
  auto* info = Master<zyn::NetPlayerInfo>(kPlayerInfoId, 1);
  player->OnSpawnInactivityEvent(true);
  EXPECT_TRUE(info->GetInactivity().GetSpawnTimer().IsRunning());
  player->OnSpawnInactivityEvent(false);
  EXPECT_FALSE(info->GetInactivity().GetSpawnTimer().IsRunning());
}

TEST_F(NetPlayerCallsTest, ARespawnIsKeptUntilADeathAndPositionsThatAreNotFiniteAreRefused) {
  zyn::NetPlayer* player = Bind(hero, 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  zyn::NetVector3 bad;
  // One component that is not a number is enough to refuse the whole position.
  bad.m_x = nan;
  zyn::NetEuler turned;
  turned.m_z = 1.5f;
  // The rotation, unit and friend flag are all usable, but nothing may be kept when the position
  // is refused.
  player->RMC_RespawnPlayer(bad, turned, 4, true);
  zyn::Vector3 position{};
  zyn::Euler rotation{};
  int32_t unit = 0;
  EXPECT_FALSE(player->GetRespawnData(&position, &rotation, &unit));
  player->RMC_TeleportPlayer(bad);
  player->RMC_Ping(0, bad);
  EXPECT_TRUE(game.teleports.empty());
  EXPECT_TRUE(game.pings.empty());

  zyn::NetVector3 at;
  at.m_x = 10.0f;
  at.m_y = 20.0f;
  player->RMC_RespawnPlayer(at, turned, 4, true);
  // The outputs are read next, so the test stops here if there is no respawn data to fill them.
  ASSERT_TRUE(player->GetRespawnData(&position, &rotation, &unit));
  EXPECT_EQ(position.y, 20.0f);
  EXPECT_EQ(rotation.z, 1.5f);
  EXPECT_EQ(unit, 4);
  EXPECT_TRUE(player->m_dsSpawnOnFriend.m_hasSpawnedOnFriend);

  player->RMC_PlayerDead(true);
  // Death discards the kept respawn, so a later query cannot return an old place.
  EXPECT_FALSE(player->GetRespawnData(&position, &rotation, &unit));
  // The count covers the whole test: the refused calls and the accepted respawn posted no message,
  // only the death did.
  ASSERT_EQ(game.messages.size(), 1u);
  EXPECT_EQ(game.messages[0].second, 0x16AEABB2u);
}

TEST_F(NetPlayerCallsTest, TheHostTakesOneRespawnRequestFromAPlayerInTheRespawnState) {
  zyn::NetPlayer* player = Bind(hero, 1);
  zyn::NetPlayer* mate = Bind(rival, 2);
  // A friend handle of 0 asks for a respawn without a friend.
  player->RMC_RequestRespawn(0);
  EXPECT_FALSE(player->CallState().respawnRequested) << "not in the respawn state";
  game.Set(hero, zyn::kPropertyRespawnState);
  game.Set(rival, zyn::kPropertyRespawnState);
  player->RMC_RequestRespawn(HandleOf(*mate));
  EXPECT_FALSE(player->CallState().respawnRequested) << "the friend waits to respawn too";
  // Emptying the rival's properties takes him out of the respawn state, which makes him a friend
  // one can spawn on.
  game.players[&rival].primary.clear();
  player->RMC_RequestRespawn(HandleOf(*mate));
  EXPECT_TRUE(player->CallState().respawnRequested);
  EXPECT_EQ(player->CallState().respawnFriend, HandleOf(*mate));
  player->RMC_RequestRespawn(0);
  EXPECT_EQ(player->CallState().respawnFriend, HandleOf(*mate)) << "one request at a time";
  // Carrying out the respawn ends the request and makes room for a new one.
  player->CallRespawnPlayer(zyn::Vector3{}, zyn::Euler{}, 1, false);
  EXPECT_FALSE(player->CallState().respawnRequested);

  // Hero is still in the respawn state and has no request open, so only the missing host role can
  // refuse the next call.
  roles.host = false;
  player->RMC_RequestRespawn(0);
  EXPECT_FALSE(player->CallState().respawnRequested) << "only the host decides";
}

TEST_F(NetPlayerCallsTest, TheHostQueuesAReportedHitWithTheReportersMove) {
  zyn::NetPlayer* attacker = Bind(hero, 1);
  zyn::NetPlayer* victim = Bind(rival, 2);
  // The high byte is 1 and the low byte 3, so a queued move of 3 shows that only the low byte is
  // taken.
  attacker->m_meleeMove.iMoveIndex = 0x0103;
  // The arguments are little-endian: eight bytes E8 03 00... give the time 0x3E8 = 1000, and four
  // bytes 02 00 80 08 give the handle 0x08800002, which is class id 34 shifted left by 22 bits
  // plus object id 2, the rival's player.
  EXPECT_EQ(Dispatch(*attacker, u"RMC_RegisterLocalMeleeHit", {0xE8, 3, 0, 0, 0, 0, 0, 0, 2, 0, 0x80, 0x08}),
            Corvane::kOutcomeCallSuccess);
  ASSERT_EQ(zyn::GetMeleeHitArbitration().Count(), 1u);
  const zyn::PendingMeleeHit& hit = zyn::GetMeleeHitArbitration().At(0);
  EXPECT_EQ(hit.attacker, HandleOf(*attacker));
  EXPECT_EQ(hit.victim, HandleOf(*victim));
  EXPECT_EQ(hit.time, 1000u);
  EXPECT_EQ(hit.move, 3) << "the move's low byte";

  roles.host = false;
  attacker->RMC_RegisterLocalMeleeHit(1000, HandleOf(*victim));
  EXPECT_EQ(zyn::GetMeleeHitArbitration().Count(), 1u) << "only the host keeps reports";
}

TEST_F(NetPlayerCallsTest, AnArbitratedHitExecutesTheMoveOnTheVictimAndSmallCallsReachThePlayer) {
  zyn::NetPlayer* attacker = Bind(hero, 1);
  zyn::NetPlayer* victim = Bind(rival, 2);
  victim->RMC_ExecuteArbitratedMeleeHit(4, HandleOf(*attacker), HandleOf(*victim));
  ASSERT_EQ(game.moves.size(), 1u);
  EXPECT_EQ(game.moves[0].attacker, &hero);
  EXPECT_EQ(game.moves[0].index, 4);
  EXPECT_EQ(game.moves[0].victim, &rival);
  // Adding 1000 to the handle raises only the object id, from 2 to 1002, which no object here has.
  victim->RMC_ExecuteArbitratedMeleeHit(4, HandleOf(*victim) + 1000, HandleOf(*victim));
  EXPECT_EQ(game.moves.size(), 1u) << "an attacker that does not resolve";

  attacker->RMC_DontDetachRope();
  // The extra parentheses keep the comma inside the braces from splitting the macro's argument in
  // two.
  EXPECT_TRUE((game.variables[{&hero, "keep_rope_attached"}]));
  attacker->RMC_RemoveTrait(12);
  EXPECT_EQ(game.removedTraits, (std::vector<uint16_t>{12}));
  attacker->RMC_RequestHelp();
  EXPECT_EQ(game.calledForHelp.size(), 1u);
  attacker->RMC_PlayerCollects(31);
  EXPECT_EQ(game.collected, (std::vector<uint32_t>{31}));
}

}  // namespace net_player_calls_test
