#include "game/net/chat/NetVoiceComBase.h"

#include <algorithm>

#include "game/net/chat/VoiceServices.h"
#include "game/net/player/NetPlayerInfo.h"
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

NetVoiceComBase::NetVoiceComBase() { g_currentVoice = this; }

NetVoiceComBase::~NetVoiceComBase() {
  voice_.Close();
  if (g_currentVoice == this) g_currentVoice = nullptr;
}

NetVoiceComBase* NetVoiceComBase::Current() { return g_currentVoice; }

void NetVoiceComBase::Start() {
  if (state_ == kRunning || !voice_.Open()) return;
  lastVoiceTick_ = GetVoiceServices().Now();
  state_ = kRunning;
}

void NetVoiceComBase::Stop() {
  voice_.Close();
  state_ = kStopped;
}

void NetVoiceComBase::Update() {
  ++updates_;
  if (state_ != kRunning) return;
  const uint32_t now = GetVoiceServices().Now();
  if (now < lastVoiceTick_) lastVoiceTick_ = now;
  if (now - lastVoiceTick_ <= kVoiceStepMs) return;
  lastVoiceTick_ = now;
  voice_.Pump([this](const std::vector<uint8_t>& payload) { SendVoice(payload); });
}

bool NetVoiceComBase::CanHear(uint64_t /*userId*/) { return true; }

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
}

int32_t NetVoiceComBase::GetVoiceState(uint64_t userId) {
  if (voice_.IsMuted(userId)) return kVoiceMuted;
  const NetGameTimer& until = FindOrAddTalking(userId).talkingUntil;
  return until.IsSet() && !until.HasElapsed() ? kVoiceTalking : kVoiceSilent;
}

void NetVoiceComBase::ClearTalking() { talkingUsers_.clear(); }

void NetVoiceComBase::SendVoice(const std::vector<uint8_t>& payload) {
  NetPlayerInfo* local = NetPlayerInfo::FindLocal();
  if (local == nullptr) return;
  const uint64_t own = local->UserId();
  Corvane::qBuffer packet(0, 0);
  if (!packet.Append(payload.data(), payload.size())) return;
  NetPlayerInfo::VisitAll([&](NetPlayerInfo& player) {
    if (player.IsOwnedByLocalStation() || player.HasFlag(NetPlayerInfo::kFlagGone)) return;
    if (!CanHear(player.UserId()) || player.FindOwnerStation() == nullptr) return;
    auto* call = new Corvane::RMCContext(Corvane::DOHandle(player.StationId()), false);
    call->AddFlags(kVoiceCallFlags);
    RMC_ProcessVoiceData(*call, own, packet);
    call->Release();
  });
  MarkTalking(own);
}

void NetVoiceComBase::RMC_ProcessVoiceData(uint64_t senderXuid, const Corvane::qBuffer& bufVoicePayload) {
  voiceData_.senderXuid = senderXuid;
  voiceData_.payload.assign(bufVoicePayload.GetData(), bufVoicePayload.GetData() + bufVoicePayload.GetSize());
  if (state_ != kRunning || !CanHear(senderXuid)) return;
  if (voice_.Receive(senderXuid, bufVoicePayload.GetData(), bufVoicePayload.GetSize())) MarkTalking(senderXuid);
}

void NetVoiceComBase::RMC_SetBlockedComm(uint64_t senderXuid, const std::vector<uint64_t>& blockedUserList) {
  blockedList_ = {senderXuid, blockedUserList};
}

void NetVoiceComBase::RMC_SetUsersList(const std::vector<uint64_t>& localUsersList, bool devicePresent,
                                       Corvane::CallMethodOperation& call) {
  usersList_ = {localUsersList, devicePresent, call.GetOrigin()};
}

}  // namespace zyn
