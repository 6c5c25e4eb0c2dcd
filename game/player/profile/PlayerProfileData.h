#pragma once
// The profile data: what a profile keeps of one player, as saved in "profile.dat" (the
// local data) or as fetched from the online services (the online data). The saved images
// are plain structs whose layout is the save's: the first 8 bytes of PlayerProfileData and
// each set's type slot are written 0, never an address.
//
//   auto local = std::make_unique<zyn::LocalPlayerProfileData>();   // reset, version 61480
//   local->base.set0.values[kSpGenSeconds] += 30;
//   memcpy(buffer + 16, local.get(), sizeof *local);                 // the profile save
//   zyn::OnlinePlayerProfileData online(local->base);                // a copy for upload

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/player/profile/ServerDataSet.h"

namespace zyn {

/// Sides, loadouts per side and team values of the multiplayer loadouts.
constexpr uint32_t kLoadoutSides = 2;
constexpr uint32_t kLoadoutsPerSide = 5;
constexpr uint32_t kLoadoutSlots = kLoadoutSides * kLoadoutsPerSide;
constexpr uint32_t kLoadoutTeams = 13;
/// The team value that plays side 0; every other team plays side 1.
constexpr int32_t kSideZeroTeam = 4;
/// Seen-item pairs the block stores.
constexpr uint32_t kStoredSeenItems = 511;
/// An upgrade byte without upgrade; a booster or relic without item.
constexpr uint8_t kNoUpgrade = 255;
constexpr int32_t kNoLoadoutItem = -1;

/// The multiplayer loadouts (2,860 bytes, saved with the profile). Arrays of sides and
/// loadouts are indexed side x 5 + loadout.
struct LoadoutBlock {
  uint8_t defaultsApplied;  ///< 1 once filled from the default loadout data
  uint8_t pad0[3];
  int32_t team;  ///< 0 to 12
  int32_t characters[kLoadoutTeams];
  int32_t primary[kLoadoutSlots];
  int32_t secondary[kLoadoutSlots];
  int32_t thrown[kLoadoutSlots];
  uint8_t primaryUpgrades[kLoadoutSlots][2];    ///< grip, then barrel
  uint8_t secondaryUpgrades[kLoadoutSlots][2];  ///< grip, then barrel
  int8_t selectedLoadout[kLoadoutSides];        ///< 0 to 4, one byte per side
  uint8_t pad1[2];
  int32_t boosters[kLoadoutSlots];
  int32_t relics[kLoadoutSlots];
  int32_t seenIds[kStoredSeenItems];
  uint8_t seenCategories[kStoredSeenItems];
  uint8_t pad2;

  /// Everything 0 but the upgrades (255), boosters and relics (-1).
  void Reset();
  /// Equal in every field but the defaults-applied byte (padding ignored).
  bool SameAs(const LoadoutBlock& other) const;
  /// The side of a team value.
  static uint32_t SideOfTeam(int32_t team) { return team == kSideZeroTeam ? 0 : 1; }
  /// The stored team when it is 0..12, else the reset team 0.
  int32_t ValidTeam() const { return team >= 0 && team < static_cast<int32_t>(kLoadoutTeams) ? team : 0; }
  /// The side's selected loadout when it is 0..4, else the reset 0.
  uint32_t ValidSelection(uint32_t side) const;
};
static_assert(offsetof(LoadoutBlock, team) == 4 && offsetof(LoadoutBlock, characters) == 8);
static_assert(offsetof(LoadoutBlock, primary) == 60 && offsetof(LoadoutBlock, secondary) == 100);
static_assert(offsetof(LoadoutBlock, thrown) == 140 && offsetof(LoadoutBlock, primaryUpgrades) == 180);
static_assert(offsetof(LoadoutBlock, secondaryUpgrades) == 200 && offsetof(LoadoutBlock, selectedLoadout) == 220);
static_assert(offsetof(LoadoutBlock, boosters) == 224 && offsetof(LoadoutBlock, relics) == 264);
static_assert(offsetof(LoadoutBlock, seenIds) == 304 && offsetof(LoadoutBlock, seenCategories) == 2348);
static_assert(sizeof(LoadoutBlock) == 2860);

/// The part shared by local and online data (3,664 bytes): loadouts and the nine sets in
/// their memory order 0, 1, 2, 4, 5, 3, 6, 7, 8.
struct alignas(8) PlayerProfileData {
  uint8_t head[8];  ///< the original's type word and padding: written 0, never copied
  LoadoutBlock loadout;
  SpServerStats set0;
  MpServerStats set1;
  BizServerStats set2;
  AchievementWords set4;
  DlcLicenseWords set5;
  MpMapStats set3;
  MpProfileValues set6;
  MpProfileStats set7;
  MpProfileUpgrades set8;

