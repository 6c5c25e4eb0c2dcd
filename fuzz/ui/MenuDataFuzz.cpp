// The menu manager's loaded UI data: movie definition groups and the global UI information
// record, each first written whole by the packer, then patched by the input and cut to a
// size it picks, placed in a low block with its pointers fixed up and handed to the checks.
// An accepted group is added to the definition groups and searched by id, filter and name;
// an accepted record is read through every query (its loading images' and hints' texts
// read to their ends, its character models looked up, its team, objective, hint and loading
// image rows and team names found inside the checked bytes, its galleries' rows, items,
// pictures and names and its publisher's videos too) and its string keys loaded and looked up.
// Image names from the data go through the menu manager's image registry: added, found,
// loaded and released in the order the input gives.
//
// Input: byte 0 picks the data (low bits 1: the UI record, 3: image names, else a definition
// group), byte 1 the cut (0: none), then patches of three bytes {offset low, offset high,
// value}; for image names the rest is the names, each ended by a zero byte, and byte 1 picks
// which are released early.
//   cmake --build build/fuzz --target fuzz_menu_data
//   build/fuzz/fuzz/fuzz_menu_data -max_total_time=120 -timeout=10 -detect_leaks=0

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/LowBlock.h"
#include "game/ui/GlobalUiInfo.h"
#include "game/ui/ImageRegistry.h"
#include "game/ui/MovieDefinitionGroups.h"
#include "game/ui/UiStringKeys.h"
#include "tools/packer/flash/MovieDefinitionGroupWriter.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace {

constexpr size_t kPatchBytes = 3;
constexpr int32_t kSearchedIds = 100;
constexpr int32_t kGroupKey = 1;

packer::ByteLayout SampleGroup() {
  packer::MovieDefinitionGroupSource source;
  source.groupId = 2;
  source.order = 10;
  const char* names[] = {"hud_main", "save_icon", "subtitles"};
  const int32_t ids[] = {89, 40, 90};
  for (int i = 0; i < 3; ++i) {
    packer::MovieDefinitionSource definition;
    definition.movieId = ids[i];
    definition.movie.name = names[i];
    source.definitions.push_back(definition);
  }
  packer::ByteLayout layout;
  packer::AppendMovieDefinitionGroup(layout, source);
  return layout;
}

packer::ByteLayout SampleRecord() {
  packer::GlobalUiInfoSource info;
  info.hudObject = 31;
  info.refreshSeconds = 10.0f;
  info.thumbnails = {{7, 500, {{1, 501}, {2, 502}}}, {8, 600, {}}};
  info.stringKeys = {{"MENU_START", 12}, {"MENU/BACK", 13}, {"NO_TEXT", zyn::kUiStringKeyNoValue}};
  info.netHudObject = 32;
  info.loadingImages = {{11, "ffa_quay"}, {6, "rescue_pier"}};
  info.hints = {{"HINT_CLIMB", -1, -1, 0, ""}, {"HINT_RESCUE", 6, 1, 3, "rescue_thumb"}};
  info.characterModels = {{40, zyn::kUiModelSinglePlayer}, {41, zyn::kUiModelMultiplayer}};
  info.hudTuning.aimRange = 5000.0f;
  info.traitNumbers.assign(201, zyn::kGlobalUiNoTrait);
  info.traitNumbers[188] = 120;
  info.teams = {{4, "Settlers", -1}, {5, "Raiders", 16}};
  info.teamObjectives = {{6, {{16, 0}, {17, 1}}}, {11, {{18, 7}}}};
  info.chapters = {{301, "cine_chaos_beach", "start_beach"}, {302, "harbour", "start_quay"}};
  info.content = {{"pack_tide", 4, 410}};
  // The galleries' rows with an item each, one with pictures, and the publisher's videos.
  packer::UiConceptItemSource sketch;
  sketch.unlockedThumbnail = "sketch_thumb";
  sketch.pictures = {{"sketch_1", 904, 3}, {"sketch_2", 905, 0}};
  info.conceptGroups = {{900, {sketch}}, {910, {}}};
  packer::UiVideoItemSource trailer;
  trailer.movie = "trailer_quay";
  trailer.lockedThumbnail = "trailer_locked";
  info.videoGroups = {{920, {trailer}}};
  packer::UiCharacterGroupSource stage;
  packer::UiCharacterItemSource hero;
  hero.marker = "stage_left";
  hero.unlockedThumbnail = "hero_thumb";
  stage.items = {hero};
  info.characterGroups = {stage};
  info.publisherVideos = {{"trailer_quay", {38, 21, 22}, true}};
  return packer::GlobalUiInfoRecord(info);
}

