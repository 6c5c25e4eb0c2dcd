#pragma once
// The per-player record of a match that every station sees, over the generated
// NetPlayerInfo: its owner, data, flags, session state, statistics, alliance and
// adaptations. The host creates and masters one per player; the player's own station (the
// owner) asks the master for changes by remote call; any other station only reads it.
//
//   info->SetFlag(NetPlayerInfo::kFlagReady, true);   // master: applied; owner: sent with
//                                                     // the next sequence number, resent
//                                                     // until the master applied it
//   info->SetSessionState(kStateLobby);               // master: stored and sent at once
//
// Flag changes carry sequence numbers: the master applies only m_ID + 1, so no change is
// applied twice or out of order; the owner keeps each change pending until a flags update
// shows it applied, and resends the whole list when an answer was not a yes.

#include <cstdint>
#include <functional>

#include "engine/core/callbacks/Callback.h"
#include "game/net/generated/NetPlayerInfo_DO.h"
#include "game/net/objects/NetCallLog.h"
#include "game/net/player/NetPlayerInactivity.h"
#include "game/net/player/PendingFlagList.h"
#include "game/net/session/SessionEvent.h"
#include "game/net/wire/MemberContainer.h"
#include "game/player/progression/NetPlayerInfoFields.h"

namespace zyn {

class BaseNetRMCContext;
class Instance;
class NetPlayerInfo;
class NetPlayerPreferences;
class Player;
class PlayerInfo;

/// Host: a new player-info for a participant record, numbered one past the largest number
/// in the store, with her alliance and public slot, linked to the record and published.
/// Null, with `created` false, offline or without a session; `created` is true once the
/// object was asked for.
NetPlayerInfo* CreateNetPlayerInfo(PlayerInfo& record, uint8_t alliance, bool isPublic, bool* created);

class NetPlayerInfo : public Corvane::_DO_NetPlayerInfo, public NetPlayerInfoFields {
 public:
  using Call = NetCallLog::Call;

  /// Flag bits (the word's bits 0 to kHighestFlag).
  static constexpr uint32_t kFlagInLobby = 0;
  static constexpr uint32_t kFlagReady = 1;
  static constexpr uint32_t kFlagGone = 6;
  static constexpr uint32_t kFlagRejoined = 7;
  static constexpr uint32_t kFlagQueen = 8;
  static constexpr uint32_t kFlagPriestess = 9;
  static constexpr uint32_t kFlagHostMigration = 11;
  static constexpr uint32_t kFlagInMatch = 13;
  static constexpr uint32_t kFlagRespawnHeld = 17;
  static constexpr uint32_t kHighestFlag = 18;
  /// A SetFlag sequence that asks for the next free number; a flag index that does nothing.
  static constexpr uint32_t kNextSequence = 0xFFFFFFFFu;
  static constexpr int32_t kNoFlag = -1;
  /// The stored vote of a player who has not voted.
  static constexpr uint8_t kNoVote = 127;
  /// The highest session state a player can report (leaving).
  static constexpr uint16_t kHighestSessionState = 15;
  /// The connection quality before it was measured.
  static constexpr uint32_t kUnmeasured = 0xFFFFFFFFu;
  /// The longest user and machine names kept, in characters.
  static constexpr uint32_t kMaxNameCharacters = 192;
  /// The session option bit that says which team alliances 3 and 4 form.
  static constexpr uint32_t kSwappedTeamsOption = 1u << 8;
  /// The session option bit that removes inactive players, and the state in which it does.
  static constexpr uint32_t kInactivityOption = 1u << 9;
  static constexpr uint16_t kStateJoining = 5;
  static constexpr uint16_t kStateInGame = 9;
  static constexpr uint16_t kStateEndOfRound = 12;
  static constexpr uint16_t kStateEndOfLevel = 13;
  /// The session states in which the object waits to be initialised: joining to in game.
  static constexpr uint32_t kEventMask = 0x3E0;
  /// Flags the round reset clears, and those it clears too when it drops gone players.
  static constexpr uint32_t kRoundFlags[] = {12, kFlagInMatch, kFlagRejoined, 18};
  static constexpr uint32_t kMatchFlags[] = {14, 15, 16};