  /// Loadout block reset, every set at its default.
  PlayerProfileData();
  /// Loadout block, values and changed flags of all nine sets.
  PlayerProfileData(const PlayerProfileData& other) : PlayerProfileData() { CopyFrom(other); }
  PlayerProfileData& operator=(const PlayerProfileData& other) {
    CopyFrom(other);
    return *this;
  }
  void CopyFrom(const PlayerProfileData& other);
  /// The loadout block to its reset state and set 8 to its default.
  void Reset();
  /// Reset on every set of the kind.
  void ResetKind(int kind);
  /// The sets in memory order, seen through the set interface.
  void ListSets(BaseServerDataSet (&list)[kServerSetCount]);
};
static_assert(offsetof(PlayerProfileData, loadout) == 8 && offsetof(PlayerProfileData, set0) == 2868);
static_assert(offsetof(PlayerProfileData, set0) + offsetof(SpServerStats, values) == 2872);
static_assert(offsetof(PlayerProfileData, set0) + offsetof(SpServerStats, changed) == 3156);
static_assert(offsetof(PlayerProfileData, set1) == 3160 && offsetof(PlayerProfileData, set2) == 3204);
static_assert(offsetof(PlayerProfileData, set2) + offsetof(BizServerStats, changed) == 3296);
static_assert(offsetof(PlayerProfileData, set4) == 3304);
static_assert(offsetof(PlayerProfileData, set4) + offsetof(AchievementWords, values) == 3312);
static_assert(offsetof(PlayerProfileData, set4) + offsetof(AchievementWords, changed) == 3328);
static_assert(offsetof(PlayerProfileData, set5) == 3336 && offsetof(PlayerProfileData, set3) == 3384);
static_assert(offsetof(PlayerProfileData, set3) + offsetof(MpMapStats, changed) == 3448);
static_assert(offsetof(PlayerProfileData, set6) == 3452);
static_assert(offsetof(PlayerProfileData, set6) + offsetof(MpProfileValues, values) == 3456);
static_assert(offsetof(PlayerProfileData, set6) + offsetof(MpProfileValues, changed) == 3500);
static_assert(offsetof(PlayerProfileData, set7) == 3504);
static_assert(offsetof(PlayerProfileData, set7) + offsetof(MpProfileStats, changed) == 3644);
static_assert(offsetof(PlayerProfileData, set8) == 3648);
static_assert(offsetof(PlayerProfileData, set8) + offsetof(MpProfileUpgrades, values) == 3652);
static_assert(offsetof(PlayerProfileData, set8) + offsetof(MpProfileUpgrades, changed) == 3656);
static_assert(sizeof(PlayerProfileData) == 3664);

/// Keys of set 6 and set 0 that the profile reads and writes by name.
enum MpProfileKey : uint32_t {
  kMpXP, kMpSalvage, kMpPrestige, kMpAchvProg, kMpTeam, kMpCharacter,
  kMpPriWeap, kMpSecWeap, kMpThrowWeap, kMpBooster, kMpRelic
};
enum MpUpgradeKey : uint32_t { kMpPriBarrel, kMpPriGrip, kMpSecBarrel, kMpSecGrip };
constexpr uint32_t kSpGenSeconds = 61;
constexpr uint32_t kBzDiff = 6;
constexpr uint32_t kAchvWordSp = 0;

/// The options and progress fields (1,004 bytes from byte 7004 of the local data).
struct ProfileOptions {
  uint8_t bits1;  ///< pad invert y, vibration, calibrated, display option, subtitles, mouse invert y, smoothing, aim mode
  uint8_t bits2;  ///< run mode, button hints, social sharing, members prompt, damage telemetry, ranked
  uint8_t pad0[2];
  int32_t matchMode;
  int32_t customMap;
  int32_t difficulty;
  int32_t gamepadAimSensitivity;
  int32_t saveSlot;
  float brightness;
  float contrast;
  float screenSize;
  int16_t displayChoice1;
  int16_t displayChoice2;
  float mouseSensitivity;     ///< an earlier version stored a whole number 1..10 here
  float mouseAimSensitivity;  ///< likewise
  float effectsVolume;
  float secondVolume;
  float musicVolume;
  uint8_t introCounter;
  uint8_t contentAnnounced[128];  ///< by downloadable-content entry: the main menu told of it
  uint8_t gameCompleteNote;
  uint8_t breadcrumbs;  ///< bit 0: the main menu shows its breadcrumb (a chosen byte of the padding)
  uint8_t pad1;
  uint8_t reserved[512];
  uint8_t gainedTraits[256];
  int32_t weaponChain[4];  ///< item kinds 14, 2, 0, 1
  int32_t highestChapter;
  uint8_t gameComplete;
  uint8_t pad2[3];
  int32_t userIndex;
  uint8_t bits3;  ///< pad invert x, aim y, aim x; mouse invert x, aim y, aim x; push-to-talk
  uint8_t pad3[3];
  uint32_t contentPackFlags;
  float voiceChatVolume;  ///< stored as 1 - volume
  int32_t secondSaveSlot;
};
static_assert(sizeof(ProfileOptions) == 1004);

/// The signed-in user's data, saved whole (9,016 bytes) from byte 16 of the profile buffer.
struct alignas(8) LocalPlayerProfileData {
  static constexpr uint32_t kVersion = 61480;
  static constexpr uint32_t kContentCount = 512;
  static constexpr uint32_t kAwardFlags = 512;
  static constexpr uint32_t kSmallTableA = 64;
  static constexpr uint32_t kSmallTableB = 128;
  static constexpr uint32_t kExtrasViewCount = 5;
  struct SmallTableEntry {
    int32_t key;
    int32_t value;
  };

