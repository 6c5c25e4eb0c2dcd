/*
 * Keeps one player's replicated record and decides which station may change it. Flags, session
 * state, connection quality and votes are written on the settled master; the owner's station asks
 * the master by call instead, and other stations' requests are dropped. Answers come back through
 * the On...Answer handlers, which may mark work that Resend picks up in a frame step. Flag
 * requests are numbered so that the master applies them in order. Changes reach the rest of the
 * game as session events, and PostUpdate hands over the data sets after the frame's changes.
 */
#include "game/net/player/NetPlayerInfo.h"

#include <cstdio>
#include <vector>

#include "game/net/objects/NetGame.h"
#include "game/net/player/ConnectionQuality.h"
#include "game/net/player/OneWayCalls.h"
#include "game/net/player/TeamChangeRequests.h"
#include "game/net/session/NetRMCContext.h"
#include "game/net/session/NetSessionManagerBase.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/ui/match/HudMatchScores.h"
#include "net/kit/calls/CallContext.h"
#include "net/objects/DOCore.h"
#include "net/objects/DOEnvironment.h"
#include "net/objects/DOIterator.h"
#include "net/objects/RefTemplate.h"
#include "net/objects/builtin/Station.h"

namespace zyn {
namespace {

using Answer = NetSafeRMCContext<bool, Corvane::RefTemplate<NetPlayerInfo>>;

// The call must have completed and the master must have agreed; a refusal by the master arrives as
// a completed call with accepted false.
bool Succeeded(BaseNetRMCContext* context, bool accepted) {
  return context->GetState() == Corvane::CallContext::kSucceeded && accepted;
}

/// Copies at most `limit` characters of `text` into `out` (limit + 1 units).
void CopyCut(const char16_t* text, char16_t* out, uint32_t limit) {
  uint32_t n = 0;
  // A null text leaves n at 0, so out becomes an empty string.
  if (text != nullptr) {
    for (; n < limit && text[n] != u'\0'; ++n) out[n] = text[n];
  }
  out[n] = u'\0';
}

}  // namespace

NetPlayerInfo::NetPlayerInfo()
    : dataAnswer_(this, &NetPlayerInfo::OnDataAnswer),
      flagAnswer_(this, &NetPlayerInfo::OnFlagAnswer),
      stateAnswer_(this, &NetPlayerInfo::OnStateAnswer),
      qualityAnswer_(this, &NetPlayerInfo::OnQualityAnswer) {
  // Every field the wire carries or a setter compares starts defined.
  m_dsData.m_isPublic = false;
  m_dsFlags.m_ID = 0;
  m_dsFlags.m_flags = 0;
  m_dsStates.m_sessionState = 0;
  m_dsOwner.m_loginStationID = 0;
  m_dsOwner.m_loginStationPlayerID = 0;
  m_dsOwner.m_netPlayerInfoID = 0;
  for (uint64_t& id : m_dsOwner.m_userInfoData) id = 0;
  ResetData();
  // The timers do nothing in Tick until an owner is set, so this belongs in construction.
  inactivity_.SetOwner(this);
  m_dsStats.SetOwner(this);
}

NetPlayerInfo::~NetPlayerInfo() { UnlinkRecord(); }

void NetPlayerInfo::Raise(dtp::SessionEvent event) {
  // The event carries this object as its payload; without a session manager it is dropped.
  if (NetSessionManagerBase* sessions = FindSessionManager()) sessions->RaiseEvent(event, static_cast<void*>(this));
}

bool NetPlayerInfo::IsOwnedByLocalStation() const {
  const Corvane::DOHandle local = Corvane::DOCore::GetLocalStation();
  // The test against 0 matters because a fresh record has station id 0: without it, a station that
  // has no handle yet would count as the owner of such a record.
  return local.GetValue() != 0 && local.GetValue() == m_dsOwner.m_loginStationID;
}

int32_t NetPlayerInfo::GetVoteChoice() const {
  // Going through uint8_t keeps the signed field from sign-extending, so -1 stands for no vote
  // alone.
  return HasVoted() ? static_cast<int32_t>(static_cast<uint8_t>(m_dsData.m_voteChoice)) : -1;
}

// Maps alliances 3 and 4 to one team and 5 to 7 to the other, exchanged when the session's swap
// option is set. Alliance 5 gives 1 normally and 0 when swapped; other alliances give -1 either
// way. Without a session manager nothing is swapped.
int32_t NetPlayerInfo::GetTeamIndex() const {
  const NetSessionManagerBase* sessions = FindSessionManager();
  const int32_t swapped =
      sessions != nullptr && (sessions->GetSessionParams().flags & kSwappedTeamsOption) != 0 ? 1 : 0;
  switch (GetAlliance()) {
    case 3:
    case 4:
      return swapped;
    case 5:
    case 6:
    case 7:
      return 1 - swapped;
    default:
      return -1;
  }
}

void NetPlayerInfo::SetOwnerNames(const char16_t* userName, const char16_t* machineName) {
  char16_t cut[kMaxNameCharacters + 1];
  // A missing name is replaced by one built from the player number, so number 3 gives "Kolv Player
  // 3". The machine name has no such fallback and becomes empty when null.
  if (userName == nullptr || userName[0] == u'\0') {
    char fallback[32];
    std::snprintf(fallback, sizeof fallback, "Kolv Player %d", int{GetPlayerNumber()});
    m_dsOwner.m_userName = fallback;
  } else {
    CopyCut(userName, cut, kMaxNameCharacters);
    m_dsOwner.m_userName = cut;
  }
  CopyCut(machineName, cut, kMaxNameCharacters);
  m_dsOwner.m_loginMachineName = cut;
  m_dsOwner.RequestUpdate();
}

// Writes the fields directly, with no update request and no event, and leaves m_isPublic as it is.
void NetPlayerInfo::ResetData() {
  m_dsData.m_voteChoice = static_cast<int8_t>(kNoVote);
  m_dsData.m_natType = 0;
  m_dsData.m_ConnectionQuality = kUnmeasured;
  m_dsData.m_netTeamID = 0;
  m_dsData.m_countdownTime = 0;
  m_dsData.m_Trustworthiness = 0;
  m_dsData.m_netPlayerCharacterObjectID = -1;
}

// Relevance.

bool NetPlayerInfo::TestEventBit(int32_t bit) {
  // Negative bits and bits outside the mask pass without a further test. The negative check comes
  // first because the shift works on the unsigned value, wrapped at 32: bit 33 is looked up as bit
  // 1.
  if (bit < 0 || (kEventMask >> (static_cast<uint32_t>(bit) % 32) & 1u) == 0) return true;
  if (bit == NetSessionManagerBase::kStateJoining) return IsOwnedByLocalStation();
  // Apart from the joining bit itself, masked bits are held back while the player is still
  // joining; after that they need her station to be present, or her to be flagged as gone.
  if (GetSessionState() == NetSessionManagerBase::kStateJoining) return false;
  return HasFlag(kFlagGone) || FindOwnerStation() != nullptr;
}

Corvane::DuplicatedObject* NetPlayerInfo::FindOwnerStation() const {
  const Corvane::DOHandle station(m_dsOwner.m_loginStationID);
  // The class check comes before the lookup, so an id that names some other kind of object yields
  // null. Callers take null to mean that her station is not there.
  if (station.GetValue() == 0 || station.GetClassId() != Corvane::Station::kClassId) return nullptr;
  return Corvane::DOCore::FindObject(station);
}

// Every player-info of the store.

template <class Visit>
void NetPlayerInfo::ForEach(Visit visit) {
  const uint32_t classId = StaticClassId();
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
    // Comparing class ids is what makes the downcast valid, since the store also holds other kinds
    // of objects. The walk cannot be stopped early, and a visitor must not delete objects from the
    // store.
    if (it.GetCurrentHandle().GetClassId() == classId) visit(*static_cast<NetPlayerInfo*>(it.GetCurrent()));
  }
}

