// The player-info's setters on its three kinds of station: the master applies (flags only
// in sequence, states up to 15, a vote only withdrawn), the owner asks the master and keeps
// asking until the answer is a yes, any other station does nothing; received flags and
// states raise their events once per change; the owner's names and connection quality.

#include "game/net/player/NetPlayerInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/net/player/ConnectionQuality.h"
#include "game/net/player/TeamChangeRequests.h"
#include "game/net/player/stats/NetPlayerInfoStats.h"
#include "game/net/rules/GameRulesManager.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOOperations.h"
#include "tests/game/net/GeneratedClassWorld.h"
#include "tests/game/net/player/RoleManager.h"
#include "tests/support/QuietServices.h"

namespace info_flow {

using objects_test::StationHandle;
using zyn::NetPlayerInfo;

constexpr uint32_t kInfoRootId = 39;
constexpr uint32_t kPlayerInfoId = 38;
// Positions of the flags and states data sets, given to UpdateDataSetOperation so that the hooks
// know which of the player-info's data sets is being updated.
constexpr uint8_t kFlagsIndex = 4;
constexpr uint8_t kStatesIndex = 6;

/// A session manager that records the events raised, with the player-info each carried.
class RecordingSessions final : public zyn::NetSessionManagerBase {
 public:
  // The callback holds this object's address, so the recorder must stay where it was built; it
  // hears nothing until Listen subscribes it.
  RecordingSessions() : listener_(this, &RecordingSessions::Heard) {}
  void CreateStates(uint16_t /*count*/) override { SetStateCount(kGameStateCount); }
  void Listen() { Subscribe(dtp::kEverySessionEvent, &listener_); }
  uint64_t GetSessionTime() override { return now; }
  uint64_t now = 0;
  // Counts from the moment Listen ran, including the joined event of an Initialize, so a test that
  // looks at one step takes the count before it and compares.
  uint32_t Count(dtp::SessionEvent event) const {
    uint32_t n = 0;
    for (const Heard_& h : heard) n += h.event == event ? 1 : 0;
    return n;
  }
  struct Heard_ {
    dtp::SessionEvent event;
    void* data;
  };
  std::vector<Heard_> heard;

 private:
  void Heard(dtp::SessionEvent event, void* data) { heard.push_back({event, data}); }
  zyn::Callback2P<RecordingSessions, void, dtp::SessionEvent, void*> listener_;
};

class RecordingNetManager final : public zyn::NetManagerBase {
 public:
  RecordingNetManager() {
    // The recorder is initialised and listening before SetInstance makes this manager the current
    // one, so no event raised through it is missed.
    SetSessionManager(new RecordingSessions);
    GetSessionManager()->Initialize();
    Sessions().Listen();
    SetInstance(this);
  }
  ~RecordingNetManager() override { SetInstance(nullptr); }
  void OnConnectionLost(uint32_t /*kind*/) override {}
  RecordingSessions& Sessions() { return static_cast<RecordingSessions&>(*GetSessionManager()); }
};

class NetPlayerInfoFlowTest : public ::testing::Test, public test::GeneratedClassWorld {
 protected:
  NetPlayerInfoFlowTest() {
    InitFileAt(Corvane::GetNetObject_DDLDeclarations(), kInfoRootId);
    InitFileAt(Corvane::GetNetPlayerInfo_DDLDeclarations(), kPlayerInfoId - 1);
  }
  /// The host's copy of a player who sits at station 2.
  NetPlayerInfo* HostCopy() {
    // This station masters the object but its player sits at station 2, so a setter called here
    // takes the master's path and not the owner's. The station is stored before Initialize, which
    // already raises the joined event.
    auto* info = Master<NetPlayerInfo>(kPlayerInfoId, 1);
    info->m_dsOwner.m_loginStationID = StationHandle(2).GetValue();
    info->Initialize();
    return info;
  }
  /// This station's player's copy, mastered by station 2 (the host), or another player's.
  NetPlayerInfo* StationCopy(bool own, uint32_t objectId = 1) {
    auto* info = StoredDuplica<NetPlayerInfo>(kPlayerInfoId, objectId);
    // world.local is station 1. With own set, the setters ask the master; with station 3 this
    // station is neither master nor owner.
    info->m_dsOwner.m_loginStationID = (own ? world.local : StationHandle(3)).GetValue();
    info->Initialize();
    return info;
  }
  // Counts every message since the test began. AnswerSent takes a position in that same list, so 0
  // is the first call sent.
  size_t Sent() const { return world.outbox.Sent("MESSAGE").size(); }
  /// The arguments of the last RMC_SetFlag sent: {value, flag, sequence}.
  std::vector<uint32_t> LastFlagCall() const {
    // One byte of value, four of flag and four of sequence, low byte first: 1, then 1 0 0 0, then
    // 2 0 0 0 reads as {1, 1, 2}. Another length gives an empty list, which fails the comparison
    // without reading past the end.
    const std::vector<unsigned char> a = SentArguments(9);
    if (a.size() != 9) return {};
    const auto word = [&](size_t at) {
      return uint32_t{a[at]} | uint32_t{a[at + 1]} << 8 | uint32_t{a[at + 2]} << 16 | uint32_t{a[at + 3]} << 24;
    };
    return {a[0], word(1), word(5)};
  }
  /// The master's flags update {id, word} as a duplica receives it.
  static void ReceiveFlags(NetPlayerInfo& info, uint32_t id, uint32_t flags) {
    Corvane::UpdateDataSetOperation update(&info, StationHandle(2), false, kFlagsIndex, nullptr);
    // The fields change between the two hooks, so the first still sees the old flags and the
    // second the new ones. Writing them before the first hook would leave no difference to raise
    // events for.
    info.DataSetOperationHook(update, Corvane::kHookBefore);
    info.m_dsFlags.m_ID = id;
    info.m_dsFlags.m_flags = flags;
    info.DataSetOperationHook(update, Corvane::kHookAfter);
  }

