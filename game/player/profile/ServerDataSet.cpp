/*
 * Holds the key names of the server data sets and the helpers that write, reset and read lists of
 * those sets. FillServerDataSetKeys must run before names are looked up, since the shared pointer
 * tables start out null; ClearServerDataSetKeys returns them to that state. A set's key and its
 * value share one index, so the order of names is part of the data layout. Text output is a
 * comma-separated run of name=value pairs.
 */
#include "game/player/profile/ServerDataSet.h"

#include <charconv>
#include <cstdio>

namespace zyn {
namespace server_keys {

// A name's position is its value's index: the single-player statistics code searches this set for
// a key and adds to the value at the same index. Reordering names would move counts to other
// statistics. With 71 names this is the longest list, which sets the row width of gTables.
constexpr const char* kSpNames[71] = {
    "i32_SpDeaths", "i32_SpDodges", "i32_SpSuicides", "i32_SpCloseCalls", "i32_SpKBow", "i32_SpKPistol",
    "i32_SpKShotgun", "i32_SpKSMG", "i32_SpKMelee", "i32_SpKFireArrow", "i32_SpKHeadshots", "i32_SpKStealth",
    "i32_SpKExecs", "i32_SpKBoom", "i32_SpKScav", "i32_SpKZor", "i32_SpKDeer", "i32_SpKRabbits",
    "i32_SpKChickens", "i32_SpKGulls", "i32_SpKCrows", "i32_SpKWolves", "i32_SpKCrabs", "i32_SpKBoars",
    "i32_SpLtCorpses", "i32_SpLtArrows", "i32_SpCollDiaries", "i32_SpCollRelics", "i32_SpCollXP",
    "i32_SpCollCamps", "i32_SpCollDocs", "i32_SpCollMaps", "i32_SpCollSalvage", "i32_SpChalShrines",
    "i32_SpChalTotems", "i32_SpChalSecDrelms", "i32_SpChalComp", "i32_SpChalDrelms", "i32_SpSetCrew",
    "i32_SpSetOffs", "i32_SpSetKethmu", "i32_SpSetDiaries", "i32_SpSetJournals", "i32_SpSetScrolls",
    "i32_SpSetIntel", "i32_SpSetKanpo", "i32_SpSetNoh", "i32_SpSetFans1", "i32_SpSetFans2", "i32_SpSetSemperFi",
    "i32_SpSetSenshi", "i32_SpSetCoins1", "i32_SpSetCoins2", "i32_SpSetOuting", "i32_SpSetJade", "i32_SpSetVases",
    "i32_SpSetDaggers", "i32_SpSetStatuary", "i32_SpSetInro", "i32_SpSetHelmets", "i32_SpGenBosses",
    "i32_SpGenSeconds", "i32_SpUlOutfits", "i32_SpUlCamps", "i32_SpUlUpgrades", "i32_SpUlSkills",
    "i32_SpTravDistance", "i32_SpTravZipsCreated", "i32_SpTravZipsUsed", "i32_SpTravFast", "i32_SpTravDiscov"};
constexpr const char* kMpNames[9] = {"i32_MpRanked",    "i32_MpUnranked", "i32_MpCreated",
                                     "i32_MpJoined",    "i32_MpInvited",  "i32_MpModeFFA",
                                     "i32_MpModeTDM",   "i32_MpModeCry",  "i32_MpModeRescue"};
constexpr const char* kBizNames[22] = {
    "i32_BzNGEasy",   "i32_BzNGMed",     "i32_BzNGHard",   "i32_BzGFEasy",   "i32_BzGFMed",     "i32_BzGFHard",
    "i32_BzDiff",     "i32_BzMpPlayed",  "i32_BzDlcStore", "i32_BzDlcPurch", "i32_BzDlcDl",     "i32_BzFEXVids",
    "i32_BzFEXConcept", "i32_BzFEXChars", "i32_BzFEXCreds", "i32_BzFECreds",  "i32_BzFESocial",  "i32_BzFEMPLB",
    "i32_BzFEMPLobby", "i32_BzFEMPCustom", "i32_BzFEMPFind", "i32_BzFEMPQuick"};
constexpr const char* kAchvNames[2] = {"i64_AchvSP", "i64_AchvMP"};
constexpr const char* kMpProfileNames[11] = {"i32_MpXP",        "i32_MpSalvage",  "i32_MpPrestige", "i32_MpAchvProg",
                                             "i32_MpTeam",      "i32_MpCharacter", "i32_MpPriWeap",  "i32_MpSecWeap",
                                             "i32_MpThrowWeap", "i32_MpBooster",  "i32_MpRelic"};
constexpr const char* kMpStatsHead[7] = {"i32_MpSurvFeats", "i32_MpWins",         "i32_MpLosses",    "i32_MpKills",
                                         "i32_MpDeaths",    "i32_MpMatchesStart", "i32_MpMatchesEnd"};
// Index 7 has no name; the thirteen stems follow once with "_unranked", once with "_ranked".
constexpr uint32_t kMpStatsUnnamed = 7;
constexpr const char* kMpStatsStems[13] = {
    "i32_MpWins",        "i32_MpLosses",         "i32_MpKills", "i32_MpDeaths",        "i32_MpTieds",
    "i32_MpDownedEnemies", "i32_MpRoundsEnd",    "i32_MpReviveGiven", "i32_MpReviveReceived", "i32_MpDBND",
    "i32_MpTotalSalvage", "i32_MpMaxSalvage",    "i32_MpMinSalvage"};
constexpr const char* kUpgradeNames[4] = {"i8_MpPriBarrel", "i8_MpPriGrip", "i8_MpSecBarrel", "i8_MpSecGrip"};

// Room for the longest built name with its terminator: "i32_MpReviveReceived_unranked" takes 29
// characters plus one. A longer stem would be cut short by snprintf.
constexpr uint32_t kNameBytes = 32;
constexpr uint32_t kMapCount = 15;
constexpr uint32_t kLicenseCount = 10;
constexpr uint32_t kStemCount = 13;

// The built names (numbered and suffixed keys), filled once.
char gMapNames[kMapCount][kNameBytes];
char gLicenseNames[kLicenseCount][kNameBytes];
char gStatsNames[2 * kStemCount][kNameBytes];

// The tables the sets read; all null until filled.
const char* gTables[kServerSetCount][71];

// Stores pointers, not characters, so the names must outlive the table; string literals do. N is
// deduced from the array and must not exceed the row width of 71; entries past N are left as they
// were.
template <size_t N>
void Copy(int setId, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i) gTables[setId][i] = names[i];
}

}  // namespace server_keys