NetPlayerInfo* NetPlayerInfo::FindByStation(uint32_t stationId) {
  NetPlayerInfo* found = nullptr;
  ForEach([&](NetPlayerInfo& info) {
    // ForEach has no early exit, so testing found keeps the first match instead of the last. The
    // other finders work the same way.
    if (found == nullptr && info.m_dsOwner.m_loginStationID == stationId) found = &info;
  });
  return found;
}

NetPlayerInfo* NetPlayerInfo::FindByOnlineId(uint64_t onlineId) {
  NetPlayerInfo* found = nullptr;
  ForEach([&](NetPlayerInfo& info) {
    if (found == nullptr && info.UserId() == onlineId) found = &info;
  });
  return found;
}

NetPlayerInfo* NetPlayerInfo::FindLocal() {
  NetPlayerInfo* found = nullptr;
  ForEach([&](NetPlayerInfo& info) {
    if (found == nullptr && info.IsOwnedByLocalStation()) found = &info;
  });
  return found;
}

void NetPlayerInfo::VisitAll(const std::function<void(NetPlayerInfo&)>& visit) { ForEach(visit); }

bool NetPlayerInfo::CompareByNumber(const NetPlayerInfo* other) const {
  // A null other sorts after this player; equal numbers answer false in both directions, as a
  // strict ordering requires.
  return other == nullptr || GetPlayerNumber() < other->GetPlayerNumber();
}

