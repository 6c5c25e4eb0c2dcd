#pragma once
// The carrier of voice chat, over the generated NetVoiceComBase. While it runs, each voice
// step sends the player's captured voice to the station of every player who may hear her,
// and each received packet from a speaker this station may hear is decoded and played. The
// process keeps one current voice object, which the session manager steps each frame.
//
//   voice->Start();                                       // once built: runs when voice opens
//   if (zyn::NetVoiceComBase* voice = zyn::NetVoiceComBase::Current()) voice->Update();
//   int32_t icon = voice->GetVoiceState(userId);          // 3 muted, 2 talking, 0 silent

#include <cstdint>
#include <vector>

#include "engine/core/callbacks/Callback.h"
#include "game/net/chat/VoiceChatPC.h"
#include "game/net/chat/VoiceSlotLists.h"
#include "game/net/generated/NetVoiceComBase_DO.h"
#include "game/net/session/NetGameTimer.h"
#include "game/net/session/SessionEvent.h"
#include "net/kit/objects/DOHandle.h"
#include "net/kit/streams/qBuffer.h"

namespace zyn {

class NetVoiceComBase : public Corvane::_DO_NetVoiceComBase {
 public:
  enum State : uint8_t { kBuilt = 0, kRunning = 1, kStopped = 2 };
  /// The voice icons' states.
  static constexpr int32_t kVoiceSilent = 0;
  static constexpr int32_t kVoiceTalking = 2;
  static constexpr int32_t kVoiceMuted = 3;
  /// How long a speaker counts as talking after a packet.
  static constexpr uint64_t kTalkingMs = 1000;
  /// The least game time between voice steps.
  static constexpr uint32_t kVoiceStepMs = 30;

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

  /// Runs voice chat when the voice layer opens; stays built (no voice) when it does not.
  void Start();
  /// Tells every station that this one has no voice users left, stops following the
  /// session's events and closes the voice layer; nothing more is recorded, sent or played.
  void Stop();
  /// While running: a player who joined marks the players changed; one who left takes her
  /// station's voice users with her.
  void OnSessionEvent(dtp::SessionEvent event, void* data);
  /// The voice users a station announced; null when it announced none.
  using StationUsers = VoiceSlotLists::StationUsers;
  const StationUsers* FindStationUsers(uint32_t station) const;
  /// The blocked-communication lists of the local user slots.
  const VoiceSlotLists& GetSlotLists() const { return slotLists_; }
  bool HavePlayersChanged() const { return playersChanged_ != 0; }
  State GetState() const { return state_; }
  /// The periodic step: while running, a voice step at most every kVoiceStepMs of game time
  /// (a clock that went back starts the wait again).
  void Update();
  /// The session manager's steps so far (a station's session runs its voice chat).
  uint32_t GetUpdateCount() const { return updates_; }

  /// Whether this station may hear the user; everybody here, the game's object narrows it.
  virtual bool CanHear(uint64_t userId);
  /// The user talks for the next kTalkingMs of session time; in game her player's voice
  /// indicator flashes on the local player's HUD.
  void MarkTalking(uint64_t userId);
  /// kVoiceMuted, kVoiceTalking or kVoiceSilent; a user not seen before is listed silent.
  int32_t GetVoiceState(uint64_t userId);
  /// Forgets every talking user (the store's overlay opened).
  void ClearTalking();
  VoiceChatPC& GetVoice() { return voice_; }

  // The caller's stubs.
  using Corvane::_DO_NetVoiceComBase::RMC_ProcessVoiceData;
  using Corvane::_DO_NetVoiceComBase::RMC_SetUsersList;

  /// A voice payload from a user: played when running and the user may be heard.
  void RMC_ProcessVoiceData(uint64_t senderXuid, const Corvane::qBuffer& bufVoicePayload);
  /// The users that a user blocks; while running, the slot lists follow it.
  void RMC_SetBlockedComm(uint64_t senderXuid, const std::vector<uint64_t>& blockedUserList);
  /// The voice users of the calling station and whether it has a voice device.
  void RMC_SetUsersList(const std::vector<uint64_t>& localUsersList, bool devicePresent,
                        Corvane::CallMethodOperation& call);

  const VoiceData& GetLastVoiceData() const { return voiceData_; }
  const UsersList& GetLastUsersList() const { return usersList_; }
  const BlockedList& GetLastBlockedList() const { return blockedList_; }

 private:
  struct TalkingUser {
    uint64_t userId = 0;
    NetGameTimer talkingUntil;
  };

  /// Sends the payload to the station of every other player who is not gone and may be
  /// heard, then marks the local player talking.
  void SendVoice(const std::vector<uint8_t>& payload);
  TalkingUser& FindOrAddTalking(uint64_t userId);
  /// The station's announced users go, and leave the slot lists.
  void DropStationUsers(uint32_t station);
  void EraseStationEntry(uint32_t station);
  void ShowVoiceIndicator(uint64_t userId) const;

  VoiceChatPC voice_;
  std::vector<TalkingUser> talkingUsers_;  // sorted by user id
  VoiceData voiceData_;
  UsersList usersList_;
  BlockedList blockedList_;
  uint32_t lastVoiceTick_ = 0;
  uint32_t updates_ = 0;
  State state_ = kBuilt;
  Callback2P<NetVoiceComBase, void, dtp::SessionEvent, void*> sessionEvents_;
  bool subscribed_ = false;
  std::vector<StationUsers> stationUsers_;
  VoiceSlotLists slotLists_;
  uint8_t playersChanged_ = 0;
};

}  // namespace zyn