// The row has no length or end mark, so the caller must know its set's count and pass a setId
// below kServerSetCount. Entries can be null, either before filling or at the unnamed index of set
// 7, and must be tested before use as strings.
const char* const* GetServerDataSetKeys(int setId) { return server_keys::gTables[setId]; }

void FillServerDataSetKeys() {
  using namespace server_keys;
  Copy(0, kSpNames);
  Copy(1, kMpNames);
  Copy(2, kBizNames);
  for (uint32_t i = 0; i < kMapCount; ++i) {
    std::snprintf(gMapNames[i], kNameBytes, "i32_BzMpMap%u", i);
    gTables[3][i] = gMapNames[i];
  }
  Copy(4, kAchvNames);
  for (uint32_t i = 0; i < kLicenseCount; ++i) {
    std::snprintf(gLicenseNames[i], kNameBytes, "i32_BzDlcLic%u", i);
    gTables[5][i] = gLicenseNames[i];
  }
  Copy(6, kMpProfileNames);
  Copy(7, kMpStatsHead);
  gTables[7][kMpStatsUnnamed] = nullptr;
  // The modulo walks the thirteen stems twice, and the + 1 steps over the unnamed entry. For
  // example, i = 0 puts "i32_MpWins_unranked" at index 8, and i = 13 puts "i32_MpWins_ranked" at
  // index 21; the last, i = 25, lands at 33.
  for (uint32_t i = 0; i < 2 * kStemCount; ++i) {
    std::snprintf(gStatsNames[i], kNameBytes, "%s%s", kMpStatsStems[i % kStemCount],
                  i < kStemCount ? "_unranked" : "_ranked");
    gTables[7][kMpStatsUnnamed + 1 + i] = gStatsNames[i];
  }
  Copy(8, kUpgradeNames);
}

// Only the pointers are dropped. The built names stay in their buffers, and a later fill writes
// them again.
void ClearServerDataSetKeys() {
  for (auto& table : server_keys::gTables)
    for (const char*& name : table) name = nullptr;
}

// Value 5 for "i32_MpWins" with a separator appends ",i32_MpWins=5".
void AppendServerPair(std::string& text, const char* name, int64_t value, bool separator) {
  if (separator) text += ',';
  text += name;
  text += '=';
  // The longest int64_t takes 20 characters with its sign, so to_chars cannot run out of room. It
  // writes no terminator, hence the append by range.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

// Returns false when no set of the kind wrote anything, and text is then as it was on entry.
bool WriteKindAll(const BaseServerDataSet* list, uint32_t count, std::string& text, int kind) {
  bool written = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (list[i].GetKind() != kind) continue;
    // The comma goes in before the set writes, as the set cannot tell it is not the first.
    const size_t mark = text.size();
    if (written) text += ',';
    if (list[i].WriteAll(text)) {
      written = true;
    } else {
      // Cutting back to the mark removes the comma along with anything the set appended before
      // returning false. If the first and third sets write and the second does not, the result is
      // "first,third" with no doubled comma.
      text.resize(mark);
    }
  }
  return written;
}

void ResetKind(BaseServerDataSet* list, uint32_t count, int kind) {
  for (uint32_t i = 0; i < count; ++i)
    if (list[i].GetKind() == kind) list[i].Reset();
}

// Sets of the counters kind are passed over and keep their present values; the others all read
// from the same entity.
void ReadServerSets(BaseServerDataSet* list, uint32_t count, const ServerEntity& entity) {
  for (uint32_t i = 0; i < count; ++i)
    if (list[i].GetKind() != kServerKindCounters) list[i].Read(entity);
}

}  // namespace zyn