bool NetPlayerInfo::CompareByNumberDescending(const NetPlayerInfo* other) const {
  return other == nullptr || GetPlayerNumber() > other->GetPlayerNumber();
}

bool NetPlayerInfo::IsPlaying() const { return IsInitialized() || IsADuplicationMaster(); }

bool NetPlayerInfo::AnyWithFlag(uint32_t bit) {
  bool found = false;
  ForEach([&](NetPlayerInfo& info) { found = found || (!info.HasFlag(kFlagGone) && info.HasFlag(bit)); });
  return found;
}

// Answers whether each counted player with flag a also has flag b. Players who are gone, not
// playing here or in the highest session state are left out. One player with a but without b makes
// it false; if nobody has a, the answer is true.
bool NetPlayerInfo::AllWithFlagHave(uint32_t a, uint32_t b) {
  bool all = true;
  ForEach([&](NetPlayerInfo& info) {
    if (info.IsPlaying() && !info.HasFlag(kFlagGone) && info.GetSessionState() < kHighestSessionState &&
        info.HasFlag(a) && !info.HasFlag(b))
      all = false;
  });
  return all;
}

void NetPlayerInfo::SetFlagOnAll(uint32_t bit, bool value) {
  // SetFlag decides per player: the master applies the change, the owner's station requests it,
  // and for the remaining players nothing happens on this station.
  ForEach([&](NetPlayerInfo& info) { info.SetFlag(bit, value); });
}

// A null except leaves nobody out. SetGone relies on this to find out whether a match is still
// being played by others.
bool NetPlayerInfo::OtherPlayerInGame(const NetPlayerInfo* except) {
  bool found = false;
  ForEach([&](NetPlayerInfo& info) {
    const uint16_t state = info.GetSessionState();
    if (&info != except && info.IsPlaying() && !info.HasFlag(kFlagGone) && state < kHighestSessionState &&
        (state == kStateInGame || state == kStateEndOfRound || state == kStateEndOfLevel))
      found = true;
  });
  return found;
}

void NetPlayerInfo::ResetVotes() {
  ForEach([](NetPlayerInfo& info) { info.SetVoteChoice(kNoVote); });
}

void NetPlayerInfo::ResetRound(bool dropGone) {
  // Collected first: a deletion changes the store under the iterator.
  std::vector<NetPlayerInfo*> all;
  ForEach([&](NetPlayerInfo& info) { all.push_back(&info); });
  for (NetPlayerInfo* info : all) {
    if (info->HasFlag(kFlagGone) && dropGone) {
      info->DeleteIfMaster();
      // The object may no longer exist after DeleteIfMaster, so it must not be touched again.
      continue;
    }
    info->SetFlag(kFlagQueen, false);
    info->SetFlag(kFlagPriestess, false);
    info->SetCountdownTime(0);
    for (uint32_t bit : kRoundFlags) info->SetFlag(bit, false);
    info->SetVoteChoice(kNoVote);
    // The match flags go only in a reset that also drops gone players, and only on the settled
    // master, so that the owner's station sends no requests for them.
    if (dropGone && info->IsSettledMaster()) {
      for (uint32_t bit : kMatchFlags) info->SetFlag(bit, false);
    }
  }
}

