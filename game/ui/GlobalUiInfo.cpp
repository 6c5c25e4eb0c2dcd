/*
 * Turns the raw bytes of the record into a read-only view. The constructor checks fixed fields,
 * then tables, then what their rows point to, and holds the results in locals; members are written
 * only after the last check, so a refused record leaves the defaults of an empty view. Tables and
 * texts are not copied: the view and its copies point into the record, which must outlive them.
 * Queries at a fixed offset test base_, while searches over a table rely on its count being 0
 * without a record. One current view is shared through a global that SetCurrent overwrites.
 */
#include "game/ui/GlobalUiInfo.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace zyn {

namespace {

constexpr uint32_t kUiInfoCountWord = 4;  // after the address word
// Rows are read in place through typed pointers, so a table must start where their 32-bit members
// can be read. The trait-number table has to meet this too, though its entries are only 16 bits
// wide.
constexpr uint32_t kUiInfoAlignment = 4;

GlobalUiInfo g_currentGlobalUiInfo;  // main thread only

// Copying the bytes lets a value be read at any address, with no demand on alignment; T must be
// trivially copyable.
template <class T>
T ReadUiInfoAt(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// True when `count` entries of `entrySize` bytes at the address word lie aligned inside the
// record; an empty table passes whatever its address.
bool InsideUiInfo(const uint8_t* record, uint32_t size, uintptr_t at, uint32_t count, uint32_t entrySize) {
  if (count == 0) return true;
  const auto begin = reinterpret_cast<uintptr_t>(record);
  // The word is an absolute address, not an offset into the record. The first two tests keep the
  // subtraction from wrapping, and the product is taken in 64 bits because the count comes from
  // the data: 0x40000000 entries of 4 bytes would give 0 in 32 bits and pass. A table may end
  // exactly at the record's end.
  return at >= begin && at <= begin + size && static_cast<uint64_t>(count) * entrySize <= begin + size - at &&
         at % kUiInfoAlignment == 0;
}

// The table of the {address, count} pair at `pair`; false when it does not lie inside.
template <class Row>
bool UiInfoTableAt(const uint8_t* record, uint32_t size, uint32_t pair, const Row** rows, uint32_t* count) {
  // The caller must already know that the eight bytes of the pair lie in the record. For the
  // thumbnails, pair 272 reads the address at 272 and the count at 276.
  const uint32_t at = ReadUiInfoAt<uint32_t>(record + pair);
  const uint32_t n = ReadUiInfoAt<uint32_t>(record + pair + kUiInfoCountWord);
  // The outputs are written only after this test. An empty table yields null, since its address
  // was not checked and must not be followed.
  if (!InsideUiInfo(record, size, at, n, sizeof(Row))) return false;
  *rows = n == 0 ? nullptr : reinterpret_cast<const Row*>(static_cast<uintptr_t>(at));
  *count = n;
  return true;
}

// A text that starts inside the record and ends with a zero before its end.
bool TextInsideUiInfo(const uint8_t* record, uint32_t size, uintptr_t at) {
  const auto begin = reinterpret_cast<uintptr_t>(record);
  // A start at the very end is refused because even an empty text needs its zero byte. The search
  // below covers only the bytes left in the record, so a text without an end cannot lead it
  // outside.
  if (at < begin || at >= begin + size) return false;
  return std::memchr(reinterpret_cast<const void*>(at), 0, begin + size - at) != nullptr;
}

// A text word that is 0 (none) or names a text inside the record.
bool OptionalTextInsideUiInfo(const uint8_t* record, uint32_t size, uint32_t word) {
  // Zero has to be accepted first, as the range test would refuse it. Texts that must exist go
  // straight to TextInsideUiInfo, where a zero word refuses the whole record.
  return word == 0 || TextInsideUiInfo(record, size, word);
}

bool ImageInsideUiInfo(const uint8_t* record, uint32_t size, const UiGalleryImage& image) {
  return OptionalTextInsideUiInfo(record, size, image.image.Word());
}

// Every item of every group lies inside, with its texts and (concepts) its pictures.
bool ItemsInsideUiInfo(const uint8_t* record, uint32_t size, const UiConceptItem& item) {
  if (!ImageInsideUiInfo(record, size, item.unlockedThumbnail) || !ImageInsideUiInfo(record, size, item.lockedThumbnail) ||
      !InsideUiInfo(record, size, item.pictures.Word(), item.pictureCount, sizeof(UiConceptPicture)))
    return false;
  // The picture table was range-checked above, so its rows can be read here; with no pictures the
  // address is never followed.
  for (uint32_t p = 0; p < item.pictureCount; ++p)
    if (!ImageInsideUiInfo(record, size, item.pictures.Get()[p].image)) return false;
  return true;
}

bool ItemsInsideUiInfo(const uint8_t* record, uint32_t size, const UiVideoItem& item) {
  return OptionalTextInsideUiInfo(record, size, item.movie.Word()) && ImageInsideUiInfo(record, size, item.unlockedThumbnail) &&
         ImageInsideUiInfo(record, size, item.lockedThumbnail);
}

bool ItemsInsideUiInfo(const uint8_t* record, uint32_t size, const UiCharacterItem& item) {
  return OptionalTextInsideUiInfo(record, size, item.marker.Word()) && ImageInsideUiInfo(record, size, item.unlockedThumbnail) &&
         ImageInsideUiInfo(record, size, item.lockedThumbnail);
}

// Serves all three galleries: each group type has items and itemCount, and the item type picks the
// ItemsInsideUiInfo overload. One bad item fails the whole gallery, and with it the record.
template <class Group>
bool GalleryInsideUiInfo(const uint8_t* record, uint32_t size, uint32_t pair, const Group** groups, uint32_t* count) {
  if (!UiInfoTableAt(record, size, pair, groups, count)) return false;
  for (uint32_t g = 0; g < *count; ++g) {
    const Group& group = (*groups)[g];
    // Must come before the loop reads an item. The sizeof does not evaluate its operand, so
    // nothing is dereferenced yet; two concept items of 36 bytes need 72 bytes inside the record.
    if (!InsideUiInfo(record, size, group.items.Word(), group.itemCount, sizeof(*group.items.Get()))) return false;
    for (uint32_t i = 0; i < group.itemCount; ++i)
      if (!ItemsInsideUiInfo(record, size, group.items.Get()[i])) return false;
  }
  return true;
}

// The map settings at their offset: finite zoom and targeting floats, every collectible
// group and its rows inside the record, the default image a text inside it or none.
bool MapSettingsInsideUiInfo(const uint8_t* record, uint32_t size, WorldMapSettings* settings, const char** image) {
  // Works on a local copy of the fixed part; the group and row tables stay in the record and are
  // only pointed to.
  WorldMapSettingsRecord stored;
  std::memcpy(&stored, record + kGlobalUiInfoMapSettings, sizeof stored);
  for (float value : stored.zoomFloats)
    if (!std::isfinite(value)) return false;
  for (float value : stored.targetingFloats)
    if (!std::isfinite(value)) return false;
  if (!OptionalTextInsideUiInfo(record, size, stored.defaultMapImage.Word())) return false;
  static_assert(std::size(stored.collectibles) == WorldMapSettings::kCollectibleLists);
  for (uint32_t list = 0; list < WorldMapSettings::kCollectibleLists; ++list) {
    const WorldMapSettingsRecord::GroupTable& table = stored.collectibles[list];
    if (!InsideUiInfo(record, size, table.groups.Word(), table.count, sizeof(MapCollectibleGroup))) return false;
    const MapCollectibleGroup* groups = table.count == 0 ? nullptr : table.groups.Get();
    for (uint32_t g = 0; g < table.count; ++g)
      if (!InsideUiInfo(record, size, groups[g].rows.Word(), groups[g].count, sizeof(MapCollectibleRow))) return false;
    // Filled list by list, so a later list that fails leaves settings half written. The caller
    // passes a local and drops it on false.
    settings->collectibles[list] = {groups, table.count};
  }
  std::memcpy(settings->zoomIntegers, stored.zoomIntegers, sizeof settings->zoomIntegers);
  std::memcpy(settings->zoomFloats, stored.zoomFloats, sizeof settings->zoomFloats);
  std::memcpy(settings->targetingIntegers, stored.targetingIntegers, sizeof settings->targetingIntegers);
  std::memcpy(settings->targetingFloats, stored.targetingFloats, sizeof settings->targetingFloats);
  settings->drelmHintTrait = stored.drelmHintTrait;
  settings->mapRevealTrait = stored.mapRevealTrait;
  settings->collectibleScope = stored.collectibleScope;
  settings->specialRegions[0] = stored.specialRegions[0];
  settings->specialRegions[1] = stored.specialRegions[1];
  settings->travelGate = {stored.travelGateScope, stored.travelGateSymbol};
  settings->scrollSoundId = stored.scrollSoundId;
  *image = stored.defaultMapImage.Get();
  return true;
}

}  // namespace

GlobalUiInfo::GlobalUiInfo(const void* record, uint32_t size) {
  const auto* bytes = static_cast<const uint8_t*>(record);
  // This one size test covers every read at a fixed offset below. Returning early leaves base_
  // null, which is what IsValid reports as refused.
  if (bytes == nullptr || size < kGlobalUiInfoSize) return;
  // Timers and placements are set from these: no infinity, no NaN, no negative interval.
  const float refresh = ReadUiInfoAt<float>(bytes + kGlobalUiInfoRefreshSeconds);
  if (!std::isfinite(refresh) || refresh < 0.0f) return;
  for (uint32_t i = 0; i < kGlobalUiInfoCampsitePositionCount * 3; ++i) {
    // The index runs over x, y and z only and steps over each position's fourth float: i = 4 is
    // position 1, component 1, at 288 + 16 + 4 = 308.
    const uint32_t at = kGlobalUiInfoCampsitePositions + (i / 3) * kGlobalUiInfoPositionBytes + (i % 3) * sizeof(float);
    if (!std::isfinite(ReadUiInfoAt<float>(bytes + at))) return;
  }
  const UiThumbnailRow* thumbnails = nullptr;
  uint32_t thumbnailCount = 0;
  const UiStringKeyRow* keys = nullptr;
  uint32_t keyCount = 0;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoThumbnails, &thumbnails, &thumbnailCount)) return;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoStringKeys, &keys, &keyCount)) return;
  const UiLoadingImageRow* images = nullptr;
  uint32_t imageCount = 0;
  const UiHintRow* hints = nullptr;
  uint32_t hintCount = 0;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoLoadingImages, &images, &imageCount)) return;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoHints, &hints, &hintCount)) return;
  const UiCharacterModelRow* models = nullptr;
  uint32_t modelCount = 0;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoCharacterModels, &models, &modelCount)) return;
  GlobalUiHudTuning tuning;
  std::memcpy(&tuning, bytes + kGlobalUiInfoHudTuning, sizeof tuning);
  // Only the leading 15 floats, 60 bytes, are tested; the trait numbers and flags behind them are
  // integers, for which finiteness means nothing.
  for (uint32_t i = 0; i < kGlobalUiHudTuningFloats; ++i)
    if (!std::isfinite(ReadUiInfoAt<float>(bytes + kGlobalUiInfoHudTuning + i * sizeof(float)))) return;
  const uint16_t* traitNumbers = nullptr;
  uint32_t traitNumberCount = 0;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoTraitNumbers, &traitNumbers, &traitNumberCount)) return;
  const UiTeamRow* teams = nullptr;
  uint32_t teamCount = 0;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoTeams, &teams, &teamCount)) return;
  // Rows are visited only once their table is known to lie inside. The name is required, so a zero
  // word refuses the record.
  for (uint32_t i = 0; i < teamCount; ++i)
    if (!TextInsideUiInfo(bytes, size, teams[i].name.Word())) return;
  const UiTeamObjectiveRow* objectives = nullptr;
  uint32_t objectiveCount = 0;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoTeamObjectives, &objectives, &objectiveCount)) return;
  for (uint32_t i = 0; i < objectiveCount; ++i)
    if (!InsideUiInfo(bytes, size, objectives[i].texts.Word(), objectives[i].textCount, sizeof(UiTeamObjectiveText)))
      return;
  const UiChapterRow* chapters = nullptr;
  uint32_t chapterCount = 0;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoChapters, &chapters, &chapterCount)) return;
  for (uint32_t i = 0; i < chapterCount; ++i)
    if (!TextInsideUiInfo(bytes, size, chapters[i].level.Word()) || !TextInsideUiInfo(bytes, size, chapters[i].startText.Word()))
      return;
  const UiContentRow* content = nullptr;
  uint32_t contentCount = 0;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoContent, &content, &contentCount)) return;
  for (uint32_t i = 0; i < contentCount; ++i)
    if (!TextInsideUiInfo(bytes, size, content[i].packMask.Word())) return;
  const UiConceptGroup* concepts = nullptr;
  uint32_t conceptCount = 0;
  const UiVideoGroup* videos = nullptr;
  uint32_t videoCount = 0;
  const UiCharacterGroup* characters = nullptr;
  uint32_t characterCount = 0;
  if (!GalleryInsideUiInfo(bytes, size, kGlobalUiInfoConceptGroups, &concepts, &conceptCount)) return;
  if (!GalleryInsideUiInfo(bytes, size, kGlobalUiInfoVideoGroups, &videos, &videoCount)) return;
  if (!GalleryInsideUiInfo(bytes, size, kGlobalUiInfoCharacterGroups, &characters, &characterCount)) return;
  const UiPublisherVideoRow* publisherVideos = nullptr;
  uint32_t publisherVideoCount = 0;
  if (!UiInfoTableAt(bytes, size, kGlobalUiInfoPublisherVideos, &publisherVideos, &publisherVideoCount)) return;
  for (uint32_t i = 0; i < publisherVideoCount; ++i)
    if (!TextInsideUiInfo(bytes, size, publisherVideos[i].name.Word())) return;
  for (uint32_t i = 0; i < imageCount; ++i)
    if (!TextInsideUiInfo(bytes, size, images[i].image.Word())) return;
  for (uint32_t i = 0; i < hintCount; ++i) {
    if (!TextInsideUiInfo(bytes, size, hints[i].textKey.Word())) return;
    // The picture is optional, unlike the key text above.
    if (hints[i].image.Word() != 0 && !TextInsideUiInfo(bytes, size, hints[i].image.Word())) return;
  }
  // Checking each row's language table here lets FindThumbnail walk it later without tests of its
  // own.
  for (uint32_t i = 0; i < thumbnailCount; ++i)
    if (!InsideUiInfo(bytes, size, thumbnails[i].languages.Word(), thumbnails[i].languageCount,
                      sizeof(UiThumbnailLanguageRow)))
      return;
  for (uint32_t i = 0; i < keyCount; ++i)
    if (!TextInsideUiInfo(bytes, size, keys[i].key.Word())) return;
  WorldMapSettings mapSettings;
  const char* defaultMapImage = nullptr;
  if (!MapSettingsInsideUiInfo(bytes, size, &mapSettings, &defaultMapImage)) return;
  // Nothing can fail from here on, so the members change together. A new check belongs above this
  // line, or a refused record could leave a partly filled view.
  mapSettings_ = mapSettings;
  defaultMapImage_ = defaultMapImage;
  base_ = bytes;
  thumbnails_ = thumbnails;
  thumbnailCount_ = thumbnailCount;
  stringKeys_ = keys;
  stringKeyCount_ = keyCount;
  loadingImages_ = images;
  loadingImageCount_ = imageCount;
  hints_ = hints;
  hintCount_ = hintCount;
  models_ = models;
  modelCount_ = modelCount;
  // Held by value, unlike the tables; without a valid record the member keeps kDefaultHudTuning.
  hudTuning_ = tuning;
  traitNumbers_ = traitNumbers;
  traitNumberCount_ = traitNumberCount;
  teams_ = teams;
  teamCount_ = teamCount;
  teamObjectives_ = objectives;
  teamObjectiveCount_ = objectiveCount;
  chapters_ = chapters;
  chapterCount_ = chapterCount;
  content_ = content;
  contentCount_ = contentCount;
  conceptGroups_ = concepts;
  conceptGroupCount_ = conceptCount;
  videoGroups_ = videos;
  videoGroupCount_ = videoCount;
  characterGroups_ = characters;
  characterGroupCount_ = characterCount;
  publisherVideos_ = publisherVideos;
  publisherVideoCount_ = publisherVideoCount;
}