void ReadGroups(const uint8_t* bytes, uint32_t size) {
  zyn::MovieDefinitionGroups groups;
  if (!groups.AddMovieGroup(bytes, size, kGroupKey, zyn::MovieDefinitionGroups::kNoObject)) return;
  volatile uint32_t sink = 0;
  for (int32_t id = 0; id < kSearchedIds; ++id) {
    const zyn::MenuMovieDefinition* any = groups.FindMovieDefinition(id, zyn::kAnyPlayerFilter);
    const zyn::MenuMovieDefinition* first = groups.FindMovieDefinition(id, 1);
    sink = sink + (any != nullptr && any->desc.name.Get() != nullptr ? static_cast<uint32_t>(std::strlen(any->desc.name.Get())) : 0) + (first != nullptr);
  }
  sink = sink + (groups.FindMovieDefinitionByName("save_icon") != nullptr);
  groups.RemoveMovieGroupsByKey(kGroupKey);
  (void)sink;
}

// An accepted table row or text must lie inside the checked bytes: the block holds the whole
// record, so a read past the cut would not be caught by the sanitizer.
void MustHold(const fuzz::LowBlock& block, uint32_t size, const void* row, size_t rowBytes) {
  if (!block.HoldsOrNull(row, size) || (row != nullptr && !block.HoldsOrNull(static_cast<const uint8_t*>(row) + rowBytes - 1, size)))
    __builtin_trap();
}

// A text's first byte and its ending zero both inside the checked bytes.
void MustHoldText(const fuzz::LowBlock& block, uint32_t size, const char* text) {
  MustHold(block, size, text, 1);
  MustHold(block, size, text + std::strlen(text), 1);
}