void NetPlayerInfo::SetGone(bool gone, bool deleteWhenNobodyPlays) {
  // Asking for the value already set does nothing, so the stats are not reset twice for one
  // departure.
  if (!IsSettledMaster() || HasFlag(kFlagGone) == gone) return;
  // The flag changes while the object still exists, because OnFlagChanged raises the leave event
  // with this object as payload; deletion has to stay the last step.
  SetFlagLocal(static_cast<int32_t>(kFlagGone), gone);
  if (gone) {
    m_dsStats.ResetStats(true, false, true);
    SetFlagLocal(static_cast<int32_t>(kFlagRejoined), false);
  }
  // A player who was in the match while others still play stays until the round reset.
  if (deleteWhenNobodyPlays && !(OtherPlayerInGame(this) && HasFlag(kFlagInMatch))) DeleteIfMaster();
}

void NetPlayerInfo::RebindStation(uint8_t slot, uint32_t stationId) {
  if (!IsSettledMaster()) return;
  SetFlagLocal(static_cast<int32_t>(kFlagRejoined), true);
  SetFlagLocal(static_cast<int32_t>(kFlagHostMigration), false);
  // The new station must be stored before the gone flag is cleared, because OnFlagChanged then
  // compares the owner with the local station to decide whether to raise the joined event.
  m_dsOwner.m_loginStationID = stationId;
  m_dsOwner.m_loginStationPlayerID = static_cast<int8_t>(slot);
  m_dsOwner.RequestUpdate();
  SetSessionState(kStateJoining);
  SetGone(false, true);
}

void NetPlayerInfo::Leave() {
  if (!HasFlag(kFlagGone)) SetGone(true, true);
}

void NetPlayerInfo::MarkOrphansGone() {
  // Collected first: marking one gone may delete it from the store being walked.
  std::vector<NetPlayerInfo*> orphans;
  ForEach([&](NetPlayerInfo& info) {
    // A station id of 0 also finds no station, so a record bound to none counts as an orphan.
    if (info.IsSettledMaster() && !info.HasFlag(kFlagGone) && info.FindOwnerStation() == nullptr) {
      orphans.push_back(&info);
    }
  });
  for (NetPlayerInfo* info : orphans) info->SetGone(true, true);
}

void NetPlayerInfo::ClearOnlineIds() {
  // The ids of a player who is still present are kept, since FindByOnlineId looks players up by
  // them.
  if (!IsSettledMaster() || !HasFlag(kFlagGone)) return;
  for (uint64_t& id : m_dsOwner.m_userInfoData) id = 0;
  m_dsOwner.RequestUpdate();
}

// Flags.

void NetPlayerInfo::SetFlag(int32_t index, bool value, uint32_t sequence) {
  if (index == kNoFlag) return;
  if (IsSettledMaster()) {
    SetFlagLocal(index, value);
    return;
  }
  if (!IsOwnedByLocalStation()) return;
  // With kNextSequence the pending list supplies the number, and when it turns the change down
  // nothing is sent. A number passed in by the caller bypasses the list.
  if (sequence == kNextSequence && !pendingFlags_.Request(index, value, &sequence)) return;
  SendFlag(index, value, sequence);
}

bool NetPlayerInfo::SendFlag(int32_t index, bool value, uint32_t sequence) {
  // The answer is written into the call's own result, so the call lives on the heap until it
  // completes rather than on this stack frame.
  auto* call = new Answer(this, &flagAnswer_);
  const bool sent = SendReleasedOnCompletion(*call, [&] {
    return RMC_SetFlag(*call, value, static_cast<uint32_t>(index), sequence, &call->GetResult());
  });
  // A call that never left gets no answer: resend at the next frame step.
  if (!sent) resendFlags_ = 1;
  return sent;
}

