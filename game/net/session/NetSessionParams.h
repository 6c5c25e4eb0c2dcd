#pragma once
// The record that describes one session: its name and host, its mode and maps, its team and
// private slots, its option flags and the store lobby's identity. The session manager keeps
// the current one; copies travel through invitations and search results.
//
//   zyn::NetSessionParams params;
//   params.Init(true);                               // the manager's own copy
//   params.SetGameMode(mode, false); params.ApplyGameModeLimits();
//   bool isPublic = false;
//   if (params.ReserveSlot(isPublic)) params.TakeSlot(team);
//   params.WriteSessionInfo(sessionObject->m_SessionData);   // the host's replicated record
//   params.ReadSessionInfo(sessionObject->m_SessionData);    // a client's copy of it
//
// Team indexes 0 to 2 name the teams' slots and kPrivatePool the private pool; any other
// index has no slots: it reads 0 and changes nothing.

#include <cstdint>

#include "net/kit/text/String.h"

namespace Corvane {
class SessionDescription;
}  // namespace Corvane

namespace zyn {

class NetSessionParams {
 public:
  static constexpr uint32_t kHostAddressCapacity = 32;
  static constexpr uint32_t kHostUserNameCapacity = 193;
  static constexpr uint32_t kSessionNameCapacity = 64;
  static constexpr uint32_t kTeamCount = 3;
  static constexpr uint32_t kMapCount = 4;
  /// The team index of the private slot pool.
  static constexpr int32_t kPrivatePool = -65536;
  /// GetSlots' which.
  static constexpr uint32_t kSlotsMax = 0;
  static constexpr uint32_t kSlotsFilled = 1;
  static constexpr uint32_t kSlotsFree = 2;
  /// Link types.
  static constexpr int32_t kLinkLan = 1;
  static constexpr int32_t kLinkStore = 2;
  /// A map slot that names no map.
  static constexpr uint16_t kNoMap = 0xFFFF;
  /// The store's invalid lobby or user id.
  static constexpr uint64_t kInvalidStoreId = 0;
  /// Session flags that travel (0 to 13), and the defaults.
  static constexpr uint32_t kTravellingFlagCount = 14;
  static constexpr uint32_t kDefaultFlags = 0x209;
  static constexpr uint32_t kLocalFlagCount = 8;
  static constexpr uint32_t kDefaultLocalFlags = 4;
  /// Session flag bits the record reads itself.
  static constexpr uint32_t kFlagRanked = 1;
  static constexpr uint32_t kFlagLateJoin = 3;
  static constexpr uint32_t kFlagPrivate = 4;
  static constexpr uint32_t kFlagTeamsSwapped = 8;
  /// Alliances of team 0 and team 1 (swapped with kFlagTeamsSwapped).
  static constexpr int32_t kAllianceTeam0 = 4;
  static constexpr int32_t kAllianceTeam1 = 5;
  static constexpr uint32_t kDefaultBuildId = 5;
  static constexpr uint32_t kDefaultGameMode = 14;
  static constexpr uint8_t kNoUser = 255;

  struct Slots {
    uint8_t max = 0;
    uint8_t filled = 0;
  };


  NetSessionParams() { Init(false); }

  /// The defaults; `creator` marks the manager's own copy.
  void Init(bool creator);

  /// Sets the name from a text of at most 63 characters; a longer one changes nothing.
  void SetSessionName(const char* text);
  /// Sets the host's user name, cut to 192 characters, and offers it as the session name.
  void SetHostUserName(const char* text);
  /// Stores the mode (with `withContent`, also the mounted content mask valid for it: none
  /// while no downloadable content exists).
  void SetGameMode(uint32_t mode, bool withContent);

  /// Session flags 0 to 13; a bit of 14 or above is ignored (and reads false).
  void SetFlag(uint32_t bit, bool on);
  bool IsSet(uint32_t bit) const;
  /// Local flags 0 to 7 (never sent).
  void SetLocalFlag(uint32_t bit, bool on);
  bool IsLocalSet(uint32_t bit) const;

  /// Map slots 0 to 3 (0, 1 the maps; 2, 3 the vote's); out of range: nothing, kNoMap.
  void SetMap(uint32_t index, uint16_t id);
  uint16_t GetMap(uint32_t index) const;
  bool HasMap(uint32_t index) const { return GetMap(index) != kNoMap; }

  /// A team's (or the private pool's) maximum, filled or free (never negative) count.
  uint32_t GetSlots(int32_t team, uint32_t which) const;
  /// One more filled, capped at the maximum players.
  void TakeSlot(int32_t team);
  /// One fewer filled, never below 0.
  void ReleaseSlot(int32_t team);
  /// The filled counts of teams 0 to the team count − 1.
  uint32_t TotalFilled() const;
  /// Maximum players − total filled, 0 when negative.
  uint32_t FreeSlots() const;
  bool IsFull() const { return TotalFilled() == maximumPlayers; }
  bool HasMinimum() const { return TotalFilled() >= minimumPlayers; }
  /// Team 0 and 1 to alliances 4 and 5 (swapped by flag 8); -1 for any other team.
  int32_t TeamToAlliance(int32_t team) const;
  /// Alliances 3, 4 to team (flag 8), 5 to 7 to team (not flag 8); -1 for others.
  int32_t AllianceToTeam(int32_t alliance) const;
  /// The mode's limits: players, team count, slots (private only when flag 4), late joining.
  void ApplyGameModeLimits();
  /// The host's admission: a private request takes a free private place; otherwise a public
  /// place is needed (isPublic becomes true). False when none is free.
  bool ReserveSlot(bool& isPublic);
  /// Takes a LAN search result: name, host, link type and the attributes, then the limits.
  void ReadLanDescription(const Corvane::SessionDescription& description);