// Rows for the same model add up: {7, 1} and {7, 2} allow model 7 both offline and in multiplayer.
// Ids outside 16 bits match no row, and without a record the answer is false.
bool GlobalUiInfo::IsCharacterModelAllowed(int32_t modelId, bool multiplayer) const {
  const uint16_t game = multiplayer ? kUiModelMultiplayer : kUiModelSinglePlayer;
  for (uint32_t i = 0; i < modelCount_; ++i)
    if (models_[i].modelId == modelId && (models_[i].games & game) != 0) return true;
  return false;
}

const GlobalUiInfo& GlobalUiInfo::Current() { return g_currentGlobalUiInfo; }

// Overwrites the object that Current refers to, so references already held see the new view, while
// row pointers taken earlier still point into the old record.
void GlobalUiInfo::SetCurrent(const GlobalUiInfo& info) { g_currentGlobalUiInfo = info; }

// The offset is not checked, so callers must stay below the record's fixed size.
// CampsiteLockSymbol bounds its index first: lock 2 reads at 504 + 4 = 508.
uint16_t GlobalUiInfo::Half(uint32_t offset) const {
  return base_ == nullptr ? kNoObject : ReadUiInfoAt<uint16_t>(base_ + offset);
}

// A valid record may hold 0 as well, so use IsValid to tell whether there is one.
float GlobalUiInfo::GameModeRefreshSeconds() const {
  return base_ == nullptr ? 0.0f : ReadUiInfoAt<float>(base_ + kGlobalUiInfoRefreshSeconds);
}

