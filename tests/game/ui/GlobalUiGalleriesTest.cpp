// The extras galleries' rows and the publisher's videos of the global UI information record: written from the packer's
// source lines, read back through the checked view, and refused when a row, an item, a picture
// or a name lies outside the record.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "game/ui/GlobalUiInfo.h"
#include "game/ui/ImageRegistry.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/GlobalUiInfoWriter.h"

namespace zyn::test {
namespace {

// Position gives the lines their meaning: an item joins the latest row of its kind, and a picture
// joins the latest concept item. A concept or video item ends with its unlock number, the unlocked
// thumbnail and the locked one, where "-" stands for none. The second concept row and the second
// character row stay empty on purpose.
constexpr const char* kGallerySource[] = {
    "concept-group 900",
    "concept 901 902 903 12 concept_dock_thumb concept_locked",
    "concept-picture concept_dock_1 904 3",
    "concept-picture concept_dock_2 905 0",
    "concept 906 907 908 13 - -",
    "concept-group 910",
    "video-group 920",
    "video trailer_harbour 921 922 923 14 video_thumb video_locked",
    "character-group 930 21 2",
    "character 4100 1 stage_left 77 931 932 933 15 hero_thumb hero_locked",
    "character 4101 0 - 0 934 935 936 16 - -",
    "character-group 940 21 -1",
};

// All lines go into one source, so that each item finds the row opened above it.
packer::GlobalUiInfoSource GallerySource() {
  packer::GlobalUiInfoSource info;
  for (const char* text : kGallerySource) {
    std::istringstream line(text);
    std::string keyword;
    line >> keyword;
    std::string problem;
    EXPECT_TRUE(packer::ReadGlobalUiInfoLine(keyword, line, &info, &problem)) << text << ": " << problem;
  }
  return info;
}

uintptr_t GalleryBase(const ::test::PlacedLayout& placed) { return reinterpret_cast<uintptr_t>(placed.data()); }

// Reads a 32-bit word at a byte offset of the record. Copying the bytes avoids any demand on the
// offset's alignment.
uint32_t GalleryWord(const ::test::PlacedLayout& placed, uint32_t offset) {
  uint32_t word;
  std::memcpy(&word, placed.At(offset), sizeof word);
  return word;
}

void PutGalleryWord(::test::PlacedLayout& placed, uint32_t offset, uint32_t word) { std::memcpy(placed.At(offset), &word, sizeof word); }

// The record offset of the first row of a table.
uint32_t GalleryTableAt(const ::test::PlacedLayout& placed, uint32_t pair) {
  // The word holds the address of the first row, not an offset. Taking off the low 32 bits of the
  // base gives the offset: with a base of 0x10000000, a word of 0x10000120 yields 0x120. The row
  // count sits in the word after it, at pair + 4.
  return GalleryWord(placed, pair) - static_cast<uint32_t>(GalleryBase(placed));
}

TEST(GlobalUiGalleriesTest, ReadsTheRowsTheSourceLinesWrote) {
  const ::test::PlacedLayout placed(packer::GlobalUiInfoRecord(GallerySource()));
  // The view works on the placed bytes, which therefore have to stay alive through the checks
  // below.
  const GlobalUiInfo info(placed.data(), static_cast<uint32_t>(placed.size()));
  ASSERT_TRUE(info.IsValid());

  ASSERT_EQ(info.ConceptGroupCount(), 2u);
  const UiConceptGroup& concepts = info.ConceptGroup(0);
  EXPECT_EQ(concepts.titleText, 900);
  ASSERT_EQ(concepts.itemCount, 2u);
  const UiConceptItem& dock = concepts.items.Get()[0];
  EXPECT_EQ(dock.texts[0], 901);
  EXPECT_EQ(dock.texts[2], 903);
  EXPECT_EQ(dock.unlockNumber, 12);
  EXPECT_EQ(dock.unlockedThumbnail.kind, MenuImageData::kElementImage);
  EXPECT_STREQ(dock.unlockedThumbnail.image.Get(), "concept_dock_thumb");
  EXPECT_STREQ(dock.lockedThumbnail.image.Get(), "concept_locked");
  ASSERT_EQ(dock.pictureCount, 2u);
  EXPECT_STREQ(dock.pictures.Get()[1].image.image.Get(), "concept_dock_2");
  // The source line "concept_dock_1 904 3" gives the picture's name, its caption text and its
  // sound, in that order.
  EXPECT_EQ(dock.pictures.Get()[0].captionText, 904);
  EXPECT_EQ(dock.pictures.Get()[0].sound, 3u);
  const UiConceptItem& bare = concepts.items.Get()[1];
  EXPECT_EQ(bare.unlockedThumbnail.image.Word(), 0u) << "\"-\" writes no thumbnail";
  EXPECT_EQ(bare.pictureCount, 0u);
  // A row without items is still counted among the groups, so readers must look at itemCount
  // before following the items.
  EXPECT_EQ(info.ConceptGroup(1).itemCount, 0u) << "a row without items";

  ASSERT_EQ(info.VideoGroupCount(), 1u);
  ASSERT_EQ(info.VideoGroup(0).itemCount, 1u);
  const UiVideoItem& trailer = info.VideoGroup(0).items.Get()[0];
  EXPECT_STREQ(trailer.movie.Get(), "trailer_harbour");
  EXPECT_EQ(trailer.texts[1], 922);
  EXPECT_EQ(trailer.unlockNumber, 14);
  EXPECT_STREQ(trailer.lockedThumbnail.image.Get(), "video_locked");

  ASSERT_EQ(info.CharacterGroupCount(), 2u);
  const UiCharacterGroup& stage = info.CharacterGroup(0);
  EXPECT_EQ(stage.titleText, 930);
  EXPECT_EQ(stage.unit, 21);
  EXPECT_EQ(stage.part, 2);
  // The source writes this row's part as -1, which reads back as the constant for no part.
  EXPECT_EQ(info.CharacterGroup(1).part, kUiCharacterGroupNoPart);
  ASSERT_EQ(stage.itemCount, 2u);
  const UiCharacterItem& hero = stage.items.Get()[0];
  EXPECT_EQ(hero.objectId, 4100u);
  EXPECT_EQ(hero.spawnValue, 1);
  EXPECT_STREQ(hero.marker.Get(), "stage_left");
  EXPECT_EQ(hero.cameraValue, 77);
  // The three text numbers are split in the record: 931 stands alone, while 932 and 933 form an
  // array.
  EXPECT_EQ(hero.firstText, 931);
  EXPECT_EQ(hero.laterTexts[0], 932);
  EXPECT_EQ(hero.laterTexts[1], 933);
  EXPECT_EQ(hero.unlockNumber, 15);
  EXPECT_STREQ(hero.unlockedThumbnail.image.Get(), "hero_thumb");
  // A "-" for the marker becomes a zero word, not an empty name, so the word has to be tested
  // before the text is read.
  EXPECT_EQ(stage.items.Get()[1].marker.Word(), 0u) << "no marker";
}

TEST(GlobalUiGalleriesTest, ARecordWithoutGalleriesHasNoRows) {
  const ::test::PlacedLayout placed(packer::GlobalUiInfoRecord(packer::GlobalUiInfoSource()));
  const GlobalUiInfo info(placed.data(), static_cast<uint32_t>(placed.size()));
  ASSERT_TRUE(info.IsValid());
  EXPECT_EQ(info.ConceptGroupCount(), 0u);
  EXPECT_EQ(info.VideoGroupCount(), 0u);
  EXPECT_EQ(info.CharacterGroupCount(), 0u);
  // A view made without any record answers 0 as well, so a caller may ask for the count before a
  // record is there.
  EXPECT_EQ(GlobalUiInfo().CharacterGroupCount(), 0u);
}

// Each damage is done to a fresh copy; the record must then be refused.
TEST(GlobalUiGalleriesTest, RefusesRowsItemsPicturesAndNamesOutside) {
  // The bytes are built once and copied for each case, so one damage cannot hide another.
  const packer::ByteLayout layout = packer::GlobalUiInfoRecord(GallerySource());
  const auto size = static_cast<uint32_t>(layout.bytes.size());
  struct Case {
    const char* what;
    // A plain function pointer takes lambdas that capture nothing, which is why the record size is
    // handed in as an argument.
    void (*damage)(::test::PlacedLayout& placed, uint32_t size);
  };
  const Case cases[] = {
      {"concept rows past the end", [](::test::PlacedLayout& p, uint32_t) { PutGalleryWord(p, kGlobalUiInfoConceptGroups + 4, 1u << 28); }},
      {"video items past the end",
       [](::test::PlacedLayout& p, uint32_t) {
         // The count becomes 2^28 while the items' address stays good, so the refusal must come
         // from the count. For an item size that is a multiple of 16, the byte length would be a
         // multiple of 2^32 and wrap to 0 in 32-bit arithmetic, so the check has to hold against
         // that too.
         PutGalleryWord(p, GalleryTableAt(p, kGlobalUiInfoVideoGroups) + offsetof(UiVideoGroup, itemCount), 1u << 28);
       }},
      {"character items unaligned",
       [](::test::PlacedLayout& p, uint32_t) {
         const uint32_t at = GalleryTableAt(p, kGlobalUiInfoCharacterGroups) + offsetof(UiCharacterGroup, items);
         // Moving the address by 2 keeps it close to the real items but takes it off a four-byte
         // boundary.
         PutGalleryWord(p, at, GalleryWord(p, at) + 2);
       }},
      {"concept pictures past the end",
       [](::test::PlacedLayout& p, uint32_t) {
         // Follows the record as a reader would: the table's word leads to the first group row,
         // and that row's items word, less the base, gives the offset of the first item.
         const uint32_t item = GalleryWord(p, GalleryTableAt(p, kGlobalUiInfoConceptGroups) + offsetof(UiConceptGroup, items)) -
                               static_cast<uint32_t>(GalleryBase(p));
         // This is the dock item, whose true count is 2.
         PutGalleryWord(p, item + offsetof(UiConceptItem, pictureCount), 1u << 28);
       }},
      {"picture name outside",
       [](::test::PlacedLayout& p, uint32_t size) {
         const uint32_t item = GalleryWord(p, GalleryTableAt(p, kGlobalUiInfoConceptGroups) + offsetof(UiConceptGroup, items)) -
                               static_cast<uint32_t>(GalleryBase(p));
         // Goes one level deeper than the case before, from the item to its first picture, to show
         // that the check reaches names nested in pictures.
         const uint32_t picture = GalleryWord(p, item + offsetof(UiConceptItem, pictures)) - static_cast<uint32_t>(GalleryBase(p));
         // Two offsets are added because the name lies in a gallery image that itself lies in the
         // picture. Base plus size is the address of the first byte after the record.
         PutGalleryWord(p, picture + offsetof(UiConceptPicture, image) + offsetof(UiGalleryImage, image),
                 static_cast<uint32_t>(GalleryBase(p)) + size);
       }},
      {"movie name outside",
       [](::test::PlacedLayout& p, uint32_t size) {
         const uint32_t item = GalleryWord(p, GalleryTableAt(p, kGlobalUiInfoVideoGroups) + offsetof(UiVideoGroup, items)) -
                               static_cast<uint32_t>(GalleryBase(p));
         // With the name starting right at the end, not one of its bytes belongs to the record.
         PutGalleryWord(p, item + offsetof(UiVideoItem, movie), static_cast<uint32_t>(GalleryBase(p)) + size);
       }},
      {"marker name without its zero",
       [](::test::PlacedLayout& p, uint32_t size) {
         const uint32_t item = GalleryWord(p, GalleryTableAt(p, kGlobalUiInfoCharacterGroups) + offsetof(UiCharacterGroup, items)) -
                               static_cast<uint32_t>(GalleryBase(p));
         // The name starts four bytes before the end, so its address is in range. Those four bytes
         // are all 'x', so a reader looking for the closing zero would run out of the record.
         std::memset(p.At(size - 4), 'x', 4);
         PutGalleryWord(p, item + offsetof(UiCharacterItem, marker), static_cast<uint32_t>(GalleryBase(p)) + size - 4);
       }},
      {"locked thumbnail before the record",
       [](::test::PlacedLayout& p, uint32_t) {
         const uint32_t item = GalleryWord(p, GalleryTableAt(p, kGlobalUiInfoCharacterGroups) + offsetof(UiCharacterGroup, items)) -
                               static_cast<uint32_t>(GalleryBase(p));
         // Tests the lower bound. Less the base, this address gives -64, which as an unsigned
         // 32-bit offset is 0xFFFFFFC0 and so far beyond any size here.
         PutGalleryWord(p, item + offsetof(UiCharacterItem, lockedThumbnail) + offsetof(UiGalleryImage, image),
                 static_cast<uint32_t>(GalleryBase(p)) - 64);
       }},
  };
  for (const Case& c : cases) {
    ::test::PlacedLayout placed(layout);
    c.damage(placed, size);
    // The view gets the true record size, so that nothing but the damage can make it invalid.
    EXPECT_FALSE(GlobalUiInfo(placed.data(), size).IsValid()) << c.what;
  }
}

TEST(GlobalUiGalleriesTest, ThePublishersVideosAreReadInTheirOrderAndANameOutsideIsRefused) {
  // One source collects all the lines, and the count checked later shows that the refused ones
  // added no row.
  packer::GlobalUiInfoSource source;
  std::string problem;
  struct Line {
    const char* text;
    bool good;
  };
  const Line lines[] = {
      {"publisher-video trailer_harbour 38 21 22 enabled", true},
      {"publisher-video trailer_quay 39 21 22 disabled", true},
      {"publisher-video trailer 38 21 22 maybe", false},
      {"publisher-video trailer 38 21 enabled", false},
      {"publisher-video trailer 38 21 70000 enabled", false},
      {"publisher-video trailer 38 21 22 enabled extra", false},
  };
  for (const Line& line : lines) {
    std::istringstream in(line.text);
    std::string keyword;
    in >> keyword;
    // The text is shared between the lines, so a message from a refused line must not linger into
    // the next check.
    problem.clear();
    EXPECT_EQ(packer::ReadGlobalUiInfoLine(keyword, in, &source, &problem), line.good) << line.text;
    // A message is there exactly when the line was refused.
    EXPECT_EQ(problem.empty(), line.good) << line.text;
  }
  const ::test::PlacedLayout placed(packer::GlobalUiInfoRecord(source));
  const auto size = static_cast<uint32_t>(placed.size());
  const GlobalUiInfo info(placed.data(), size);
  ASSERT_TRUE(info.IsValid());
  ASSERT_EQ(info.PublisherVideoCount(), 2u) << "the good lines only";
  EXPECT_STREQ(info.PublisherVideo(0).name.Get(), "trailer_harbour");
  // The three numbers after the name fill textIds in order, 38, 21 and 22, so index 2 holds 22.
  EXPECT_EQ(info.PublisherVideo(0).textIds[2], 22);
  EXPECT_NE(info.PublisherVideo(0).enabled, 0);
  EXPECT_EQ(info.PublisherVideo(1).enabled, 0);
  EXPECT_EQ(GlobalUiInfo().PublisherVideoCount(), 0u);

  ::test::PlacedLayout outside(packer::GlobalUiInfoRecord(source));
  // Adding one row size damages the second row's name, so a check that stopped after the first row
  // would let this record through.
  PutGalleryWord(outside, GalleryTableAt(outside, kGlobalUiInfoPublisherVideos) + sizeof(UiPublisherVideoRow) +
                              offsetof(UiPublisherVideoRow, name),
                 static_cast<uint32_t>(GalleryBase(outside)) + size);
  EXPECT_FALSE(GlobalUiInfo(outside.data(), size).IsValid()) << "a name outside";
  ::test::PlacedLayout past(packer::GlobalUiInfoRecord(source));
  // The word after the table's address is its row count.
  PutGalleryWord(past, kGlobalUiInfoPublisherVideos + 4, 1u << 28);
  EXPECT_FALSE(GlobalUiInfo(past.data(), size).IsValid()) << "rows past the end";
}

// Besides wrong counts of values, the cases cover numbers over 16 bits (70000) and a character
// part of -2, one below the -1 that means no part.
TEST(GlobalUiGalleriesTest, WriterRefusesWrongOrMisplacedLines) {
  struct Line {
    const char* text;
    bool good;
  };
  // Each line is read after a concept row with one item, a video row and a character row.
  const Line lines[] = {
      {"concept-group 70000", false},
      {"concept-group 900 extra", false},
      {"concept 1 2 3 4 thumb locked", true},
      {"concept 1 2 3 4 thumb", false},
      {"concept 1 2 3 70000 thumb locked", false},
      {"concept-picture picture 904 3", true},
      {"concept-picture picture 904", false},
      {"video trailer 1 2 3 4 - -", true},
      {"video trailer 1 2 3 4 -", false},
      {"character-group 930 21 -2", false},
      {"character-group 930 21", false},
      {"character 4100 1 stage 0 1 2 3 4 - -", true},
      {"character 4100 70000 stage 0 1 2 3 4 - -", false},
      {"character 4100 1 stage 0 1 2 3 4 - - extra", false},
  };
  for (const Line& line : lines) {
    // A new source for each line keeps an accepted line from changing what the next one finds.
    packer::GlobalUiInfoSource info;
    std::string problem;
    // The video and character rows are opened after the concept item, so the good concept lines
    // also show that the kinds keep their own latest row and do not close each other.
    for (const char* start : {"concept-group 900", "concept 1 2 3 4 - -", "video-group 920", "character-group 930 21 2"}) {
      std::istringstream in(start);
      std::string keyword;
      in >> keyword;
      ASSERT_TRUE(packer::ReadGlobalUiInfoLine(keyword, in, &info, &problem)) << start;
    }
    std::istringstream in(line.text);
    std::string keyword;
    in >> keyword;
    EXPECT_EQ(packer::ReadGlobalUiInfoLine(keyword, in, &info, &problem), line.good) << line.text;
    // An accepted line must leave the message empty, and a refused one must fill it.
    EXPECT_EQ(problem.empty(), line.good) << line.text;
  }
  // An item or picture needs the row or item above it.
  for (const char* orphan : {"concept 1 2 3 4 - -", "concept-picture picture 904 3", "video trailer 1 2 3 4 - -",
                             "character 4100 1 stage 0 1 2 3 4 - -"}) {
    // The source is empty here, so the well-formed lines fail purely because nothing above them
    // can take them in.
    packer::GlobalUiInfoSource info;
    std::string problem;
    std::istringstream in(orphan);
    std::string keyword;
    in >> keyword;
    EXPECT_FALSE(packer::ReadGlobalUiInfoLine(keyword, in, &info, &problem)) << orphan;
    // A refusal without a message would leave whoever wrote the source line with no reason for it.
    EXPECT_FALSE(problem.empty()) << orphan;
  }
}

}  // namespace
}  // namespace zyn::test
