// The global UI information record as the packer writes it and the game checks it, and the
// menu manager's UI string keys read from it.
#include "game/ui/GlobalUiInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/file/LocalizedText.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/UiStringKeys.h"
#include "game/ui/utilities/UiText.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/script/LocalsTableWriter.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace {

// Thumbnail rows in the sample are tested with both ids. Resource 7 has a row for kFrench and none
// for kEnglish, so one lookup takes the language's own row and the other falls back to the row's
// resource.
constexpr int32_t kEnglish = 0;
constexpr int32_t kFrench = 1;

// The tests below compare against these literals and address rows by position, such as the second
// hint or the second chapter. Changing a value or the order here means changing the expectations
// and the damage cases too.
packer::GlobalUiInfoSource Sample() {
  packer::GlobalUiInfoSource info;
  info.frontEndObject = 30;
  info.hudObject = 31;
  info.loadingGroupObject = 32;
  info.markerObject = 33;
  info.refreshSeconds = 10.0f;
  // The first thumbnail carries a language row and the second none, so both the match and the
  // fallback are covered. The first row also gives the damage case for language rows a non-empty
  // list to break.
  info.thumbnails = {{7, 500, {{kFrench, 501}}}, {8, 600, {}}};
  // "MENU/START" is stored as the letter substitution leaves it; NO_TEXT keeps no value.
  info.stringKeys = {{"MENU_START", 12}, {"MENU/BACK", 13}, {"NO_TEXT", kUiStringKeyNoValue}, {"MENU_START", 40}};
  info.campsitePositions[0][0] = 1.5f;
  info.campsitePositions[1][2] = -2.0f;
  info.netHudObject = 34;
  info.campsiteObject = 35;
  info.campsiteLocks[zyn::kCampsiteLockTravel] = 38;
  info.loadingImages = {{11, "ffa_docks"}, {6, "rescue_pier"}};
  // The first hint has an empty image, which is stored as a zero word rather than as an address.
  // The second has all its fields filled, so the image damage has to aim at that row.
  info.hints = {{"HINT_CLIMB", -1, -1, 0, ""}, {"HINT_RESCUE", 6, 1, 3, "rescue_thumb"}};
  info.characterModels = {{40, kUiModelSinglePlayer}, {41, kUiModelMultiplayer}};
  // Only some tuning values are set. spreadShrink stays untouched on purpose, because the read
  // test expects its default of 12 beside the changed spreadGrow.
  info.hudTuning.spreadGrow = 4.0f;
  info.hudTuning.aimHeight = 150.0f;
  info.hudTuning.extendedMarkerTrait = 77;
  info.hudTuning.targetUseTraits[3] = 78;
  info.hudTuning.useAlternateEnemyRange = 1;
  // The list is dense and indexed by the trait's place: 201 entries make 200 the last valid index.
  // Entries that are not set afterwards, such as 199, keep the mark for no trait.
  info.traitNumbers.assign(201, kGlobalUiNoTrait);
  info.traitNumbers[188] = 120;
  info.traitNumbers[200] = 132;
  info.teams = {{4, "Settlers", -1}, {5, "Raiders", 16}};
  // The second row has an empty text list, so a game mode with a count of zero must pass the check
  // and read back as zero texts.
  info.teamObjectives = {{6, {{16, 0}, {24, 1}}}, {11, {}}};
  info.chapters = {{301, "cine_chaos_beach", "start_beach"}, {302, "harbour", "start_quay"}};
  info.content = {{"pack_tide", 4, 410}};
  return info;
}

// The offset counts bytes from the start of the record. Copying with memcpy avoids reading the
// bytes through a pointer of another type, and so needs no alignment at that offset.
uint32_t Word(const ::test::PlacedLayout& placed, uint32_t offset) {
  uint32_t word;
  std::memcpy(&word, placed.At(offset), sizeof word);
  return word;
}

// Overwrites four bytes in the placed copy and leaves the layout it came from alone, so one damage
// case cannot leak into the next.
void PutWord(::test::PlacedLayout& placed, uint32_t offset, uint32_t word) { std::memcpy(placed.At(offset), &word, sizeof word); }
void PutFloat(::test::PlacedLayout& placed, uint32_t offset, float value) { std::memcpy(placed.At(offset), &value, sizeof value); }

