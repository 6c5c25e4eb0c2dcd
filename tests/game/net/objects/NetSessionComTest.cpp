// The session's communication object: the host's set-up, its ten step-request entries and
// their processing, the step requests that are re-sent until the host accepts them, and the
// calls it hands on to the session manager and the shell.

#include "game/net/objects/NetSessionCom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/instance/streaming/StreamUnit.h"
#include "game/net/services/NetShellServices.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/SessionId.h"
#include "net/kit/errors/ResultCodes.h"
#include "net/kit/streams/ByteStream.h"
#include "net/kit/errors/LastError.h"
#include "net/kit/objects/WellKnownDOHandle.h"
#include "net/objects/DOOperations.h"
#include "net/objects/ObjectErrors.h"
#include "net/objects/protocol/RMCContext.h"
#include "tests/game/net/WireTestBytes.h"
#include "net/objects/calls/CallRegister.h"
#include "net/transport/urls/StationURL.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/net/objects/ObjectWorld.h"

namespace {

using Corvane::DOHandle;
using objects_test::StationHandle;

constexpr uint32_t kSessionRootId = 39;
constexpr uint32_t kSessionComId = 20;
constexpr uint16_t kStepLoadLevel = 7;

// A URL without text gives a null pointer, from which a string must not be built, so it becomes
// the empty string here.
std::u16string TextOf(const Corvane::StationURL& url) {
  return url.GetURL().GetText() != nullptr ? std::u16string(url.GetURL().GetText()) : u"";
}

/// A session manager that records what the communication object hands it.
class SessionComSessions final : public zyn::NetSessionManagerBase {
 public:
  // Sets the number of states without making any, which is enough for the tests to request a state
  // and read back its id as pending.
  void CreateStates(uint16_t /*count*/) override { SetStateCount(kGameStateCount); }
  void OnSessionFlow(uint32_t station, uint32_t step) override { flows.push_back({station, step}); }
  // The answer 1 differs from the 0 that a duplica gives without asking the session manager, so
  // the return value shows which way a call went.
  uint16_t OnCreatePlayerInfoRequest(const zyn::PlayerInfoRequest& request) override {
    playerRequests.push_back(request);
    return 1;
  }
  void OnHostMigrationStarted() override { ++migrationsStarted; }
  void OnHostMigrationCancelled() override { ++migrationsCancelled; }
  // The second station arrives as a pointer that may be null. The null case is recorded as a text
  // of its own, so it cannot be confused with a URL that is empty.
  void SetNewHostStations(const Corvane::StationURL& first, const Corvane::StationURL* second) override {
    hostStations.push_back({TextOf(first), second != nullptr ? TextOf(*second) : u"(none)"});
  }
  bool MigrateSession(uint64_t owner, MigrationDone* /*done*/) override {
    migratedTo.push_back(owner);
    return true;
  }
  void JoinStoreLobby(uint64_t lobby) override { joinedLobbies.push_back(lobby); }
  bool ApplySessionInfo(const zyn::NetSessionComData& /*record*/) override {
    ++applied;
    return true;
  }
  void OnSessionInfoChanged() override { ++infoChanged; }