  NetPlayerInfo();
  /// The record forgets the object.
  ~NetPlayerInfo() override;

  // Creation and links.
  /// The owner's fields from the record (a nameless one is "Kolv Player <number>"), a new
  /// player's data, statistics, alliance, flags and state, each sent.
  void InitFromPlayerInfo(PlayerInfo& record);
  /// Linked with its participant record, then the player joined unless she is gone.
  void Initialize() override;
  /// Removed from the store: the player left (unless already gone) and is gone.
  void OnOperationEnd(Corvane::DOOperation& operation) override;
  PlayerInfo* GetRecord() const { return record_; }
  NetPlayerPreferences* GetPreferences() const { return preferences_; }
  void SetPreferences(NetPlayerPreferences* preferences) { preferences_ = preferences; }

  // The owner's team and character.
  /// Owner: asks the master for the alliance with the character her profile prefers in it.
  void RequestAlliance(uint8_t alliance);
  /// A character the table does not allow in her alliance is replaced by her preferred one;
  /// then her preferences' loadout follows the alliance.
  void RefreshCharacter();
  /// Owner, alliance other than 0: the object id of the character the current profile
  /// prefers in it (the alliance's default for no preference); -1 otherwise or when the table
  /// has none.
  int32_t GetCharacterForAlliance(uint8_t alliance) const;
  /// A received data update (after `allianceBefore`): the owner follows an alliance the host
  /// changed with a matching character; every station raises the info event.
  void OnDataReceived(uint8_t allianceBefore);
  /// The first player of the player list whose player-info has the queen flag; null.
  static Player* FindQueenPlayer();

  // Queries.
  /// Whether this station is the player's own: the owner's station handle is the local one.
  bool IsOwnedByLocalStation() const override;
  uint32_t GetConnectionQuality() const { return m_dsData.m_ConnectionQuality; }
  uint16_t GetNatType() const { return m_dsData.m_natType; }
  uint16_t GetSessionState() const { return m_dsStates.m_sessionState; }
  /// The player number: the low byte of the object's id.
  uint8_t GetPlayerNumber() const { return static_cast<uint8_t>(m_dsOwner.m_netPlayerInfoID); }
  /// -1 for no vote.
  int32_t GetVoteChoice() const;
  bool HasVoted() const { return static_cast<uint8_t>(m_dsData.m_voteChoice) != kNoVote; }
  /// Team 0 or 1 of the player's alliance (3 and 4 form one, 5 to 7 the other; which is 0
  /// follows the session's swapped-teams option); -1 for any other alliance.
  int32_t GetTeamIndex() const;
  uint8_t GetAlliance() const { return static_cast<uint8_t>(m_dsData.m_netTeamID); }

  // Relevance: when the network manager may initialise a duplica.
  uint32_t GetEventMask() override { return kEventMask; }
  /// States outside the mask: yes. Joining: only on the owner's station. Lobby to in game:
  /// not while the player still joins; a gone player, or one whose station is in the session.
  bool TestEventBit(int32_t bit) override;
  /// The session's station object of the owner, or null.
  Corvane::DuplicatedObject* FindOwnerStation() const;