bool NetPlayerInfo::SetFlagLocal(int32_t index, bool value) {
  // The range check guards the shift below, as the index can come from the wire: 0xFFFFFFFF
  // arrives here as -1 and is refused.
  if (!IsSettledMaster() || index < 0 || static_cast<uint32_t>(index) > kHighestFlag) return false;
  const uint32_t bit = static_cast<uint32_t>(index);
  if (HasFlag(bit) == value) return false;
  // With flags 0101 in binary, setting bit 1 gives 0111 and clearing bit 0 gives 0100.
  m_dsFlags.m_flags = value ? (m_dsFlags.m_flags | 1u << bit) : (m_dsFlags.m_flags & ~(1u << bit));
  Raise(dtp::kSessionPlayerFlagsChanged);
  // Runs after the word is written, because OnFlagChanged reads the new value back through
  // HasFlag.
  OnFlagChanged(bit);
  m_dsFlags.RequestUpdate();
  return true;
}

bool NetPlayerInfo::RMC_SetFlag(bool value, uint32_t flag, uint32_t flagID) {
  // Requests are taken strictly in sequence: with m_ID at 4, number 5 is accepted, while a
  // repeated 4 or an early 6 is refused.
  if (!IsSettledMaster() || flagID != m_dsFlags.m_ID + 1) return false;
  SetFlagLocal(static_cast<int32_t>(flag), value);
  // The number advances even if the flag already had the value; otherwise all later requests from
  // the owner would be refused as out of sequence.
  m_dsFlags.m_ID = flagID;
  m_dsFlags.RequestUpdate();
  return true;
}

void NetPlayerInfo::OnFlagChanged(uint32_t bit) {
  if (!IsReady()) return;
  // The respawn hold pauses both inactivity timers, and only the owner's station needs this
  // because only there are they ticked.
  if (bit == kFlagRespawnHeld && IsOwnedByLocalStation()) inactivity_.SetPaused(HasFlag(kFlagRespawnHeld));
  if (bit == kFlagGone) {
    if (HasFlag(kFlagGone)) {
      Raise(dtp::kSessionPlayerLeft);
    } else if (!IsOwnedByLocalStation()) {
      Raise(dtp::kSessionPlayerJoined);
    }
  }
}

void NetPlayerInfo::OnFlagsReceived(uint32_t before) {
  Raise(dtp::kSessionPlayerFlagsChanged);
  // The exclusive or leaves the bits that differ: 0110 before and 0011 now give 0101, so
  // OnFlagChanged runs for bits 0 and 2.
  const uint32_t changed = before ^ m_dsFlags.m_flags;
  for (uint32_t bit = 0; bit <= kHighestFlag; ++bit) {
    if ((changed >> bit & 1u) != 0) OnFlagChanged(bit);
  }
  // The replicated m_ID is the last request the master applied, so pending entries up to it need
  // no resend.
  pendingFlags_.PruneUpTo(m_dsFlags.m_ID);
}

void NetPlayerInfo::OnFlagAnswer(BaseNetRMCContext* context, bool accepted) {
  // A refusal is retried as well as a failed call: a request that arrived ahead of its turn
  // becomes acceptable once the ones before it are applied.
  if (!Succeeded(context, accepted) && IsOwnedByLocalStation()) resendFlags_ = 1;
}

void NetPlayerInfo::ResendPendingFlags() {
  // Cleared before sending, because a SendFlag that fails sets the mark again for the next frame
  // step.
  resendFlags_ = 0;
  if (pendingFlags_.IsEmpty()) return;
  if (IsSettledMaster()) {
    // Became the master meanwhile: the pending changes are this station's to apply.
    for (const PendingFlagList::Entry& entry : pendingFlags_.GetEntries()) SetFlagLocal(entry.index, entry.value);
    // The early return above guarantees an entry, so back() is valid. Its number is published as
    // the last one applied, as if the requests had been accepted in turn.
    m_dsFlags.m_ID = pendingFlags_.GetEntries().back().sequence;
    m_dsFlags.RequestUpdate();
    pendingFlags_.Clear();
    return;
  }
  // A copy: a send that fails at once only marks the resend again.
  const std::vector<PendingFlagList::Entry> entries = pendingFlags_.GetEntries();
  // Entries keep their original numbers and list order, since the master accepts nothing but the
  // next number in sequence.
  for (const PendingFlagList::Entry& entry : entries) SendFlag(entry.index, entry.value, entry.sequence);
}