TEST(GlobalUiInfoTest, ReadsWhatThePackerWrote) {
  const ::test::PlacedLayout placed(packer::GlobalUiInfoRecord(Sample()));
  const GlobalUiInfo info(placed.data(), static_cast<uint32_t>(placed.size()));
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.FrontEndObjectId(), 30);
  EXPECT_EQ(info.HudObjectId(), 31);
  EXPECT_EQ(info.LoadingGroupObjectId(), 32);
  EXPECT_EQ(info.MarkerObjectId(), 33);
  EXPECT_FLOAT_EQ(info.GameModeRefreshSeconds(), 10.0f);
  EXPECT_EQ(info.FindThumbnail(7, kFrench), 501);   // the language's own row
  EXPECT_EQ(info.FindThumbnail(7, kEnglish), 500);  // the row's resource
  EXPECT_EQ(info.FindThumbnail(8, kFrench), 600);
  // Resource 9 has no row at all, so there is neither a language row nor a fallback and the lookup
  // gives the mark for no resource.
  EXPECT_EQ(info.FindThumbnail(9, kEnglish), GlobalUiInfo::kNoResource);
  float position[3] = {};
  ASSERT_TRUE(info.GetCampsitePosition(0, position));
  EXPECT_FLOAT_EQ(position[0], 1.5f);
  ASSERT_TRUE(info.GetCampsitePosition(1, position));
  EXPECT_FLOAT_EQ(position[2], -2.0f);
  // The record holds two positions, with indices 0 and 1. Index 2 must be refused by the return
  // value, not answered with the contents of whatever follows.
  EXPECT_FALSE(info.GetCampsitePosition(2, position));
  ASSERT_EQ(info.StringKeyCount(), 4u);
  EXPECT_STREQ(info.StringKey(1).key.Get(), "MENU/BACK");
  EXPECT_EQ(info.NetHudObjectId(), 34);
  EXPECT_EQ(info.CampsiteObjectId(), 35);
  EXPECT_EQ(info.CampsiteLockSymbol(kCampsiteLockTravel), 38);
  EXPECT_EQ(info.CampsiteLockSymbol(kCampsiteLockCount), 0) << "no such lock";
  ASSERT_EQ(info.LoadingImageCount(), 2u);
  EXPECT_EQ(info.LoadingImage(1).gameMode, 6);
  EXPECT_STREQ(info.LoadingImage(1).image.Get(), "rescue_pier");
  ASSERT_EQ(info.HintCount(), 2u);
  EXPECT_STREQ(info.Hint(0).textKey.Get(), "HINT_CLIMB");
  EXPECT_EQ(info.Hint(0).image.Word(), 0u) << "a hint without an image";
  EXPECT_EQ(info.Hint(0).gameMode, kUiHintGeneral);
  EXPECT_STREQ(info.Hint(1).image.Get(), "rescue_thumb");
  EXPECT_EQ(info.Hint(1).team, 1);
  EXPECT_EQ(info.Hint(1).unlockProgress, 3u);
  // The second argument asks for multiplayer. Model 40 is listed for single player only and so
  // passes with false and fails with true, while 41 is listed for multiplayer.
  EXPECT_TRUE(info.IsCharacterModelAllowed(40, false));
  EXPECT_FALSE(info.IsCharacterModelAllowed(40, true));
  EXPECT_TRUE(info.IsCharacterModelAllowed(41, true));
  EXPECT_FLOAT_EQ(info.HudTuning().spreadGrow, 4.0f);
  EXPECT_FLOAT_EQ(info.HudTuning().spreadShrink, 12.0f) << "a value the source leaves keeps its default";
  EXPECT_FLOAT_EQ(info.HudTuning().aimHeight, 150.0f);
  EXPECT_EQ(info.HudTuning().extendedMarkerTrait, 77);
  EXPECT_EQ(info.HudTuning().targetUseTraits[3], 78);
  EXPECT_EQ(info.HudTuning().useAlternateEnemyRange, 1);
  ASSERT_EQ(info.TraitNumberCount(), 201u);
  EXPECT_EQ(info.TraitNumber(188), 120);
  EXPECT_EQ(info.TraitNumber(199), kGlobalUiNoTrait);
  EXPECT_EQ(info.TraitNumber(200), 132);
  EXPECT_EQ(info.TraitNumber(201), kGlobalUiNoTrait) << "past the list";
  ASSERT_EQ(info.TeamCount(), 2u);
  EXPECT_EQ(info.Team(1).team, 5);
  EXPECT_STREQ(info.Team(1).name.Get(), "Raiders");
  EXPECT_EQ(info.Team(1).textId, 16);
  ASSERT_EQ(info.TeamObjectiveCount(), 2u);
  EXPECT_EQ(info.TeamObjective(0).gameMode, 6);
  ASSERT_EQ(info.TeamObjective(0).textCount, 2u);
  EXPECT_EQ(info.TeamObjective(0).texts.Get()[1].stringId, 24);
  EXPECT_EQ(info.TeamObjective(0).texts.Get()[1].teamIndex, 1);
  EXPECT_EQ(info.TeamObjective(1).textCount, 0u);
  // The sample leaves the countdown alone, so the packer's defaults end up in the record. A view
  // without a record answers 0 instead, as the next test shows.
  EXPECT_EQ(info.CountDownThresholds().showSeconds, packer::kDefaultCountDownShowSeconds);
  EXPECT_EQ(info.CountDownThresholds().closeSeconds, packer::kDefaultCountDownCloseSeconds);
  ASSERT_EQ(info.ChapterCount(), 2u);
  EXPECT_STREQ(info.Chapter(1).level.Get(), "harbour");
  EXPECT_STREQ(info.Chapter(1).startText.Get(), "start_quay");
  EXPECT_EQ(info.Chapter(1).nameStringId, 302);
  ASSERT_EQ(info.ContentCount(), 1u);
  EXPECT_STREQ(info.Content(0).packMask.Get(), "pack_tide");
  EXPECT_EQ(info.Content(0).featureMask, 4u);
  EXPECT_EQ(info.Content(0).stringId, 410);
  // The catalogue's tables are empty, so its view takes the record too.
  EXPECT_TRUE(UiInfo(placed.data(), static_cast<uint32_t>(placed.size())).IsValid());
}