  // Over every player-info of the store.
  /// A player who is not gone has the bit.
  static bool AnyWithFlag(uint32_t bit);
  /// False when a playing, not gone player below the leaving state has bit a but not b.
  static bool AllWithFlagHave(uint32_t a, uint32_t b);
  static void SetFlagOnAll(uint32_t bit, bool value);
  /// The player whose login station is `stationId`, whose first online id is `onlineId`, or
  /// whose station is this one; null when none is.
  static NetPlayerInfo* FindByStation(uint32_t stationId);
  static NetPlayerInfo* FindByOnlineId(uint64_t onlineId);
  static NetPlayerInfo* FindLocal();
  /// Calls `visit` with every player-info of the store.
  static void VisitAll(const std::function<void(NetPlayerInfo&)>& visit);
  /// This player's number is lower (higher) than the other's; true when there is no other.
  bool CompareByNumber(const NetPlayerInfo* other) const;
  bool CompareByNumberDescending(const NetPlayerInfo* other) const;
  /// Another playing, not gone player is in game, at the end of a round or of a level.
  static bool OtherPlayerInGame(const NetPlayerInfo* except);
  static void ResetVotes();
  /// Clears the round's flags, countdown and votes; with `dropGone` the master deletes gone
  /// players and also clears the match flags.
  static void ResetRound(bool dropGone);
  /// Master: sets or clears the gone flag (gone also clears re-joined); with
  /// `deleteWhenNobodyPlays` the object goes unless others play on and the player was in the
  /// match.
  void SetGone(bool gone, bool deleteWhenNobodyPlays);
  /// Master: the player's station joined again as `stationId` (her slot there): re-joined,
  /// no longer migrating, back to joining and no longer gone.
  void RebindStation(uint8_t slot, uint32_t stationId);
  /// Master: the player left; gone (and deleted unless others play on after her match).
  void Leave();
  /// Master: every player who is not gone and whose station left the session becomes gone.
  static void MarkOrphansGone();
  /// Master, gone players only: forgets the player's online ids so a later join with them
  /// is a new player.
  void ClearOnlineIds();

  // Owner identity, read by the participant record it is bound to.
  uint32_t StationId() const override { return m_dsOwner.m_loginStationID; }
  uint8_t Slot() const override { return static_cast<uint8_t>(m_dsOwner.m_loginStationPlayerID); }
  /// The record's network player number byte: the player number.
  uint8_t TypeByte() const override { return GetPlayerNumber(); }
  uint64_t UserId() const override { return m_dsOwner.m_userInfoData[0]; }
  const char16_t* Name() const override { return m_dsOwner.m_userName.GetText(); }
  const char16_t* SecondName() const override { return m_dsOwner.m_loginMachineName.GetText(); }
  int32_t SessionState() const override { return m_dsStates.m_sessionState; }
  int8_t Team() const override { return m_dsData.m_netTeamID; }
  bool SpawnedOnFriend() const override { return false; }
  bool IsFinisherVictim() const override { return false; }
  InstanceHandle GetFinisherTarget() const override { return {}; }
  InstanceHandle GetRevivePartner() const override { return {}; }
  bool GetInteraction(InstanceHandle*, int32_t*) const override { return false; }

  /// The user's name, cut to kMaxNameCharacters; an empty or missing one becomes
  /// "Kolv Player <number>". The machine name likewise, left empty when none.
  void SetOwnerNames(const char16_t* userName, const char16_t* machineName);
  /// The data fields of a new player: no vote, no character, unmeasured, alliance 0.
  void ResetData();

  // Flags.
  bool HasFlag(uint32_t bit) const override { return bit < 32 && (m_dsFlags.m_flags >> bit & 1u) != 0; }
  void SetFlag(uint32_t bit, bool on) override { SetFlag(static_cast<int32_t>(bit), on, kNextSequence); }
  /// Master: applies at once (its own changes do not advance m_ID). Owner: queues the
  /// change (kNextSequence) or resends one with its own number, and asks the master.
  /// Elsewhere, and for kNoFlag: nothing.
  void SetFlag(int32_t index, bool value, uint32_t sequence);
  /// Master with no operation pending, index at most kHighestFlag: sets or clears the bit,
  /// raising the flags event and requesting the flags update; nothing when it already holds.
  bool SetFlagLocal(int32_t index, bool value);
  /// A bit changed: gone raises player-left, un-gone raises player-joined; on the owner's
  /// station the respawn hold pauses or resumes the inactivity countdowns.
  void OnFlagChanged(uint32_t bit);
  /// A received flags word (after `before`): the event, each changed bit in ascending order,
  /// then the pending changes the master has applied are dropped.
  void OnFlagsReceived(uint32_t before);
  const PendingFlagList& GetPendingFlags() const { return pendingFlags_; }
  bool IsFlagResendDue() const { return resendFlags_ != 0; }