  PlayerProfileData base;
  uint32_t version;
  uint8_t unlockedContent[kContentCount];
  float healthBonus;
  uint8_t awards[2][kAwardFlags];
  uint8_t progressionItems[260];
  SmallTableEntry tableA[kSmallTableA];
  SmallTableEntry tableB[kSmallTableB];
  ProfileOptions options;
  uint32_t scriptCounter;  ///< raised only by the player script's native 169 (was reserved)
  /// The extras' view counters (videos, art gallery, scene viewer, extras credits, credits)
  /// and the extras-visited flag (non-zero once any was viewed), taken from the reserved block.
  uint32_t extrasViews[kExtrasViewCount];
  uint8_t extrasVisited;
  uint8_t pad4[3];
  uint8_t reserved[980];

  /// A draw that leaves the telemetry sampling bit clear.
  static constexpr uint32_t kNoSamplingDraw = 100;

  /// Reset values without a draw of the game's random stream (telemetry sampling off): a
  /// holder for data about to be copied or loaded in.
  LocalPlayerProfileData() { Reset(kNoSamplingDraw); }
  /// The base reset, every table cleared, the options at their reset values; `draw` is the
  /// game random generator's high word that decides the telemetry sampling bit.
  void Reset(uint32_t draw);
  /// Reset with a draw of the game's random generator.
  void Reset();
  /// Everything of other but the 8-byte head.
  void CopyFrom(const LocalPlayerProfileData& other);
  /// Reads a saved image of `size` bytes; false (nothing changed) when it is shorter than the
  /// image or carries another version. The saved type slots are not taken.
  bool LoadImage(const uint8_t* bytes, uint32_t size);
  /// Writes the image (head and type slots 0); false when size is too small.
  bool WriteImage(uint8_t* bytes, uint32_t size) const;
};
static_assert(offsetof(LocalPlayerProfileData, version) == 3664);
static_assert(offsetof(LocalPlayerProfileData, unlockedContent) == 3668);
static_assert(offsetof(LocalPlayerProfileData, healthBonus) == 4180);
static_assert(offsetof(LocalPlayerProfileData, awards) == 4184);
static_assert(offsetof(LocalPlayerProfileData, awards) + LocalPlayerProfileData::kAwardFlags == 4696);
static_assert(offsetof(LocalPlayerProfileData, progressionItems) == 5208);
static_assert(offsetof(LocalPlayerProfileData, tableA) == 5468 && offsetof(LocalPlayerProfileData, tableB) == 5980);
static_assert(offsetof(LocalPlayerProfileData, options) == 7004);
static_assert(offsetof(LocalPlayerProfileData, scriptCounter) == 8008);
static_assert(offsetof(LocalPlayerProfileData, extrasViews) == 8012);
static_assert(offsetof(LocalPlayerProfileData, extrasVisited) == 8032);
static_assert(offsetof(LocalPlayerProfileData, reserved) == 8036);
static_assert(sizeof(LocalPlayerProfileData) == 9016);

constexpr size_t kOptionsAt = offsetof(LocalPlayerProfileData, options);
static_assert(kOptionsAt + offsetof(ProfileOptions, matchMode) == 7008);
static_assert(kOptionsAt + offsetof(ProfileOptions, customMap) == 7012);
static_assert(kOptionsAt + offsetof(ProfileOptions, difficulty) == 7016);
static_assert(kOptionsAt + offsetof(ProfileOptions, gamepadAimSensitivity) == 7020);
static_assert(kOptionsAt + offsetof(ProfileOptions, saveSlot) == 7024);
static_assert(kOptionsAt + offsetof(ProfileOptions, brightness) == 7028);
static_assert(kOptionsAt + offsetof(ProfileOptions, contrast) == 7032);
static_assert(kOptionsAt + offsetof(ProfileOptions, screenSize) == 7036);
static_assert(kOptionsAt + offsetof(ProfileOptions, displayChoice1) == 7040);
static_assert(kOptionsAt + offsetof(ProfileOptions, displayChoice2) == 7042);
static_assert(kOptionsAt + offsetof(ProfileOptions, mouseSensitivity) == 7044);
static_assert(kOptionsAt + offsetof(ProfileOptions, mouseAimSensitivity) == 7048);
static_assert(kOptionsAt + offsetof(ProfileOptions, effectsVolume) == 7052);
static_assert(kOptionsAt + offsetof(ProfileOptions, secondVolume) == 7056);
static_assert(kOptionsAt + offsetof(ProfileOptions, musicVolume) == 7060);
static_assert(kOptionsAt + offsetof(ProfileOptions, introCounter) == 7064);
static_assert(kOptionsAt + offsetof(ProfileOptions, contentAnnounced) == 7065);
static_assert(kOptionsAt + offsetof(ProfileOptions, gameCompleteNote) == 7193);
static_assert(kOptionsAt + offsetof(ProfileOptions, breadcrumbs) == 7194);
static_assert(kOptionsAt + offsetof(ProfileOptions, reserved) == 7196);
static_assert(kOptionsAt + offsetof(ProfileOptions, gainedTraits) == 7708);
static_assert(kOptionsAt + offsetof(ProfileOptions, weaponChain) == 7964);
static_assert(kOptionsAt + offsetof(ProfileOptions, highestChapter) == 7980);
static_assert(kOptionsAt + offsetof(ProfileOptions, gameComplete) == 7984);
static_assert(kOptionsAt + offsetof(ProfileOptions, userIndex) == 7988);
static_assert(kOptionsAt + offsetof(ProfileOptions, bits3) == 7992);
static_assert(kOptionsAt + offsetof(ProfileOptions, contentPackFlags) == 7996);
static_assert(kOptionsAt + offsetof(ProfileOptions, voiceChatVolume) == 8000);
static_assert(kOptionsAt + offsetof(ProfileOptions, secondSaveSlot) == 8004);

/// The profile as the online services keep it: the shared data, its set list and, while an
/// update is in flight, the snapshot of the sets 4 to 8 that the update sends.
class OnlinePlayerProfileData {
 public:
  /// The sets an update compares against the server's copy.
  struct Snapshot {
    AchievementWords set4;
    DlcLicenseWords set5;
    MpProfileValues set6;
    MpProfileStats set7;
    MpProfileUpgrades set8;
  };