TEST(GlobalUiInfoTest, NoRecordAnswersNone) {
  // A default-constructed view has no bytes behind it. Its getters must still answer: marks for
  // none, zero counts, and for the HUD tuning the built-in defaults 3, 12 and 6 rather than zeros.
  const GlobalUiInfo none;
  EXPECT_FALSE(none.IsValid());
  EXPECT_EQ(none.HudObjectId(), GlobalUiInfo::kNoObject);
  EXPECT_EQ(none.GameModeRefreshSeconds(), 0.0f);
  EXPECT_EQ(none.FindThumbnail(7, kEnglish), GlobalUiInfo::kNoResource);
  // Left uninitialised because the call must return false, after which nothing reads it.
  float position[3];
  EXPECT_FALSE(none.GetCampsitePosition(0, position));
  EXPECT_EQ(none.StringKeyCount(), 0u);
  EXPECT_EQ(none.LoadingImageCount(), 0u);
  EXPECT_EQ(none.HintCount(), 0u);
  EXPECT_FALSE(none.IsCharacterModelAllowed(40, false));
  EXPECT_FLOAT_EQ(none.HudTuning().spreadGrow, 3.0f);
  EXPECT_FLOAT_EQ(none.HudTuning().spreadShrink, 12.0f);
  EXPECT_FLOAT_EQ(none.HudTuning().spreadSpeedStep, 6.0f);
  EXPECT_EQ(none.TraitNumber(188), kGlobalUiNoTrait);
  EXPECT_EQ(none.TeamCount(), 0u);
  EXPECT_EQ(none.TeamObjectiveCount(), 0u);
  EXPECT_EQ(none.CountDownThresholds().showSeconds, 0);
  EXPECT_EQ(none.ChapterCount(), 0u);
  EXPECT_EQ(none.ContentCount(), 0u);
}

