#pragma once
// The carrier of voice chat, over the generated NetVoiceComBase. The game's voice chat
// joins it with the sound; until then each handler keeps what its last call carried. The
// process keeps one current voice object, which the session manager steps each frame.
//
//   voice->RMC_SetUsersList(context, users, true);      // the stub: this station's users
//   if (zyn::NetVoiceComBase* voice = zyn::NetVoiceComBase::Current()) voice->Update();

#include <cstdint>
#include <vector>

#include "game/net/generated/NetVoiceComBase_DO.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/streams/qBuffer.h"

namespace zyn {

class NetVoiceComBase : public Corvane::_DO_NetVoiceComBase {
 public:
  /// What the last calls carried.
  struct VoiceData {
    uint64_t senderXuid = 0;
    std::vector<unsigned char> payload;
  };
  struct UsersList {
    std::vector<uint64_t> users;
    bool devicePresent = false;
    Corvane::DOHandle station;  // the calling station
  };
  struct BlockedList {
    uint64_t senderXuid = 0;
    std::vector<uint64_t> blocked;
  };

  /// Each voice object becomes the current one when built and stops being it when destroyed.
  NetVoiceComBase();
  ~NetVoiceComBase() override;
  NetVoiceComBase(const NetVoiceComBase&) = delete;
  NetVoiceComBase& operator=(const NetVoiceComBase&) = delete;
  /// The current voice object (null: none lives).
  static NetVoiceComBase* Current();

  /// The periodic step: voice is recorded and mixed only while the chat runs, and nothing
  /// starts it until the sound and the store's voice codec join, so it does nothing yet.
  void Update();
  /// The session manager's steps so far (a station's session runs its voice chat).
  uint32_t GetUpdateCount() const { return updates_; }

  // The caller's stubs.
  using Corvane::_DO_NetVoiceComBase::RMC_ProcessVoiceData;
  using Corvane::_DO_NetVoiceComBase::RMC_SetUsersList;

  /// A voice payload from a user.
  void RMC_ProcessVoiceData(uint64_t senderXuid, const Corvane::qBuffer& bufVoicePayload);
  /// The users that a user blocks.
  void RMC_SetBlockedComm(uint64_t senderXuid, const std::vector<uint64_t>& blockedUserList);
  /// The voice users of the calling station and whether it has a voice device.
  void RMC_SetUsersList(const std::vector<uint64_t>& localUsersList, bool devicePresent,
                        Corvane::CallMethodOperation& call);

  const VoiceData& GetLastVoiceData() const { return voiceData_; }
  const UsersList& GetLastUsersList() const { return usersList_; }
  const BlockedList& GetLastBlockedList() const { return blockedList_; }

 private:
  VoiceData voiceData_;
  UsersList usersList_;
  BlockedList blockedList_;
  uint32_t updates_ = 0;
};

}  // namespace zyn