  /// A copy of other profile data.
  explicit OnlinePlayerProfileData(const PlayerProfileData& other);
  /// The values a server answer carries (kinds 1 and 2), all else at the defaults.
  explicit OnlinePlayerProfileData(const ServerEntity& entity);
  OnlinePlayerProfileData(const OnlinePlayerProfileData&) = delete;
  OnlinePlayerProfileData& operator=(const OnlinePlayerProfileData&) = delete;

  PlayerProfileData& Data() { return data_; }
  const PlayerProfileData& Data() const { return data_; }
  BaseServerDataSet* Sets() { return sets_; }
  const Snapshot* GetSnapshot() const { return snapshot_.get(); }

  /// Reset on every set of the kind (through the list).
  void ResetKind(int kind) { ::zyn::ResetKind(sets_, kServerSetCount, kind); }
  /// The update: the local counters (their increments since the last upload) assigned in,
  /// a new snapshot of the local sets 4 to 8.
  void PrepareUpdate(const PlayerProfileData& local);
  /// The text of the update for a kind: counters that are not default, then the snapshot's
  /// values that are new against this copy. Kinds 1 and 2 write nothing without a snapshot.
  bool WriteKindChanges(std::string& text, int kind) const;
  /// After a successful update: sets 6 to 8 take the snapshot's values, sets 4 and 5 OR in
  /// its bits. The snapshot is dropped either way.
  void FinishUpdate(bool succeeded);
  /// Adds the counters back into `target` (a failed upload) and resets this copy's.
  void PutCountersBack(PlayerProfileData& target);

 private:
  void BuildList() { data_.ListSets(sets_); }

  PlayerProfileData data_;
  BaseServerDataSet sets_[kServerSetCount];
  std::unique_ptr<Snapshot> snapshot_;
};

}  // namespace zyn