// Each damage is done to a fresh copy of the sample; the record must then be refused.
TEST(GlobalUiInfoTest, RefusesRecordsWhoseTablesOrTextsLieOutside) {
  const packer::ByteLayout layout = packer::GlobalUiInfoRecord(Sample());
  const auto size = static_cast<uint32_t>(layout.bytes.size());
  // The lambdas below capture nothing, so they convert to plain function pointers. The size is
  // passed in because several cases need the first address past the record.
  struct Case {
    const char* what;
    void (*damage)(::test::PlacedLayout& placed, uint32_t size);
  };
  // A table in the fixed part is an address word with its row count four bytes further on. Counts
  // such as 1 << 30 are chosen large: times a row size that is a multiple of 4, the product is 0
  // modulo 2^32, so a bounds check in plain 32-bit arithmetic would let it through. Moving an
  // address back by 1024 keeps its alignment, so that case tests the range alone, and adding 1
  // tests the alignment.
  const Case cases[] = {
      {"thumbnail count past the end", [](::test::PlacedLayout& p, uint32_t) { PutWord(p, kGlobalUiInfoThumbnails + 4, 1u << 30); }},
      {"character models past the end",
       [](::test::PlacedLayout& p, uint32_t) { PutWord(p, kGlobalUiInfoCharacterModels + 4, 1u << 30); }},
      {"string keys before the record",
       [](::test::PlacedLayout& p, uint32_t) { PutWord(p, kGlobalUiInfoStringKeys, Word(p, kGlobalUiInfoStringKeys) - 1024); }},
      {"string keys unaligned",
       [](::test::PlacedLayout& p, uint32_t) { PutWord(p, kGlobalUiInfoStringKeys, Word(p, kGlobalUiInfoStringKeys) + 1); }},
      {"language rows outside",
       [](::test::PlacedLayout& p, uint32_t size) {
         // Placed tables are stored as absolute 32-bit addresses, while PutWord takes offsets.
         // Subtracting the record's own address converts one to the other: with the record at
         // 0x10000000, a word of 0x10000200 gives offset 0x200.
         const uint32_t first = Word(p, kGlobalUiInfoThumbnails) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         // The record's address plus its size is the first byte past the end, the nearest address
         // that must be refused.
         PutWord(p, first + offsetof(UiThumbnailRow, languages), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data())) + size);
       }},
      {"key text without its zero",
       [](::test::PlacedLayout& p, uint32_t size) {
         const uint32_t table = Word(p, kGlobalUiInfoStringKeys) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         const uint32_t last = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data())) + size - 1;
         // The key will point at the last byte of the record, which is inside it. Filling the tail
         // with letters makes sure that no zero is found there; a zero in that byte would make the
         // key a valid empty text.
         std::memset(p.At(size - 4), 'x', 4);
         PutWord(p, table + offsetof(UiStringKeyRow, key), last);
       }},
      {"loading images past the end", [](::test::PlacedLayout& p, uint32_t) { PutWord(p, kGlobalUiInfoLoadingImages + 4, 1u << 29); }},
      {"hint image outside",
       [](::test::PlacedLayout& p, uint32_t size) {
         const uint32_t table = Word(p, kGlobalUiInfoHints) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         // Adding one row size selects the second hint, the one that has an image. Its address is
         // replaced by the first one past the record.
         PutWord(p, table + sizeof(UiHintRow) + offsetof(UiHintRow, image),
                 static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data())) + size);
       }},
      {"hint key unset",
       [](::test::PlacedLayout& p, uint32_t) {
         const uint32_t table = Word(p, kGlobalUiInfoHints) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         // A zero word is allowed for a hint's image but not for its text key, so the same value
         // that passes in one field must fail in the other.
         PutWord(p, table + offsetof(UiHintRow, textKey), 0);
       }},
      {"negative refresh interval", [](::test::PlacedLayout& p, uint32_t) { PutFloat(p, kGlobalUiInfoRefreshSeconds, -1.0f); }},
      {"refresh interval not a number",
       [](::test::PlacedLayout& p, uint32_t) { PutFloat(p, kGlobalUiInfoRefreshSeconds, std::nanf("")); }},
      {"trait numbers past the end", [](::test::PlacedLayout& p, uint32_t) { PutWord(p, kGlobalUiInfoTraitNumbers + 4, 1u << 30); }},
      {"team name outside",
       [](::test::PlacedLayout& p, uint32_t size) {
         const uint32_t table = Word(p, kGlobalUiInfoTeams) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         PutWord(p, table + offsetof(UiTeamRow, name), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data())) + size);
       }},
      {"objective texts outside",
       [](::test::PlacedLayout& p, uint32_t) {
         const uint32_t table =
             Word(p, kGlobalUiInfoTeamObjectives) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         // The address of the texts stays correct and only the nested count is damaged. The check
         // therefore has to go into each objective row and not stop at the outer table.
         PutWord(p, table + offsetof(UiTeamObjectiveRow, textCount), 1u << 29);
       }},
      {"chapters past the end", [](::test::PlacedLayout& p, uint32_t) { PutWord(p, kGlobalUiInfoChapters + 4, 1u << 29); }},
      {"chapter level outside",
       [](::test::PlacedLayout& p, uint32_t size) {
         const uint32_t table = Word(p, kGlobalUiInfoChapters) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         // Damages the second chapter, so a check that looked only at the first row would miss it.
         PutWord(p, table + sizeof(UiChapterRow) + offsetof(UiChapterRow, level),
                 static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data())) + size);
       }},
      {"chapter start text unset",
       [](::test::PlacedLayout& p, uint32_t) {
         const uint32_t table = Word(p, kGlobalUiInfoChapters) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         // Unlike a hint's image, a chapter's start text may not be zero.
         PutWord(p, table + offsetof(UiChapterRow, startText), 0);
       }},
      {"content pack mask outside",
       [](::test::PlacedLayout& p, uint32_t size) {
         const uint32_t table = Word(p, kGlobalUiInfoContent) - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data()));
         PutWord(p, table + offsetof(UiContentRow, packMask), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p.data())) + size);
       }},
      {"aim range not a number",
       [](::test::PlacedLayout& p, uint32_t) {
         // The tuning values lie inside the fixed part, so no table address is needed: the block's
         // offset plus the field's offset is enough.
         PutFloat(p, kGlobalUiInfoHudTuning + offsetof(GlobalUiHudTuning, aimRange), std::nanf(""));
       }},
      {"infinite hold time",
       [](::test::PlacedLayout& p, uint32_t) {
         PutFloat(p, kGlobalUiInfoHudTuning + offsetof(GlobalUiHudTuning, indicatorHoldSeconds), -INFINITY);
       }},
      {"infinite campsite position",
       [](::test::PlacedLayout& p, uint32_t) {
         // One position further on plus 8 bytes reaches the third float of the second position,
         // the value the sample sets to -2.
         PutFloat(p, kGlobalUiInfoCampsitePositions + kGlobalUiInfoPositionBytes + 8, INFINITY);
       }},
  };
  for (const Case& c : cases) {
    ::test::PlacedLayout placed(layout);
    c.damage(placed, size);
    // The view is built after the damage, with the size of the intact layout, so a refusal can
    // come only from the changed bytes.
    EXPECT_FALSE(GlobalUiInfo(placed.data(), size).IsValid()) << c.what;
  }
  // An undamaged copy, so that the next refusal depends on the length alone: one byte less than
  // the fixed part is already too short.
  const ::test::PlacedLayout placed(layout);
  EXPECT_FALSE(GlobalUiInfo(placed.data(), kGlobalUiInfoSize - 1).IsValid()) << "shorter than the fixed part";
  // A null address must be refused even though the size given with it is plausible.
  EXPECT_FALSE(GlobalUiInfo(nullptr, size).IsValid());
}