// Session state.

void NetPlayerInfo::SetSessionState(uint16_t state) {
  // On the owner's station the stored state does not change here, so a second request made before
  // the master's data arrives is sent too.
  if (state == m_dsStates.m_sessionState) return;
  if (IsSettledMaster()) {
    SetSessionStateLocal(state);
    return;
  }
  if (!IsOwnedByLocalStation()) return;
  auto* call = new Answer(this, &stateAnswer_);
  call->AddFlags(Corvane::CallContext::kSendImmediately);
  const bool sent =
      SendReleasedOnCompletion(*call, [&] { return RMC_SetSessionState(*call, state, &call->GetResult()); });
  if (!sent) resendState_ = 1;
}

bool NetPlayerInfo::SetSessionStateLocal(uint16_t state) {
  // States come from the wire: one past the highest is no state of the session's.
  if (!IsSettledMaster() || state > kHighestSessionState) return false;
  m_dsStates.m_sessionState = state;
  // PostUpdate does not hand over m_dsStates, so the state must be passed on here.
  UpdateDataSet(&m_dsStates);
  Raise(dtp::kSessionPlayerStateChanged);
  return true;
}

bool NetPlayerInfo::RMC_SetSessionState(uint16_t sessionState) { return SetSessionStateLocal(sessionState); }

void NetPlayerInfo::OnStateReceived(uint16_t before) {
  // Received data may repeat the old state, which must not raise the event again.
  if (m_dsStates.m_sessionState != before) Raise(dtp::kSessionPlayerStateChanged);
}

void NetPlayerInfo::OnStateAnswer(BaseNetRMCContext* context, bool accepted) {
  if (context->GetState() != Corvane::CallContext::kSucceeded) {
    resendState_ = 1;
  } else if (!accepted) {
    SetSessionState(GetSessionStateId());
  }
}

// Connection quality.

void NetPlayerInfo::SetConnectionQuality(uint32_t milliseconds) {
  if (IsSettledMaster()) {
    RMC_SetConnectionQuality(milliseconds);
    return;
  }
  if (!IsOwnedByLocalStation()) return;
  auto* call = new Answer(this, &qualityAnswer_);
  const bool sent = SendReleasedOnCompletion(
      *call, [&] { return RMC_SetConnectionQuality(*call, milliseconds, &call->GetResult()); });
  // A report that could not be sent is not repeated; Resend measures afresh, so the master gets a
  // current value.
  if (!sent) remeasure_ = 1;
}

bool NetPlayerInfo::RMC_SetConnectionQuality(uint32_t score) {
  if (!IsSettledMaster()) return false;
  m_dsData.m_ConnectionQuality = score;
  m_dsData.RequestUpdate();
  return true;
}

// Collects the round trips from this station to the other stations and reports their median.
// Stations without a known round trip are left out, and when MedianRoundTrip answers false the
// previous value stays.
void NetPlayerInfo::MeasureConnectionQuality() {
  if (!IsOwnedByLocalStation()) return;
  std::vector<uint32_t> roundTrips;
  Corvane::DOEnvironment& environment = Corvane::GetDOEnvironment();
  for (Corvane::DOIterator it(true, true); !it.IsAtEnd(); it.Advance()) {
    const Corvane::DOHandle station = it.GetCurrentHandle();
    if (station.GetClassId() != Corvane::Station::kClassId || station.GetValue() == m_dsOwner.m_loginStationID) continue;
    uint32_t milliseconds = 0;
    if (environment.GetRoundTrip(station, &milliseconds)) roundTrips.push_back(milliseconds);
  }
  uint32_t median = 0;
  if (MedianRoundTrip(roundTrips.data(), static_cast<uint32_t>(roundTrips.size()), &median)) {
    SetConnectionQuality(median);
  }
}

void NetPlayerInfo::OnQualityAnswer(BaseNetRMCContext* context, bool accepted) {
  if (!Succeeded(context, accepted)) remeasure_ = 1;
}

// Character and alliance.