  /// Packs the replicated session data into the record (the session object's, or any record
  /// with its members).
  template <class Record>
  void WriteSessionInfo(Record& record) const;
  /// The reverse: every filled count and maximum within the maximum players, only the
  /// travelling flags, a voting team of -1 arriving as 255, and the name only when its UTF-8
  /// form has at most 63 characters.
  template <class Record>
  void ReadSessionInfo(const Record& record);

  char hostAddress[kHostAddressCapacity];
  int32_t teamVoteTeam;
  int32_t teamVoteResult;
  uint8_t userIndex;
  char hostUserName[kHostUserNameCapacity];
  int32_t linkType;
  char sessionName[kSessionNameCapacity];
  uint64_t lobbyId;
  uint64_t lobbyOwnerId;
  uint32_t reserved;
  Corvane::String hostStationUrl;
  Corvane::String secondStationUrl;
  Corvane::String thirdStationUrl;
  uint32_t buildId;
  uint32_t mountedContentMask;
  uint32_t natType;
  uint16_t word16;
  uint32_t words[2];
  int32_t signedWord;
  uint32_t word;
  uint32_t gameMode;
  Slots teams[kTeamCount];
  uint32_t minimumPlayers;
  uint32_t maximumPlayers;
  uint32_t teamCount;
  Slots privateSlots;
  uint16_t hostState;
  uint32_t lobbyStartupReason;
  uint32_t flags;
  uint32_t localFlags;
  uint64_t countdownTime;
  bool creator;
  uint16_t maps[kMapCount];

 private:
  /// The values of the replicated session data, as its record packs them: slots as
  /// max × 256 + filled, two map ids a word (the first in the high half), the team vote as
  /// voting team × 256 + result, and the mode, the NAT type and the lobby's startup reason as
  /// bytes. The session name is the record's wide text.
  struct SessionInfoWords {
    uint32_t flags = 0;
    uint16_t teams[kTeamCount] = {};
    uint16_t privateSlots = 0;
    const char16_t* sessionName = nullptr;
    uint64_t countdownTime = 0;
    uint8_t lobbyStartupReason = 0;
    uint32_t mapIds = 0;
    uint32_t voteMapIds = 0;
    uint16_t teamVote = 0;
    uint8_t gameMode = 0;
    uint8_t natType = 0;
  };

  SessionInfoWords PackSessionInfo() const;
  void UnpackSessionInfo(const SessionInfoWords& packed);
  /// The slots of a team index, or null for an index without slots.
  Slots* SlotsOf(int32_t team);
  const Slots* SlotsOf(int32_t team) const;
};

template <class Record>
void NetSessionParams::WriteSessionInfo(Record& record) const {
  const SessionInfoWords packed = PackSessionInfo();
  record.m_SessionFlags = packed.flags;
  record.m_Team0SlotsPacked = packed.teams[0];
  record.m_Team1SlotsPacked = packed.teams[1];
  record.m_Team2SlotsPacked = packed.teams[2];
  record.m_PrivateSlotsPacked = packed.privateSlots;
  record.m_SessionName = sessionName;
  record.m_CountdownTime = packed.countdownTime;
  record.m_LobbyStartupReason = static_cast<decltype(record.m_LobbyStartupReason)>(packed.lobbyStartupReason);
  record.m_MapIDs = packed.mapIds;
  record.m_VoteMapIDs = packed.voteMapIds;
  record.m_TeamVote = packed.teamVote;
  record.m_GameMode = static_cast<decltype(record.m_GameMode)>(packed.gameMode);
  record.m_NatType = static_cast<decltype(record.m_NatType)>(packed.natType);
}

template <class Record>
void NetSessionParams::ReadSessionInfo(const Record& record) {
  SessionInfoWords packed;
  packed.flags = record.m_SessionFlags;
  packed.teams[0] = record.m_Team0SlotsPacked;
  packed.teams[1] = record.m_Team1SlotsPacked;
  packed.teams[2] = record.m_Team2SlotsPacked;
  packed.privateSlots = record.m_PrivateSlotsPacked;
  packed.sessionName = record.m_SessionName.GetText();
  packed.countdownTime = record.m_CountdownTime;
  packed.lobbyStartupReason = static_cast<uint8_t>(record.m_LobbyStartupReason);
  packed.mapIds = record.m_MapIDs;
  packed.voteMapIds = record.m_VoteMapIDs;
  packed.teamVote = record.m_TeamVote;
  packed.gameMode = static_cast<uint8_t>(record.m_GameMode);
  packed.natType = static_cast<uint8_t>(record.m_NatType);
  UnpackSessionInfo(packed);
}

}  // namespace zyn