TEST(GlobalUiInfoTest, WriterReadsItsSourceLines) {
  struct Line {
    const char* text;
    bool good;
  };
  // Most keywords appear with a good line and with one that breaks a single rule: a missing or
  // extra word, a number out of range, or a wrong separator as in 1-501. The order of values can
  // matter as well: countdown-thresholds 15 3 passes and 3 15 fails, because the first must not be
  // the smaller one.
  const Line lines[] = {
      {"hud-object 31", true},           {"hud-object 70000", false},       {"marker-object", false},
      {"game-mode-refresh 2.5", true},   {"game-mode-refresh -1", false},   {"thumbnail 7 500 1:501 2:502", true},
      {"thumbnail 7 500 1-501", false},  {"string-key MENU_START 12", true}, {"string-key MENU_START", false},
      {"campsite-position 1 1 2 3", true}, {"campsite-position 2 1 2 3", false}, {"unknown 1", false},
      {"net-hud-object 66", true},       {"campsite-object 67", true},     {"campsite-object", false},
      {"campsite-locks 1 2 3", true},   {"campsite-locks 1 2", false},     {"campsite-locks 1 2 70000", false},
      {"loading-image 11 docks", true},  {"loading-image docks", false},
      {"hint HINT_A -1 -1 0", true},     {"hint HINT_A 6 1 3 thumb", true}, {"hint HINT_A 6 1", false},
      {"hint HINT_A 6 1 3 thumb extra", false}, {"character-model 40 single", true},
      {"character-model 40 both", true},   {"character-model 40 any", false}, {"character-model 70000 multi", false},
      {"hud-tuning aim-range 5000", true}, {"hud-tuning aim-range inf", false}, {"hud-tuning aim-range", false},
      {"hud-tuning aim-width 5", false},  {"hud-tuning extended-marker-trait 70000", false},
      {"hud-tuning extended-marker-flag 1", true}, {"hud-tuning extended-marker-flag 256", false},
      {"trait-number 188 120", true},     {"trait-number 188", false},       {"trait-number 5000 1", false},
      {"team 4 Settlers -1", true},       {"team 4 Settlers", false},        {"team-objective 6 16 0", true},
      {"team-objective 6 16", false},     {"countdown-thresholds 15 3", true}, {"countdown-thresholds 3 15", false},
      {"countdown-thresholds 15", false}, {"chapter 301 harbour start_quay", true}, {"chapter 301 harbour", false},
      {"chapter 70000 harbour start_quay", false}, {"content pack_tide 4 410", true}, {"content pack_tide 4", false},
      {"content pack_tide 4 410 extra", false},
  };
  for (const Line& line : lines) {
    std::istringstream in(line.text);
    std::string keyword;
    in >> keyword;
    // A new source for each line keeps the lines independent, so none passes or fails because of
    // what an earlier one stored.
    packer::GlobalUiInfoSource info;
    std::string problem;
    EXPECT_EQ(packer::ReadGlobalUiInfoLine(keyword, in, &info, &problem), line.good) << line.text;
    // A problem text must be given exactly when the line is refused. A good line leaves it empty.
    EXPECT_EQ(problem.empty(), line.good) << line.text;
  }
  // The reader gets the keyword as a separate argument, so the stream starts at the first value.
  // The loop above reaches the same state by extracting the keyword first.
  std::istringstream in("7 500 1:501 2:502");
  packer::GlobalUiInfoSource info;
  std::string problem;
  ASSERT_TRUE(packer::ReadGlobalUiInfoLine("thumbnail", in, &info, &problem));
  ASSERT_EQ(info.thumbnails.size(), 1u);
  ASSERT_EQ(info.thumbnails[0].languages.size(), 2u);
  // Language rows keep the order of the line: index 1 is the pair 2:502.
  EXPECT_EQ(info.thumbnails[0].languages[1].language, 2);
  EXPECT_EQ(info.thumbnails[0].languages[1].resourceId, 502);

  // Here one source takes all the lines, which shows how they add up. Game mode 6 comes twice with
  // mode 11 in between, so joining its texts needs a search through the rows and not just a look
  // at the last one.
  packer::GlobalUiInfoSource hud;
  for (const char* text : {"trait-number 190 7", "team-objective 6 16 0", "team-objective 11 17 1", "team-objective 6 24 1",
                           "hud-tuning object-indicator-trait 9", "hud-tuning reticle-fade 0.25",
                           "countdown-thresholds 15 3"}) {
    std::istringstream line(text);
    std::string keyword;
    line >> keyword;
    ASSERT_TRUE(packer::ReadGlobalUiInfoLine(keyword, line, &hud, &problem)) << text;
  }
  // Setting entry 190 in an empty list grows it to 191 entries, and those skipped over are filled
  // with the mark for no trait.
  ASSERT_EQ(hud.traitNumbers.size(), 191u);
  EXPECT_EQ(hud.traitNumbers[189], kGlobalUiNoTrait) << "an entry never set";
  EXPECT_EQ(hud.traitNumbers[190], 7);
  ASSERT_EQ(hud.teamObjectives.size(), 2u) << "one row a game mode";
  EXPECT_EQ(hud.teamObjectives[0].texts.size(), 2u);
  EXPECT_EQ(hud.teamObjectives[0].texts[1].stringId, 24);
  EXPECT_EQ(hud.hudTuning.objectIndicatorTrait, 9);
  EXPECT_FLOAT_EQ(hud.hudTuning.reticleFadeSeconds, 0.25f);
  EXPECT_EQ(hud.countDown.showSeconds, 15);
  EXPECT_EQ(hud.countDown.closeSeconds, 3);
}

