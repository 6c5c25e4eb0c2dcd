#pragma once
// Writes the global UI information record as the game reads it (GlobalUiInfo): the fixed
// part with the object ids, the refresh interval and the campsite positions, then the
// thumbnail rows with their per-language rows, the string-key rows with their texts and the
// other tables down to the extras galleries' rows, each table reached through a pointer word, and
// the collectible catalogue's sets and records.
//
//   packer::GlobalUiInfoSource info;
//   info.hudObject = 31;
//   info.stringKeys = {{"MENU_START", 12}};
//   packer::ByteLayout record = packer::GlobalUiInfoRecord(info);

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "game/ui/GlobalUiInfo.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/objects/ui/UiCollectibleCatalogueWriter.h"
#include "tools/packer/objects/ui/UiMapSettingsWriter.h"

namespace packer {

struct UiThumbnailLanguageSource {
  int32_t language = 0;
  uint16_t resourceId = 0;
};

struct UiThumbnailSource {
  int32_t key = 0;
  uint16_t resourceId = 0;
  std::vector<UiThumbnailLanguageSource> languages;
};

struct UiStringKeySource {
  std::string key;
  int32_t stringId = 0;
};

struct UiLoadingImageSource {
  int32_t gameMode = 0;
  std::string image;
};

struct UiHintSource {
  std::string textKey;
  int32_t gameMode = -1;
  int32_t team = -1;
  uint32_t unlockProgress = 0;
  std::string image;  ///< empty: none
};

struct UiCharacterModelSource {
  uint16_t modelId = 0;
  uint16_t games = 0;  ///< kUiModelSinglePlayer | kUiModelMultiplayer
};

struct UiTeamSource {
  int32_t team = 0;
  std::string name;
  int32_t textId = 0;
};

struct UiTeamObjectiveTextSource {
  uint16_t stringId = 0;
  uint16_t teamIndex = 0;
};

struct UiTeamObjectiveSource {
  int32_t gameMode = 0;
  std::vector<UiTeamObjectiveTextSource> texts;
};

struct UiChapterSource {
  uint16_t nameStringId = 0;
  std::string level;
  std::string startText;
};

struct UiContentSource {
  std::string packMask;
  uint32_t featureMask = 0;
  uint16_t stringId = 0;
};

/// What every gallery item carries: its three texts, its thumbnails (empty: none) and the
/// profile's unlock number.
struct UiGalleryItemSource {
  uint16_t texts[3] = {};
  std::string unlockedThumbnail;
  std::string lockedThumbnail;
  uint16_t unlockNumber = 0;
};

struct UiConceptPictureSource {
  std::string image;
  uint16_t captionText = 0;
  uint32_t sound = 0;
};

struct UiConceptItemSource : UiGalleryItemSource {
  std::vector<UiConceptPictureSource> pictures;
};

struct UiVideoItemSource : UiGalleryItemSource {
  std::string movie;
};

struct UiCharacterItemSource : UiGalleryItemSource {
  uint32_t objectId = 0;
  uint16_t spawnValue = 0;
  std::string marker;  ///< empty: none
  int32_t cameraValue = 0;
};

template <class Item>
struct UiGalleryGroupSource {
  uint16_t titleText = 0;
  std::vector<Item> items;
};

struct UiCharacterGroupSource : UiGalleryGroupSource<UiCharacterItemSource> {
  uint16_t unit = 0;
  int32_t part = zyn::kUiCharacterGroupNoPart;
};

struct UiPublisherVideoSource {
  std::string name;
  uint16_t textIds[3] = {};
  bool enabled = false;
};

/// A round's countdown shows in its last ten seconds and closes the screen when it runs out.
inline constexpr int32_t kDefaultCountDownShowSeconds = 10;
inline constexpr int32_t kDefaultCountDownCloseSeconds = 0;

struct GlobalUiInfoSource {
  uint16_t frontEndObject = 0;
  uint16_t hudObject = 0;
  uint16_t loadingGroupObject = 0;
  uint16_t markerObject = 0;
  float refreshSeconds = 0.0f;
  std::vector<UiThumbnailSource> thumbnails;
  std::vector<UiStringKeySource> stringKeys;
  float campsitePositions[2][3] = {};
  uint16_t netHudObject = 0;
  uint16_t campsiteObject = 0;
  uint16_t campsiteLocks[zyn::kCampsiteLockCount] = {};  ///< symbol ids: skills, salvage, fast travel
  std::vector<UiLoadingImageSource> loadingImages;
  std::vector<UiHintSource> hints;
  std::vector<UiCharacterModelSource> characterModels;
  zyn::GlobalUiHudTuning hudTuning = zyn::kDefaultHudTuning;
  std::vector<uint16_t> traitNumbers;  ///< by entry; entries never set hold zyn::kGlobalUiNoTrait
  std::vector<UiTeamSource> teams;
  std::vector<UiTeamObjectiveSource> teamObjectives;  ///< one row a game mode
  zyn::UiCountDownThresholds countDown = {kDefaultCountDownShowSeconds, kDefaultCountDownCloseSeconds};
  std::vector<UiChapterSource> chapters;  ///< in the chapter select's order
  std::vector<UiContentSource> content;
  std::vector<UiGalleryGroupSource<UiConceptItemSource>> conceptGroups;
  std::vector<UiGalleryGroupSource<UiVideoItemSource>> videoGroups;
  std::vector<UiCharacterGroupSource> characterGroups;
  std::vector<UiPublisherVideoSource> publisherVideos;
  UiMapSettingsSource mapSettings;
  UiCollectibleCatalogueSource collectibles;
};

ByteLayout GlobalUiInfoRecord(const GlobalUiInfoSource& info);

/// Reads one line of a "record ui-info" object source: front-end-object ID, hud-object ID,
/// loading-group-object ID, marker-object ID, game-mode-refresh SECONDS, thumbnail KEY
/// RESOURCE [LANGUAGE:RESOURCE ...], string-key KEY STRING-ID, campsite-position 0|1 X Y Z,
/// net-hud-object ID, campsite-object ID, campsite-locks SKILLS SALVAGE TRAVEL (symbol ids), loading-image MODE NAME, hint KEY MODE TEAM
/// PROGRESS [IMAGE] (mode and team -1: any), character-model ID single|multi|both,
/// hud-tuning NAME VALUE (NAME one of HudTuningNames), trait-number ENTRY NUMBER, team ID NAME
/// TEXT-ID, team-objective MODE STRING-ID TEAM-INDEX (the mode's row grows by the text),
/// countdown-thresholds SHOW CLOSE (whole seconds left, CLOSE not above SHOW), chapter
/// STRING-ID LEVEL START-TEXT, content PACK-MASK FEATURE-MASK STRING-ID; the galleries' rows
/// and items, each item in the row above it and each picture in the item above it:
/// concept-group TITLE, concept TEXT TEXT TEXT UNLOCK UNLOCKED-THUMB LOCKED-THUMB,
/// concept-picture IMAGE CAPTION SOUND, video-group TITLE, video MOVIE TEXT TEXT TEXT UNLOCK
/// UNLOCKED-THUMB LOCKED-THUMB, character-group TITLE UNIT PART (-1: none), character OBJECT
/// SPAWN MARKER CAMERA TEXT TEXT TEXT UNLOCK UNLOCKED-THUMB LOCKED-THUMB (a name "-": none);
/// publisher-video NAME TEXT TEXT TEXT enabled|disabled; the world map's "map-" lines
/// (UiMapSettingsWriter.h); the collectible catalogue's "collectible" lines
/// (UiCollectibleCatalogueWriter.h).
/// False with a problem when the line is wrong.
bool ReadGlobalUiInfoLine(const std::string& keyword, std::istream& in, GlobalUiInfoSource* info, std::string* problem);

}  // namespace packer