// If key 5 has resource 10 and a language row {2, 21}, language 2 gets 21 and language 3 gets 10.
uint16_t GlobalUiInfo::FindThumbnail(int32_t key, int32_t language) const {
  for (uint32_t i = 0; i < thumbnailCount_; ++i) {
    const UiThumbnailRow& row = thumbnails_[i];
    if (row.key != key) continue;
    for (uint32_t l = 0; l < row.languageCount; ++l)
      if (row.languages.Get()[l].language == language) return row.languages.Get()[l].resourceId;
    // The first row with the key decides; a later duplicate is not searched, even if it has the
    // language.
    return row.resourceId;
  }
  return kNoResource;
}

UiCountDownThresholds GlobalUiInfo::CountDownThresholds() const {
  return base_ == nullptr ? UiCountDownThresholds{0, 0} : ReadUiInfoAt<UiCountDownThresholds>(base_ + kGlobalUiInfoCountDown);
}

// On false, out is left untouched. Index 1 copies the 12 bytes from 288 + 16 = 304.
bool GlobalUiInfo::GetCampsitePosition(uint32_t index, float out[3]) const {
  if (base_ == nullptr || index >= kGlobalUiInfoCampsitePositionCount) return false;
  std::memcpy(out, base_ + kGlobalUiInfoCampsitePositions + index * kGlobalUiInfoPositionBytes, 3 * sizeof(float));
  return true;
}

}  // namespace zyn