// Makes the sample the current record for the length of one test. The current record is static
// state shared by the whole process, so it has to be put back afterwards.
class UiStringKeysTest : public ::testing::Test {
 protected:
  UiStringKeysTest() : placed_(packer::GlobalUiInfoRecord(Sample())) {
    GlobalUiInfo::SetCurrent(GlobalUiInfo(placed_.data(), static_cast<uint32_t>(placed_.size())));
  }
  // The destructor body runs before placed_ is destroyed, so the current record is cleared while
  // its bytes still exist.
  ~UiStringKeysTest() override { GlobalUiInfo::SetCurrent(GlobalUiInfo()); }
  ::test::PlacedLayout placed_;
};

TEST_F(UiStringKeysTest, KeysAreSubstitutedAndTheNoValueMarkLeftOut) {
  UiStringKeys keys;
  keys.Load(GlobalUiInfo::Current());
  // Of the four rows only NO_TEXT is dropped. The second MENU_START still counts, though Find
  // returns the value of the first.
  EXPECT_EQ(keys.Count(), 3u);
  int32_t id = 0;
  ASSERT_TRUE(keys.Find("MENU_START", &id));
  EXPECT_EQ(id, 12);  // the first of two rows with one key
  // An array and not a literal pointer, because the substitution rewrites the text in place. Find
  // expects a key that has already been through it.
  char back[] = "MENU/BACK";
  SubstituteLetters(back);
  ASSERT_TRUE(keys.Find(back, &id));
  EXPECT_EQ(id, 13);
  EXPECT_FALSE(keys.Find("NO_TEXT", &id));
  // One letter short of a known key: the whole text must match, not just a beginning.
  EXPECT_FALSE(keys.Find("MENU_STAR", &id));
  // Loading again replaces the earlier keys, so an empty record leaves none behind.
  keys.Load(GlobalUiInfo());
  EXPECT_EQ(keys.Count(), 0u);
}

