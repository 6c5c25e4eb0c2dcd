#pragma once
// The global UI information record ("globaluiinfo", loaded with the global banks and valid for
// the program's life): every byte offset the game reads in it is named here. Bytes 112-260 hold
// the collectible catalogue (read through UiInfo); the menu manager's fields follow it, then
// the HUD's tuning, its trait-number list, its team tables, the round countdown's thresholds,
// the chapter table, the downloadable-content table, the extras galleries' rows (whose
// items carry their texts, thumbnails and unlock numbers) and the publisher's video table. The view checks the record once: a
// record too short, whose tables, gallery items, pictures or texts do not lie inside it, or
// whose refresh interval, campsite positions or HUD tuning values are not finite (the interval
// also not negative), is refused (IsValid false) and every query then answers its "none".
//
//   zyn::GlobalUiInfo::SetCurrent(zyn::GlobalUiInfo(bank.data, bank.size));   // the shell, at load
//   uint16_t hud = zyn::GlobalUiInfo::Current().HudObjectId();

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/player/progression/ProgressionData.h"
#include "game/player/progression/UiInfo.h"
#include "game/ui/map/WorldMapSettings.h"

namespace zyn {

/// A per-language row of a thumbnail (12 bytes).
struct UiThumbnailLanguageRow {
  int32_t language;
  uint16_t resourceId;
  uint8_t unused[6];
};
static_assert(offsetof(UiThumbnailLanguageRow, resourceId) == 4 && sizeof(UiThumbnailLanguageRow) == 12);

/// A menu-state thumbnail (20 bytes): its resource, and the languages that have their own.
struct UiThumbnailRow {
  int32_t key;
  uint16_t resourceId;
  uint8_t unused[2];
  Ptr32<const UiThumbnailLanguageRow> languages;
  uint32_t languageCount;
  uint8_t tail[4];
};
static_assert(offsetof(UiThumbnailRow, resourceId) == 4 && offsetof(UiThumbnailRow, languages) == 8);
static_assert(offsetof(UiThumbnailRow, languageCount) == 12 && sizeof(UiThumbnailRow) == 20);

/// A UI string key and its localized-string id (8 bytes); kUiStringKeyNoValue keeps no text.
struct UiStringKeyRow {
  Ptr32<const char> key;
  int32_t stringId;
};
static_assert(offsetof(UiStringKeyRow, stringId) == 4 && sizeof(UiStringKeyRow) == 8);
inline constexpr int32_t kUiStringKeyNoValue = 0x7FFF;

/// A background image of the loading screen for one game mode (8 bytes).
struct UiLoadingImageRow {
  int32_t gameMode;
  Ptr32<const char> image;
};
static_assert(offsetof(UiLoadingImageRow, image) == 4 && sizeof(UiLoadingImageRow) == 8);

/// A loading-screen hint (20 bytes): its UI string key, its thumbnail image (none: 0), the
/// game mode whose list holds it (kUiHintGeneral: every mode's), the team it is for (kUiHintAnyTeam:
/// any) and the profile progress it needs before it is shown.
struct UiHintRow {
  Ptr32<const char> textKey;
  Ptr32<const char> image;
  int32_t gameMode;
  int32_t team;
  uint32_t unlockProgress;
};
static_assert(offsetof(UiHintRow, gameMode) == 8 && offsetof(UiHintRow, unlockProgress) == 16 && sizeof(UiHintRow) == 20);
inline constexpr int32_t kUiHintGeneral = -1;
inline constexpr int32_t kUiHintAnyTeam = -1;

/// A character model a player may wear (4 bytes): its 16-bit model object id and the kinds of
/// game it is offered in (kUiModelSinglePlayer, kUiModelMultiplayer).
struct UiCharacterModelRow {
  uint16_t modelId;
  uint16_t games;
};
static_assert(offsetof(UiCharacterModelRow, games) == 2 && sizeof(UiCharacterModelRow) == 4);
inline constexpr uint16_t kUiModelSinglePlayer = 1u << 0;
inline constexpr uint16_t kUiModelMultiplayer = 1u << 1;

/// A team of the team table (12 bytes): its team id, its raw name and the string id of its
/// text (0 or below: the raw name is shown).
struct UiTeamRow {
  int32_t team;
  Ptr32<const char> name;
  int32_t textId;
};
static_assert(offsetof(UiTeamRow, name) == 4 && offsetof(UiTeamRow, textId) == 8 && sizeof(UiTeamRow) == 12);

/// An objective text of a game mode (4 bytes): its string id and the team-table index of the
/// team it is for.
struct UiTeamObjectiveText {
  uint16_t stringId;
  uint16_t teamIndex;
};
static_assert(offsetof(UiTeamObjectiveText, teamIndex) == 2 && sizeof(UiTeamObjectiveText) == 4);

/// The objective texts of one game mode (12 bytes).
struct UiTeamObjectiveRow {
  int32_t gameMode;
  Ptr32<const UiTeamObjectiveText> texts;
  uint32_t textCount;
};
static_assert(offsetof(UiTeamObjectiveRow, texts) == 4 && offsetof(UiTeamObjectiveRow, textCount) == 8 &&
              sizeof(UiTeamObjectiveRow) == 12);

/// When a round's countdown shows and when it closes the screen (8 bytes), in whole seconds
/// left: the countdown is shown at showSeconds or fewer, and at closeSeconds or fewer the screen
/// is left.
struct UiCountDownThresholds {
  int32_t showSeconds;
  int32_t closeSeconds;
};
static_assert(offsetof(UiCountDownThresholds, closeSeconds) == 4 && sizeof(UiCountDownThresholds) == 8);

/// A chapter of the chapter table (12 bytes): the level it starts in, the text the game flow
/// is given with it (the start point) and the string id of its name.
struct UiChapterRow {
  Ptr32<const char> level;
  Ptr32<const char> startText;
  uint16_t nameStringId;
  uint8_t unused[2];
};
static_assert(offsetof(UiChapterRow, startText) == 4 && offsetof(UiChapterRow, nameStringId) == 8 &&
              sizeof(UiChapterRow) == 12);

/// An entry of the downloadable-content table (12 bytes): the pack mask text and feature mask
/// that make the content available, and the string id of its announcement.
struct UiContentRow {
  Ptr32<const char> packMask;
  uint32_t featureMask;
  uint16_t stringId;
  uint8_t unused[2];
};
static_assert(offsetof(UiContentRow, featureMask) == 4 && offsetof(UiContentRow, stringId) == 8 &&
              sizeof(UiContentRow) == 12);

/// A publisher's video (12 bytes): its movie's file name (no folder, no extension), the
/// string ids of its list entry's three lines and whether it is offered (non-zero).
struct UiPublisherVideoRow {
  Ptr32<const char> name;
  uint16_t textIds[3];
  uint8_t enabled;
  uint8_t unused;
};
static_assert(offsetof(UiPublisherVideoRow, textIds) == 4 && offsetof(UiPublisherVideoRow, enabled) == 10 &&
              sizeof(UiPublisherVideoRow) == 12);

/// A gallery's image record is the one the menus' image requests read: its kind, then the
/// image resource's name (name word 0: no image).
using UiGalleryImage = ProgressionPicture;

/// A picture of a concept-art item (16 bytes): its image, its caption text and the menu sound
/// Accept plays over it (0: none).
struct UiConceptPicture {
  UiGalleryImage image;
  uint16_t captionText;
  uint8_t unused[2];
  uint32_t sound;
};
static_assert(offsetof(UiConceptPicture, captionText) == 8 && offsetof(UiConceptPicture, sound) == 12 &&
              sizeof(UiConceptPicture) == 16);

/// A concept-art item (36 bytes): its three texts, its thumbnails, its unlock number and the
/// pictures the art gallery shows.
struct UiConceptItem {
  uint16_t texts[3];
  uint8_t unused6[2];
  UiGalleryImage unlockedThumbnail;
  UiGalleryImage lockedThumbnail;
  uint16_t unlockNumber;
  uint8_t unused26[2];
  Ptr32<const UiConceptPicture> pictures;
  uint32_t pictureCount;
};
static_assert(offsetof(UiConceptItem, unlockedThumbnail) == 8 && offsetof(UiConceptItem, lockedThumbnail) == 16);
static_assert(offsetof(UiConceptItem, unlockNumber) == 24 && offsetof(UiConceptItem, pictures) == 28);
static_assert(offsetof(UiConceptItem, pictureCount) == 32 && sizeof(UiConceptItem) == 36);

/// A video item (32 bytes): the movie it plays, its thumbnails, its three texts and its
/// unlock number.
struct UiVideoItem {
  Ptr32<const char> movie;
  UiGalleryImage unlockedThumbnail;
  UiGalleryImage lockedThumbnail;
  uint16_t texts[3];
  uint8_t unused26[2];
  uint16_t unlockNumber;
  uint8_t unused30[2];
};
static_assert(offsetof(UiVideoItem, unlockedThumbnail) == 4 && offsetof(UiVideoItem, lockedThumbnail) == 12);
static_assert(offsetof(UiVideoItem, texts) == 20 && offsetof(UiVideoItem, unlockNumber) == 28 &&
              sizeof(UiVideoItem) == 32);

/// A character item (52 bytes): its first text, the spawn value and object id of its model, the
/// placement marker it stands at (name word 0: none), its exploration camera value (0: none),
/// its second and third texts, its unlock number and its thumbnails.
struct UiCharacterItem {
  uint16_t firstText;
  uint16_t spawnValue;
  uint32_t objectId;
  uint8_t unused8[4];
  Ptr32<const char> marker;
  int32_t cameraValue;
  uint8_t unused20[4];
  uint16_t laterTexts[2];
  uint8_t unused28[4];
  uint16_t unlockNumber;
  uint8_t unused34[2];
  UiGalleryImage unlockedThumbnail;
  UiGalleryImage lockedThumbnail;
};
static_assert(offsetof(UiCharacterItem, spawnValue) == 2 && offsetof(UiCharacterItem, objectId) == 4);
static_assert(offsetof(UiCharacterItem, marker) == 12 && offsetof(UiCharacterItem, cameraValue) == 16);
static_assert(offsetof(UiCharacterItem, laterTexts) == 24 && offsetof(UiCharacterItem, unlockNumber) == 32);
static_assert(offsetof(UiCharacterItem, unlockedThumbnail) == 36 && offsetof(UiCharacterItem, lockedThumbnail) == 44);
static_assert(sizeof(UiCharacterItem) == 52);

/// A row of the concept-art or video gallery (12 bytes): its title text and its items.
template <class Item>
struct UiGalleryGroup {
  uint16_t titleText;
  uint8_t unused[2];
  Ptr32<const Item> items;
  uint32_t itemCount;
};
using UiConceptGroup = UiGalleryGroup<UiConceptItem>;
using UiVideoGroup = UiGalleryGroup<UiVideoItem>;
static_assert(offsetof(UiConceptGroup, items) == 4 && offsetof(UiConceptGroup, itemCount) == 8 &&
              sizeof(UiConceptGroup) == 12 && sizeof(UiVideoGroup) == 12);

/// A row of the character gallery (20 bytes): its title text, the world unit and the unit part
/// that hold its characters' stage (part -1: none), and its items.
struct UiCharacterGroup {
  uint16_t titleText;
  uint16_t unit;
  int32_t part;
  Ptr32<const UiCharacterItem> items;
  uint32_t itemCount;
  uint8_t unused[4];
};
static_assert(offsetof(UiCharacterGroup, unit) == 2 && offsetof(UiCharacterGroup, part) == 4);
static_assert(offsetof(UiCharacterGroup, items) == 8 && offsetof(UiCharacterGroup, itemCount) == 12 &&
              sizeof(UiCharacterGroup) == 20);
inline constexpr int32_t kUiCharacterGroupNoPart = -1;

/// The HUD's tuning (76 bytes): the reticle's spread steps and fade, the instinct message's
/// view angles, the world indicators' ranges, traits and aim volume, and the traits that let
/// a player use a target with a weapon in hand. Angles in degrees, times in seconds.
struct GlobalUiHudTuning {
  float spreadGrow;           ///< +0 the charge's rise a frame while an overcharge runs
  float spreadShrink;         ///< +4 its fall a frame once the weapon stops charging
  float spreadSpeedStep;      ///< +8 the spread's step toward the movement part a frame
  float reticleFadeSeconds;   ///< +12 "_root.FadeInReticle"
  float instinctAngles[2];    ///< +16 horizontal and vertical view-cone angles
  float objectIndicatorRange;
  float enemyMarkerRange;
  float alternateEnemyMarkerRange;
  float extendedMarkerRange;
  float freeForAllMarkerRange;
  float aimAngle;             ///< +44 the aim volume: half its opening, its range and half its height
  float aimRange;
  float aimHeight;
  float indicatorHoldSeconds; ///< +56
  uint16_t objectIndicatorTrait;
  uint16_t extendedMarkerTrait;
  /// +64 with a shotgun, a machine gun, a bow (and failing it the fourth) in hand.
  uint16_t targetUseTraits[4];
  uint8_t useAlternateEnemyRange;  ///< +72
  uint8_t extendedMarkerFlag;
  uint8_t unused[2];
};
static_assert(offsetof(GlobalUiHudTuning, instinctAngles) == 16 && offsetof(GlobalUiHudTuning, aimAngle) == 44 &&
              offsetof(GlobalUiHudTuning, indicatorHoldSeconds) == 56 &&
              offsetof(GlobalUiHudTuning, objectIndicatorTrait) == 60 &&
              offsetof(GlobalUiHudTuning, targetUseTraits) == 64 &&
              offsetof(GlobalUiHudTuning, useAlternateEnemyRange) == 72 && sizeof(GlobalUiHudTuning) == 76);
/// The floats of the tuning, checked finite at load.
inline constexpr uint32_t kGlobalUiHudTuningFloats = 15;
static_assert(kGlobalUiHudTuningFloats * sizeof(float) == offsetof(GlobalUiHudTuning, objectIndicatorTrait));

/// Byte offsets in the record. Tables are {address word, count word} pairs.
enum GlobalUiInfoOffset : uint32_t {
  kGlobalUiInfoCatalogue = kUiInfoKind0,            ///< to kUiInfoRecordSize (UiInfo)
  kGlobalUiInfoFrontEndObject = kUiInfoRecordSize,  ///< u16 object id of the front-end UI
  kGlobalUiInfoHudObject = 262,                     ///< u16 object id of the HUD UI
  kGlobalUiInfoLoadingGroupObject = 264,            ///< u16 object id of the multiplayer loading group
  kGlobalUiInfoMarkerObject = 266,                  ///< u16 object id of the map marker
  kGlobalUiInfoRefreshSeconds = 268,                ///< f32 game-mode refresh interval
  kGlobalUiInfoThumbnails = 272,                    ///< UiThumbnailRow table
  kGlobalUiInfoStringKeys = 280,                    ///< UiStringKeyRow table
  kGlobalUiInfoCampsitePositions = 288,             ///< two positions of four floats (x, y, z, unread)
  kGlobalUiInfoNetHudObject = 320,                  ///< u16 object id of the multiplayer HUD UI
  kGlobalUiInfoCampsiteObject = 322,                ///< u16 object id of the campsite UI
  kGlobalUiInfoLoadingImages = 324,                 ///< UiLoadingImageRow table
  kGlobalUiInfoHints = 332,                         ///< UiHintRow table
  kGlobalUiInfoCharacterModels = 340,               ///< UiCharacterModelRow table
  kGlobalUiInfoHudTuning = 348,                     ///< GlobalUiHudTuning
  kGlobalUiInfoTraitNumbers = 424,                  ///< u16 trait-number table, by entry
  kGlobalUiInfoTeams = 432,                         ///< UiTeamRow table
  kGlobalUiInfoTeamObjectives = 440,                ///< UiTeamObjectiveRow table
  kGlobalUiInfoCountDown = 448,                     ///< UiCountDownThresholds
  kGlobalUiInfoChapters = 456,                      ///< UiChapterRow table
  kGlobalUiInfoContent = 464,                       ///< UiContentRow table
  kGlobalUiInfoConceptGroups = 472,                 ///< UiConceptGroup table
  kGlobalUiInfoVideoGroups = 480,                   ///< UiVideoGroup table
  kGlobalUiInfoCharacterGroups = 488,               ///< UiCharacterGroup table
  kGlobalUiInfoPublisherVideos = 496,               ///< UiPublisherVideoRow table
  kGlobalUiInfoCampsiteLocks = 504,                 ///< u16 symbols of the skills, salvage and fast-travel locks (then 2 unused)
  kGlobalUiInfoMapSettings = 512,                   ///< WorldMapSettingsRecord
  kGlobalUiInfoSize = 644,
};
inline constexpr uint32_t kGlobalUiInfoCampsitePositionCount = 2;
/// The campsite panels' locks, in the record's order.
enum CampsiteLock : uint32_t { kCampsiteLockSkills, kCampsiteLockSalvage, kCampsiteLockTravel, kCampsiteLockCount };
inline constexpr uint32_t kGlobalUiInfoPositionBytes = 16;
static_assert(kGlobalUiInfoCampsitePositions + kGlobalUiInfoCampsitePositionCount * kGlobalUiInfoPositionBytes ==
              kGlobalUiInfoNetHudObject);
static_assert(kGlobalUiInfoCampsiteObject + sizeof(uint16_t) == kGlobalUiInfoLoadingImages);
static_assert(kGlobalUiInfoHudTuning + sizeof(GlobalUiHudTuning) == kGlobalUiInfoTraitNumbers);
static_assert(kGlobalUiInfoCountDown + sizeof(UiCountDownThresholds) == kGlobalUiInfoChapters);
static_assert(kGlobalUiInfoMapSettings + sizeof(WorldMapSettingsRecord) == kGlobalUiInfoSize);

/// The HUD's tuning without a record: the reticle's spread steps, nothing else.
inline constexpr GlobalUiHudTuning kDefaultHudTuning = [] {
  GlobalUiHudTuning tuning{};
  tuning.spreadGrow = 3.0f;
  tuning.spreadShrink = 12.0f;
  tuning.spreadSpeedStep = 6.0f;
  return tuning;
}();
/// The trait number of an entry the list does not hold (no character has it).
inline constexpr uint16_t kGlobalUiNoTrait = 0xFFFF;

class GlobalUiInfo {
 public:
  /// The id answered for an object the record does not name.
  static constexpr uint16_t kNoObject = 0;
  static constexpr uint16_t kNoResource = 0;