  // Built after the world in the base class and before any player-info, so the session manager is
  // there when Initialize raises its event.
  RecordingNetManager manager;
};

TEST_F(NetPlayerInfoFlowTest, TheMasterAppliesAFlagOnceAndIgnoresBitsPast18) {
  NetPlayerInfo* info = HostCopy();
  RecordingSessions& sessions = manager.Sessions();
  info->SetFlag(NetPlayerInfo::kFlagReady, true);
  EXPECT_TRUE(info->HasFlag(NetPlayerInfo::kFlagReady));
  EXPECT_TRUE(info->m_dsFlags.IsUpdateRequested());
  EXPECT_EQ(info->m_dsFlags.m_ID, 0u) << "the master's own changes take no sequence";
  EXPECT_EQ(sessions.Count(dtp::kSessionPlayerFlagsChanged), 1u);
  EXPECT_EQ(sessions.heard.back().data, static_cast<void*>(info));

  info->m_dsFlags.ClearUpdateRequest();
  info->SetFlag(NetPlayerInfo::kFlagReady, true);
  EXPECT_FALSE(info->m_dsFlags.IsUpdateRequested()) << "a set flag set again sends nothing";
  EXPECT_EQ(sessions.Count(dtp::kSessionPlayerFlagsChanged), 1u) << "and raises nothing";

  for (uint32_t bit : {19u, 31u}) {
    info->SetFlag(bit, true);
    EXPECT_FALSE(info->HasFlag(bit)) << bit;
  }
  EXPECT_FALSE(info->m_dsFlags.IsUpdateRequested());
  EXPECT_EQ(Sent(), 0u) << "the master calls nobody";
}

TEST_F(NetPlayerInfoFlowTest, TheMasterTakesOnlyTheNextSequenceAndTheMissingOneUnblocksIt) {
  NetPlayerInfo* info = HostCopy();
  // With 4 as the last number taken, only 5 is accepted next: 6 is refused, then 5 and 6 pass in
  // turn, and a second 6 is refused although it carries another value.
  info->m_dsFlags.m_ID = 4;
  EXPECT_FALSE(info->RMC_SetFlag(true, 2, 6)) << "m_ID + 2 is refused";
  EXPECT_FALSE(info->HasFlag(2));
  EXPECT_TRUE(info->RMC_SetFlag(true, 3, 5));
  EXPECT_TRUE(info->RMC_SetFlag(true, 2, 6)) << "resent after the missing one";
  EXPECT_EQ(info->m_dsFlags.m_ID, 6u);
  EXPECT_TRUE(info->HasFlag(2));
  EXPECT_TRUE(info->HasFlag(3));
  EXPECT_FALSE(info->RMC_SetFlag(false, 2, 6)) << "a change is never applied twice";
  EXPECT_TRUE(info->HasFlag(2));
  // Answering yes moves the sequence on to 7. A refusal would make the owner resend the change
  // again and again and would block each later number.
  EXPECT_TRUE(info->RMC_SetFlag(true, 19, 7)) << "an ignored bit still takes its number";
  EXPECT_EQ(info->m_dsFlags.m_ID, 7u);
  EXPECT_FALSE(info->HasFlag(19));
}

TEST_F(NetPlayerInfoFlowTest, TheOwnerKeepsEveryChangePendingUntilAFlagsUpdateShowsItApplied) {
  NetPlayerInfo* info = StationCopy(true);
  info->SetFlag(NetPlayerInfo::kFlagReady, true);
  EXPECT_EQ(LastFlagCall(), (std::vector<uint32_t>{1, 1, 1}));
  info->SetFlag(NetPlayerInfo::kFlagReady, true);
  EXPECT_EQ(Sent(), 1u) << "the same change is already under way";
  // The stored flag is still false here, as the master has not answered. The change is compared
  // with the latest request and not with the stored flag, else it would be dropped and the earlier
  // true would win.
  info->SetFlag(NetPlayerInfo::kFlagReady, false);
  EXPECT_EQ(Sent(), 2u) << "one call each";
  EXPECT_EQ(LastFlagCall(), (std::vector<uint32_t>{0, 1, 2}));
  info->SetFlag(NetPlayerInfo::kFlagReady, false);
  EXPECT_EQ(Sent(), 2u) << "the latest request already asks for it";
  // Sequence 1 may be lost on the way: without it the master would refuse 2 for ever.
  ASSERT_EQ(info->GetPendingFlags().GetEntries().size(), 2u);
  EXPECT_EQ(info->GetPendingFlags().GetEntries()[0].sequence, 1u);
  EXPECT_FALSE(info->HasFlag(NetPlayerInfo::kFlagReady)) << "nothing applies until the master says so";

  info->SetFlag(NetPlayerInfo::kFlagInLobby, true);
  // An update numbered 2 settles entries 1 and 2 together and leaves 3. The next one, numbered 3
  // with the word 1, sets bit 0, the lobby flag.
  ReceiveFlags(*info, 2, 0);
  ASSERT_EQ(info->GetPendingFlags().GetEntries().size(), 1u) << "sequence 3 is still under way";
  EXPECT_EQ(info->GetPendingFlags().GetEntries()[0].sequence, 3u);
  ReceiveFlags(*info, 3, 1);
  EXPECT_TRUE(info->GetPendingFlags().IsEmpty());
  EXPECT_TRUE(info->HasFlag(NetPlayerInfo::kFlagInLobby));
}

TEST_F(NetPlayerInfoFlowTest, AChangeBackWhoseFirstCallWasLostStillReachesTheMaster) {
  NetPlayerInfo* own = StationCopy(true, 1);
  // Both copies live in the same world here, so the master's copy needs an object number of its
  // own. No message links the two; the test carries the calls over by hand.
  auto* host = Master<NetPlayerInfo>(kPlayerInfoId, 5);  // stands for the master's copy
  own->SetFlag(4, true);   // lost on the way
  own->SetFlag(4, false);  // refused: 2 is not the next
  EXPECT_FALSE(host->RMC_SetFlag(false, 4, 2));
  AnswerSent(1, {0});
  own->PreUpdate();
  // Handing over the pending entries in order gives the host 1 with true, then 2 with false. Had
  // the owner dropped 1 when the flag changed back, 2 could never become the next number.
  for (const zyn::PendingFlagList::Entry& e : own->GetPendingFlags().GetEntries())
    EXPECT_TRUE(host->RMC_SetFlag(e.value, static_cast<uint32_t>(e.index), e.sequence)) << e.sequence;
  EXPECT_FALSE(host->HasFlag(4)) << "the later value holds";
  EXPECT_EQ(host->m_dsFlags.m_ID, 2u);
}

TEST_F(NetPlayerInfoFlowTest, ARefusedOrFailedFlagCallIsResentWithItsOwnNumber) {
  NetPlayerInfo* info = StationCopy(true);
  info->SetFlag(2, true);
  info->SetFlag(5, true);
  ASSERT_EQ(Sent(), 2u);
  // The first call is answered yes, the second no. A yes does not take an entry off the list, a
  // flags update does, so the resend carries both, as calls 2 and 3.
  AnswerSent(0, {1});
  AnswerSent(1, {0});
  EXPECT_TRUE(info->IsFlagResendDue());
  info->PreUpdate();
  EXPECT_FALSE(info->IsFlagResendDue());
  ASSERT_EQ(Sent(), 4u) << "both still pending go again, in order";
  EXPECT_EQ(LastFlagCall(), (std::vector<uint32_t>{1, 5, 2}));
  AnswerSent(2, {1});
  AnswerSent(3, {1});
  // Both entries are still pending, but with no refusal since the last resend none is due.
  info->PreUpdate();
  EXPECT_EQ(Sent(), 4u) << "answered yes: nothing more";
}

TEST_F(NetPlayerInfoFlowTest, AStationThatIsNeitherMasterNorOwnerChangesNothing) {
  // Station 1 holds the copy, station 2 masters it and station 3 owns it, so each setter must
  // return without a call and without touching the stored fields.
  NetPlayerInfo* info = StationCopy(false);
  info->SetFlag(2, true);
  info->SetSessionState(6);
  info->SetVoteChoice(1);
  info->SetConnectionQuality(40);
  info->SetCountdownTime(99);
  EXPECT_EQ(Sent(), 0u);
  EXPECT_FALSE(info->HasFlag(2));
  EXPECT_EQ(info->GetSessionState(), 0u);
  EXPECT_EQ(info->m_dsData.m_countdownTime, 0u);
}

TEST_F(NetPlayerInfoFlowTest, ReceivedFlagsRaiseOneEventAndEachChangedBitOnce) {
  NetPlayerInfo* info = StationCopy(false);
  RecordingSessions& sessions = manager.Sessions();
  EXPECT_EQ(sessions.Count(dtp::kSessionPlayerJoined), 1u) << "initialised, not gone: joined";
  ReceiveFlags(*info, 1, 1u << NetPlayerInfo::kFlagGone);
  EXPECT_EQ(sessions.Count(dtp::kSessionPlayerFlagsChanged), 1u);
  EXPECT_EQ(sessions.Count(dtp::kSessionPlayerLeft), 1u);
  // The gone bit stays and bit 3 is new: one flags event and no second left event. Clearing both
  // bits next gives a single flags event again, three in all, plus a joined event.
  ReceiveFlags(*info, 2, 1u << NetPlayerInfo::kFlagGone | 1u << 3);
  EXPECT_EQ(sessions.Count(dtp::kSessionPlayerLeft), 1u) << "an unchanged gone bit is not heard again";
  ReceiveFlags(*info, 3, 0);
  EXPECT_EQ(sessions.Count(dtp::kSessionPlayerJoined), 2u) << "back: joined again";
  EXPECT_EQ(sessions.Count(dtp::kSessionPlayerFlagsChanged), 3u);
}

TEST_F(NetPlayerInfoFlowTest, SessionStatesAbove15AreRefusedAndAFailedReportIsResent) {
  NetPlayerInfo* host = HostCopy();
  EXPECT_TRUE(host->RMC_SetSessionState(15));
  EXPECT_FALSE(host->RMC_SetSessionState(16)) << "15 is the highest value";
  EXPECT_FALSE(host->RMC_SetSessionState(0xFFFF));
  EXPECT_EQ(host->GetSessionState(), 15u);
  EXPECT_EQ(manager.Sessions().Count(dtp::kSessionPlayerStateChanged), 1u);
  // Deleted because the owner's copy below uses the same object number, 1.
  host->Delete();

  NetPlayerInfo* own = StationCopy(true);
  own->SetSessionState(0);
  EXPECT_EQ(Sent(), 0u) << "unchanged: the stored state is 0";
  own->SetSessionState(6);
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(SentArguments(2), (std::vector<unsigned char>{6, 0}));
  // 7 is neither the 6 that was asked for nor the session manager's 0, so the bytes sent next show
  // which of the three the retry reads.
  own->m_dsStates.m_sessionState = 7;  // as the master last sent
  AnswerSent(0, {0});                  // answered no: the session manager's own state is sent
  ASSERT_EQ(Sent(), 2u);
  EXPECT_EQ(SentArguments(2), (std::vector<unsigned char>{0, 0})) << "the session manager has no session";
  // Back to 0, so that the first 6 in the loop below counts as a change; 6, 6, 7 then makes two
  // changes, not three.
  own->m_dsStates.m_sessionState = 0;

  Corvane::UpdateDataSetOperation update(own, StationHandle(2), false, kStatesIndex, nullptr);
  const uint32_t before = manager.Sessions().Count(dtp::kSessionPlayerStateChanged);
  for (uint16_t state : {6, 6, 7}) {
    own->DataSetOperationHook(update, Corvane::kHookBefore);
    own->m_dsStates.m_sessionState = state;
    own->DataSetOperationHook(update, Corvane::kHookAfter);
  }
  EXPECT_EQ(manager.Sessions().Count(dtp::kSessionPlayerStateChanged), before + 2) << "once per change";
}

TEST_F(NetPlayerInfoFlowTest, AVoteIsClampedAndOnlyWithdrawnNeverReplaced) {
  NetPlayerInfo* info = HostCopy();
  EXPECT_EQ(info->GetVoteChoice(), -1);
  // The value is cut to 127, the highest a signed byte holds, and that counts as no vote. So the
  // choice 0 that follows is taken as the first vote.
  info->SetVoteChoice(200);
  EXPECT_FALSE(info->HasVoted()) << "200 stores 127";
  info->SetVoteChoice(0);
  EXPECT_EQ(info->GetVoteChoice(), 0);
  info->SetVoteChoice(1);
  EXPECT_EQ(info->GetVoteChoice(), 0) << "a second vote is ignored";
  // Withdrawing is the change accepted while a vote stands; after it 1 is taken, which was ignored
  // just before.
  info->RMC_SetVoteChoice(-1);  // 255 from the wire
  EXPECT_EQ(info->GetVoteChoice(), -1);
  info->SetVoteChoice(1);
  EXPECT_EQ(info->GetVoteChoice(), 1);
}

TEST_F(NetPlayerInfoFlowTest, TheConnectionQualityIsTheMedianOfTheOtherStationsAndAFailedReportIsMeasuredAgain) {
  struct Case {
    std::vector<uint32_t> times;
    uint32_t median;
  };
  // An odd count gives the middle of the sorted times, 60 out of 40 60 90; an even one gives the
  // mean of the middle two, (20 + 30) / 2 = 25. The last case would overflow if the two were added
  // in 32 bits.
  const Case cases[] = {{{40, 90, 60}, 60}, {{10, 20, 30, 41}, 25}, {{7}, 7}, {{0xFFFFFFFFu, 0xFFFFFFFFu}, 0xFFFFFFFFu}};
  for (const Case& c : cases) {
    std::vector<uint32_t> times = c.times;
    uint32_t median = 0;
    ASSERT_TRUE(zyn::MedianRoundTrip(times.data(), static_cast<uint32_t>(times.size()), &median));
    EXPECT_EQ(median, c.median) << c.times.size();
  }
  uint32_t untouched = 3;
  EXPECT_FALSE(zyn::MedianRoundTrip(nullptr, 0, &untouched));
  EXPECT_EQ(untouched, 3u);

  // Stations 3 and 4 beside 2; the owner's own station (1, local) is never counted.
  world.AddStation(3);
  world.AddStation(4);
  // If station 1 were counted, the times 40 60 90 500 would give 75; without it the median is 60.
  world.env.roundTrips = {{StationHandle(1).GetValue(), 500},
                          {StationHandle(2).GetValue(), 40},
                          {StationHandle(3).GetValue(), 90},
                          {StationHandle(4).GetValue(), 60}};
  NetPlayerInfo* own = StationCopy(true);
  own->MeasureConnectionQuality();
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(SentArguments(4), (std::vector<unsigned char>{60, 0, 0, 0}));
  AnswerSent(0, {0});
  EXPECT_TRUE(own->IsRemeasureDue());
  // The retry measures anew and does not repeat the 60: the times 30 40 90 now give 40.
  world.env.roundTrips[StationHandle(4).GetValue()] = 30;
  own->PreUpdate();
  EXPECT_FALSE(own->IsRemeasureDue());
  ASSERT_EQ(Sent(), 2u);
  EXPECT_EQ(SentArguments(4), (std::vector<unsigned char>{40, 0, 0, 0}));

  own->m_dsOwner.m_loginStationID = StationHandle(3).GetValue();
  own->MeasureConnectionQuality();
  EXPECT_EQ(Sent(), 2u) << "only the owner measures";
}

TEST_F(NetPlayerInfoFlowTest, NamesAreCutTo192CharactersAndAnEmptyOneIsNumbered) {
  NetPlayerInfo* info = HostCopy();
  info->m_dsOwner.m_netPlayerInfoID = 3;
  // A null first name gets the same numbered default as an empty one. A null second name, in the
  // next call, is stored as empty and clears the earlier one.
  info->SetOwnerNames(nullptr, u"rig");
  EXPECT_EQ(std::u16string(info->Name()), u"Kolv Player 3");
  EXPECT_EQ(info->TypeByte(), 3) << "the record's number byte";
  EXPECT_EQ(std::u16string(info->SecondName()), u"rig");
  info->SetOwnerNames(u"", nullptr);
  EXPECT_EQ(std::u16string(info->Name()), u"Kolv Player 3");
  EXPECT_EQ(std::u16string(info->SecondName()), u"");

  const std::u16string longName(300, u'a');
  info->SetOwnerNames(longName.c_str(), longName.c_str());
  EXPECT_EQ(std::u16string(info->Name()).size(), NetPlayerInfo::kMaxNameCharacters);
  EXPECT_EQ(std::u16string(info->SecondName()).size(), NetPlayerInfo::kMaxNameCharacters);
  EXPECT_TRUE(info->m_dsOwner.IsUpdateRequested());
}

TEST_F(NetPlayerInfoFlowTest, TeamIndexFollowsTheAllianceAndTheSwappedTeamsOption) {
  NetPlayerInfo* info = HostCopy();
  struct Case {
    uint8_t alliance;
    int32_t team;
  };
  // Alliances 3 and 4 are team 0 and 5 to 7 are team 1; 0, 2 and 8 around them have no team.
  const Case cases[] = {{0, -1}, {2, -1}, {3, 0}, {4, 0}, {5, 1}, {6, 1}, {7, 1}, {8, -1}};
  for (bool swapped : {false, true}) {
    manager.Sessions().GetSessionParams().flags = swapped ? NetPlayerInfo::kSwappedTeamsOption : 0;
    for (const Case& c : cases) {
      info->m_dsData.m_netTeamID = static_cast<int8_t>(c.alliance);
      // Swapping turns 0 into 1 and 1 into 0. No team stays -1; put through the same subtraction
      // it would become 2.
      const int32_t expected = c.team < 0 ? -1 : (swapped ? 1 - c.team : c.team);
      EXPECT_EQ(info->GetTeamIndex(), expected) << int{c.alliance} << " swapped " << swapped;
    }
  }
  info->m_dsData.m_netTeamID = 0;
  EXPECT_TRUE(info->SetAllianceLocal(4));
  EXPECT_FALSE(info->SetAllianceLocal(4)) << "unchanged";
}

TEST_F(NetPlayerInfoFlowTest, RelevanceFollowsTheOwnersStationAndTheGoneFlag) {
  NetPlayerInfo* own = StationCopy(true, 1);
  NetPlayerInfo* other = StationCopy(false, 2);  // its station 3 is not in the session
  struct Case {
    int32_t state;
    bool own;
    bool other;
  };
  // At 6 and 9 the player's station has to be in the session, which holds for neither copy yet. At
  // 5 this station's own player passes already, and the other states listed pass for both.
  const Case cases[] = {{1, true, true}, {4, true, true}, {5, true, false}, {6, false, false},
                        {9, false, false}, {10, true, true}, {-1, true, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(own->TestEventBit(c.state), c.own) << c.state << ": the local station is no station object here";
    EXPECT_EQ(other->TestEventBit(c.state), c.other) << c.state;
  }
  world.AddStation(3);
  EXPECT_TRUE(other->TestEventBit(6)) << "its station is in the session";
  other->m_dsStates.m_sessionState = 5;
  EXPECT_FALSE(other->TestEventBit(7)) << "still joining";
  other->m_dsStates.m_sessionState = 6;
  other->m_dsOwner.m_loginStationID = StationHandle(4).GetValue();
  EXPECT_FALSE(other->TestEventBit(8));
  // Station 4 is not in the session and has just made state 8 fail; the gone flag outweighs that,
  // and 6 to 9 all pass.
  other->m_dsFlags.m_flags = 1u << NetPlayerInfo::kFlagGone;
  for (int32_t state = 6; state <= 9; ++state) EXPECT_TRUE(other->TestEventBit(state)) << "gone: " << state;
}

TEST_F(NetPlayerInfoFlowTest, AnAllianceEndsOnTimeAtBothPlayersAndLeavesNoTime) {
  NetPlayerInfo* info = HostCopy();
  auto* buddy = Master<NetPlayerInfo>(kPlayerInfoId, 2);
  RecordingSessions& sessions = manager.Sessions();
  EXPECT_EQ(info->m_dsAlliance.GetRemainingSeconds(), 0.0f) << "no alliance";
  sessions.now = 1000;
  // Started at 1000 ms for 2.5 s, the alliance ends at 3500: at 2000 there are 1.5 s left, and at
  // exactly 3500 it is already over. Each side stores the other's handle, so both have to be
  // started.
  info->m_dsAlliance.Start(buddy->PeekHandle().GetValue(), 2.5f, true);
  buddy->m_dsAlliance.Start(info->PeekHandle().GetValue(), 2.5f, true);
  info->m_dsAlliance.AddXpBonus(7);
  EXPECT_EQ(info->m_dsAlliance.GetXpBonus(), 7u);
  sessions.now = 2000;
  EXPECT_FLOAT_EQ(info->m_dsAlliance.GetRemainingSeconds(), 1.5f);
  info->PostUpdate();
  EXPECT_NE(info->m_dsAlliance.m_BuddyPlayer, 0u) << "not yet";
  sessions.now = 3500;
  EXPECT_EQ(info->m_dsAlliance.GetRemainingSeconds(), 0.0f) << "its end has passed";
  // Only one player is updated; she clears her own alliance and her buddy's as well.
  info->PostUpdate();
  EXPECT_EQ(info->m_dsAlliance.m_BuddyPlayer, 0u);
  EXPECT_EQ(buddy->m_dsAlliance.m_BuddyPlayer, 0u) << "the buddy's ends with it";
  EXPECT_EQ(info->m_dsAlliance.GetXpBonus(), 0u);
  EXPECT_EQ(info->m_dsAlliance.GetLocalEnd(), zyn::NetPlayerInfoAlliance::kNoEnd);
}

TEST_F(NetPlayerInfoFlowTest, TheRoundResetClearsTheRoundAndDropsGonePlayersOnlyWhenAsked) {
  NetPlayerInfo* stays = HostCopy();
  auto* gone = Master<NetPlayerInfo>(kPlayerInfoId, 2);
  // Bits 7, 8, 9, 12, 13 and 18 are cleared by the first round reset. Bit 14 goes only with the
  // reset that also drops gone players, and bit 3 stays through both.
  for (uint32_t bit : {8u, 9u, 12u, 13u, 7u, 18u, 14u, 3u}) stays->SetFlag(bit, true);
  stays->SetVoteChoice(1);
  stays->SetCountdownTime(77);
  gone->SetFlag(NetPlayerInfo::kFlagGone, true);
  EXPECT_TRUE(NetPlayerInfo::AnyWithFlag(3));
  EXPECT_FALSE(NetPlayerInfo::AnyWithFlag(NetPlayerInfo::kFlagGone)) << "gone players are not counted";

  NetPlayerInfo::ResetRound(false);
  EXPECT_EQ(stays->m_dsFlags.m_flags, 1u << 14 | 1u << 3) << "the match's flags and others stay";
  EXPECT_FALSE(stays->HasVoted());
  EXPECT_EQ(stays->m_dsData.m_countdownTime, 0u);
  EXPECT_TRUE(gone->HasFlag(NetPlayerInfo::kFlagGone)) << "kept";

  NetPlayerInfo::ResetRound(true);
  EXPECT_EQ(stays->m_dsFlags.m_flags, 1u << 3);
  EXPECT_EQ(Corvane::DOCore::FindObject(Corvane::DOHandle::Make(kPlayerInfoId, 2)), nullptr) << "the gone one went";
}

TEST_F(NetPlayerInfoFlowTest, StepsWaitForEveryPlayingPlayerWhoStartedThem) {
  NetPlayerInfo* a = HostCopy();
  auto* b = Master<NetPlayerInfo>(kPlayerInfoId, 2);
  // Both players now have flag 2. The check asks that each counted player with flag 2 also has
  // flag 3, so b alone holds it back once a has it.
  NetPlayerInfo::SetFlagOnAll(2, true);
  EXPECT_FALSE(NetPlayerInfo::AllWithFlagHave(2, 3));
  a->SetFlag(3, true);
  EXPECT_FALSE(NetPlayerInfo::AllWithFlagHave(2, 3));
  b->m_dsStates.m_sessionState = NetPlayerInfo::kHighestSessionState;
  EXPECT_TRUE(NetPlayerInfo::AllWithFlagHave(2, 3)) << "a leaving player is not waited for";
  // The state goes back to 0 so that the gone flag alone excuses b in the last check.
  b->m_dsStates.m_sessionState = 0;
  b->SetFlag(NetPlayerInfo::kFlagGone, true);
  EXPECT_TRUE(NetPlayerInfo::AllWithFlagHave(2, 3)) << "nor a gone one";
}

TEST_F(NetPlayerInfoFlowTest, AGonePlayerIsDeletedUnlessOthersPlayOnAfterHerMatch) {
  NetPlayerInfo* playing = HostCopy();
  // Another player in game is what keeps a gone player of the match from being deleted.
  playing->m_dsStates.m_sessionState = NetPlayerInfo::kStateInGame;
  auto* inMatch = Master<NetPlayerInfo>(kPlayerInfoId, 2);
  inMatch->SetFlag(NetPlayerInfo::kFlagInMatch, true);
  inMatch->SetFlag(NetPlayerInfo::kFlagRejoined, true);
  inMatch->SetGone(true, true);
  EXPECT_TRUE(inMatch->HasFlag(NetPlayerInfo::kFlagGone)) << "kept until the round reset";
  EXPECT_FALSE(inMatch->HasFlag(NetPlayerInfo::kFlagRejoined));
  EXPECT_EQ(manager.Sessions().Count(dtp::kSessionPlayerLeft), 1u);
  inMatch->SetGone(false, false);
  EXPECT_FALSE(inMatch->HasFlag(NetPlayerInfo::kFlagGone)) << "back";

  auto* lobby = Master<NetPlayerInfo>(kPlayerInfoId, 3);
  // There is no in-match flag this time, so the object is deleted although the other player is
  // still in game. The lobby pointer is dead from here on, hence the lookup by handle.
  lobby->SetGone(true, true);
  EXPECT_EQ(Corvane::DOCore::FindObject(Corvane::DOHandle::Make(kPlayerInfoId, 3)), nullptr);
}

/// A team assignment that refuses every move.
class RefusingTeams final : public zyn::TeamChangeRequests {
 public:
  bool RequestTeamChange(NetPlayerInfo&, uint8_t alliance) override {
    asked.push_back(alliance);
    return false;
  }
  std::vector<uint8_t> asked;
};

TEST_F(NetPlayerInfoFlowTest, ACharacterAndAllianceChangeIsStoredOrRefusedAndItsEventRaised) {
  NetPlayerInfo* host = HostCopy();
  RecordingSessions& sessions = manager.Sessions();
  host->DoCallRMC_SetPlayerInfoData(42, 5);
  EXPECT_EQ(host->m_dsData.m_netPlayerCharacterObjectID, 42);
  EXPECT_EQ(host->GetAlliance(), 5) << "the least team assignment stores it";
  EXPECT_EQ(sessions.Count(dtp::kSessionChangeRequestStored), 1u);
  {
    RefusingTeams teams;
    // In force until the end of the block; the owner's call further down runs without the refusing
    // assignment.
    zyn::ScopedService<zyn::TeamChangeRequests> use(zyn::TeamChangeRequestsSlot(), teams);
    EXPECT_EQ(host->RMC_SetPlayerInfoData(43, 3), dtp::kSessionTeamChangeRefused);
    EXPECT_EQ(teams.asked, std::vector<uint8_t>{3});
  }
  // The character is stored only once the move is granted, so 43 is not left behind.
  EXPECT_EQ(host->m_dsData.m_netPlayerCharacterObjectID, 42) << "a refused move keeps the character";

  NetPlayerInfo* own = StationCopy(true, 2);
  own->DoCallRMC_SetPlayerInfoData(9, 4);
  ASSERT_EQ(Sent(), 1u);
  EXPECT_EQ(SentArguments(5), (std::vector<unsigned char>{9, 0, 0, 0, 4}));
  EXPECT_EQ(own->ApplyPlayerInfoData(9, 4), dtp::kSessionChangeRequestFailed) << "not the master";
  // The two-byte answer is itself the event raised. The count of 1 also shows that calling
  // RMC_SetPlayerInfoData directly, as above, returns its result without raising it.
  AnswerSent(0, {0x80, 0});
  EXPECT_EQ(sessions.Count(dtp::kSessionTeamChangeRefused), 1u) << "the master's answer is raised";
}

TEST_F(NetPlayerInfoFlowTest, AStationJoiningAgainIsReboundALeavingOrOrphanedPlayerGoesAndAGonePlayerForgetsHerIds) {
  NetPlayerInfo* playing = HostCopy();  // at station 2, which is in the session
  playing->m_dsStates.m_sessionState = NetPlayerInfo::kStateInGame;
  auto* back = Master<NetPlayerInfo>(kPlayerInfoId, 2);
  back->m_dsOwner.m_userInfoData[0] = 77;
  back->SetFlag(NetPlayerInfo::kFlagInMatch, true);
  back->SetFlag(NetPlayerInfo::kFlagHostMigration, true);
  back->SetGone(true, true);
  ASSERT_TRUE(back->HasFlag(NetPlayerInfo::kFlagGone)) << "kept: others play on after her match";

  // Takes the kept player back as joining: the gone and host migration flags are cleared, the
  // rejoined flag is set, and slot and station come from the arguments.
  back->RebindStation(1, StationHandle(2).GetValue());
  EXPECT_TRUE(back->HasFlag(NetPlayerInfo::kFlagRejoined));
  EXPECT_FALSE(back->HasFlag(NetPlayerInfo::kFlagHostMigration));
  EXPECT_FALSE(back->HasFlag(NetPlayerInfo::kFlagGone));
  EXPECT_EQ(back->m_dsOwner.m_loginStationID, StationHandle(2).GetValue());
  EXPECT_EQ(back->Slot(), 1);
  EXPECT_EQ(back->GetSessionState(), NetPlayerInfo::kStateJoining);

  back->ClearOnlineIds();
  EXPECT_EQ(back->UserId(), 77u) << "only a gone player forgets her ids";
  // She is kept and only marked gone, as the in-match flag outlived the rebinding and another
  // player is in game. Otherwise the object would be deleted and the next lines would use a dead
  // pointer.
  back->Leave();
  ASSERT_TRUE(back->HasFlag(NetPlayerInfo::kFlagGone));
  const size_t left = manager.Sessions().Count(dtp::kSessionPlayerLeft);
  back->Leave();
  EXPECT_EQ(manager.Sessions().Count(dtp::kSessionPlayerLeft), left) << "gone already";
  back->ClearOnlineIds();
  EXPECT_EQ(back->UserId(), 0u);
  EXPECT_EQ(NetPlayerInfo::FindByOnlineId(77), nullptr);

  // Orphans: players whose station is not in the session.
  auto* orphanInMatch = Master<NetPlayerInfo>(kPlayerInfoId, 3);
  // Station 9 was never added, so both players count as orphans. Each then goes the way of a gone
  // player: the one in the match is kept, the one in the lobby deleted.
  orphanInMatch->m_dsOwner.m_loginStationID = StationHandle(9).GetValue();
  orphanInMatch->SetFlag(NetPlayerInfo::kFlagInMatch, true);
  auto* orphanInLobby = Master<NetPlayerInfo>(kPlayerInfoId, 4);
  orphanInLobby->m_dsOwner.m_loginStationID = StationHandle(9).GetValue();
  NetPlayerInfo::MarkOrphansGone();
  EXPECT_TRUE(orphanInMatch->HasFlag(NetPlayerInfo::kFlagGone));
  EXPECT_EQ(Corvane::DOCore::FindObject(Corvane::DOHandle::Make(kPlayerInfoId, 4)), nullptr);
  EXPECT_FALSE(playing->HasFlag(NetPlayerInfo::kFlagGone)) << "her station is in the session";
}

TEST_F(NetPlayerInfoFlowTest, PlayersAreFoundByStationOnlineIdOrAsThisStationsOwnAndCompareByNumber) {
  NetPlayerInfo* other = StationCopy(false, 2);
  other->m_dsOwner.m_userInfoData[0] = 5;
  other->m_dsOwner.m_netPlayerInfoID = 2;
  NetPlayerInfo* own = StationCopy(true, 3);
  own->m_dsOwner.m_netPlayerInfoID = 3;
  EXPECT_EQ(NetPlayerInfo::FindLocal(), own);
  EXPECT_EQ(NetPlayerInfo::FindByOnlineId(5), other);
  EXPECT_EQ(NetPlayerInfo::FindByOnlineId(6), nullptr);
  EXPECT_EQ(NetPlayerInfo::FindByStation(StationHandle(3).GetValue()), other);
  EXPECT_EQ(NetPlayerInfo::FindByStation(StationHandle(8).GetValue()), nullptr);
  EXPECT_TRUE(other->CompareByNumber(own));
  EXPECT_FALSE(own->CompareByNumber(other));
  EXPECT_TRUE(own->CompareByNumberDescending(other));
  // Both orders put a player before a null one, so descending is not simply the opposite of
  // ascending; nulls end up last either way.
  EXPECT_TRUE(own->CompareByNumber(nullptr));
  EXPECT_TRUE(own->CompareByNumberDescending(nullptr));
}

/// The rules and the adaptations a commit tells: what each commit brought, and the round's
/// experience interval each fired thresholds for.
class CommitRecorder final : public test::QuietGameRulesManager, public zyn::MultiplayerAdaptationManager {
 public:
  void Update() override {}
  void SetupTable(const zyn::AdaptationTable*) override {}
  const uint8_t* GetAdaptation(uint8_t) override { return nullptr; }
  void FireThresholds(NetPlayerInfo& player, int32_t from, int32_t to) override {
    intervals.push_back({from, to});
    players.push_back(&player);
  }
  void FireByKey(NetPlayerInfo&, uint32_t) override {}
  void OnPlayerStatsChanged(NetPlayerInfo& player, const zyn::PlayerStatsChange& change) override {
    changes.push_back(change);
    players.push_back(&player);
  }
  std::vector<std::pair<int32_t, int32_t>> intervals;
  std::vector<zyn::PlayerStatsChange> changes;
  std::vector<NetPlayerInfo*> players;
};

TEST_F(NetPlayerInfoFlowTest, ACommitFiresTheRoundsExperienceThresholdsAndTellsTheRulesWhatItBrought) {
  const test::RoleManager hosting;  // the statistics change only on the host
  CommitRecorder recorder;
  // One recorder stands in both slots and is declared first, so it outlives the two scoped
  // services that refer to it.
  zyn::ScopedService<zyn::GameRulesManager> rules(zyn::GameRulesManagerSlot(), recorder);
  zyn::ScopedService<zyn::MultiplayerAdaptationManager> adaptations(zyn::MultiplayerAdaptationManagerSlot(), recorder);
  NetPlayerInfo* host = HostCopy();
  zyn::NetPlayerInfoStats& stats = host->m_dsStats;
  stats.SetXp(100);  // the round starts at 100
  // Thresholds are measured from the round's start, not from the total: going from 100 to 130 is
  // told as 0 to 30, and the next 20 as 30 to 50.
  stats.AddExperience(30, 3);
  stats.AddTeamScore(2);
  stats.SetSecondaryEvent(5);
  stats.CommitActions(7);
  stats.AddExperience(20, 0);
  stats.AddIndividualScore(4);
  stats.SetPrimaryEvent(6);
  stats.CommitActions(0);
  stats.AddTeamScore(1);  // no experience: no thresholds
  // No event was set before this commit, which gives the highlight entry. The team score told is 1
  // and not 3, as the first commit used up its own 2 and left nothing for later ones.
  stats.CommitActions(8);
  EXPECT_EQ(recorder.intervals, (std::vector<std::pair<int32_t, int32_t>>{{0, 30}, {30, 50}}));
  ASSERT_EQ(recorder.changes.size(), 3u);
  const zyn::PlayerStatsChange& first = recorder.changes[0];
  EXPECT_TRUE(first.scoreFromXp);
  EXPECT_EQ(first.teamScore, 2);
  EXPECT_EQ(first.xp, 30);
  EXPECT_EQ(first.textId, 7);
  EXPECT_EQ(first.entryKind, zyn::NetPlayerInfoStats::kSecondaryEntry);
  EXPECT_FALSE(recorder.changes[1].scoreFromXp);
  EXPECT_EQ(recorder.changes[1].individualScore, 4);
  EXPECT_EQ(recorder.changes[1].entryKind, zyn::NetPlayerInfoStats::kPrimaryEntry);
  EXPECT_EQ(recorder.changes[2].entryKind, zyn::NetPlayerInfoStats::kHighlightEntry);
  EXPECT_EQ(recorder.changes[2].teamScore, 1);
  for (NetPlayerInfo* told : recorder.players) EXPECT_EQ(told, host);
}

}  // namespace info_flow
