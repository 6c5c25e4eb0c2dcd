/*
 * Moves voice between the local voice layer and the other stations' players. Update pumps captured
 * voice into SendVoice, which makes one call per hearing player; RMC_ProcessVoiceData takes the
 * opposite path and plays what arrives. Both ask the virtual CanHear and end in MarkTalking, whose
 * timers GetVoiceState reads. Beside this, the announced users of each station are kept in step
 * with the slot lists, through remote calls and session events. Most of it acts only between Start
 * and Stop.
 */
#include "game/net/chat/NetVoiceComBase.h"

#include <algorithm>

#include "game/net/chat/VoiceServices.h"
#include "game/net/player/NetPlayerInfo.h"
#include "game/net/player/OneWayCalls.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/ui/hud/HudPlayerMarkers.h"
#include "engine/instance/Instance.h"
#include "net/kit/calls/CallContext.h"
#include "net/objects/DOOperations.h"
#include "net/objects/protocol/RMCContext.h"

namespace zyn {
namespace {

NetVoiceComBase* g_currentVoice = nullptr;  // main thread only

/// Voice goes one way, unreliably, in packets marked for the transport, to one station.
constexpr uint32_t kVoiceCallFlags = Corvane::CallContext::kOneWay | Corvane::CallContext::kUnreliable |
                                     Corvane::CallContext::kMarkPackets | Corvane::CallContext::kToStation;

}  // namespace

// The newest object replaces an older one as current.
NetVoiceComBase::NetVoiceComBase() : sessionEvents_(this, &NetVoiceComBase::OnSessionEvent) { g_currentVoice = this; }

NetVoiceComBase::~NetVoiceComBase() {
  // The subscription holds a pointer to this object's own callback member, so it must end before
  // the members are destroyed.
  if (subscribed_) UnsubscribeSessionEvents(&sessionEvents_);
  voice_.Close();
  // If A is built, then B, destroying A leaves B current; destroying B leaves null even while A
  // lives.
  if (g_currentVoice == this) g_currentVoice = nullptr;
}

NetVoiceComBase* NetVoiceComBase::Current() { return g_currentVoice; }

void NetVoiceComBase::Start() {
  // A failed open leaves the state as it was, so Start can be called again later; a stopped object
  // can be started again too.
  if (state_ == kRunning || !voice_.Open()) return;
  if (!subscribed_ && FindSessionManager() != nullptr) {
    SubscribeSessionEvents(dtp::kEverySessionEvent, &sessionEvents_);
    subscribed_ = true;
  }
  // The wait counts from here, so the first voice step does not run at once.
  lastVoiceTick_ = GetVoiceServices().Now();
  state_ = kRunning;
}

void NetVoiceComBase::Stop() {
  // The other stations forget this station's voice users.
  Corvane::RMCContext* call = OneWayCall(Corvane::CallContext::kToAllStations);
  // An empty list makes a running receiver erase this station's entry and take its former users
  // out of the slot lists.
  RMC_SetUsersList(*call, std::vector<uint64_t>(), false);
  call->Release();
  if (subscribed_) {
    UnsubscribeSessionEvents(&sessionEvents_);
    subscribed_ = false;
  }
  voice_.Close();
  state_ = kStopped;
}

void NetVoiceComBase::OnSessionEvent(dtp::SessionEvent event, void* data) {
  if (state_ != kRunning) return;
  if (event == dtp::kSessionPlayerJoined) {
    playersChanged_ = 1;
  } else if (event == dtp::kSessionPlayerLeft && data != nullptr) {
    // For a leave event `data` must point to a NetPlayerInfo, as the cast does not check it.
    DropStationUsers(static_cast<const NetPlayerInfo*>(data)->StationId());
  }
}

void NetVoiceComBase::DropStationUsers(uint32_t station) {
  // The slot lists go first: `entry` points into stationUsers_, and erasing the entry would
  // destroy the user list being read.
  if (const StationUsers* entry = FindStationUsers(station)) slotLists_.RemoveUsers(entry->users);
  EraseStationEntry(station);
}

void NetVoiceComBase::EraseStationEntry(uint32_t station) {
  stationUsers_.erase(std::remove_if(stationUsers_.begin(), stationUsers_.end(),
                                     [&](const StationUsers& entry) { return entry.station == station; }),
                      stationUsers_.end());
}

// The pointer goes into stationUsers_ and holds only until that vector next changes.
const NetVoiceComBase::StationUsers* NetVoiceComBase::FindStationUsers(uint32_t station) const {
  for (const StationUsers& entry : stationUsers_)
    if (entry.station == station) return &entry;
  return nullptr;
}

void NetVoiceComBase::Update() {
  ++updates_;
  if (state_ != kRunning) return;
  const uint32_t now = GetVoiceServices().Now();
  // Without this the unsigned difference would wrap: a tick of 1000 and a clock of 900 would give
  // a huge wait and an immediate step.
  if (now < lastVoiceTick_) lastVoiceTick_ = now;
  // The step needs more than kVoiceStepMs: after a tick at 1000, 1030 still waits and 1031 runs.
  if (now - lastVoiceTick_ <= kVoiceStepMs) return;
  lastVoiceTick_ = now;
  voice_.Pump([this](const std::vector<uint8_t>& payload) { SendVoice(payload); });
}

bool NetVoiceComBase::CanHear(uint64_t /*userId*/) { return true; }

// A binary search that keeps the list sorted: with users 5 and 9 listed, asking for 7 stops at 9
// and inserts before it. The reference holds only until the next insertion or ClearTalking.
NetVoiceComBase::TalkingUser& NetVoiceComBase::FindOrAddTalking(uint64_t userId) {
  auto at = std::lower_bound(talkingUsers_.begin(), talkingUsers_.end(), userId,
                             [](const TalkingUser& user, uint64_t id) { return user.userId < id; });
  if (at == talkingUsers_.end() || at->userId != userId) {
    TalkingUser added;
    added.userId = userId;
    at = talkingUsers_.insert(at, added);
  }
  return *at;
}

void NetVoiceComBase::MarkTalking(uint64_t userId) {
  NetGameTimer& until = FindOrAddTalking(userId).talkingUntil;
  until.Set(until.GetTime() + kTalkingMs);
  if (GetSessionStateId() == NetPlayerInfo::kStateInGame) ShowVoiceIndicator(userId);
}

void NetVoiceComBase::ShowVoiceIndicator(uint64_t userId) const {
  const NetPlayerInfo* local = NetPlayerInfo::FindLocal();
  const NetPlayerInfo* talker = NetPlayerInfo::FindByOnlineId(userId);
  const Instance* hudPlayer = local != nullptr ? local->GetCharacter() : nullptr;
  const Instance* speaker = talker != nullptr ? talker->GetCharacter() : nullptr;
  // Both characters must exist, since the markers are keyed by the characters' unique ids, not by
  // user ids.
  if (hudPlayer != nullptr && speaker != nullptr)
    GetHudPlayerMarkers().FlashVoiceIndicator(hudPlayer->uniqueId, speaker->uniqueId);
}

int32_t NetVoiceComBase::GetVoiceState(uint64_t userId) {
  // Muting wins over talking, and a muted user returns here without being added to the talking
  // list.
  if (voice_.IsMuted(userId)) return kVoiceMuted;
  const NetGameTimer& until = FindOrAddTalking(userId).talkingUntil;
  // A user just added has a timer that was never set, which reads as silent.
  return until.IsSet() && !until.HasElapsed() ? kVoiceTalking : kVoiceSilent;
}

void NetVoiceComBase::ClearTalking() { talkingUsers_.clear(); }

// Called by the voice layer's pump, only with a payload that is not empty. Without a local player
// there is no sender id, so the voice is dropped.
void NetVoiceComBase::SendVoice(const std::vector<uint8_t>& payload) {
  NetPlayerInfo* local = NetPlayerInfo::FindLocal();
  if (local == nullptr) return;
  const uint64_t own = local->UserId();
  Corvane::qBuffer packet(0, 0);
  if (!packet.Append(payload.data(), payload.size())) return;
  NetPlayerInfo::VisitAll([&](NetPlayerInfo& player) {
    if (player.IsOwnedByLocalStation() || player.HasFlag(NetPlayerInfo::kFlagGone)) return;
    // CanHear asks whether the local player hears the other one. That also answers the reverse,
    // because NetVoiceCom's rule gives the same result with the two sides swapped; a one-sided
    // rule would break this.
    if (!CanHear(player.UserId()) || player.FindOwnerStation() == nullptr) return;
    auto* call = new Corvane::RMCContext(Corvane::DOHandle(player.StationId()), false);
    call->AddFlags(kVoiceCallFlags);
    RMC_ProcessVoiceData(*call, own, packet);
    call->Release();
  });
  // Runs even when no player passed the checks above, so the speaker's own state shows talking
  // when alone.
  MarkTalking(own);
}

void NetVoiceComBase::RMC_ProcessVoiceData(uint64_t senderXuid, const Corvane::qBuffer& bufVoicePayload) {
  // The call is recorded before the checks, so the last voice data may be a packet that was never
  // played.
  voiceData_.senderXuid = senderXuid;
  voiceData_.payload.assign(bufVoicePayload.GetData(), bufVoicePayload.GetData() + bufVoicePayload.GetSize());
  if (state_ != kRunning || !CanHear(senderXuid)) return;
  // A muted speaker or a packet that fails to decode returns false and does not count as talking.
  if (voice_.Receive(senderXuid, bufVoicePayload.GetData(), bufVoicePayload.GetSize())) MarkTalking(senderXuid);
}

void NetVoiceComBase::RMC_SetBlockedComm(uint64_t senderXuid, const std::vector<uint64_t>& blockedUserList) {
  blockedList_ = {senderXuid, blockedUserList};
  // A list that arrives while voice is not running is recorded but does not reach the slot lists.
  if (state_ != kRunning) return;
  slotLists_.ApplyBlockedComm(senderXuid, blockedUserList);
  slotLists_.Rebuild(stationUsers_);
}

void NetVoiceComBase::RMC_SetUsersList(const std::vector<uint64_t>& localUsersList, bool devicePresent,
                                       Corvane::CallMethodOperation& call) {
  usersList_ = {localUsersList, devicePresent, call.GetOrigin()};
  if (state_ != kRunning) return;
  // The calling station's entry is replaced; an empty list leaves none.
  const uint32_t station = call.GetOrigin().GetValue();
  // Only the users that leave the entry leave the slot lists.
  std::vector<uint64_t> leaving;
  // Must run before EraseStationEntry, because `before` points into stationUsers_. If {1, 2, 3} is
  // replaced by {2, 4}, then 1 and 3 leave while 2 keeps its place in the slot lists.
  if (const StationUsers* before = FindStationUsers(station))
    for (uint64_t id : before->users)
      if (std::find(localUsersList.begin(), localUsersList.end(), id) == localUsersList.end()) leaving.push_back(id);
  EraseStationEntry(station);
  slotLists_.RemoveUsers(leaving);
  if (!localUsersList.empty()) stationUsers_.push_back({station, localUsersList, devicePresent});
}

}  // namespace zyn
