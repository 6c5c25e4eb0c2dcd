/*
 * Holds and converts the parameters of one session: names, addresses, flags, maps, and player
 * slots by team. They are filled from a LAN description or from packed words, and packed again for
 * sending. ApplyGameModeLimits derives the player limits from the game mode and clears all slot
 * counts, so mode and flags must be set before it and filled counts after it. The slot methods and
 * both unpacking paths are bounded by maximumPlayers, which stays 0 until those limits are known.
 */
#include "game/net/session/NetSessionParams.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/core/text/Utf16.h"
#include "game/net/services/NetShellServices.h"
#include "net/kit/session/SessionDescription.h"

namespace zyn {
namespace {

// Both limits leave one byte for the terminator, which CopyText writes after the last copied byte.
constexpr uint32_t kHostUserNameLimit = NetSessionParams::kHostUserNameCapacity - 1;
constexpr uint32_t kSessionNameLimit = NetSessionParams::kSessionNameCapacity - 1;
// The widest decimal attribute text read (a 32-bit number and its sign), with its end.
constexpr uint32_t kNumberCapacity = 16;
constexpr char16_t kLanDiscovery[] = u"LAN";

// Copies at most `limit` bytes of the text and terminates; false (nothing written) when the
// text is longer and `cut` is false.
bool CopyText(char* field, const char* text, size_t limit, bool cut) {
  const size_t length = std::strlen(text);
  // With a limit of 3, "abcd" becomes "abc" when cutting is allowed; otherwise the field keeps its
  // earlier text.
  if (length > limit && !cut) return false;
  const size_t copied = std::min(length, limit);
  std::memcpy(field, text, copied);
  field[copied] = '\0';
  return true;
}

// A decimal text: an optional minus and digits, within 32 bits; anything else reads 0.
int32_t ParseDecimal(const char16_t* text) {
  bool negative = false;
  if (*text == u'-') {
    negative = true;
    ++text;
  }
  // An empty text and a lone minus both read 0.
  if (*text == u'\0') return 0;
  int64_t value = 0;
  constexpr int64_t kLimit = int64_t{1} << 32;
  for (; *text != u'\0'; ++text) {
    if (*text < u'0' || *text > u'9') return 0;
    value = value * 10 + (*text - u'0');
    // Tested after each digit, so the value is below 2^32 before every multiplication and the
    // 64-bit sum can't overflow, however long the text is.
    if (value >= kLimit) return 0;
  }
  // Going through uint32_t keeps the bit pattern: "-1" and "4294967295" both give -1, which a
  // caller casting back to unsigned reads as 0xFFFFFFFF.
  return static_cast<int32_t>(static_cast<uint32_t>(negative ? -value : value));
}

// The attribute's number; false when the description lacks it.
bool ReadNumber(const Corvane::SessionDescription& description, const char16_t* key, int32_t& value) {
  char16_t text[kNumberCapacity];
  // On failure `value` is untouched, so callers keep their default or the parameter's present
  // setting.
  if (!description.GetAttribute(key, text, kNumberCapacity)) return false;
  value = ParseDecimal(text);
  return true;
}

// A kit text, empty when it has none.
const char16_t* TextOf(const Corvane::String& text) { return text.GetText() != nullptr ? text.GetText() : u""; }

uint8_t CapCount(int32_t value, uint32_t cap) {
  if (value < 0) return 0;
  // The UINT8_MAX bound matters when the cap is larger than a byte: 300 under a cap of 300 gives
  // 255, where the bare cast would wrap to 44.
  return static_cast<uint8_t>(std::min<uint32_t>({static_cast<uint32_t>(value), cap, UINT8_MAX}));
}

constexpr uint32_t kByteBits = 8;
constexpr uint32_t kHalfBits = 16;
constexpr uint32_t kByteMask = 0xFF;
constexpr uint32_t kHalfMask = 0xFFFF;
constexpr uint32_t kTravellingFlagMask = (1u << NetSessionParams::kTravellingFlagCount) - 1;
// A UTF-8 session name longer than the field takes is refused whole, so the converter needs
// room for more than the field: up to three bytes a unit.
constexpr int kWideNameBytes = NetSessionParams::kSessionNameCapacity * 3;

uint16_t PackSlots(const NetSessionParams::Slots& slots) {
  // The maximum takes the high byte and the filled count the low one: 8 and 3 give 0x0803.
  return static_cast<uint16_t>(uint32_t{slots.max} << kByteBits | slots.filled);
}

NetSessionParams::Slots UnpackSlots(uint16_t packed, uint32_t maximumPlayers) {
  NetSessionParams::Slots slots;
  // Both halves are capped by the receiver's own limit: 0x0803 with six maximum players reads as 6
  // and 3, and with none as 0 and 0.
  slots.max = CapCount(static_cast<int32_t>(packed >> kByteBits), maximumPlayers);
  slots.filled = CapCount(static_cast<int32_t>(packed & kByteMask), maximumPlayers);
  return slots;
}

uint32_t PackMaps(uint16_t first, uint16_t second) { return uint32_t{first} << kHalfBits | second; }

}  // namespace

// Returns every parameter to its default. The player limits become 0, so TakeSlot adds nothing and
// FreeSlots reports 0 until ApplyGameModeLimits finds the mode.
void NetSessionParams::Init(bool isCreator) {
  hostAddress[0] = '\0';
  teamVoteTeam = -1;
  teamVoteResult = 0;
  userIndex = kNoUser;
  hostUserName[0] = '\0';
  linkType = kLinkLan;
  sessionName[0] = '\0';
  lobbyId = kInvalidStoreId;
  lobbyOwnerId = kInvalidStoreId;
  reserved = 0;
  hostStationUrl = Corvane::String();
  secondStationUrl = Corvane::String();
  thirdStationUrl = Corvane::String();
  buildId = kDefaultBuildId;
  mountedContentMask = 0;
  natType = 0;
  word16 = 0;
  words[0] = words[1] = 0;
  signedWord = -1;
  word = 0;
  gameMode = kDefaultGameMode;
  for (Slots& team : teams) team = Slots{};
  minimumPlayers = 0;
  maximumPlayers = 0;
  teamCount = 0;
  privateSlots = Slots{};
  hostState = 0;
  lobbyStartupReason = 0;
  flags = kDefaultFlags;
  localFlags = kDefaultLocalFlags;
  countdownTime = 0;
  creator = isCreator;
  std::fill(std::begin(maps), std::end(maps), kNoMap);
}

// A null or too long name changes nothing; the earlier name stays.
void NetSessionParams::SetSessionName(const char* text) {
  if (text != nullptr) CopyText(sessionName, text, kSessionNameLimit, false);
}

void NetSessionParams::SetHostUserName(const char* text) {
  if (text == nullptr) return;
  CopyText(hostUserName, text, kHostUserNameLimit, true);
  // The user name also becomes the session name, so a caller wanting a different one must call
  // SetSessionName after this.
  SetSessionName(hostUserName);
}

// Changes the mode alone: player limits and slots still belong to the old mode until
// ApplyGameModeLimits runs.
void NetSessionParams::SetGameMode(uint32_t mode, bool withContent) {
  gameMode = mode;
  // No downloadable content is mounted in this build: the mask valid for the mode is empty.
  if (withContent) mountedContentMask = 0;
}

void NetSessionParams::SetFlag(uint32_t bit, bool on) {
  // The range check also guards the shift, which is undefined for a bit number of 32 or more.
  if (bit >= kTravellingFlagCount) return;
  flags = on ? flags | 1u << bit : flags & ~(1u << bit);
}

bool NetSessionParams::IsSet(uint32_t bit) const { return bit < kTravellingFlagCount && (flags >> bit & 1u) != 0; }

// Local flags have their own word, which PackSessionInfo doesn't include, so they never reach
// another station that way.
void NetSessionParams::SetLocalFlag(uint32_t bit, bool on) {
  if (bit >= kLocalFlagCount) return;
  localFlags = on ? localFlags | 1u << bit : localFlags & ~(1u << bit);
}

bool NetSessionParams::IsLocalSet(uint32_t bit) const { return bit < kLocalFlagCount && (localFlags >> bit & 1u) != 0; }

void NetSessionParams::SetMap(uint32_t index, uint16_t id) {
  if (index < kMapCount) maps[index] = id;
}

uint16_t NetSessionParams::GetMap(uint32_t index) const { return index < kMapCount ? maps[index] : kNoMap; }

NetSessionParams::Slots* NetSessionParams::SlotsOf(int32_t team) {
  // The cast is sound because this overload runs only on a non-const object; both overloads share
  // one lookup.
  return const_cast<Slots*>(static_cast<const NetSessionParams*>(this)->SlotsOf(team));
}

const NetSessionParams::Slots* NetSessionParams::SlotsOf(int32_t team) const {
  if (team == kPrivatePool) return &privateSlots;
  // Checked against the array's size, not teamCount: the third team's slots can be reached even in
  // a two-team mode.
  if (team < 0 || team >= static_cast<int32_t>(kTeamCount)) return nullptr;
  return &teams[team];
}

uint32_t NetSessionParams::GetSlots(int32_t team, uint32_t which) const {
  const Slots* slots = SlotsOf(team);
  if (slots == nullptr) return 0;
  switch (which) {
    case kSlotsMax:
      return slots->max;
    case kSlotsFilled:
      return slots->filled;
    case kSlotsFree:
      // Filled can exceed the team's maximum, since TakeSlot doesn't test it. With 4 and 5 the
      // plain difference, cast to unsigned, would be a huge number; this gives 0.
      return slots->max > slots->filled ? static_cast<uint32_t>(slots->max - slots->filled) : 0;
    default:
      return 0;
  }
}

void NetSessionParams::TakeSlot(int32_t team) {
  Slots* slots = SlotsOf(team);
  // The bound is the whole session's maximum, not the team's, and the UINT8_MAX part keeps the
  // byte from wrapping to 0.
  if (slots != nullptr && slots->filled < std::min<uint32_t>(maximumPlayers, UINT8_MAX)) ++slots->filled;
}

void NetSessionParams::ReleaseSlot(int32_t team) {
  Slots* slots = SlotsOf(team);
  if (slots != nullptr && slots->filled > 0) --slots->filled;
}

uint32_t NetSessionParams::TotalFilled() const {
  uint32_t total = 0;
  // Clamped so that a larger teamCount can't index past the array. The private pool isn't part of
  // the total.
  const uint32_t count = std::min(teamCount, kTeamCount);
  for (uint32_t team = 0; team < count; ++team) total += teams[team].filled;
  return total;
}

uint32_t NetSessionParams::FreeSlots() const {
  const uint32_t total = TotalFilled();
  return maximumPlayers > total ? maximumPlayers - total : 0;
}

int32_t NetSessionParams::TeamToAlliance(int32_t team) const {
  const bool swapped = IsSet(kFlagTeamsSwapped);
  if (team == 0) return swapped ? kAllianceTeam1 : kAllianceTeam0;
  if (team == 1) return swapped ? kAllianceTeam0 : kAllianceTeam1;
  return -1;
}

// Several alliances fold into one team: 3 gives team 0, or 1 when the teams are swapped, and 6
// gives team 1, or 0 when swapped. Other ids give -1.
int32_t NetSessionParams::AllianceToTeam(int32_t alliance) const {
  const int32_t swapped = IsSet(kFlagTeamsSwapped) ? 1 : 0;
  if (alliance == 3 || alliance == 4) return swapped;
  if (alliance >= 5 && alliance <= 7) return 1 - swapped;
  return -1;
}

// Everything is cleared before the lookup, so an unknown mode leaves a session with no places.
// Filled counts are lost too; a caller that needs them must set them again afterwards.
void NetSessionParams::ApplyGameModeLimits() {
  minimumPlayers = 0;
  maximumPlayers = 0;
  teamCount = 0;
  for (Slots& team : teams) team = Slots{};
  privateSlots = Slots{};
  GameModeLimits limits;
  if (!GetNetShellServices().FindGameModeLimits(gameMode, limits)) return;
  minimumPlayers = limits.minimumPlayers;
  maximumPlayers = limits.maximumPlayers;
  // The record keeps three teams' slots: a mode that claims more plays with three.
  teamCount = std::min(limits.teamCount, kTeamCount);
  const uint8_t most = static_cast<uint8_t>(std::min<uint32_t>(maximumPlayers, UINT8_MAX));
  privateSlots.max = IsSet(kFlagPrivate) ? most : 0;
  for (uint32_t team = 0; team < teamCount; ++team) {
    // The division rounds down: eight players in three teams give 2 each, and the other two places
    // belong to no team. With no teams the loop doesn't run, so there is no division by zero.
    teams[team].max = static_cast<uint8_t>(std::min<uint32_t>(most, maximumPlayers / teamCount));
  }
  // A ranked session keeps its late-join flag as it was; others take the mode's setting.
  if (!IsSet(kFlagRanked)) SetFlag(kFlagLateJoin, limits.lateJoin);
}

// Only tells whether a place is open; no count changes here. `isPublic` is both request and
// answer: a private request that finds the pool full may turn into a public one.
bool NetSessionParams::ReserveSlot(bool& isPublic) {
  const uint32_t privateFree =
      privateSlots.max > privateSlots.filled ? static_cast<uint32_t>(privateSlots.max - privateSlots.filled) : 0;
  if (!isPublic && privateFree > 0) return true;
  const uint32_t total = TotalFilled();
  const uint32_t open = maximumPlayers > total ? maximumPlayers - total : 0;
  // Free private places are held back from the public: with 8 maximum, 3 filled and a private pool
  // of 4 with 1 filled, 5 are open, 3 are held and 2 remain public.
  const uint32_t publicFree = open > privateFree ? open - privateFree : 0;
  if (publicFree == 0) return false;
  isPublic = true;
  return true;
}

void NetSessionParams::ReadLanDescription(const Corvane::SessionDescription& description) {
  // Texts that do not fit their fields are left empty (the converter writes nothing then).
  char name[kSessionNameCapacity];
  if (Utf16ToUtf8(TextOf(description.GetSessionName()), -1, name, sizeof(name)) > 0) SetSessionName(name);
  if (Utf16ToUtf8(TextOf(description.GetHostURL()), -1, hostAddress, sizeof(hostAddress)) == 0) {
    hostAddress[0] = '\0';
  }
  hostStationUrl = description.GetHostURL();
  if (std::u16string_view(TextOf(description.GetOrigin())) == kLanDiscovery) linkType = kLinkLan;

  char16_t wideUser[kHostUserNameCapacity];
  // One UTF-16 unit takes at most three UTF-8 bytes, so any name that fits the wide buffer fits
  // here; SetHostUserName then cuts it to the field.
  char user[kHostUserNameCapacity * 3];
  if (description.GetAttribute(u"SessionUserName", wideUser, kHostUserNameCapacity) &&
      Utf16ToUtf8(wideUser, -1, user, sizeof(user)) > 0) {
    SetHostUserName(user);
  }
  int32_t value = 0;
  if (ReadNumber(description, u"MapID", value)) SetMap(0, static_cast<uint16_t>(value));
  if (ReadNumber(description, u"GameMode", value)) gameMode = static_cast<uint32_t>(value);
  int32_t filled[kTeamCount] = {};
  const char16_t* filledKeys[kTeamCount] = {u"FilledPublicTeam0Slots", u"FilledPublicTeam1Slots",
                                             u"FilledPublicTeam2Slots"};
  // The result can be ignored: a missing key leaves that team's count at the 0 set above.
  for (uint32_t team = 0; team < kTeamCount; ++team) ReadNumber(description, filledKeys[team], filled[team]);
  if (ReadNumber(description, u"SessionHostState", value)) hostState = static_cast<uint16_t>(value);
  if (ReadNumber(description, u"BuildId", value)) buildId = static_cast<uint32_t>(value);
  if (ReadNumber(description, u"MountedBuildFlags", value)) mountedContentMask = static_cast<uint32_t>(value);
  if (ReadNumber(description, u"Flags", value)) flags = static_cast<uint32_t>(value) & ((1u << kTravellingFlagCount) - 1);
  // Must follow the GameMode and Flags attributes, because the limits are looked up by the mode,
  // and the private and ranked flags decide the private pool and late joining.
  ApplyGameModeLimits();
  // The limits clear the slots: the host's filled counts go in after them, within the mode's
  // maximum players.
  for (uint32_t team = 0; team < kTeamCount; ++team) teams[team].filled = CapCount(filled[team], maximumPlayers);
}

NetSessionParams::SessionInfoWords NetSessionParams::PackSessionInfo() const {
  SessionInfoWords packed;
  packed.flags = flags;
  for (uint32_t team = 0; team < kTeamCount; ++team) packed.teams[team] = PackSlots(teams[team]);
  packed.privateSlots = PackSlots(privateSlots);
  packed.countdownTime = countdownTime;
  packed.lobbyStartupReason = static_cast<uint8_t>(lobbyStartupReason);
  packed.mapIds = PackMaps(maps[0], maps[1]);
  packed.voteMapIds = PackMaps(maps[2], maps[3]);
  // Each value is cut to its low byte before joining: team 1 and result 2 give 0x0102. Without the
  // mask a negative result would overwrite the team's byte.
  packed.teamVote = static_cast<uint16_t>((static_cast<uint32_t>(teamVoteTeam) & kByteMask) << kByteBits |
                                         (static_cast<uint32_t>(teamVoteResult) & kByteMask));
  // The mode travels in one byte, so only values up to 255 arrive unchanged.
  packed.gameMode = static_cast<uint8_t>(gameMode);
  packed.natType = static_cast<uint8_t>(natType);
  return packed;
}

// maximumPlayers isn't among the packed words, so the receiver's own value caps the slots. The
// limits must already be applied: while it is 0 every slot count unpacks as 0, and applying them
// afterwards would clear the counts again.
void NetSessionParams::UnpackSessionInfo(const SessionInfoWords& packed) {
  // Bits beyond the travelling flags are dropped, whatever the sender put there.
  flags = packed.flags & kTravellingFlagMask;
  for (uint32_t team = 0; team < kTeamCount; ++team) teams[team] = UnpackSlots(packed.teams[team], maximumPlayers);
  privateSlots = UnpackSlots(packed.privateSlots, maximumPlayers);
  char name[kWideNameBytes];
  if (Utf16ToUtf8(packed.sessionName != nullptr ? packed.sessionName : u"", -1, name, sizeof(name)) > 0) {
    // A name longer than the field is refused here, and the session keeps the one it had.
    SetSessionName(name);
  }
  countdownTime = packed.countdownTime;
  lobbyStartupReason = packed.lobbyStartupReason;
  // Undoes PackMaps: 0x00120034 gives 0x0012 for the first map and 0x0034 for the second.
  maps[0] = static_cast<uint16_t>(packed.mapIds >> kHalfBits);
  maps[1] = static_cast<uint16_t>(packed.mapIds & kHalfMask);
  maps[2] = static_cast<uint16_t>(packed.voteMapIds >> kHalfBits);
  maps[3] = static_cast<uint16_t>(packed.voteMapIds & kHalfMask);
  teamVoteTeam = static_cast<int32_t>(packed.teamVote >> kByteBits);
  teamVoteResult = static_cast<int32_t>(packed.teamVote & kByteMask);
  gameMode = packed.gameMode;
  natType = packed.natType;
}

}  // namespace zyn