TEST_F(UiStringKeysTest, LocalizeStringFallsBackToItsInput) {
  MenuManagerImpl menus;
  menus.InitMenus();
  EXPECT_EQ(menus.LocalizeString(nullptr), nullptr);
  const char* unknown = "$NOT_A_KEY";
  // EXPECT_EQ on character pointers compares addresses. The very same pointer must come back, not
  // an equal copy.
  EXPECT_EQ(menus.LocalizeString(unknown), unknown);
  // A known key whose string is not in the (absent) string table: the input itself.
  const char* known = "$MENU_START";
  EXPECT_EQ(menus.LocalizeString(known), known);
  // The key has exactly kLocalizeKeySize letters, which leaves no room for a closing zero within
  // that size. It must be handed back as it came and not cut short.
  const std::string tooLong(MenuManagerImpl::kLocalizeKeySize, 'A');
  EXPECT_EQ(menus.LocalizeString(tooLong.c_str()), tooLong.c_str());
}

TEST_F(UiStringKeysTest, AKeyFindsItsTextWithOrWithoutTheDollar) {
  MemoryFileSystem files;
  packer::LocalsTableSource locals;
  // A string's id is its index, so 14 entries are the fewest that hold ids 12 and 13, the values
  // of the two sample keys.
  locals.strings.assign(14, "");
  locals.strings[12] = "Start the game";
  locals.strings[13] = "Go back";
  files.Add("local\\locals.bin", packer::WriteLocalsTable(locals));
  // The file has to be in place and this file system on top before the table is loaded from it.
  ScopedTopFileSystem top(&files);
  LoadLocalizationTable();
  MenuManagerImpl menus;
  menus.InitMenus();
  EXPECT_STREQ(menus.LocalizeString("$MENU_START"), "Start the game");
  EXPECT_STREQ(menus.LocalizeString("MENU_START"), "Start the game");
  EXPECT_STREQ(menus.LocalizeString("$MENU/BACK"), "Go back") << "the key goes through the letter substitution";
  const char* unknown = "$MENU_STOP";
  EXPECT_EQ(menus.LocalizeString(unknown), unknown) << "an unknown key comes back with its dollar";
  // The loaded table outlives the menu manager, and the fallback test above counts on there being
  // none, so it is unloaded here.
  UnloadLocalizationTable();
}

}  // namespace
}  // namespace zyn::test
