#include "game/net/chat/NetVoiceComBase.h"

#include "net/objects/DOOperations.h"

namespace zyn {
namespace {

NetVoiceComBase* g_currentVoice = nullptr;  // main thread only

}  // namespace

NetVoiceComBase::NetVoiceComBase() { g_currentVoice = this; }

NetVoiceComBase::~NetVoiceComBase() {
  if (g_currentVoice == this) g_currentVoice = nullptr;
}

NetVoiceComBase* NetVoiceComBase::Current() { return g_currentVoice; }

void NetVoiceComBase::Update() { ++updates_; }

void NetVoiceComBase::RMC_ProcessVoiceData(uint64_t senderXuid, const Corvane::qBuffer& bufVoicePayload) {
  voiceData_.senderXuid = senderXuid;
  voiceData_.payload.assign(bufVoicePayload.GetData(), bufVoicePayload.GetData() + bufVoicePayload.GetSize());
}

void NetVoiceComBase::RMC_SetBlockedComm(uint64_t senderXuid, const std::vector<uint64_t>& blockedUserList) {
  blockedList_ = {senderXuid, blockedUserList};
}

void NetVoiceComBase::RMC_SetUsersList(const std::vector<uint64_t>& localUsersList, bool devicePresent,
                                       Corvane::CallMethodOperation& call) {
  usersList_ = {localUsersList, devicePresent, call.GetOrigin()};
}

}  // namespace zyn