  /// No record.
  GlobalUiInfo() = default;
  /// A checked view over a loaded record; invalid when the record is refused.
  GlobalUiInfo(const void* record, uint32_t size);
  bool IsValid() const { return base_ != nullptr; }

  /// The current view (none until the shell sets one).
  static const GlobalUiInfo& Current();
  static void SetCurrent(const GlobalUiInfo& info);

  uint16_t FrontEndObjectId() const { return Half(kGlobalUiInfoFrontEndObject); }
  uint16_t HudObjectId() const { return Half(kGlobalUiInfoHudObject); }
  uint16_t LoadingGroupObjectId() const { return Half(kGlobalUiInfoLoadingGroupObject); }
  uint16_t MarkerObjectId() const { return Half(kGlobalUiInfoMarkerObject); }
  uint16_t NetHudObjectId() const { return Half(kGlobalUiInfoNetHudObject); }
  uint16_t CampsiteObjectId() const { return Half(kGlobalUiInfoCampsiteObject); }
  /// The campsite panels' lock variables (persistent bools, true = locked), by
  /// kCampsiteLock...; 0 for none.
  uint16_t CampsiteLockSymbol(uint32_t lock) const {
    return lock < kCampsiteLockCount ? Half(kGlobalUiInfoCampsiteLocks + lock * sizeof(uint16_t)) : 0;
  }
  /// Seconds the loading screen shows a hint (and refreshes the game mode); 0 without a record.
  float GameModeRefreshSeconds() const;
  uint32_t LoadingImageCount() const { return loadingImageCount_; }
  /// A row below LoadingImageCount; its image text lies inside the record.
  const UiLoadingImageRow& LoadingImage(uint32_t index) const { return loadingImages_[index]; }
  uint32_t HintCount() const { return hintCount_; }
  /// A row below HintCount; its key text, and its image text when it has one, lie inside the record.
  const UiHintRow& Hint(uint32_t index) const { return hints_[index]; }
  /// True when a row offers the model id in a network game (multiplayer) or offline.
  bool IsCharacterModelAllowed(int32_t modelId, bool multiplayer) const;
  /// The thumbnail resource of a key in a language: the language's own row, else the row's;
  /// kNoResource when no row has the key.
  uint16_t FindThumbnail(int32_t key, int32_t language) const;
  /// Position 0 or 1 (x, y, z); false for another index or without a record.
  bool GetCampsitePosition(uint32_t index, float out[3]) const;
  uint32_t StringKeyCount() const { return stringKeyCount_; }
  /// A row below StringKeyCount; its key text lies inside the record.
  const UiStringKeyRow& StringKey(uint32_t index) const { return stringKeys_[index]; }
  /// The HUD's tuning; kDefaultHudTuning without a record.
  const GlobalUiHudTuning& HudTuning() const { return hudTuning_; }
  /// The trait number of a trait-number entry; kGlobalUiNoTrait past the list or without a record.
  uint16_t TraitNumber(uint32_t entry) const {
    return entry < traitNumberCount_ ? traitNumbers_[entry] : kGlobalUiNoTrait;
  }
  uint32_t TraitNumberCount() const { return traitNumberCount_; }
  /// The trait-number list (null when empty), for code below the menu manager.
  const uint16_t* TraitNumbers() const { return traitNumbers_; }
  uint32_t TeamCount() const { return teamCount_; }
  /// A row below TeamCount; its name text lies inside the record.
  const UiTeamRow& Team(uint32_t index) const { return teams_[index]; }
  uint32_t TeamObjectiveCount() const { return teamObjectiveCount_; }
  /// A row below TeamObjectiveCount; its texts lie inside the record.
  const UiTeamObjectiveRow& TeamObjective(uint32_t index) const { return teamObjectives_[index]; }
  /// The round countdown's thresholds; both 0 without a record.
  UiCountDownThresholds CountDownThresholds() const;
  uint32_t ChapterCount() const { return chapterCount_; }
  /// A row below ChapterCount; its level and start texts lie inside the record.
  const UiChapterRow& Chapter(uint32_t index) const { return chapters_[index]; }
  uint32_t ContentCount() const { return contentCount_; }
  /// A row below ContentCount; its pack mask text lies inside the record.
  const UiContentRow& Content(uint32_t index) const { return content_[index]; }
  /// The extras galleries' rows; a row below its count has its items, their pictures and
  /// every text they name inside the record.
  uint32_t ConceptGroupCount() const { return conceptGroupCount_; }
  const UiConceptGroup& ConceptGroup(uint32_t index) const { return conceptGroups_[index]; }
  uint32_t VideoGroupCount() const { return videoGroupCount_; }
  const UiVideoGroup& VideoGroup(uint32_t index) const { return videoGroups_[index]; }
  uint32_t CharacterGroupCount() const { return characterGroupCount_; }
  const UiCharacterGroup& CharacterGroup(uint32_t index) const { return characterGroups_[index]; }
  uint32_t PublisherVideoCount() const { return publisherVideoCount_; }
  /// A row below PublisherVideoCount; its name lies inside the record.
  const UiPublisherVideoRow& PublisherVideo(uint32_t index) const { return publisherVideos_[index]; }
  /// The world map's settings, their collectible groups inside the record; empty without one.
  const WorldMapSettings& MapSettings() const { return mapSettings_; }
  /// The map page's image while no discovered map has one; null for none.
  const char* DefaultMapImage() const { return defaultMapImage_; }
  /// The record viewed (null without one): a view of another record reads other galleries.
  const void* Record() const { return base_; }