  // The defaulted comparison lets a test compare the whole list of flows at once, which checks
  // their number and order as well as their values.
  struct Flow {
    uint32_t station;
    uint32_t step;
    bool operator==(const Flow&) const = default;
  };
  std::vector<Flow> flows;
  std::vector<zyn::PlayerInfoRequest> playerRequests;
  std::vector<std::pair<std::u16string, std::u16string>> hostStations;
  std::vector<uint64_t> migratedTo;
  std::vector<uint64_t> joinedLobbies;
  int migrationsStarted = 0;
  int migrationsCancelled = 0;
  int applied = 0;
  int infoChanged = 0;
};

class SessionComNetManager final : public zyn::NetManagerBase {
 public:
  // The session manager is installed before it is initialised, and the instance is set last, so
  // code that goes through the global instance finds a finished manager.
  SessionComNetManager() {
    SetSessionManager(new SessionComSessions);
    GetSessionManager()->Initialize();
    SetInstance(this);
  }
  ~SessionComNetManager() override { SetInstance(nullptr); }
  void OnConnectionLost(uint32_t kind) override { lostKinds.push_back(kind); }
  // The cast holds because the constructor installs a SessionComSessions and the tests do not
  // replace it.
  SessionComSessions& Sessions() { return static_cast<SessionComSessions&>(*GetSessionManager()); }
  std::vector<uint32_t> lostKinds;
};

/// The shell's level names as the calls leave them.
class LevelNameShell final : public zyn::NetShellServices {
 public:
  bool FindGameModeLimits(uint32_t /*mode*/, zyn::GameModeLimits& /*limits*/) override { return false; }
  // The game's level name and the name buffer are kept apart, because one call sets both and
  // another just the first.
  void SetGameLevelName(const char* name) override { gameLevel = name; }
  void SetLevelNameBuffer(const char* name) override { buffer = name; }
  void DrawDebugLine(const char* /*text*/, int32_t /*x*/, int32_t& /*y*/) override {}
  bool IsUserSignedInOnline() override { return false; }
  bool IsLeavingNetGame() override { return false; }
  void ReturnToMainMenu(int32_t /*kind*/, int32_t /*reason*/) override {}
  bool FindInactivitySeconds(float* /*seconds*/) override { return false; }
  void NotifySessionEvent(uint32_t /*event*/) override {}
  void HoldStoreLobbyQuitBlocker(bool /*held*/) override {}
  const char* LocalizeString(const char* textId) override { return textId; }
  std::string gameLevel;
  std::string buffer;
};

// The bases are built first, then the manager member, then the constructor body initialises the
// class files. On the way down the manager goes before the object world, so the global instance is
// cleared while the world still stands.
class NetSessionComTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  NetSessionComTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kSessionRootId);
    InitFileAt(Corvane::GetNetSessionCom_DDLDeclarations(), kSessionComId - 1);
  }

  zyn::NetSessionCom* HostObject() {
    // The object goes through the host's set-up, which gives it the session id, the ten entries
    // and its registration with the session manager. Without that step it would have no entries to
    // hold a step request.
    auto* com = Master<zyn::NetSessionCom>(kSessionComId, 1);
    com->InitializeAsHost();
    return com;
  }
  /// A duplica of station 2's object, in the store as a creation from station 2 leaves it.
  zyn::NetSessionCom* StoredDuplica() { return GeneratedClassWorld::StoredDuplica<zyn::NetSessionCom>(kSessionComId, 1); }
  /// Answers the last step request sent with `accepted`.
  void AnswerLastStepRequest(bool accepted) {
    // AnswerSent counts messages from 0, so the last one is at the size less one. At least one
    // message must have been sent, or the subtraction wraps round.
    AnswerSent(world.outbox.Sent("MESSAGE").size() - 1, {static_cast<uint8_t>(accepted ? 1 : 0)});
  }
  // Counts the messages of all calls and not just step requests; a player information request adds
  // to it as well.
  size_t StepRequestsSent() const { return world.outbox.Sent("MESSAGE").size(); }

  SessionComNetManager manager;
};