uint16_t NetPlayerInfo::ApplyPlayerInfoData(int32_t characterObjectID, uint8_t alliance) {
  if (!IsSettledMaster()) return dtp::kSessionChangeRequestFailed;
  // The team change is asked for first, so a refusal leaves the character id untouched and the two
  // do not change halfway.
  if (!GetTeamChangeRequests().RequestTeamChange(*this, alliance)) return dtp::kSessionTeamChangeRefused;
  m_dsData.m_netPlayerCharacterObjectID = characterObjectID;
  m_dsData.RequestUpdate();
  Raise(dtp::kSessionPlayerInfoChanged);
  return dtp::kSessionChangeRequestStored;
}

uint16_t NetPlayerInfo::RMC_SetPlayerInfoData(int32_t characterObjectID, int8_t netTeamID) {
  return ApplyPlayerInfoData(characterObjectID, static_cast<uint8_t>(netTeamID));
}

void NetPlayerInfo::DoCallRMC_SetPlayerInfoData(int32_t characterObjectID, uint8_t alliance) {
  if (IsSettledMaster()) {
    // The result code doubles as the event to raise, so the caller learns the outcome through an
    // event here just as it does through OnDataAnswer after a remote call.
    Raise(ApplyPlayerInfoData(characterObjectID, alliance));
    return;
  }
  auto* call = new NetSafeRMCContext<uint16_t, Corvane::RefTemplate<NetPlayerInfo>>(this, &dataAnswer_);
  const bool sent = SendReleasedOnCompletion(*call, [&] {
    return RMC_SetPlayerInfoData(*call, characterObjectID, static_cast<int8_t>(alliance), &call->GetResult());
  });
  if (!sent) Raise(dtp::kSessionChangeRequestFailed);
}

void NetPlayerInfo::OnDataAnswer(BaseNetRMCContext* context, uint16_t result) {
  // The result is meaningful only if the call succeeded; otherwise the failure event takes its
  // place.
  Raise(context->GetState() == Corvane::CallContext::kSucceeded ? result : dtp::kSessionChangeRequestFailed);
}

// Votes, alliance and data.

void NetPlayerInfo::SetVoteChoice(uint32_t choice) {
  // The vote travels as int8_t, so 127 is the highest choice: 3 stays 3, while 200 becomes
  // kNoVote.
  const uint8_t vote = choice >= 128 ? kNoVote : static_cast<uint8_t>(choice);
  if (IsSettledMaster()) {
    SetVoteChoiceLocal(vote);
    return;
  }
  if (!IsOwnedByLocalStation()) return;
  // This call has no answer handler, so a lost vote is not resent.
  Corvane::RMCContext* call = OneWayCall(kToObjectMaster);
  RMC_SetVoteChoice(*call, static_cast<int8_t>(vote));
  call->Release();
}

bool NetPlayerInfo::SetVoteChoiceLocal(uint8_t choice) {
  if (!IsSettledMaster()) return false;
  // Checked again because votes from the wire skip SetVoteChoice: a received -1 becomes 255 here
  // and so counts as kNoVote.
  const uint8_t vote = choice >= 128 ? kNoVote : choice;
  // A vote is withdrawn before it can be cast again.
  if (HasVoted() && vote != kNoVote) return false;
  m_dsData.m_voteChoice = static_cast<int8_t>(vote);
  m_dsData.RequestUpdate();
  Raise(dtp::kSessionPlayerInfoChanged);
  return true;
}

void NetPlayerInfo::RMC_SetVoteChoice(int8_t voteChoice) { SetVoteChoiceLocal(static_cast<uint8_t>(voteChoice)); }

bool NetPlayerInfo::SetAllianceLocal(uint8_t alliance) {
  // Setting the alliance already held answers false and spares the character a refresh.
  if (!IsSettledMaster() || alliance == GetAlliance()) return false;
  m_dsData.m_netTeamID = static_cast<int8_t>(alliance);
  m_dsData.RequestUpdate();
  RefreshCharacter();
  return true;
}

void NetPlayerInfo::SetIsPublic(bool isPublic) {
  if (!IsSettledMaster()) return;
  m_dsData.m_isPublic = isPublic;
  m_dsData.RequestUpdate();
  Raise(dtp::kSessionPlayerInfoChanged);
}