 private:
  uint16_t Half(uint32_t offset) const;

  const uint8_t* base_ = nullptr;
  const UiThumbnailRow* thumbnails_ = nullptr;
  uint32_t thumbnailCount_ = 0;
  const UiStringKeyRow* stringKeys_ = nullptr;
  uint32_t stringKeyCount_ = 0;
  const UiLoadingImageRow* loadingImages_ = nullptr;
  uint32_t loadingImageCount_ = 0;
  const UiHintRow* hints_ = nullptr;
  uint32_t hintCount_ = 0;
  const UiCharacterModelRow* models_ = nullptr;
  uint32_t modelCount_ = 0;
  GlobalUiHudTuning hudTuning_ = kDefaultHudTuning;
  const uint16_t* traitNumbers_ = nullptr;
  uint32_t traitNumberCount_ = 0;
  const UiTeamRow* teams_ = nullptr;
  uint32_t teamCount_ = 0;
  const UiTeamObjectiveRow* teamObjectives_ = nullptr;
  uint32_t teamObjectiveCount_ = 0;
  const UiChapterRow* chapters_ = nullptr;
  uint32_t chapterCount_ = 0;
  const UiContentRow* content_ = nullptr;
  uint32_t contentCount_ = 0;
  const UiConceptGroup* conceptGroups_ = nullptr;
  uint32_t conceptGroupCount_ = 0;
  const UiVideoGroup* videoGroups_ = nullptr;
  uint32_t videoGroupCount_ = 0;
  const UiCharacterGroup* characterGroups_ = nullptr;
  uint32_t characterGroupCount_ = 0;
  const UiPublisherVideoRow* publisherVideos_ = nullptr;
  uint32_t publisherVideoCount_ = 0;
  WorldMapSettings mapSettings_;
  const char* defaultMapImage_ = nullptr;
};

}  // namespace zyn