  // Session state.
  /// Nothing when unchanged; master: stores and sends; owner: asks the master.
  void SetSessionState(uint16_t state);
  /// Master only; a state above kHighestSessionState is refused.
  bool SetSessionStateLocal(uint16_t state);
  /// A received state other than `before` raises the state event.
  void OnStateReceived(uint16_t before);
  bool IsStateResendDue() const { return resendState_ != 0; }

  // Connection quality.
  /// Master: stores and requests the data update; owner: asks the master.
  void SetConnectionQuality(uint32_t milliseconds);
  /// Owner only: the median round trip to the session's other connected stations, sent
  /// with SetConnectionQuality; nothing when there are none.
  void MeasureConnectionQuality();
  bool IsRemeasureDue() const { return remeasure_ != 0; }

  // Character and alliance.
  /// Master: applies, then raises the session event its result names. Elsewhere: asks the
  /// master, whose answer is raised (0x20 when the call failed).
  void DoCallRMC_SetPlayerInfoData(int32_t characterObjectID, uint8_t alliance);
  /// The master's side: 0x20 off the master, 0x80 when the team assignment refuses the
  /// alliance, else the character is stored, the info event raised and 0x10 answered.
  uint16_t ApplyPlayerInfoData(int32_t characterObjectID, uint8_t alliance);

  // Votes, alliance and data.
  /// Master or owner: values of 128 and above become kNoVote; asks the master.
  void SetVoteChoice(uint32_t choice);
  /// Master only: a stored vote is only withdrawn (kNoVote), never replaced.
  bool SetVoteChoiceLocal(uint8_t choice);
  /// Master: stores a new alliance and requests the update; false when unchanged.
  bool SetAllianceLocal(uint8_t alliance);
  void SetIsPublic(bool isPublic);
  void SetNatType(uint16_t type);
  /// Master and owner: the respawn countdown's end (session ms); sent by the master.
  void SetCountdownTime(uint64_t time);

  // Inactivity.
  NetPlayerInactivity& GetInactivity() { return inactivity_; }
  /// On entering the game state: the input countdown restarts and the respawn hold clears.
  void ResetInputInactivity();
  /// On leaving it: both countdowns stop and the respawn hold clears.
  void StopInactivity();
  /// On the owner's station in game, with the session's inactivity option: ticks the
  /// countdowns; one that ran out ends the session.
  void TickInactivity();

  // Frame steps run by the network manager.
  void PreUpdate() override;
  void PostUpdate() override;

  // Progression, sent to the host (SetXP from any station, the others from the owner's).
  void SetXP(int32_t xp);
  void SetSalvage(int32_t salvage);
  void SetPrestige(int32_t prestige);
  /// The host applies it and commits; the owner sends it.
  void AdjustSalvage(int16_t delta);
  /// The owner's profile progression: experience, prestige, salvage, the collected ids and
  /// the noticeable-action pairs {id, value}.
  void SetInitialProgression(int32_t xp, int32_t prestige, int32_t salvage, const Corvane::MemberVector<int32_t>& collected,
                             const Corvane::MemberVector<int32_t>& actions);
  /// The host fires the keyed adaptation of the tool; the owner sends it.
  void GiveCollectionTool(uint32_t key);
  /// Host: tells every station that the player's instant adaptation `index` started.
  void StartInstantAdaptation(uint8_t index);

  // Queen and priestess (the game rules): the flag when it differs, and its effects on the
  // player's character each frame.
  void SetQueen(bool value);
  void SetPriestessEmpowered(bool value);
  /// The character of the bound player-info record's player; null when none is spawned.
  Instance* GetCharacter() const;
  void UpdateFlagEffects();

