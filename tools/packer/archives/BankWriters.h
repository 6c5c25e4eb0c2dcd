#pragma once
// Writers of the data records the game keeps resident: the general bank (attach offsets,
// action maps, response curves), the game-flow data (game modes with their maps, rules and
// level tables, camps, regions)
// and the progression data (award levels, traits, upgrade lists, special ids and the 12-byte
// records). Each fills an object's record and its pointer
// words (packer::ObjectContents), in the layouts of game/shell/data.
//
//   packer::GameFlowSource flow;
//   flow.modes.push_back({.mode = 1, .displayNameId = 410});
//   flow.modes.back().maps.push_back({.unitId = 7, .type = zyn::kMapListedAlways});
//   packer::ObjectContents object = ...;  packer::WriteGameFlowRecord(flow, &object);

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/resources/GeneralBankRenderRecord.h"
#include "tools/packer/ConductorSettingsWriter.h"
#include "tools/packer/archives/ObjectFileWriter.h"

namespace packer {

struct AttachOffset {
  uint32_t offset;  // byte offset in the bank's record (36 to 180)
  float value[3];
};

/// A screen effect's material named by the render record: its word's byte offset among the
/// screen effects' words and the material's resource id.
struct RenderRecordMaterial {
  uint32_t offset;
  uint32_t materialId;
};

struct GeneralBankSource {
  std::vector<AttachOffset> attachOffsets;
  std::vector<std::vector<uint8_t>> actionMaps;  // stored action maps (InputActionMapWriter)
  std::vector<std::vector<uint8_t>> curves;      // 64 samples each
  uint32_t materialIds[2] = {0, 0};              // material resource ids; 0: none
  uint32_t globalsSection = 0;                   // script section of the game-globals class
  uint32_t scriptSymbols[3] = {0, 0, 0};         // package, instance class, game-base class
  uint32_t defaultScriptSection = 0;             // script section of instances that name none
  uint32_t defaultInstanceClass = 0;             // symbol of the default instance class
  uint32_t conductorSettingsId = 0;              // design-data id of the conductor's settings; 0: none
  ConductorSettingsSource conductor;             // the settings, carried by the bank's file
  // The render record's occlusion-query resources (render model and material resource ids;
  // all 0: the bank carries no render record).
  uint32_t queryModelId = 0;
  uint32_t queryMaterialIds[2] = {0, 0};
  uint32_t secondQueryModelId = 0;
  uint32_t secondQueryMaterialId = 0;
  uint32_t subsurfaceMaterialIds[2] = {0, 0};  // flagged and other skin's materials; 0: none
  // The light shader set: its point, spot and box volume models and its materials by index
  // (render model and material resource ids; 0: none).
  uint32_t lightVolumeModelIds[zyn::kRenderRecordLightVolumeModelCount] = {};
  uint32_t lightMaterialIds[zyn::kRenderRecordLightMaterialCount] = {};
  std::vector<RenderRecordMaterial> screenEffectMaterials;  // the screen effects' words that name materials
  // The offscreen alpha composite's two floats, and the light rig's three light descriptors
  // and view settings as stored (empty: left zero).
  float offscreenDepthScale = 0.0f;
  float offscreenDepthRange = 0.0f;
  std::vector<uint8_t> rigLights = {};  // kRigLightCount descriptors or none
  std::vector<uint8_t> rigView = {};    // one view settings record or none
};

struct MapSource {
  uint16_t unitId = 0;
  uint16_t resourceId = 0;
  uint32_t type = 1;
  int16_t displayNameId = 0;
  int16_t secondNameId = 0;
  std::string contentName;  // empty: the game's own
  uint32_t contentFlag = 0;
};

/// A level of a game mode's level table: the experience that reaches it, its skill points.
struct LevelSource {
  uint32_t threshold = 0;
  uint32_t skillPoints = 0;
};

struct GameModeSource {
  uint32_t mode = 0;
  int16_t displayNameId = 0;
  uint32_t roundTimeLimit = 0;
  uint16_t endScreenA = 0xFFFF;
  uint16_t endScreenB = 0xFFFF;
  std::vector<MapSource> maps;
  bool hasRules = false;
  uint16_t mainResourceId = 0;
  std::vector<uint16_t> resourceIds;
  // Objective records of the rules, each of its list's record size.
  std::vector<std::vector<uint8_t>> primaryObjectives = {};
  std::vector<std::vector<uint8_t>> challengeObjectives = {};
  std::vector<std::vector<uint8_t>> secondPrimaryObjectives = {};
  std::vector<std::vector<uint8_t>> tutorials = {};
  std::vector<LevelSource> levels = {};
  int32_t maxPrestige = 0;
};

/// A single-player region: its key and flags, totals and caps, stages {stage, value 1, value 2,
/// quotas of loot types 3-5, last pacing step} and pacing steps {item key, drops, span}.
struct RegionSource {
  uint32_t key = 0;
  int16_t nameTextId = 0;
  uint8_t countsForCompletion = 0;
  uint32_t flags = 0;
  uint32_t totals[7] = {};
  uint32_t lootCaps[3] = {};
  struct Stage {
    int32_t stage;
    uint32_t value1;
    uint32_t value2;
    int32_t quotas[3];
    int32_t lastPacingStep;
  };
  std::vector<Stage> stages = {};
  struct Pacing {
    uint32_t item;
    uint32_t dropCount;
    uint32_t span;
  };
  std::vector<Pacing> pacing = {};
};

/// An area map of the world map; its camp and region lists stay empty.
struct WorldMapSource {
  uint16_t mapId = 0;
  uint32_t mapNumber = 0;
  uint16_t cornerA = 0;
  uint16_t cornerB = 0;
  bool initiallyDiscovered = false;
  std::string imageName = "null";
};

/// A camp of the camp table; latitude and longitude "-" for none.
struct CampSource {
  uint32_t campId = 0;
  int32_t campsiteNumber = 0;
  uint16_t nameTextKey = 0;
  std::string latitude = "-";
  std::string longitude = "-";
  float mapX = 0.0f;
  float mapY = 0.0f;
  int32_t initialState = 0;
  bool crypt = false;
  uint16_t markerUnit = 0;  ///< the unit of its campsite (0: none given)
};

struct GameFlowSource {
  std::vector<GameModeSource> modes;
  std::vector<CampSource> camps = {};  // "camps COUNT" adds zeroed ones
  std::vector<RegionSource> regions = {};
  std::vector<WorldMapSource> worldMaps = {};
  std::vector<std::pair<int32_t, int32_t>> keyValues = {};  // {key, value}
};

struct ProgressionEntry {
  uint32_t id;
  uint32_t words[2];
};

/// An award level; its key is made from the award name (none when the name is empty).
struct ProgressionLevelSource {
  int32_t kind = 131;  // 131: an empty entry
  int32_t values[3] = {0, 0, 0};
  std::string award;
  // The award record 32 bytes into the entry (its id is the award's key above).
  uint32_t targetCount = 0;
  int32_t experience = 0;
  int32_t health = 0;
  int32_t meter = 0;
  bool experienceOnCompletion = false;
  bool healthOnCompletion = false;
  bool meterOnCompletion = false;
  bool countInGameFlow = false;
  int32_t context = 0;
  std::vector<std::pair<int32_t, bool>> conditions = {};  // {trait, negate}
  int16_t bonusNameId = 0;
  // What the profile shows and unlocks when the award is earned.
  uint16_t nameText = 0;
  uint16_t descriptionText = 0;
  uint16_t unlockItem = 0xFFFF;  // 0xFFFF: none
  uint32_t achievementId = 131;  // 131: no store achievement and no achievement bit
  int32_t rewardId = -1;         // -1: the award names no reward
};

/// An achievement: the bit its id sets in its award list's achievement word, and the text a
/// social post carries (empty: none).
struct ProgressionAchievementSource {
  uint32_t id = 0;
  uint32_t bitIndex = 0;
  std::string text;
};

/// A trait: category and tier place it, the prerequisite is a trait index (-1 none).
struct ProgressionTraitSource {
  uint16_t nameId = 0;
  int32_t category = 0;
  int32_t type = 0;
  int32_t tier = 0;
  int32_t prerequisite = -1;
  bool doNotRecord = false;
  std::string name;  // empty: no name text
  int32_t skillPointCost = 0;
  int32_t salvageCost = 0;
  int32_t otherCost = 0;  // of the ammunition without a name
  uint16_t outfitId = 0xFFFF;  // an outfit item's outfit; 0xFFFF: none
  uint32_t skillMasks[2] = {};
  int16_t challengeAngle = 0;  ///< degrees
  /// Its presentation on the tutorial skills screen: title and description keys, the seconds
  /// a picture shows, and the pictures' image kinds and names.
  uint16_t titleText = 0;
  uint16_t descriptionText = 0;
  float pictureInterval = 0.0f;
  std::vector<std::pair<int32_t, std::string>> pictures = {};
  /// The weapon model's named floats an upgrade sets: {symbol id, value}.
  std::vector<std::pair<uint16_t, float>> modelParts = {};
};

/// The upgrade list of a weapon kind and the kind's localized name id.
struct ProgressionUpgradeSource {
  uint16_t nameId = 0;
  std::vector<uint16_t> traits;  // at most 255
};

struct ProgressionSource {
  std::vector<ProgressionLevelSource> levels[2];
  std::vector<ProgressionTraitSource> traits;
  uint32_t record56Count = 0;  // zeroed 56-byte records
  uint32_t mpDataId = 0;
  /// The lists of kinds 14, 2, 0, 1, 3 (the record's order).
  ProgressionUpgradeSource upgrades[5];
  uint16_t specialTrait1 = 0;
  uint8_t setting48 = 0;
  uint16_t traitValue50 = 0;
  uint16_t specialTrait2 = 0;
  uint8_t setting54 = 0;
  uint16_t defaultOutfit = 0;
  uint16_t achievementTrait = 0;
  uint16_t instinctTrait = 0xFFFF;  ///< none unless a value line names one
  std::vector<ProgressionEntry> entries;  // the 12-byte records
  std::vector<ProgressionAchievementSource> achievements = {};
};

/// The general bank's record into the object (record, pointers, material words).
void WriteGeneralBankRecord(const GeneralBankSource& bank, ObjectContents* object);
/// The game-flow data's record into the object.
void WriteGameFlowRecord(const GameFlowSource& flow, ObjectContents* object);
/// The progression record into the object; false (nothing written) when an upgrade list
/// holds more than 255 traits.
bool WriteProgressionRecord(const ProgressionSource& source, ObjectContents* object);

}  // namespace packer