// The text form has groups of 8, 4, 4, 4 and 12 characters, which puts the dashes at 8, 13, 18 and
// 23. The version is the first character of the third group, at 14, and the variant the first of
// the fourth, at 19.
TEST(SessionIdTest, ANewIdIsARandomUuidInItsTextForm) {
  const std::u16string first = zyn::NewSessionId();
  ASSERT_EQ(first.size(), zyn::kSessionIdLength);
  for (size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(first[dash], u'-') << dash;
  EXPECT_EQ(first[14], u'4') << "version 4";
  EXPECT_NE(std::u16string(u"89ab").find(first[19]), std::u16string::npos) << "the variant";
  EXPECT_NE(zyn::NewSessionId(), first);
}

TEST_F(NetSessionComTest, TheHostsObjectHasASessionIdAndTenFreeStepRequests) {
  zyn::NetSessionCom* com = HostObject();
  EXPECT_EQ(com->m_SessionInfo.m_OnlineSID.Length(), zyn::kSessionIdLength);
  // All ten entries exist from the start and are reused. A station of 0 marks an entry as free.
  const auto& requests = com->m_SessionRequests.m_pendingStateRequests;
  ASSERT_EQ(requests.Size(), zyn::NetSessionCom::kStepRequestSlots);
  for (uint32_t i = 0; i < requests.Size(); ++i) {
    EXPECT_EQ(requests[i].value.m_StationID.GetValue(), 0u);
    EXPECT_EQ(requests[i].value.m_CompletedState, 0u);
  }
  EXPECT_EQ(manager.Sessions().GetSessionObject(), com) << "the set-up registered it";
}

TEST_F(NetSessionComTest, AnEleventhStationGetsNoEntryAndAStationKeepsItsOwn) {
  zyn::NetSessionCom* com = HostObject();
  // Stations 2 to 11 fill the ten entries in order, so station s sits at index s - 2. That is why
  // station 5 is looked for at index 3 below.
  for (uint32_t station = 2; station < 12; ++station) {
    EXPECT_TRUE(com->SetStepRequest(StationHandle(station), kStepLoadLevel)) << station;
  }
  EXPECT_FALSE(com->SetStepRequest(StationHandle(12), kStepLoadLevel));
  // The table is full at this point, so this succeeds just because an entry that already belongs
  // to the station is used before a free one is looked for.
  EXPECT_TRUE(com->SetStepRequest(StationHandle(5), 9)) << "its own entry, not a free one";
  const auto& requests = com->m_SessionRequests.m_pendingStateRequests;
  EXPECT_EQ(requests[3].value.m_StationID, StationHandle(5));
  EXPECT_EQ(requests[3].value.m_CompletedState, 9u);
  EXPECT_TRUE(com->m_SessionRequests.IsUpdateRequested());
}

TEST_F(NetSessionComTest, ProcessingForwardsWaitingStepsAndClearsStationsThatLeft) {
  zyn::NetSessionCom* com = HostObject();
  ASSERT_TRUE(com->RMC_RequestNextStep(StationHandle(2), kStepLoadLevel));
  EXPECT_FALSE(com->RMC_RequestNextStep(StationHandle(9), kStepLoadLevel)) << "no such station";
  // SetStepRequest does not check that the station exists, unlike the remote call above, so it can
  // produce the entry that a station leaves behind when it goes.
  ASSERT_TRUE(com->SetStepRequest(StationHandle(9), 5));  // recorded before station 9 left
  // One pass handles both entries: station 2's step goes to the session manager, and station 9's
  // entry is freed without a flow. The pass also resets the change flag, so later updates have
  // nothing to do until an entry changes again.
  com->PostUpdate();
  EXPECT_EQ(manager.Sessions().flows, (std::vector<SessionComSessions::Flow>{{StationHandle(2).GetValue(), kStepLoadLevel}}));
  const auto& requests = com->m_SessionRequests.m_pendingStateRequests;
  EXPECT_EQ(requests[1].value.m_StationID.GetValue(), 0u) << "the gone station's entry is free";
  EXPECT_FALSE(com->HaveRequestsChanged());

  manager.Sessions().flows.clear();
  com->PostUpdate();
  EXPECT_TRUE(manager.Sessions().flows.empty()) << "nothing changed since";

  // A cleared step must not reach the session manager as a flow with step 0. The entry itself is
  // free again after the update.
  com->ClearStepRequest(StationHandle(2));
  com->PostUpdate();
  EXPECT_TRUE(manager.Sessions().flows.empty());
  EXPECT_EQ(requests[0].value.m_StationID.GetValue(), 0u);
}

TEST_F(NetSessionComTest, GrantingAStepSendsTheStationItsStateAndClearsItsStep) {
  zyn::NetSessionCom* com = HostObject();
  ASSERT_TRUE(com->SetStepRequest(StationHandle(2), kStepLoadLevel));
  world.outbox.sent.clear();
  EXPECT_TRUE(com->GrantStep(StationHandle(2), kStepLoadLevel, 0x1122334455667788ull));
  // The arguments take 2 + 8 = 10 bytes, low byte first: the state 7 goes as 07 00, and the 64-bit
  // value begins with 88.
  EXPECT_EQ(SentArguments(10), (std::vector<unsigned char>{0x07, 0x00, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
  const auto& requests = com->m_SessionRequests.m_pendingStateRequests;
  // Granting resets the step and leaves the entry with its station, so the station's next request
  // finds the same entry.
  EXPECT_EQ(requests[0].value.m_StationID, StationHandle(2));
  EXPECT_EQ(requests[0].value.m_CompletedState, 0u);
}

TEST_F(NetSessionComTest, AStepRequestAnsweredNoIsSentAgainUntilAccepted) {
  zyn::NetSessionCom* com = StoredDuplica();
  // The request goes out within this call, so one message is there before any PreUpdate has run.
  ASSERT_TRUE(com->RequestNextStep(kStepLoadLevel));
  ASSERT_EQ(StepRequestsSent(), 1u);
  const uint32_t local = StationHandle(1).GetValue();
  EXPECT_EQ(SentArguments(6), (std::vector<unsigned char>{static_cast<unsigned char>(local), static_cast<unsigned char>(local >> 8),
                                                          static_cast<unsigned char>(local >> 16),
                                                          static_cast<unsigned char>(local >> 24), 0x07, 0x00}))
      << "the local station and the step";

  // A refusal only marks the request as pending again; the sending is left to the next PreUpdate.
  // Once it is sent the mark is gone while the answer is awaited, so further updates do not send a
  // copy each time.
  AnswerLastStepRequest(false);
  EXPECT_TRUE(com->IsRequestPending());
  com->PreUpdate();
  EXPECT_EQ(StepRequestsSent(), 2u);
  EXPECT_FALSE(com->IsRequestPending());

  AnswerLastStepRequest(true);
  // Two updates run, so a request that was wrongly kept would show as a third message.
  com->PreUpdate();
  com->PreUpdate();
  EXPECT_EQ(StepRequestsSent(), 2u) << "accepted: not sent again";
  EXPECT_FALSE(com->RequestNextStep(0)) << "step 0 is not sent";
  EXPECT_EQ(StepRequestsSent(), 2u);
}

TEST_F(NetSessionComTest, TheSessionManagerAsksThroughItsSessionObject) {
  EXPECT_FALSE(manager.Sessions().AnnounceState()) << "no session object";
  // Creating the stored duplica is enough to make it the manager's session object, and its data is
  // read in the same course, which the two counters below confirm.
  zyn::NetSessionCom* com = StoredDuplica();
  EXPECT_EQ(manager.Sessions().GetSessionCom(), com);
  EXPECT_EQ(manager.Sessions().applied, 1) << "the creation's session data was read";
  EXPECT_EQ(manager.Sessions().infoChanged, 1);

  ASSERT_TRUE(manager.Sessions().RequestNextStep(kStepLoadLevel));
  // The step stays noted after it has been sent, since it is needed again if the host answers no.
  EXPECT_EQ(com->GetPendingStep(), kStepLoadLevel);
  EXPECT_TRUE(manager.Sessions().RequestPlayerInfo(3, true, 0, nullptr));
  ASSERT_EQ(StepRequestsSent(), 2u);
  const std::vector<unsigned char> sent = world.outbox.Sent("MESSAGE").back().bytes;
  const std::string unknown = zyn::NetSessionManagerBase::kUnknownMachineName;
  // Without the store: the unknown-machine text as user and machine name (in either of the
  // kit's string encodings), store id 0.
  size_t found = 0;
  // Tries the text at each offset, once with one byte per character and once with two. In the wide
  // form the low byte of each character is compared, and the loop's bound keeps the last character
  // inside the message. Two matches are expected, for the two names.
  for (size_t width : {1u, 2u}) {
    for (size_t at = 0; at + width * unknown.size() <= sent.size(); ++at) {
      bool match = true;
      for (size_t i = 0; i < unknown.size() && match; ++i) match = sent[at + width * i] == unknown[i];
      if (match) ++found;
    }
  }
  EXPECT_EQ(found, 2u);
  // The host's answers end both calls.
  AnswerSent(0, {1});
  // The messages are answered in the order they were sent: first the step request with a single
  // byte, then the player information with a 16-bit 1.
  AnswerSent(1, {1, 0});
  EXPECT_FALSE(com->IsRequestPending());

  // The hook is called at the start of the removal, so the session manager drops its pointer while
  // the object still exists.
  Corvane::RemoveFromStoreOperation removal(com, true, false);
  com->OnOperationBegin(removal);
  EXPECT_EQ(manager.Sessions().GetSessionObject(), nullptr) << "forgotten at its removal";
}

TEST_F(NetSessionComTest, PlayerInformationIsAnsweredOnTheMasterOnly) {
  zyn::NetSessionCom* com = HostObject();
  // The call is made on the object directly, without a stream. The 1 returned comes from the
  // recording session manager and is passed through unchanged.
  EXPECT_EQ(com->RMC_CreatePlayerInfo(2, StationHandle(2), {77, 0, 0, 0, 0}, 5, true, u"Ria", u"box", 9), 1u);
  ASSERT_EQ(manager.Sessions().playerRequests.size(), 1u);
  const zyn::PlayerInfoRequest& request = manager.Sessions().playerRequests[0];
  EXPECT_EQ(request.station, StationHandle(2));
  EXPECT_EQ(request.values[0], 77u);
  EXPECT_EQ(request.playerValue, 5u);
  EXPECT_TRUE(request.invited);
  EXPECT_EQ(request.userName, Corvane::String(u"Ria"));
  EXPECT_EQ(request.extra, 9u);

  zyn::NetSessionCom* duplica = Duplica<zyn::NetSessionCom>(kSessionComId, 2);
  // The arguments are the same as on the master, so the 0 and the unchanged number of requests are
  // due to the object being a copy.
  EXPECT_EQ(duplica->RMC_CreatePlayerInfo(2, StationHandle(2), {77, 0, 0, 0, 0}, 5, true, u"Ria", u"box", 9), 0u);
  EXPECT_EQ(manager.Sessions().playerRequests.size(), 1u);
  duplica->DeleteMain();
}

TEST_F(NetSessionComTest, LevelNamesReachTheShellAndNamesTooLongAreRefused) {
  LevelNameShell shell;
  zyn::ScopedService<zyn::NetShellServices> use(zyn::NetShellServicesSlot(), shell);
  zyn::NetSessionCom* com = HostObject();
  com->RMC_SetLevelName(u"harbour");
  EXPECT_EQ(shell.gameLevel, "harbour");
  EXPECT_EQ(shell.buffer, "harbour");

  com->RMC_ChangeLevel(u"mill");
  EXPECT_EQ(shell.gameLevel, "mill");
  EXPECT_EQ(shell.buffer, "harbour") << "a level change sets the game's name only";
  // Changing the level also asks the session manager to go to the unloading state, which setting a
  // name does not need to do.
  EXPECT_EQ(manager.Sessions().GetPendingStateId(), zyn::NetSessionManagerBase::kStateUnloading);

  // The text has exactly kLevelNameBytes characters before its terminating zero, so a name of that
  // length is already too long. Both calls drop it whole: a shortened name would show in the
  // strings compared below.
  const std::u16string tooLong(zyn::NetSessionCom::kLevelNameBytes, u'x');
  com->RMC_SetLevelName(tooLong.c_str());
  com->RMC_ChangeLevel(tooLong.c_str());
  EXPECT_EQ(shell.gameLevel, "mill");
  EXPECT_EQ(shell.buffer, "harbour");
}

TEST_F(NetSessionComTest, CallsHandedOnToTheSessionManager) {
  zyn::NetSessionCom* com = HostObject();
  // The arguments are the 16-bit state 9 and an 8-byte value of zero, the same ten bytes that
  // granting a step sends.
  EXPECT_EQ(Dispatch(*com, u"RMC_SetState", {0x09, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(manager.Sessions().GetPendingStateId(), 9u);
  // The eight bytes are read low byte first, so 05 at the start and 01 at the end make
  // 0x0100000000000005.
  EXPECT_EQ(Dispatch(*com, u"RMC_GrantSteamLobbyOwner", {0x05, 0, 0, 0, 0, 0, 0, 0x01}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(manager.Sessions().migratedTo, std::vector<uint64_t>{0x0100000000000005ull});
  EXPECT_EQ(Dispatch(*com, u"RMC_JoinSteamLobby", {0x06, 0, 0, 0, 0, 0, 0, 0}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(manager.Sessions().joinedLobbies, std::vector<uint64_t>{6});
  EXPECT_EQ(Dispatch(*com, u"RMC_CancelMigration", {}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(manager.Sessions().migrationsCancelled, 1);
  // One byte is too short even for the state. The call is refused before it takes effect, and the
  // pending state is still 9 further down.
  EXPECT_EQ(Dispatch(*com, u"RMC_SetState", {0x09}), Corvane::kOutcomeErrorInvalidParameters) << "cut short";

  // Accepted, and nothing changes.
  EXPECT_EQ(Dispatch(*com, u"RMC_SetSessionNonce", {1, 2, 3, 4, 5, 6, 7, 8}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(Dispatch(*com, u"RMC_SetupSession", {0x01, 0x00, 0x00}), Corvane::kOutcomeCallSuccess);
  EXPECT_EQ(manager.Sessions().GetPendingStateId(), 9u);
  EXPECT_TRUE(manager.Sessions().flows.empty());

  // The change moves the master from station 1 to station 2. Passing it to the hook is enough to
  // report the start of a migration.
  Corvane::ChangeMasterStationOperation change(com, DOHandle(), StationHandle(1),
                                               Corvane::MasterStationRef(StationHandle(2), 2), {}, 4);
  com->OnOperationBegin(change);
  EXPECT_EQ(manager.Sessions().migrationsStarted, 1);
}

TEST_F(NetSessionComTest, TheSessionObjectHoldsTheStateItsMasterSentBeforeTheManagerEntersIt) {
  zyn::NetSessionManagerBase& sessions = manager.Sessions();
  // ReplicatedSessionState has two reasons to fall back on the manager's own state: there is no
  // session object, or the object holds kStateNone because its master has sent no state.
  EXPECT_EQ(sessions.ReplicatedSessionState(), sessions.GetCurrentStateId()) << "no session object: the own state";
  zyn::NetSessionCom* com = StoredDuplica();
  EXPECT_EQ(com->GetSessionState(), zyn::NetSessionManagerBase::kStateNone);
  EXPECT_EQ(sessions.ReplicatedSessionState(), sessions.GetCurrentStateId()) << "sent none yet: the own state";

  // The object stores the state as soon as the call is dispatched, while the manager merely notes
  // it as pending. Until the manager's next update the two therefore differ, and the replicated
  // state is the newer one.
  EXPECT_EQ(Dispatch(*com, u"RMC_SetState", {0x09, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}), Corvane::kOutcomeCallSuccess);
  EXPECT_NE(sessions.GetCurrentStateId(), 9u) << "the manager enters it at its next update";
  EXPECT_EQ(sessions.ReplicatedSessionState(), 9u);
  EXPECT_EQ(sessions.GetSessionState(), sessions.GetCurrentStateId()) << "off line the manager's own state counts";
  // The state is assigned after the arguments have been read in full, so the 9 from the earlier
  // call survives.
  EXPECT_EQ(Dispatch(*com, u"RMC_SetState", {0x09}), Corvane::kOutcomeErrorInvalidParameters);
  EXPECT_EQ(com->GetSessionState(), 9u) << "a call cut short changes nothing";
}

TEST_F(NetSessionComTest, MigrationOnDuplicasPassesTheSecondStationOnlyWhenValid) {
  zyn::NetSessionCom* com = HostObject();
  const char16_t* old = u"prudp:/address=127.0.0.12;port=1";
  const char16_t* next = u"prudp:/address=127.0.0.13;port=2";
  com->RMC_MigrateOnDuplicas(old, next);
  // A second text that does not parse does not stop the call: the first station is still handed
  // on, and a null pointer takes the place of the second.
  com->RMC_MigrateOnDuplicas(old, u"not a station");
  const auto& stations = manager.Sessions().hostStations;
  ASSERT_EQ(stations.size(), 2u);
  EXPECT_EQ(stations[0].first, std::u16string(old));
  EXPECT_EQ(stations[0].second, std::u16string(next));
  EXPECT_EQ(stations[1].second, u"(none)") << "an invalid second station";
}

TEST_F(NetSessionComTest, ASpawnThatCouldNotBePlacedLeavesWithKindFour) {
  zyn::NetSessionCom* com = HostObject();
  zyn::NetVector3 position;
  zyn::NetEuler rotation;
  position.m_x = position.m_y = position.m_z = 0.0f;
  rotation.m_x = rotation.m_y = rotation.m_z = 0.0f;
  // The first argument, -1, reports that no place was found. That ends the connection with
  // kSpawnFailedKind and does not try to spawn.
  com->RMC_SpawnPlayer(-1, 0, position, rotation);
  EXPECT_EQ(manager.lostKinds, std::vector<uint32_t>{zyn::NetSessionCom::kSpawnFailedKind});
  // This index is valid but the object number names nothing, so the call returns quietly. The
  // count stays at 1, which shows that a missing object is not treated as a failed placement.
  com->RMC_SpawnPlayer(3, 0x7FFF, position, rotation);  // no such object: nothing spawns
  EXPECT_EQ(manager.lostKinds.size(), 1u);
}

TEST_F(NetSessionComTest, TheLoadedUnitsGoToAStationInTableOrder) {
  // The unit table is global, so it is emptied here to keep out units of other tests and again at
  // the end to leave none behind.
  zyn::ResetStreamUnits();
  zyn::StreamUnit* units = zyn::GetStreamUnits();
  units[0].unitId = 40;
  units[0].state = zyn::StreamUnit::kLoaded;
  units[3].unitId = 41;
  // The extra 0x80 bit must not hide the state beneath it: a unit that is still loading is sent as
  // well, with or without the flag.
  units[3].state = zyn::StreamUnit::kLoading | 0x80;
  // The id alone does not make a unit count. The state is left as the reset made it, so 42 is
  // missing from the bytes below.
  units[5].unitId = 42;  // free
  zyn::NetSessionCom* com = HostObject();
  EXPECT_TRUE(com->SendLoadedUnits(StationHandle(2)));
  // The count 2 comes first, then the ids 40 and 41 at four bytes each, 12 bytes in all. The ids
  // stand in the order of their slots, 0 and 3.
  EXPECT_EQ(SentArguments(12), (std::vector<unsigned char>{0x02, 0, 0, 0, 40, 0, 0, 0, 41, 0, 0, 0}));
  zyn::ResetStreamUnits();
}

}  // namespace

namespace {

/// The response a call dispatched on the object left: the outcome, then any result.
std::vector<uint8_t> ResponseOf(Corvane::DuplicatedObject& object, const char16_t* method,
                                const std::vector<uint8_t>& arguments) {
  // The call is made to look as if station 2 had sent it, and it goes through the class's
  // dispatcher. The arguments are therefore decoded and the answer encoded as for a call from the
  // network.
  Corvane::CallMethodOperation call(&object, Corvane::MethodIDGenerator::GetID(method), StationHandle(2), 1);
  test::FillStream(call.GetArguments(), arguments);
  Corvane::DOClass::FromClassID(object.PeekHandle().GetClassId())->DispatchRMCCall(call);
  return test::StreamBytes(call.GetResponseStream());
}

TEST_F(NetSessionComTest, APlayerInfoRequestCarries48FixedBytesAndItsAnswerTwoEvenWhenZero) {
  zyn::NetSessionCom* com = HostObject();
  // The call context is held by the test, which releases it once the request has been sent.
  Corvane::RMCContext* call = OneWay();
  EXPECT_TRUE(com->RMC_CreatePlayerInfo(*call, 2, StationHandle(2), {1, 2, 3, 4, 5}, 6, true, u"", u"", 9, nullptr));
  call->Release();
  // User index, station, five words, team, invited; two empty names; the NAT type.
  const std::vector<unsigned char> sent = SentArguments(48 + 2 + 2 + 1);
  // The user index takes 1 byte, the station 4 and the five words 8 each, so the words start at 5
  // and end at 45, with the fifth at 5 + 4 * 8 = 37. Team and invited flag bring the fixed part to
  // 48. The two empty names add 2 bytes each and the last value 1, which makes 53.
  ASSERT_EQ(sent.size(), 53u);
  EXPECT_EQ(sent[0], 2);
  EXPECT_EQ(sent[5], 1) << "the user id's first word";
  EXPECT_EQ(sent[37], 5) << "its fifth";
  EXPECT_EQ(std::vector<unsigned char>(sent.begin() + 45, sent.end()),
            (std::vector<unsigned char>{6, 0, 1, 0, 0, 0, 0, 9}));

  // The bytes that were sent serve as the arguments of the dispatched call, so writer and reader
  // have to agree on the layout.
  const std::vector<uint8_t> arguments(sent.begin(), sent.end());
  zyn::NetSessionCom* duplica = Duplica<zyn::NetSessionCom>(kSessionComId, 2);
  // The copy answers 0. The reply must still carry those two bytes, since the caller reads a
  // 16-bit result after the 4-byte outcome.
  const std::vector<uint8_t> zero = ResponseOf(*duplica, u"RMC_CreatePlayerInfo", arguments);
  ASSERT_EQ(zero.size(), 4u + 2u) << "the outcome, then the 16-bit answer 0";
  EXPECT_EQ(zero[4], 0);
  EXPECT_EQ(zero[5], 0);
  duplica->DeleteMain();
}

TEST_F(NetSessionComTest, AStepRequestsAnswerIsOneByteAfterTheOutcome) {
  zyn::NetSessionCom* com = HostObject();
  // The first four bytes are the handle 0x0B000005, low byte first, and the last two the step 7.
  // An unknown station is an ordinary answer of 0 and not a failed call, so the reply has its
  // result byte all the same.
  const std::vector<uint8_t> unknown = ResponseOf(*com, u"RMC_RequestNextStep", {0x05, 0, 0, 0x0B, 7, 0});
  ASSERT_EQ(unknown.size(), 5u);
  EXPECT_EQ(unknown[4], 0) << "no station of that handle";
  const Corvane::DOHandle station = StationHandle(2);
  const uint32_t value = station.GetValue();
  // The handle is split into bytes by hand in the order the stream uses. The step fits in its low
  // byte, so the high one is 0.
  const std::vector<uint8_t> known =
      ResponseOf(*com, u"RMC_RequestNextStep",
                 {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                  static_cast<uint8_t>(value >> 24), kStepLoadLevel, 0});
  ASSERT_EQ(known.size(), 5u);
  EXPECT_EQ(known[4], 1);
}

TEST_F(NetSessionComTest, ASessionDataUpdateWithAnEmptyNameIs33BytesAndTheCount) {
  zyn::NetSessionCom* com = HostObject();
  // The name is the part whose length varies. Emptied, it leaves just its two-byte count, and the
  // total of 35 then pins down the fixed fields.
  com->m_SessionData.m_SessionName = u"";
  com->m_SessionData.RequestUpdate();
  EXPECT_EQ(UpdateBytes(*com, com->m_SessionData).size(), 33u + 2u);
}

TEST_F(NetSessionComTest, TheWellKnownObjectIsMadeOnceAndNeverThroughAnotherClassRecord) {
  Corvane::WellKnownDOHandle& entry = Corvane::_DO_NetSessionCom::GetWellKnownHandle();
  EXPECT_EQ(entry.GetHandle().GetClassId(), kSessionComId) << "registered by the file's initialisation";
  // The object takes the handle already kept in the record, so no object id has to be requested
  // for it.
  zyn::NetSessionCom* com = zyn::NetSessionCom::CreateWellKnown(entry);
  ASSERT_NE(com, nullptr);
  EXPECT_EQ(com->PeekHandle(), entry.GetHandle());
  Corvane::SignalErrorCode(0);
  // A second creation gives null and leaves the first object alone; the error code tells this case
  // from that of a wrong record.
  EXPECT_EQ(zyn::NetSessionCom::CreateWellKnown(entry), nullptr);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorWellKnownAlreadyCreated);
  static Corvane::WellKnownDOHandle other;  // a record of another class (the world forgets it)
  other.Register(kSessionRootId);
  // The error of the previous refusal is still set, so it is cleared before the next one is
  // provoked.
  Corvane::SignalErrorCode(0);
  EXPECT_EQ(zyn::NetSessionCom::CreateWellKnown(other), nullptr);
  EXPECT_EQ(Corvane::GetLastErrorCode(), Corvane::kErrorNotCreatedThroughClass);
}

}  // namespace