void ReadRecord(const fuzz::LowBlock& block, uint32_t size) {
  const zyn::GlobalUiInfo info(block.get(), size);
  volatile uint32_t sink = info.HudObjectId() + info.MarkerObjectId() + (info.GameModeRefreshSeconds() > 1.0f);
  sink = sink + info.FrontEndObjectId() + info.LoadingGroupObjectId() + info.NetHudObjectId();
  const zyn::UiCountDownThresholds countDown = info.CountDownThresholds();
  sink = sink + static_cast<uint32_t>(countDown.showSeconds + countDown.closeSeconds);
  for (int32_t key = 0; key < 10; ++key)
    for (int32_t language = 0; language < 3; ++language) sink = sink + info.FindThumbnail(key, language);
  float position[3];
  for (uint32_t i = 0; i < 3; ++i) sink = sink + info.GetCampsitePosition(i, position);
  for (int32_t model = 39; model < 43; ++model)
    sink = sink + info.IsCharacterModelAllowed(model, false) + info.IsCharacterModelAllowed(model, true);
  zyn::UiStringKeys keys;
  keys.Load(info);
  int32_t id = 0;
  for (uint32_t i = 0; i < info.StringKeyCount(); ++i) {
    const std::string key = info.StringKey(i).key.Get();
    sink = sink + keys.Find(key.c_str(), &id);
  }
  sink = sink + keys.Find("MENU_START", &id);
  // Every text the loading screen reads must end inside the record.
  for (uint32_t i = 0; i < info.LoadingImageCount(); ++i) {
    MustHold(block, size, &info.LoadingImage(i), sizeof(zyn::UiLoadingImageRow));
    MustHoldText(block, size, info.LoadingImage(i).image.Get());
    sink = sink + static_cast<uint32_t>(std::strlen(info.LoadingImage(i).image.Get()));
  }
  for (uint32_t i = 0; i < info.HintCount(); ++i) {
    const zyn::UiHintRow& hint = info.Hint(i);
    MustHold(block, size, &hint, sizeof hint);
    sink = sink + static_cast<uint32_t>(std::strlen(hint.textKey.Get())) + hint.unlockProgress;
    if (hint.image.Word() != 0) sink = sink + static_cast<uint32_t>(std::strlen(hint.image.Get()));
  }
  // The HUD's tuning is finite, its tables inside the record.
  const float* tuning = &info.HudTuning().spreadGrow;
  for (uint32_t i = 0; i < zyn::kGlobalUiHudTuningFloats; ++i)
    if (!std::isfinite(tuning[i])) __builtin_trap();
  for (uint32_t entry = 0; entry < info.TraitNumberCount() + 2; ++entry) sink = sink + info.TraitNumber(entry);
  for (uint32_t i = 0; i < info.TeamCount(); ++i) {
    const zyn::UiTeamRow& team = info.Team(i);
    MustHold(block, size, &team, sizeof team);
    MustHoldText(block, size, team.name.Get());
    sink = sink + static_cast<uint32_t>(team.team) + static_cast<uint32_t>(team.textId);
  }
  for (uint32_t i = 0; i < info.TeamObjectiveCount(); ++i) {
    const zyn::UiTeamObjectiveRow& row = info.TeamObjective(i);
    MustHold(block, size, &row, sizeof row);
    if (row.textCount != 0) MustHold(block, size, row.texts.Get(), row.textCount * sizeof row.texts.Get()[0]);
    for (uint32_t t = 0; t < row.textCount; ++t) sink = sink + row.texts.Get()[t].stringId + row.texts.Get()[t].teamIndex;
  }
  // The chapter select and main to game read every chapter's texts; the main menu the content's.
  for (uint32_t i = 0; i < info.ChapterCount(); ++i) {
    const zyn::UiChapterRow& chapter = info.Chapter(i);
    MustHold(block, size, &chapter, sizeof chapter);
    MustHoldText(block, size, chapter.level.Get());
    MustHoldText(block, size, chapter.startText.Get());
    sink = sink + chapter.nameStringId;
  }
  for (uint32_t i = 0; i < info.ContentCount(); ++i) {
    const zyn::UiContentRow& content = info.Content(i);
    MustHold(block, size, &content, sizeof content);
    MustHoldText(block, size, content.packMask.Get());
    sink = sink + content.featureMask + content.stringId;
  }
  // The galleries read every row, item, picture and name; the publisher's videos their names.
  const auto image = [&](const zyn::UiGalleryImage& record) {
    if (record.image.Word() != 0) MustHoldText(block, size, record.image.Get());
  };
  const auto name = [&](const zyn::Ptr32<const char>& text) {
    if (text.Word() != 0) MustHoldText(block, size, text.Get());
  };
  for (uint32_t g = 0; g < info.ConceptGroupCount(); ++g) {
    const zyn::UiConceptGroup& group = info.ConceptGroup(g);
    MustHold(block, size, &group, sizeof group);
    if (group.itemCount != 0) MustHold(block, size, group.items.Get(), group.itemCount * sizeof(zyn::UiConceptItem));
    for (uint32_t i = 0; i < group.itemCount; ++i) {
      const zyn::UiConceptItem& item = group.items.Get()[i];
      image(item.unlockedThumbnail);
      image(item.lockedThumbnail);
      if (item.pictureCount != 0) MustHold(block, size, item.pictures.Get(), item.pictureCount * sizeof(zyn::UiConceptPicture));
      for (uint32_t p = 0; p < item.pictureCount; ++p) image(item.pictures.Get()[p].image);
    }
  }
  for (uint32_t g = 0; g < info.VideoGroupCount(); ++g) {
    const zyn::UiVideoGroup& group = info.VideoGroup(g);
    MustHold(block, size, &group, sizeof group);
    if (group.itemCount != 0) MustHold(block, size, group.items.Get(), group.itemCount * sizeof(zyn::UiVideoItem));
    for (uint32_t i = 0; i < group.itemCount; ++i) {
      name(group.items.Get()[i].movie);
      image(group.items.Get()[i].unlockedThumbnail);
      image(group.items.Get()[i].lockedThumbnail);
    }
  }
  for (uint32_t g = 0; g < info.CharacterGroupCount(); ++g) {
    const zyn::UiCharacterGroup& group = info.CharacterGroup(g);
    MustHold(block, size, &group, sizeof group);
    if (group.itemCount != 0) MustHold(block, size, group.items.Get(), group.itemCount * sizeof(zyn::UiCharacterItem));
    for (uint32_t i = 0; i < group.itemCount; ++i) {
      name(group.items.Get()[i].marker);
      image(group.items.Get()[i].unlockedThumbnail);
      image(group.items.Get()[i].lockedThumbnail);
    }
  }
  for (uint32_t i = 0; i < info.PublisherVideoCount(); ++i) {
    MustHold(block, size, &info.PublisherVideo(i), sizeof(zyn::UiPublisherVideoRow));
    MustHoldText(block, size, info.PublisherVideo(i).name.Get());
  }
  (void)sink;
}

