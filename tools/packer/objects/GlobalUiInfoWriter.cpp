/*
 * Reads the global UI statements of a source into a GlobalUiInfoSource and lays that source out as
 * one binary record. ReadGlobalUiInfoLine takes one statement at a time, trying its own keywords
 * first and then the gallery, map and collectible readers. GlobalUiInfoRecord then writes a fixed
 * header and appends the tables behind it, linked by {address, count} pairs in the header and in
 * rows. Places in the layout are kept as offsets, which stay valid while it grows. Gallery items
 * and pictures join the last group or item read, so the order of those lines matters.
 */
#include "tools/packer/objects/GlobalUiInfoWriter.h"

#include <cstdint>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "game/ui/GlobalUiInfo.h"
#include "game/ui/ImageRegistry.h"

namespace packer {

namespace {

// Byte offset of the count within an {address, count} pair: the address word is at +0, the count
// at +4.
constexpr uint32_t kUiTableCountWord = 4;  // after a table's address word
// Numbers stored in 16 bits are mostly read into 32 bits and compared with this, so that 70000 is
// refused and not cut down to 4464.
constexpr uint32_t kMaxUiResourceId = 0xFFFF;

// Gives the readers a one-statement refusal: the message is set and the false result can be
// returned directly.
bool RefuseUiInfoLine(std::string* problem, const std::string& text) {
  *problem = text;
  return false;
}

// Looks for one more word, so trailing spaces are accepted. It uses up that word and also reports
// the end on a stream that has already failed; callers therefore test their values first and call
// this last.
bool UiInfoLineEnds(std::istream& in) {
  std::string rest;
  return !(in >> rest);
}

// Reads the last value of a line, since anything after the number refuses it. The id is written
// only on success, so a refused line keeps the earlier one.
bool ReadUiObjectId(std::istream& in, uint16_t* id) {
  uint32_t value = 0;
  if (!(in >> value) || value > kMaxUiResourceId || !UiInfoLineEnds(in)) return false;
  *id = static_cast<uint16_t>(value);
  return true;
}

// "ID single|multi|both".
bool ReadUiModelGames(std::istream& in, uint16_t* id, std::string* games) {
  uint32_t value = 0;
  if (!(in >> value >> *games) || value > kMaxUiResourceId || !UiInfoLineEnds(in)) return false;
  // The caller treats every word other than single and multi as both, so a misspelt word has to be
  // stopped here.
  if (*games != "single" && *games != "multi" && *games != "both") return false;
  *id = static_cast<uint16_t>(value);
  return true;
}

// "LANGUAGE:RESOURCE".
bool ParseUiLanguageRow(const std::string& text, UiThumbnailLanguageSource* row) {
  int32_t language = 0;
  uint32_t resource = 0;
  int used = 0;
  // %n stores how many characters were used and is not counted in the result of 2. Comparing it
  // with the length refuses trailing text: "2:150" uses 5 of 5 characters, "2:150x" only 5 of 6.
  if (std::sscanf(text.c_str(), "%d:%u%n", &language, &resource, &used) != 2 || static_cast<size_t>(used) != text.size() ||
      resource > kMaxUiResourceId)
    return false;
  *row = {language, static_cast<uint16_t>(resource)};
  return true;
}

// The "hud-tuning" names and where each value lies in the tuning.
enum class HudTuningKind { kFloat, kHalf, kByte };
// Ties a source name to a byte offset in the tuning and to the width of the value stored there.
struct HudTuningName {
  const char* name;
  size_t offset;
  HudTuningKind kind;
};
// The kind must match the width of the field, because ReadHudTuning copies bytes and never sees
// the field's type. Offsets with an added number reach later array elements: targetUseTraits + 4
// is the third 16-bit trait.
constexpr HudTuningName kHudTuningNames[] = {
    {"spread-grow", offsetof(zyn::GlobalUiHudTuning, spreadGrow), HudTuningKind::kFloat},
    {"spread-shrink", offsetof(zyn::GlobalUiHudTuning, spreadShrink), HudTuningKind::kFloat},
    {"spread-speed-step", offsetof(zyn::GlobalUiHudTuning, spreadSpeedStep), HudTuningKind::kFloat},
    {"reticle-fade", offsetof(zyn::GlobalUiHudTuning, reticleFadeSeconds), HudTuningKind::kFloat},
    {"instinct-horizontal-angle", offsetof(zyn::GlobalUiHudTuning, instinctAngles), HudTuningKind::kFloat},
    {"instinct-vertical-angle", offsetof(zyn::GlobalUiHudTuning, instinctAngles) + 4, HudTuningKind::kFloat},
    {"object-indicator-range", offsetof(zyn::GlobalUiHudTuning, objectIndicatorRange), HudTuningKind::kFloat},
    {"enemy-marker-range", offsetof(zyn::GlobalUiHudTuning, enemyMarkerRange), HudTuningKind::kFloat},
    {"alternate-enemy-marker-range", offsetof(zyn::GlobalUiHudTuning, alternateEnemyMarkerRange), HudTuningKind::kFloat},
    {"extended-marker-range", offsetof(zyn::GlobalUiHudTuning, extendedMarkerRange), HudTuningKind::kFloat},
    {"free-for-all-marker-range", offsetof(zyn::GlobalUiHudTuning, freeForAllMarkerRange), HudTuningKind::kFloat},
    {"aim-angle", offsetof(zyn::GlobalUiHudTuning, aimAngle), HudTuningKind::kFloat},
    {"aim-range", offsetof(zyn::GlobalUiHudTuning, aimRange), HudTuningKind::kFloat},
    {"aim-height", offsetof(zyn::GlobalUiHudTuning, aimHeight), HudTuningKind::kFloat},
    {"indicator-hold", offsetof(zyn::GlobalUiHudTuning, indicatorHoldSeconds), HudTuningKind::kFloat},
    {"object-indicator-trait", offsetof(zyn::GlobalUiHudTuning, objectIndicatorTrait), HudTuningKind::kHalf},
    {"extended-marker-trait", offsetof(zyn::GlobalUiHudTuning, extendedMarkerTrait), HudTuningKind::kHalf},
    {"target-use-trait-shotgun", offsetof(zyn::GlobalUiHudTuning, targetUseTraits), HudTuningKind::kHalf},
    {"target-use-trait-machinegun", offsetof(zyn::GlobalUiHudTuning, targetUseTraits) + 2, HudTuningKind::kHalf},
    {"target-use-trait-bow", offsetof(zyn::GlobalUiHudTuning, targetUseTraits) + 4, HudTuningKind::kHalf},
    {"target-use-trait-bow-fallback", offsetof(zyn::GlobalUiHudTuning, targetUseTraits) + 6, HudTuningKind::kHalf},
    {"use-alternate-enemy-range", offsetof(zyn::GlobalUiHudTuning, useAlternateEnemyRange), HudTuningKind::kByte},
    {"extended-marker-flag", offsetof(zyn::GlobalUiHudTuning, extendedMarkerFlag), HudTuningKind::kByte},
};

// "NAME VALUE" into the tuning.
bool ReadHudTuning(std::istream& in, zyn::GlobalUiHudTuning* tuning) {
  // Finds the entry by name and writes the value only once the whole line has parsed. An unknown
  // name and a bad value both return false, so the caller reports them with the same message.
  std::string name;
  if (!(in >> name)) return false;
  for (const HudTuningName& entry : kHudTuningNames) {
    if (name != entry.name) continue;
    // The offset counts bytes, so the tuning has to be addressed as bytes before it is added.
    auto* at = reinterpret_cast<uint8_t*>(tuning) + entry.offset;
    if (entry.kind == HudTuningKind::kFloat) {
      float value = 0.0f;
      // Infinity and NaN are refused, so neither gets into the record.
      if (!(in >> value) || !std::isfinite(value) || !UiInfoLineEnds(in)) return false;
      std::memcpy(at, &value, sizeof value);
      return true;
    }
    uint32_t value = 0;
    // The limit follows the stored width, 65535 for a half and 255 for a byte, which makes the
    // narrowing casts below lossless.
    const uint32_t most = entry.kind == HudTuningKind::kHalf ? kMaxUiResourceId : 0xFF;
    if (!(in >> value) || value > most || !UiInfoLineEnds(in)) return false;
    if (entry.kind == HudTuningKind::kHalf) {
      const auto half = static_cast<uint16_t>(value);
      std::memcpy(at, &half, sizeof half);
    } else {
      *at = static_cast<uint8_t>(value);
    }
    return true;
  }
  return false;
}

// The largest trait-number entry a source may set (the list is read by entry).
constexpr uint32_t kMaxTraitNumberEntry = 1023;

// A gallery line's name that stands for none.
constexpr const char* kNoGalleryName = "-";

// Unlike ReadUiObjectId this leaves the rest of the line alone, so it can read a value that others
// follow.
bool ReadUiHalf(std::istream& in, uint16_t* value) {
  uint32_t word = 0;
  if (!(in >> word) || word > kMaxUiResourceId) return false;
  *value = static_cast<uint16_t>(word);
  return true;
}

// The word must be present even when there is no name; "-" becomes the empty string, which the
// layout functions take as none.
bool ReadGalleryName(std::istream& in, std::string* name) {
  if (!(in >> *name)) return false;
  if (*name == kNoGalleryName) name->clear();
  return true;
}

// "TEXT TEXT TEXT UNLOCK UNLOCKED-THUMB LOCKED-THUMB", the end of every item line.
bool ReadGalleryItemTail(std::istream& in, UiGalleryItemSource* item) {
  // Works on the part that concept, video and character items share. It checks the end of the line
  // itself, so callers read the values of their own kind before calling it.
  for (uint16_t& text : item->texts)
    if (!ReadUiHalf(in, &text)) return false;
  return ReadUiHalf(in, &item->unlockNumber) && ReadGalleryName(in, &item->unlockedThumbnail) &&
         ReadGalleryName(in, &item->lockedThumbnail) && UiInfoLineEnds(in);
}

// Reads one of the galleries' lines; false when the keyword is not one of them.
bool ReadUiGalleryLine(const std::string& keyword, std::istream& in, GlobalUiInfoSource* info, bool* read,
                       std::string* problem) {
  *read = true;
  // `read` is already true here, so a refused line still counts as recognised and the caller does
  // not offer it to the next reader.
  if (keyword == "concept-group" || keyword == "video-group") {
    uint16_t title = 0;
    if (!ReadUiHalf(in, &title) || !UiInfoLineEnds(in)) return RefuseUiInfoLine(problem, "expected " + keyword + " TITLE");
    // The new group starts without items and receives the items of its kind until the next group
    // line of that kind.
    if (keyword == "concept-group")
      info->conceptGroups.push_back({title, {}});
    else
      info->videoGroups.push_back({title, {}});
    return true;
  }
  if (keyword == "character-group") {
    // The part is signed, and kUiCharacterGroupNoPart is the lowest value accepted.
    UiCharacterGroupSource group;
    if (!ReadUiHalf(in, &group.titleText) || !ReadUiHalf(in, &group.unit) || !(in >> group.part) ||
        group.part < zyn::kUiCharacterGroupNoPart || !UiInfoLineEnds(in))
      return RefuseUiInfoLine(problem, "expected character-group TITLE UNIT PART (-1: none)");
    info->characterGroups.push_back(group);
    return true;
  }
  if (keyword == "concept") {
    UiConceptItemSource item;
    // Without a group there is no back() to add to, so the order of the lines is checked before
    // the values are parsed.
    if (info->conceptGroups.empty()) return RefuseUiInfoLine(problem, "concept before its concept-group");
    if (!ReadGalleryItemTail(in, &item))
      return RefuseUiInfoLine(problem, "expected concept TEXT TEXT TEXT UNLOCK UNLOCKED-THUMB LOCKED-THUMB");
    info->conceptGroups.back().items.push_back(item);
    return true;
  }
  if (keyword == "concept-picture") {
    UiConceptPictureSource picture;
    // A picture belongs to the last concept of the last group. After a new concept-group line,
    // pictures are therefore refused until that group has a concept of its own, even if earlier
    // groups have some.
    if (info->conceptGroups.empty() || info->conceptGroups.back().items.empty())
      return RefuseUiInfoLine(problem, "concept-picture before its concept");
    // The image is read as a plain word and not through ReadGalleryName, so "-" does not stand for
    // none here.
    if (!(in >> picture.image) || !ReadUiHalf(in, &picture.captionText) || !(in >> picture.sound) || !UiInfoLineEnds(in))
      return RefuseUiInfoLine(problem, "expected concept-picture IMAGE CAPTION SOUND");
    info->conceptGroups.back().items.back().pictures.push_back(picture);
    return true;
  }
  if (keyword == "video") {
    UiVideoItemSource item;
    if (info->videoGroups.empty()) return RefuseUiInfoLine(problem, "video before its video-group");
    if (!(in >> item.movie) || !ReadGalleryItemTail(in, &item))
      return RefuseUiInfoLine(problem, "expected video MOVIE TEXT TEXT TEXT UNLOCK UNLOCKED-THUMB LOCKED-THUMB");
    info->videoGroups.back().items.push_back(item);
    return true;
  }
  if (keyword == "character") {
    UiCharacterItemSource item;
    if (info->characterGroups.empty()) return RefuseUiInfoLine(problem, "character before its character-group");
    // The marker may be "-" for none; the other leading values are numbers and have to be present.
    if (!(in >> item.objectId) || !ReadUiHalf(in, &item.spawnValue) || !ReadGalleryName(in, &item.marker) ||
        !(in >> item.cameraValue) || !ReadGalleryItemTail(in, &item))
      return RefuseUiInfoLine(problem,
                              "expected character OBJECT SPAWN MARKER CAMERA TEXT TEXT TEXT UNLOCK UNLOCKED-THUMB LOCKED-THUMB");
    info->characterGroups.back().items.push_back(item);
    return true;
  }
  *read = false;
  // `problem` stays untouched, because another reader may still know the keyword.
  return false;
}

// An empty name writes neither kind nor address, so an image is marked as an element image only
// when it has a name to point to.
void PutGalleryImage(ByteLayout& out, uint32_t at, const std::string& name) {
  if (name.empty()) return;
  out.Put<int32_t>(at + offsetof(zyn::UiGalleryImage, kind), zyn::MenuImageData::kElementImage);
  out.Point(at + offsetof(zyn::UiGalleryImage, image), out.AppendText(name));
}

// Writes one concept row at `at`, which its group's item table has already reserved, and appends
// the row's texts and pictures behind everything laid out so far.
void PutGalleryItem(ByteLayout& out, uint32_t at, const UiConceptItemSource& item) {
  for (uint32_t t = 0; t < 3; ++t) out.Put<uint16_t>(at + offsetof(zyn::UiConceptItem, texts) + t * 2, item.texts[t]);
  PutGalleryImage(out, at + offsetof(zyn::UiConceptItem, unlockedThumbnail), item.unlockedThumbnail);
  PutGalleryImage(out, at + offsetof(zyn::UiConceptItem, lockedThumbnail), item.lockedThumbnail);
  out.Put<uint16_t>(at + offsetof(zyn::UiConceptItem, unlockNumber), item.unlockNumber);
  const auto pictures = static_cast<uint32_t>(item.pictures.size());
  out.Put<uint32_t>(at + offsetof(zyn::UiConceptItem, pictureCount), pictures);
  // The count of 0 is written before this return, and the address is left unset.
  if (pictures == 0) return;
  // Room for all pictures is appended in one piece before any image name, because the names are
  // appended too and would otherwise land between the rows. Picture 2 thus lies exactly two row
  // sizes after the list's start.
  const uint32_t list = out.Append(pictures * sizeof(zyn::UiConceptPicture));
  out.Point(at + offsetof(zyn::UiConceptItem, pictures), list);
  for (uint32_t p = 0; p < pictures; ++p) {
    const uint32_t picture = list + p * static_cast<uint32_t>(sizeof(zyn::UiConceptPicture));
    PutGalleryImage(out, picture + offsetof(zyn::UiConceptPicture, image), item.pictures[p].image);
    out.Put<uint16_t>(picture + offsetof(zyn::UiConceptPicture, captionText), item.pictures[p].captionText);
    out.Put<uint32_t>(picture + offsetof(zyn::UiConceptPicture, sound), item.pictures[p].sound);
  }
}

// The movie is linked without a test for an empty name, since the reader accepts a video line only
// with a movie word.
void PutGalleryItem(ByteLayout& out, uint32_t at, const UiVideoItemSource& item) {
  out.Point(at + offsetof(zyn::UiVideoItem, movie), out.AppendText(item.movie));
  PutGalleryImage(out, at + offsetof(zyn::UiVideoItem, unlockedThumbnail), item.unlockedThumbnail);
  PutGalleryImage(out, at + offsetof(zyn::UiVideoItem, lockedThumbnail), item.lockedThumbnail);
  for (uint32_t t = 0; t < 3; ++t) out.Put<uint16_t>(at + offsetof(zyn::UiVideoItem, texts) + t * 2, item.texts[t]);
  out.Put<uint16_t>(at + offsetof(zyn::UiVideoItem, unlockNumber), item.unlockNumber);
}

// The three texts are split in this row: the first has its own field, the second and third lie
// side by side in laterTexts, 2 bytes apart.
void PutGalleryItem(ByteLayout& out, uint32_t at, const UiCharacterItemSource& item) {
  out.Put<uint16_t>(at + offsetof(zyn::UiCharacterItem, firstText), item.texts[0]);
  out.Put<uint16_t>(at + offsetof(zyn::UiCharacterItem, spawnValue), item.spawnValue);
  out.Put<uint32_t>(at + offsetof(zyn::UiCharacterItem, objectId), item.objectId);
  // A marker given as "-" arrives here empty and leaves the address unset.
  if (!item.marker.empty()) out.Point(at + offsetof(zyn::UiCharacterItem, marker), out.AppendText(item.marker));
  out.Put<int32_t>(at + offsetof(zyn::UiCharacterItem, cameraValue), item.cameraValue);
  out.Put<uint16_t>(at + offsetof(zyn::UiCharacterItem, laterTexts), item.texts[1]);
  out.Put<uint16_t>(at + offsetof(zyn::UiCharacterItem, laterTexts) + 2, item.texts[2]);
  out.Put<uint16_t>(at + offsetof(zyn::UiCharacterItem, unlockNumber), item.unlockNumber);
  PutGalleryImage(out, at + offsetof(zyn::UiCharacterItem, unlockedThumbnail), item.unlockedThumbnail);
  PutGalleryImage(out, at + offsetof(zyn::UiCharacterItem, lockedThumbnail), item.lockedThumbnail);
}

// Concept and video groups have nothing beyond the title and items that LayOutGallery writes
// itself. The empty overloads let the template make the same call for every kind of group.
void PutGalleryGroup(ByteLayout&, uint32_t, const UiGalleryGroupSource<UiConceptItemSource>&) {}
void PutGalleryGroup(ByteLayout&, uint32_t, const UiGalleryGroupSource<UiVideoItemSource>&) {}
// Character groups also carry a unit and a part; overload resolution on the source type selects
// this version.
void PutGalleryGroup(ByteLayout& out, uint32_t at, const UiCharacterGroupSource& group) {
  out.Put<uint16_t>(at + offsetof(zyn::UiCharacterGroup, unit), group.unit);
  out.Put<int32_t>(at + offsetof(zyn::UiCharacterGroup, part), group.part);
}

// One gallery's rows at the record's {address, count} pair, each with its items.
template <class Row, class Item, class Source>
void LayOutGallery(ByteLayout& out, uint32_t pair, const std::vector<Source>& groups) {
  // Row and Item name the record types and must match the source type, whose overloads of
  // PutGalleryGroup and PutGalleryItem write the remaining fields.
  const auto count = static_cast<uint32_t>(groups.size());
  // The count is written for an empty gallery too; only the address is left out.
  out.Put<uint32_t>(pair + kUiTableCountWord, count);
  if (count == 0) return;
  // All group rows are appended together, then each group's item rows in turn. A group's items
  // therefore lie in one piece, but after the whole group table and not beside their group.
  const uint32_t table = out.Append(count * sizeof(Row));
  out.Point(pair, table);
  for (uint32_t g = 0; g < count; ++g) {
    const uint32_t at = table + g * static_cast<uint32_t>(sizeof(Row));
    out.Put<uint16_t>(at + offsetof(Row, titleText), groups[g].titleText);
    PutGalleryGroup(out, at, groups[g]);
    const auto items = static_cast<uint32_t>(groups[g].items.size());
    out.Put<uint32_t>(at + offsetof(Row, itemCount), items);
    // A group without items is valid: it keeps its title and a count of 0.
    if (items == 0) continue;
    const uint32_t rows = out.Append(items * sizeof(Item));
    out.Point(at + offsetof(Row, items), rows);
    for (uint32_t i = 0; i < items; ++i) PutGalleryItem(out, rows + i * static_cast<uint32_t>(sizeof(Item)), groups[g].items[i]);
  }
}

}  // namespace

// Writes the fixed values first and then one table after another in the same way: the count goes
// into the second word of the pair, and if it is not 0, room for all rows is appended, the address
// word is pointed at it and the rows are filled. Texts and nested rows are appended while the rows
// are filled, so they lie behind their table.
ByteLayout GlobalUiInfoRecord(const GlobalUiInfoSource& info) {
  ByteLayout out;
  // The header is appended before everything else, as the writes below need its bytes to exist.
  const uint32_t header = out.Append(zyn::kGlobalUiInfoSize, true);
  out.Put<uint16_t>(header + zyn::kGlobalUiInfoFrontEndObject, info.frontEndObject);
  out.Put<uint16_t>(header + zyn::kGlobalUiInfoHudObject, info.hudObject);
  out.Put<uint16_t>(header + zyn::kGlobalUiInfoLoadingGroupObject, info.loadingGroupObject);
  out.Put<uint16_t>(header + zyn::kGlobalUiInfoMarkerObject, info.markerObject);
  out.Put<float>(header + zyn::kGlobalUiInfoRefreshSeconds, info.refreshSeconds);
  out.Put<uint16_t>(header + zyn::kGlobalUiInfoNetHudObject, info.netHudObject);
  out.Put<uint16_t>(header + zyn::kGlobalUiInfoCampsiteObject, info.campsiteObject);
  // The locks are consecutive 16-bit values, so lock 2 lies 4 bytes after the first.
  for (uint32_t lock = 0; lock < zyn::kCampsiteLockCount; ++lock)
    out.Put<uint16_t>(header + zyn::kGlobalUiInfoCampsiteLocks + lock * sizeof(uint16_t), info.campsiteLocks[lock]);
  WriteUiMapSettings(out, header + zyn::kGlobalUiInfoMapSettings, info.mapSettings);
  // This writer gets the start of the header, while the map settings writer above gets the place
  // of its own field.
  WriteUiCollectibleCatalogue(out, header, info.collectibles);
  out.Put<int32_t>(header + zyn::kGlobalUiInfoCountDown + offsetof(zyn::UiCountDownThresholds, showSeconds),
                   info.countDown.showSeconds);
  out.Put<int32_t>(header + zyn::kGlobalUiInfoCountDown + offsetof(zyn::UiCountDownThresholds, closeSeconds),
                   info.countDown.closeSeconds);
  // Each position is three floats, 4 bytes apart; the Z of position 1 is at
  // kGlobalUiInfoPositionBytes + 8 from the first.
  for (uint32_t p = 0; p < zyn::kGlobalUiInfoCampsitePositionCount; ++p)
    for (uint32_t axis = 0; axis < 3; ++axis)
      out.Put<float>(header + zyn::kGlobalUiInfoCampsitePositions + p * zyn::kGlobalUiInfoPositionBytes + axis * 4,
                     info.campsitePositions[p][axis]);

  const auto thumbnails = static_cast<uint32_t>(info.thumbnails.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoThumbnails + kUiTableCountWord, thumbnails);
  if (thumbnails != 0) {
    // Thumbnails nest one level deeper than most tables: each row may have its own {address,
    // count} link to language rows.
    const uint32_t table = out.Append(thumbnails * sizeof(zyn::UiThumbnailRow));
    out.Point(header + zyn::kGlobalUiInfoThumbnails, table);
    for (uint32_t t = 0; t < thumbnails; ++t) {
      const UiThumbnailSource& source = info.thumbnails[t];
      const uint32_t at = table + t * static_cast<uint32_t>(sizeof(zyn::UiThumbnailRow));
      out.Put<int32_t>(at + offsetof(zyn::UiThumbnailRow, key), source.key);
      out.Put<uint16_t>(at + offsetof(zyn::UiThumbnailRow, resourceId), source.resourceId);
      const auto languages = static_cast<uint32_t>(source.languages.size());
      out.Put<uint32_t>(at + offsetof(zyn::UiThumbnailRow, languageCount), languages);
      // Without language rows, the row has only its plain resource id and a count of 0.
      if (languages == 0) continue;
      // This append enlarges the layout in the middle of filling the table. `table` and `at` are
      // offsets, so they still name the same rows afterwards.
      const uint32_t rows = out.Append(languages * sizeof(zyn::UiThumbnailLanguageRow));
      out.Point(at + offsetof(zyn::UiThumbnailRow, languages), rows);
      for (uint32_t l = 0; l < languages; ++l) {
        const uint32_t row = rows + l * static_cast<uint32_t>(sizeof(zyn::UiThumbnailLanguageRow));
        out.Put<int32_t>(row + offsetof(zyn::UiThumbnailLanguageRow, language), source.languages[l].language);
        out.Put<uint16_t>(row + offsetof(zyn::UiThumbnailLanguageRow, resourceId), source.languages[l].resourceId);
      }
    }
  }

  const auto keys = static_cast<uint32_t>(info.stringKeys.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoStringKeys + kUiTableCountWord, keys);
  if (keys != 0) {
    const uint32_t table = out.Append(keys * sizeof(zyn::UiStringKeyRow));
    out.Point(header + zyn::kGlobalUiInfoStringKeys, table);
    // Rows keep the order of the source lines, and a key given twice yields two rows.
    for (uint32_t k = 0; k < keys; ++k) {
      const uint32_t at = table + k * static_cast<uint32_t>(sizeof(zyn::UiStringKeyRow));
      out.Point(at + offsetof(zyn::UiStringKeyRow, key), out.AppendText(info.stringKeys[k].key));
      out.Put<int32_t>(at + offsetof(zyn::UiStringKeyRow, stringId), info.stringKeys[k].stringId);
    }
  }

  const auto images = static_cast<uint32_t>(info.loadingImages.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoLoadingImages + kUiTableCountWord, images);
  if (images != 0) {
    const uint32_t table = out.Append(images * sizeof(zyn::UiLoadingImageRow));
    out.Point(header + zyn::kGlobalUiInfoLoadingImages, table);
    for (uint32_t i = 0; i < images; ++i) {
      const uint32_t at = table + i * static_cast<uint32_t>(sizeof(zyn::UiLoadingImageRow));
      out.Put<int32_t>(at + offsetof(zyn::UiLoadingImageRow, gameMode), info.loadingImages[i].gameMode);
      // The row holds only an address; the name itself is appended behind the table.
      out.Point(at + offsetof(zyn::UiLoadingImageRow, image), out.AppendText(info.loadingImages[i].image));
    }
  }

  const auto hints = static_cast<uint32_t>(info.hints.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoHints + kUiTableCountWord, hints);
  if (hints != 0) {
    const uint32_t table = out.Append(hints * sizeof(zyn::UiHintRow));
    out.Point(header + zyn::kGlobalUiInfoHints, table);
    for (uint32_t i = 0; i < hints; ++i) {
      const UiHintSource& hint = info.hints[i];
      const uint32_t at = table + i * static_cast<uint32_t>(sizeof(zyn::UiHintRow));
      out.Point(at + offsetof(zyn::UiHintRow, textKey), out.AppendText(hint.textKey));
      // The image is the one optional part of a hint. Without it the address stays unset and does
      // not point to an empty text.
      if (!hint.image.empty()) out.Point(at + offsetof(zyn::UiHintRow, image), out.AppendText(hint.image));
      out.Put<int32_t>(at + offsetof(zyn::UiHintRow, gameMode), hint.gameMode);
      out.Put<int32_t>(at + offsetof(zyn::UiHintRow, team), hint.team);
      out.Put<uint32_t>(at + offsetof(zyn::UiHintRow, unlockProgress), hint.unlockProgress);
    }
  }

  const auto models = static_cast<uint32_t>(info.characterModels.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoCharacterModels + kUiTableCountWord, models);
  if (models != 0) {
    const uint32_t table = out.Append(models * sizeof(zyn::UiCharacterModelRow));
    out.Point(header + zyn::kGlobalUiInfoCharacterModels, table);
    for (uint32_t i = 0; i < models; ++i) {
      const uint32_t at = table + i * static_cast<uint32_t>(sizeof(zyn::UiCharacterModelRow));
      out.Put<uint16_t>(at + offsetof(zyn::UiCharacterModelRow, modelId), info.characterModels[i].modelId);
      // The games value is a set of flags, so one row can serve both kinds of game.
      out.Put<uint16_t>(at + offsetof(zyn::UiCharacterModelRow, games), info.characterModels[i].games);
    }
  }

  // The tuning is copied as one block, so the memory layout of GlobalUiHudTuning has to be the
  // record's layout. Changing a field's size or order there changes the record.
  std::memcpy(out.bytes.data() + header + zyn::kGlobalUiInfoHudTuning, &info.hudTuning, sizeof info.hudTuning);
  const auto traits = static_cast<uint32_t>(info.traitNumbers.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoTraitNumbers + kUiTableCountWord, traits);
  // This table has plain numbers for rows, so the array is appended in one step. A number's place
  // in it is its entry, and entries no line has set hold kGlobalUiNoTrait.
  if (traits != 0) out.Point(header + zyn::kGlobalUiInfoTraitNumbers, out.AppendArray(info.traitNumbers));

  const auto teams = static_cast<uint32_t>(info.teams.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoTeams + kUiTableCountWord, teams);
  if (teams != 0) {
    const uint32_t table = out.Append(teams * sizeof(zyn::UiTeamRow));
    out.Point(header + zyn::kGlobalUiInfoTeams, table);
    for (uint32_t i = 0; i < teams; ++i) {
      const uint32_t at = table + i * static_cast<uint32_t>(sizeof(zyn::UiTeamRow));
      out.Put<int32_t>(at + offsetof(zyn::UiTeamRow, team), info.teams[i].team);
      // A team's name is stored as text behind the table, while textId stays a number in the row.
      out.Point(at + offsetof(zyn::UiTeamRow, name), out.AppendText(info.teams[i].name));
      out.Put<int32_t>(at + offsetof(zyn::UiTeamRow, textId), info.teams[i].textId);
    }
  }

  const auto objectives = static_cast<uint32_t>(info.teamObjectives.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoTeamObjectives + kUiTableCountWord, objectives);
  if (objectives != 0) {
    const uint32_t table = out.Append(objectives * sizeof(zyn::UiTeamObjectiveRow));
    out.Point(header + zyn::kGlobalUiInfoTeamObjectives, table);
    for (uint32_t i = 0; i < objectives; ++i) {
      const UiTeamObjectiveSource& row = info.teamObjectives[i];
      const uint32_t at = table + i * static_cast<uint32_t>(sizeof(zyn::UiTeamObjectiveRow));
      const auto texts = static_cast<uint32_t>(row.texts.size());
      out.Put<int32_t>(at + offsetof(zyn::UiTeamObjectiveRow, gameMode), row.gameMode);
      out.Put<uint32_t>(at + offsetof(zyn::UiTeamObjectiveRow, textCount), texts);
      // The count has been written by now, so a row without texts is complete.
      if (texts == 0) continue;
      // One row per game mode, each with its own run of texts; ReadGlobalUiInfoLine has already
      // gathered the lines of a mode.
      const uint32_t rows = out.Append(texts * sizeof(zyn::UiTeamObjectiveText));
      out.Point(at + offsetof(zyn::UiTeamObjectiveRow, texts), rows);
      for (uint32_t t = 0; t < texts; ++t) {
        const uint32_t text = rows + t * static_cast<uint32_t>(sizeof(zyn::UiTeamObjectiveText));
        out.Put<uint16_t>(text + offsetof(zyn::UiTeamObjectiveText, stringId), row.texts[t].stringId);
        out.Put<uint16_t>(text + offsetof(zyn::UiTeamObjectiveText, teamIndex), row.texts[t].teamIndex);
      }
    }
  }

  const auto chapters = static_cast<uint32_t>(info.chapters.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoChapters + kUiTableCountWord, chapters);
  if (chapters != 0) {
    const uint32_t table = out.Append(chapters * sizeof(zyn::UiChapterRow));
    out.Point(header + zyn::kGlobalUiInfoChapters, table);
    for (uint32_t i = 0; i < chapters; ++i) {
      const uint32_t at = table + i * static_cast<uint32_t>(sizeof(zyn::UiChapterRow));
      // Both texts of a chapter are linked without a test, since the reader requires a word for
      // each.
      out.Point(at + offsetof(zyn::UiChapterRow, level), out.AppendText(info.chapters[i].level));
      out.Point(at + offsetof(zyn::UiChapterRow, startText), out.AppendText(info.chapters[i].startText));
      out.Put<uint16_t>(at + offsetof(zyn::UiChapterRow, nameStringId), info.chapters[i].nameStringId);
    }
  }

  const auto content = static_cast<uint32_t>(info.content.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoContent + kUiTableCountWord, content);
  if (content != 0) {
    const uint32_t table = out.Append(content * sizeof(zyn::UiContentRow));
    out.Point(header + zyn::kGlobalUiInfoContent, table);
    for (uint32_t i = 0; i < content; ++i) {
      const uint32_t at = table + i * static_cast<uint32_t>(sizeof(zyn::UiContentRow));
      // The pack mask goes out as text, unlike the feature mask, which is a 32-bit number in the
      // row.
      out.Point(at + offsetof(zyn::UiContentRow, packMask), out.AppendText(info.content[i].packMask));
      out.Put<uint32_t>(at + offsetof(zyn::UiContentRow, featureMask), info.content[i].featureMask);
      out.Put<uint16_t>(at + offsetof(zyn::UiContentRow, stringId), info.content[i].stringId);
    }
  }
  // The galleries share one template because their tables differ only in the row types and a few
  // fields.
  LayOutGallery<zyn::UiConceptGroup, zyn::UiConceptItem>(out, header + zyn::kGlobalUiInfoConceptGroups, info.conceptGroups);
  LayOutGallery<zyn::UiVideoGroup, zyn::UiVideoItem>(out, header + zyn::kGlobalUiInfoVideoGroups, info.videoGroups);
  LayOutGallery<zyn::UiCharacterGroup, zyn::UiCharacterItem>(out, header + zyn::kGlobalUiInfoCharacterGroups,
                                                             info.characterGroups);

  const auto videos = static_cast<uint32_t>(info.publisherVideos.size());
  out.Put<uint32_t>(header + zyn::kGlobalUiInfoPublisherVideos + kUiTableCountWord, videos);
  if (videos != 0) {
    const uint32_t table = out.Append(videos * sizeof(zyn::UiPublisherVideoRow));
    out.Point(header + zyn::kGlobalUiInfoPublisherVideos, table);
    for (uint32_t i = 0; i < videos; ++i) {
      const UiPublisherVideoSource& video = info.publisherVideos[i];
      const uint32_t at = table + i * static_cast<uint32_t>(sizeof(zyn::UiPublisherVideoRow));
      out.Point(at + offsetof(zyn::UiPublisherVideoRow, name), out.AppendText(video.name));
      for (uint32_t t = 0; t < 3; ++t) out.Put<uint16_t>(at + offsetof(zyn::UiPublisherVideoRow, textIds) + t * 2, video.textIds[t]);
      // Stored as a byte of exactly 1 or 0.
      out.Put<uint8_t>(at + offsetof(zyn::UiPublisherVideoRow, enabled), video.enabled ? 1 : 0);
    }
  }
  return out;
}

// Handles one statement whose keyword the caller has already taken from the stream. Statements for
// a single value replace the earlier one when repeated, while most table statements add a row
// each; trait-number and team-objective have rules of their own. Rows are built in a local and
// added only after the whole line has parsed, so a refused line adds none.
bool ReadGlobalUiInfoLine(const std::string& keyword, std::istream& in, GlobalUiInfoSource* info, std::string* problem) {
  if (keyword == "front-end-object")
    return ReadUiObjectId(in, &info->frontEndObject) ? true : RefuseUiInfoLine(problem, "expected front-end-object ID");
  if (keyword == "hud-object") return ReadUiObjectId(in, &info->hudObject) ? true : RefuseUiInfoLine(problem, "expected hud-object ID");
  if (keyword == "loading-group-object")
    return ReadUiObjectId(in, &info->loadingGroupObject) ? true : RefuseUiInfoLine(problem, "expected loading-group-object ID");
  if (keyword == "marker-object")
    return ReadUiObjectId(in, &info->markerObject) ? true : RefuseUiInfoLine(problem, "expected marker-object ID");
  if (keyword == "game-mode-refresh") {
    // Zero is accepted, a negative number is refused. The number is read straight into `info`, so
    // a refused line can change it.
    return (in >> info->refreshSeconds) && info->refreshSeconds >= 0.0f && UiInfoLineEnds(in)
               ? true
               : RefuseUiInfoLine(problem, "expected game-mode-refresh SECONDS");
  }
  if (keyword == "thumbnail") {
    UiThumbnailSource row;
    uint32_t resource = 0;
    if (!(in >> row.key >> resource) || resource > kMaxUiResourceId) return RefuseUiInfoLine(problem, "expected thumbnail KEY RESOURCE");
    row.resourceId = static_cast<uint16_t>(resource);
    std::string language;
    // The loop runs until no word is left, so no separate check for the end is needed. "thumbnail
    // 12 300 1:301 2:302" gives key 12 the resource 300 and two language rows.
    while (in >> language) {
      UiThumbnailLanguageSource entry;
      if (!ParseUiLanguageRow(language, &entry)) return RefuseUiInfoLine(problem, "expected LANGUAGE:RESOURCE, not " + language);
      row.languages.push_back(entry);
    }
    info->thumbnails.push_back(row);
    return true;
  }
  if (keyword == "string-key") {
    UiStringKeySource key;
    if (!(in >> key.key >> key.stringId) || !UiInfoLineEnds(in)) return RefuseUiInfoLine(problem, "expected string-key KEY STRING-ID");
    info->stringKeys.push_back(key);
    return true;
  }
  if (keyword == "campsite-position") {
    uint32_t index = 0;
    float position[3] = {};
    // The index is checked here because it selects the array element written below. The numbers go
    // into a local first, so a refused line leaves the stored position as it was.
    if (!(in >> index >> position[0] >> position[1] >> position[2]) || index >= zyn::kGlobalUiInfoCampsitePositionCount ||
        !UiInfoLineEnds(in))
      return RefuseUiInfoLine(problem, "expected campsite-position 0|1 X Y Z");
    for (uint32_t axis = 0; axis < 3; ++axis) info->campsitePositions[index][axis] = position[axis];
    return true;
  }
  if (keyword == "net-hud-object")
    return ReadUiObjectId(in, &info->netHudObject) ? true : RefuseUiInfoLine(problem, "expected net-hud-object ID");
  if (keyword == "campsite-locks") {
    // Read as 32-bit numbers so that the limit can be tested before anything is narrowed; the
    // locks are stored only when the whole line is right.
    uint32_t symbols[zyn::kCampsiteLockCount] = {};
    for (uint32_t& symbol : symbols)
      if (!(in >> symbol) || symbol > UINT16_MAX) return RefuseUiInfoLine(problem, "expected campsite-locks SKILLS SALVAGE TRAVEL");
    if (!UiInfoLineEnds(in)) return RefuseUiInfoLine(problem, "expected campsite-locks SKILLS SALVAGE TRAVEL");
    for (uint32_t lock = 0; lock < zyn::kCampsiteLockCount; ++lock) info->campsiteLocks[lock] = static_cast<uint16_t>(symbols[lock]);
    return true;
  }
  if (keyword == "campsite-object")
    return ReadUiObjectId(in, &info->campsiteObject) ? true : RefuseUiInfoLine(problem, "expected campsite-object ID");
  if (keyword == "loading-image") {
    UiLoadingImageSource row;
    // The name is a single word, since reading stops at a space.
    if (!(in >> row.gameMode >> row.image) || !UiInfoLineEnds(in))
      return RefuseUiInfoLine(problem, "expected loading-image MODE NAME");
    info->loadingImages.push_back(row);
    return true;
  }
  if (keyword == "hint") {
    UiHintSource hint;
    if (!(in >> hint.textKey >> hint.gameMode >> hint.team >> hint.unlockProgress))
      return RefuseUiInfoLine(problem, "expected hint KEY MODE TEAM PROGRESS [IMAGE]");
    in >> hint.image;
    // A missing image makes the read above fail and leaves the name empty. UiInfoLineEnds takes
    // the failed stream as the end of the line, so a hint with four values passes, one with an
    // image passes too, and a sixth word is refused.
    if (!UiInfoLineEnds(in)) return RefuseUiInfoLine(problem, "expected hint KEY MODE TEAM PROGRESS [IMAGE]");
    info->hints.push_back(hint);
    return true;
  }
  if (keyword == "character-model") {
    UiCharacterModelSource row;
    std::string games;
    if (!ReadUiModelGames(in, &row.modelId, &games)) return RefuseUiInfoLine(problem, "expected character-model ID single|multi|both");
    // "both" sets the two flags together. ReadUiModelGames has let through only the three known
    // words, so the last case needs no test.
    row.games = games == "single"  ? zyn::kUiModelSinglePlayer
                : games == "multi" ? zyn::kUiModelMultiplayer
                                   : static_cast<uint16_t>(zyn::kUiModelSinglePlayer | zyn::kUiModelMultiplayer);
    info->characterModels.push_back(row);
    return true;
  }
  if (keyword == "hud-tuning")
    return ReadHudTuning(in, &info->hudTuning) ? true : RefuseUiInfoLine(problem, "expected hud-tuning NAME VALUE");
  if (keyword == "trait-number") {
    uint32_t entry = 0;
    uint16_t number = 0;
    // The upper limit on the entry also bounds the list, which can grow to at most 1024 numbers
    // from a single line.
    if (!(in >> entry) || entry > kMaxTraitNumberEntry || !ReadUiObjectId(in, &number))
      return RefuseUiInfoLine(problem, "expected trait-number ENTRY NUMBER");
    // The list grows just far enough and fills the gap with kGlobalUiNoTrait. A first line for
    // entry 5 makes six numbers, 0 to 4 being no trait; a later line for entry 2 only replaces its
    // number.
    if (info->traitNumbers.size() <= entry) info->traitNumbers.resize(entry + 1, zyn::kGlobalUiNoTrait);
    info->traitNumbers[entry] = number;
    return true;
  }
  if (keyword == "team") {
    UiTeamSource team;
    if (!(in >> team.team >> team.name >> team.textId) || !UiInfoLineEnds(in))
      return RefuseUiInfoLine(problem, "expected team ID NAME TEXT-ID");
    info->teams.push_back(team);
    return true;
  }
  if (keyword == "team-objective") {
    int32_t mode = 0;
    uint16_t stringId = 0;
    uint32_t teamIndex = 0;
    // The string id needs no limit here: reading into a 16-bit number fails by itself when the
    // value is too large. The team index is read wider and is therefore compared.
    if (!(in >> mode >> stringId >> teamIndex) || teamIndex > kMaxUiResourceId || !UiInfoLineEnds(in))
      return RefuseUiInfoLine(problem, "expected team-objective MODE STRING-ID TEAM-INDEX");
    UiTeamObjectiveSource* row = nullptr;
    // Lines of one game mode share a row even when other modes stand between them. Lines for modes
    // 3, 5 and 3 give two rows, the first with two texts.
    for (UiTeamObjectiveSource& existing : info->teamObjectives)
      if (existing.gameMode == mode) row = &existing;
    if (row == nullptr) {
      info->teamObjectives.push_back({mode, {}});
      // The pointer is taken after push_back, which may move the rows of the vector.
      row = &info->teamObjectives.back();
    }
    row->texts.push_back({stringId, static_cast<uint16_t>(teamIndex)});
    return true;
  }
  if (keyword == "countdown-thresholds") {
    zyn::UiCountDownThresholds thresholds{};
    // The two may be equal: "10 10" is accepted, "10 11" is refused.
    if (!(in >> thresholds.showSeconds >> thresholds.closeSeconds) || thresholds.closeSeconds > thresholds.showSeconds ||
        !UiInfoLineEnds(in))
      return RefuseUiInfoLine(problem, "expected countdown-thresholds SHOW CLOSE (CLOSE not above SHOW)");
    info->countDown = thresholds;
    return true;
  }
  if (keyword == "chapter") {
    UiChapterSource chapter;
    uint32_t stringId = 0;
    // The string id comes first on the line although it is the last field written in the row.
    if (!(in >> stringId >> chapter.level >> chapter.startText) || stringId > kMaxUiResourceId || !UiInfoLineEnds(in))
      return RefuseUiInfoLine(problem, "expected chapter STRING-ID LEVEL START-TEXT");
    chapter.nameStringId = static_cast<uint16_t>(stringId);
    info->chapters.push_back(chapter);
    return true;
  }
  if (keyword == "content") {
    UiContentSource entry;
    uint32_t stringId = 0;
    // The pack mask is kept as the word it was written as; only the feature mask and string id are
    // parsed as numbers.
    if (!(in >> entry.packMask >> entry.featureMask >> stringId) || stringId > kMaxUiResourceId || !UiInfoLineEnds(in))
      return RefuseUiInfoLine(problem, "expected content PACK-MASK FEATURE-MASK STRING-ID");
    entry.stringId = static_cast<uint16_t>(stringId);
    info->content.push_back(entry);
    return true;
  }
  if (keyword == "publisher-video") {
    UiPublisherVideoSource video;
    std::string offered;
    // The three text ids are read one by one with ReadUiHalf, which leaves the rest of the line
    // for the next value.
    if (!(in >> video.name) || !ReadUiHalf(in, &video.textIds[0]) || !ReadUiHalf(in, &video.textIds[1]) ||
        !ReadUiHalf(in, &video.textIds[2]) || !(in >> offered) || (offered != "enabled" && offered != "disabled") ||
        !UiInfoLineEnds(in))
      return RefuseUiInfoLine(problem, "expected publisher-video NAME TEXT TEXT TEXT enabled|disabled");
    // Only the two known words get this far, so anything but "enabled" is "disabled".
    video.enabled = offered == "enabled";
    info->publisherVideos.push_back(video);
    return true;
  }
  // The keyword is none of those above, so the remaining readers are asked in turn. Each reports
  // through its flag whether the keyword was its own, and its result counts only then; a plain
  // false would not tell a refused line from a foreign one.
  bool gallery = false;
  const bool read = ReadUiGalleryLine(keyword, in, info, &gallery, problem);
  if (gallery) return read;
  bool map = false;
  const bool mapRead = ReadUiMapSettingsLine(keyword, in, &info->mapSettings, &map, problem);
  if (map) return mapRead;
  bool collectible = false;
  const bool collectibleRead = ReadUiCollectibleCatalogueLine(keyword, in, &info->collectibles, &collectible, problem);
  if (collectible) return collectibleRead;
  // Reached when no reader knew the keyword: an unknown statement is an error and is not skipped.
  return RefuseUiInfoLine(problem, "unknown statement " + keyword);
}

}  // namespace packer
