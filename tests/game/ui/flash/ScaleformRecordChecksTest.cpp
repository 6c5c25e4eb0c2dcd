/*
 * Builds records, font configurations and movie data with the packer's writers and checks that the
 * readers accept them whole and refuse them once damaged. PlacedLayout gives the written bytes an
 * address, and the checks receive the start and size of that section, against which pointers and
 * counts are tested. Each damaged case changes one thing in otherwise good data, so that a refusal
 * has a single cause. The last test covers how a movie's URL is turned into its name.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/ui/flash/FxPlayerFileOpenerFromDRM.h"
#include "game/ui/flash/ScaleformRecordChecks.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/flash/ScaleformRecordWriter.h"

namespace zyn {
namespace {

// Fills the sound, script and localisation tables so that the cases below have something real to
// break. Image references are left out, because one case claims an image without a table.
packer::ScaleformMovieSource FullSource() {
  packer::ScaleformMovieSource source;
  source.name = "Menus\\pause";
  source.rootPath = "_root.pause.";
  source.soundIds = {11, 12};
  source.scripts = {{5, "_root.a.", "menu_", false}};
  source.localization = {{3, "$KEY"}};
  return source;
}

TEST(ScaleformRecordChecks, AWrittenRecordLiesInsideItsSectionAndABrokenOneDoesNot) {
  packer::ByteLayout layout;
  const uint32_t at = packer::AppendScaleformMovieDesc(layout, FullSource());
  ::test::PlacedLayout placed(layout);
  auto* record = placed.As<ScaleformMovieDesc>(at);
  const auto size = static_cast<uint32_t>(placed.size());
  ASSERT_TRUE(ScaleformMovieDescInside(*record, placed.data(), size));
  EXPECT_STREQ(record->name.Get(), "Menus\\pause");
  EXPECT_EQ(record->soundIds.Get()[1], 12u);
  EXPECT_STREQ(record->scriptEntries.Get()[0].methodPrefix.Get(), "menu_");

  // The sound count of 1 << 30 is chosen with care: times 4 bytes it is 2^32, which wraps to 0 in
  // 32 bits, so a size worked out that way would seem to fit. Layer 15 is the first one past the
  // valid 0 to 14.
  const struct {
    const char* name;
    void (*breakIt)(ScaleformMovieDesc&);
  } cases[] = {
      {"no name", [](ScaleformMovieDesc& r) { r.name = nullptr; }},
      {"sounds past the end", [](ScaleformMovieDesc& r) { r.soundCount = 1u << 30; }},
      {"scripts past the end", [](ScaleformMovieDesc& r) { r.scriptEntryCount = 1000; }},
      {"layer", [](ScaleformMovieDesc& r) { r.layer = 15; }},
      {"localisation with no table", [](ScaleformMovieDesc& r) { r.localization = nullptr; }},
      {"sound ids misaligned", [](ScaleformMovieDesc& r) { r.soundIds = Ptr32<const uint32_t>::FromWord(r.soundIds.Word() + 1); }},
      {"root path outside", [](ScaleformMovieDesc& r) { r.rootPath = Ptr32<const char>::FromWord(0x1000); }},
      {"images with no table", [](ScaleformMovieDesc& r) { r.imageReferenceCount = 1; }},
  };
  for (const auto& c : cases) {
    // The record is copied and put back around each case, so damage does not carry over into the
    // next.
    ScaleformMovieDesc saved = *record;
    c.breakIt(*record);
    EXPECT_FALSE(ScaleformMovieDescInside(*record, placed.data(), size)) << c.name;
    *record = saved;
  }
  // The record itself must lie inside: a section cut before its end refuses it.
  EXPECT_FALSE(ScaleformMovieDescInside(*record, placed.data(), at + sizeof(ScaleformMovieDesc) - 1));
}

TEST(ScaleformRecordChecks, FontConfigurationEntriesAndMappingsAreChecked) {
  packer::ScaleformFontConfigurationSource source;
  // The second entry has no mappings, which must be accepted as valid.
  source.entries = {{0, 40, {{"$Main", "Sans", 2}}}, {3, 41, {}}};
  packer::ByteLayout layout;
  const uint32_t at = packer::AppendScaleformFontConfiguration(layout, source);
  ::test::PlacedLayout placed(layout);
  auto* config = placed.As<ScaleformFontConfiguration>(at);
  const auto size = static_cast<uint32_t>(placed.size());
  ASSERT_TRUE(ScaleformFontConfigurationInside(*config, placed.data(), size));
  EXPECT_EQ(config->entries.Get()[0].objectId, 40);
  EXPECT_STREQ(config->entries.Get()[0].mappings.Get()[0].mappedName.Get(), "Sans");
  // The accessor gives a pointer to const, but the placed bytes may be written, and the test has
  // to damage them in place.
  auto* entry = const_cast<ScaleformFontEntry*>(config->entries.Get());
  entry->mappingCount = 100;
  EXPECT_FALSE(ScaleformFontConfigurationInside(*config, placed.data(), size));
  // Back to the true count, so the next refusal comes from the entry count alone: 3 claimed where
  // 2 were written.
  entry->mappingCount = 1;
  config->entryCount = 3;
  EXPECT_FALSE(ScaleformFontConfigurationInside(*config, placed.data(), size));
}

TEST(ScaleformRecordChecks, MovieDataCountsAndNamesMustFitTheResource) {
  // Nine bytes, which is not a multiple of four, so the data after the movie starts at 12 and the
  // reader has to skip the padding.
  const std::vector<uint8_t> movie = {'G', 'F', 'X', 8, 9, 0, 0, 0, 1};
  std::vector<uint8_t> data = packer::WriteScaleformMovieData(movie, {{"Icon", 3}, {"Bar", 4}});
  ScaleformMovieData read;
  ASSERT_TRUE(ReadScaleformMovieData(data.data(), static_cast<uint32_t>(data.size()), &read));
  EXPECT_EQ(read.movieLength, 9u);
  EXPECT_EQ(read.nameCount, 2u);
  EXPECT_STREQ(read.names[1].name, "Bar");
  EXPECT_EQ(read.movie[8], 1);

  // Three bytes cannot hold even the leading length word. One byte less than the whole cuts the
  // last name entry.
  EXPECT_FALSE(ReadScaleformMovieData(data.data(), 3, &read));
  EXPECT_FALSE(ReadScaleformMovieData(data.data(), static_cast<uint32_t>(data.size()) - 1, &read));
  std::vector<uint8_t> longMovie = data;
  // The largest length possible. Adding the 4 bytes of the length word in 32 bits would wrap to 3
  // and seem to fit.
  longMovie[0] = 0xFF, longMovie[1] = 0xFF, longMovie[2] = 0xFF, longMovie[3] = 0xFF;
  EXPECT_FALSE(ReadScaleformMovieData(longMovie.data(), static_cast<uint32_t>(longMovie.size()), &read));
  std::vector<uint8_t> unterminated = data;
  // Skips the length word (4), the padded movie (12) and the name count (4) to reach the first
  // name, then fills all its 256 bytes so that no terminating zero is left.
  std::memset(unterminated.data() + 4 + 12 + 4, 'x', 256);
  EXPECT_FALSE(ReadScaleformMovieData(unterminated.data(), static_cast<uint32_t>(unterminated.size()), &read));
}

TEST(FxPlayerFileOpenerFromDRM, UrlsBecomeMovieNames) {
  const struct {
    const char* url;
    const char* name;
  } cases[] = {
      {"file://Menus/Sub\\../.\\Main.GFX", "menus\\main"},
      {"file://.gfx", ".gfx"},
      {"Menus\\\\Pause.gfx", "menus\\pause"},
      {"file://../Menus/Pause", "menus\\pause"},  // a leading ".." has no segment to take
      {"file://a/../../b", "b"},
      {"file://", ""},
  };
  // In the first case ".." takes Sub away, "." adds nothing, the slashes become backslashes,
  // capitals become small and the extension goes, which leaves menus\main. A name made up of the
  // extension alone keeps it.
  for (const auto& c : cases) {
    char name[FxPlayerFileOpenerFromDRM::kMaxName + 1];
    FxPlayerFileOpenerFromDRM::MovieNameOfUrl(c.url, name);
    EXPECT_STREQ(name, c.name) << c.url;
  }
  char cut[FxPlayerFileOpenerFromDRM::kMaxName + 1];
  const std::string longUrl = "file://" + std::string(400, 'a');
  // 400 characters are cut to kMaxName, and the buffer has one more byte for the terminating zero.
  FxPlayerFileOpenerFromDRM::MovieNameOfUrl(longUrl.c_str(), cut);
  EXPECT_EQ(std::strlen(cut), FxPlayerFileOpenerFromDRM::kMaxName);
}

}  // namespace
}  // namespace zyn