class CountingReceiver final : public zyn::IImageReceiver {
 public:
  void OnImageArrived(const zyn::MenuImageData&, uint32_t, uintptr_t) override { ++arrived; }
  void OnImageReleased(const zyn::MenuImageData&, uintptr_t) override { ++released; }
  uint32_t arrived = 0, released = 0;
};

// Every listed name finds its own request; every request is told of its release once.
void ReadImageNames(const uint8_t* data, size_t size, uint8_t releaseMask) {
  CountingReceiver receiver;
  uint32_t added = 0;
  {
    zyn::ImageRegistry registry(receiver);
    std::vector<std::string> names;
    for (size_t start = 0; start < size;) {
      const void* end = std::memchr(data + start, 0, size - start);
      const size_t length = end == nullptr ? size - start : static_cast<const uint8_t*>(end) - (data + start);
      names.emplace_back(reinterpret_cast<const char*>(data + start), length);
      start += length + 1;
    }
    for (size_t i = 0; i < names.size(); ++i) {
      zyn::MenuImageData image;
      std::snprintf(image.name, sizeof image.name, "%s", names[i].c_str());
      if (registry.Add(names[i].c_str(), nullptr, image, i, (i & 1) != 0)) ++added;
      zyn::ImageRegistry::Request* found = registry.Find(names[i].c_str());
      if (found == nullptr ? names[i].size() < zyn::MenuImageData::kNameSize : names[i] != found->name) __builtin_trap();
      registry.OnLoaded(names[i].c_str());
      if ((releaseMask >> (i % 8)) & 1) registry.Release(found);
    }
  }
  if (receiver.released != added) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  if ((data[0] & 3) == 3) {
    ReadImageNames(data + 2, size - 2, data[1]);
    return 0;
  }
  static const packer::ByteLayout group = SampleGroup();
  static const packer::ByteLayout record = SampleRecord();
  const bool isRecord = (data[0] & 1) != 0;
  const packer::ByteLayout& layout = isRecord ? record : group;
  std::vector<uint8_t> bytes = layout.bytes;
  // Patches go in before the pointers are fixed up, so a patch to a pointer word moves it
  // relative to the block; patches after a cut still change bytes past it, out of reach.
  for (size_t at = 2; at + kPatchBytes <= size; at += kPatchBytes) {
    const size_t offset = (data[at] | static_cast<size_t>(data[at + 1]) << 8) % bytes.size();
    bytes[offset] = data[at + 2];
  }
  const size_t cut = data[1] == 0 ? bytes.size() : data[1] % bytes.size();
  const fuzz::LowBlock block(bytes.data(), bytes.size());
  for (const packer::RecordPointer& pointer : layout.pointers) {
    uint32_t word;
    std::memcpy(&word, block.get() + pointer.offset, sizeof word);
    // An untouched word (0) becomes its target's address; a patched one is moved by its value.
    word += block.Base() + pointer.target;
    std::memcpy(block.get() + pointer.offset, &word, sizeof word);
  }
  const auto checkedSize = static_cast<uint32_t>(cut);
  if (isRecord)
    ReadRecord(block, checkedSize);
  else
    ReadGroups(block.get(), checkedSize);
  return 0;
}