  // The master's side of the remote calls.
  bool RMC_SetConnectionQuality(uint32_t score);
  bool RMC_SetFlag(bool value, uint32_t flag, uint32_t flagID);
  bool RMC_SetSessionState(uint16_t sessionState);
  void RMC_SetVoteChoice(int8_t voteChoice);
  void RMC_AdjustSalvage(int16_t salvage);
  void RMC_GiveCollectionTool(uint32_t toolID);
  /// Host: the player's profile progression into the statistics (the three rankings unused).
  void RMC_SetInitialProgression(int32_t xp, int32_t prestige, int32_t salvage,
                                 const Corvane::MemberVector<int32_t>& vecCollectibles,
                                 const Corvane::MemberVector<int32_t>& vecActionCounters, float matchRank,
                                 float matchRating, float matchVolatility);
  uint16_t RMC_SetPlayerInfoData(int32_t characterObjectID, int8_t netTeamID);
  void RMC_SetPrestige(int32_t prestige);
  void RMC_SetSalvage(int32_t salvage);
  void RMC_SetXP(int32_t xp);
  void RMC_StartInstantAdaptation(int8_t adaptationIndex);

  // The caller's stubs.
  using Corvane::_DO_NetPlayerInfo::RMC_AdjustSalvage;
  using Corvane::_DO_NetPlayerInfo::RMC_GiveCollectionTool;
  using Corvane::_DO_NetPlayerInfo::RMC_SetConnectionQuality;
  using Corvane::_DO_NetPlayerInfo::RMC_SetFlag;
  using Corvane::_DO_NetPlayerInfo::RMC_SetInitialProgression;
  using Corvane::_DO_NetPlayerInfo::RMC_SetPlayerInfoData;
  using Corvane::_DO_NetPlayerInfo::RMC_SetPrestige;
  using Corvane::_DO_NetPlayerInfo::RMC_SetSalvage;
  using Corvane::_DO_NetPlayerInfo::RMC_SetSessionState;
  using Corvane::_DO_NetPlayerInfo::RMC_SetVoteChoice;
  using Corvane::_DO_NetPlayerInfo::RMC_SetXP;
  using Corvane::_DO_NetPlayerInfo::RMC_StartInstantAdaptation;

  /// The calls whose game side is still only recorded.
  const Call& GetLastCall() const { return calls_.GetLastCall(); }
  uint32_t GetCallCount() const { return calls_.GetCallCount(); }

 private:
  template <class Visit>
  static void ForEach(Visit visit);
  void UnlinkRecord();
  template <class Send>
  void SendOneWay(uint32_t target, Send send);
  /// Set up on this station: initialised, or its master.
  bool IsPlaying() const;
  /// Master: an alliance whose end passed ends here and at the buddy.
  void ExpireAlliance();
  void Raise(dtp::SessionEvent event);
  /// The frame steps' retries: the session state, the pending flags, the measurement.
  void Resend();
  bool SendFlag(int32_t index, bool value, uint32_t sequence);
  void ResendPendingFlags();
  void OnDataAnswer(BaseNetRMCContext* context, uint16_t result);
  void OnFlagAnswer(BaseNetRMCContext* context, bool accepted);
  void OnStateAnswer(BaseNetRMCContext* context, bool accepted);
  void OnQualityAnswer(BaseNetRMCContext* context, bool accepted);

  Callback2P<NetPlayerInfo, void, BaseNetRMCContext*, uint16_t> dataAnswer_;
  Callback2P<NetPlayerInfo, void, BaseNetRMCContext*, bool> flagAnswer_;
  Callback2P<NetPlayerInfo, void, BaseNetRMCContext*, bool> stateAnswer_;
  Callback2P<NetPlayerInfo, void, BaseNetRMCContext*, bool> qualityAnswer_;
  NetPlayerInactivity inactivity_;
  PendingFlagList pendingFlags_;
  uint8_t resendFlags_ = 0;
  uint8_t resendState_ = 0;
  uint8_t remeasure_ = 0;
  NetCallLog calls_;
  PlayerInfo* record_ = nullptr;
  NetPlayerPreferences* preferences_ = nullptr;
  uint8_t shownQueen_ = 0;
  uint8_t shownPriestess_ = 0;
};

}  // namespace zyn