void NetPlayerInfo::SetNatType(uint16_t type) {
  if (!IsSettledMaster()) return;
  m_dsData.m_natType = type;
  m_dsData.RequestUpdate();
  Raise(dtp::kSessionPlayerInfoChanged);
}

void NetPlayerInfo::SetCountdownTime(uint64_t time) {
  const bool master = IsSettledMaster();
  if (!master && !IsOwnedByLocalStation()) return;
  m_dsData.m_countdownTime = time;
  // On the owner's station that is not the master, the time is kept in the local copy alone, with
  // no update request and no event.
  if (!master) return;
  m_dsData.RequestUpdate();
  Raise(dtp::kSessionPlayerInfoChanged);
}

// Inactivity.

void NetPlayerInfo::ResetInputInactivity() {
  inactivity_.Start(NetPlayerInactivity::kInput);
  // Clearing a set hold also ends the timers' pause through OnFlagChanged: at once on the master,
  // otherwise when the changed flags are received.
  SetFlag(kFlagRespawnHeld, false);
}

void NetPlayerInfo::StopInactivity() {
  inactivity_.StopAll();
  SetFlag(kFlagRespawnHeld, false);
}

void NetPlayerInfo::TickInactivity() {
  const NetSessionManagerBase* sessions = FindSessionManager();
  // Inactivity counts on the player's own station while she is in the game, and just in sessions
  // that have the option set.
  if (sessions == nullptr || !IsOwnedByLocalStation() || GetSessionStateId() != kStateInGame) return;
  if ((sessions->GetSessionParams().flags & kInactivityOption) == 0) return;
  inactivity_.Tick();
  if (inactivity_.IsAnyExpired()) NetGame::OnConnectionLost(NetGame::kReasonInactivity);
}

// Frame steps.

void NetPlayerInfo::PreUpdate() {
  TickInactivity();
  if (m_dsStats.TakeScoreChanged()) GetHudMatchScores().RefreshScores();
  UpdateFlagEffects();
  Resend();
}

void NetPlayerInfo::Resend() {
  if (resendState_ != 0) {
    // The marks are cleared before the work is done, so that a send failing at once can set its
    // mark again for the next frame step.
    resendState_ = 0;
    SetSessionState(GetSessionStateId());
  }
  if (resendFlags_ != 0) ResendPendingFlags();
  if (remeasure_ != 0) {
    remeasure_ = 0;
    MeasureConnectionQuality();
  }
}

void NetPlayerInfo::ExpireAlliance() {
  const uint64_t end = m_dsAlliance.GetLocalEnd();
  // The alliance ends at the stored time itself: with an end of 1000 it still holds at 999 and is
  // over at 1000.
  if (end == NetPlayerInfoAlliance::kNoEnd || GetSessionTime() < end) return;
  const Corvane::DOHandle buddyHandle(m_dsAlliance.m_BuddyPlayer);
  NetPlayerInfo* buddy = buddyHandle.GetValue() != 0 ? Corvane::RefTemplate<NetPlayerInfo>(buddyHandle).GetTyped() : nullptr;
  // Both sides are ended together. With no buddy handle, or a buddy not found here, this side
  // still ends.
  if (buddy != nullptr) buddy->m_dsAlliance.End();
  m_dsAlliance.End();
}

void NetPlayerInfo::PostUpdate() {
  TickInactivity();
  if (m_dsStats.TakeScoreChanged()) GetHudMatchScores().RefreshScores();
  // Comes before the data sets are handed over, so that an alliance ending now is already in
  // m_dsAlliance when it is passed below.
  ExpireAlliance();
  // The on-request filters let through only what a setter asked for.
  UpdateDataSet(&m_dsOwner);
  UpdateDataSet(&m_dsData);
  UpdateDataSet(&m_dsStats);
  UpdateDataSet(&m_dsFlags);
  UpdateDataSet(&m_dsAlliance);
  UpdateDataSet(&m_dsAdaptations);
  UpdateFlagEffects();
  Resend();
}

}  // namespace zyn
