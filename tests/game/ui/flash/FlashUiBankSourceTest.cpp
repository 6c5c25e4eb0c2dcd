/*
 * Converts a text description of a Flash UI bank into a section file, then reads that file back to
 * check it. The good source goes the whole way: conversion, section reading, placing the bank
 * section in memory with its pointers patched, and reading one movie out of its own data section.
 * The broken sources stop at conversion, which must fail and say why.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/resource/SectionFormat.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformRecordChecks.h"
#include "platform/flash/MovieReader.h"
#include "tools/packer/archives/SectionFileReader.h"
#include "tools/packer/flash/FlashUiBankWriter.h"

namespace zyn {
namespace {

// This source should give four sections: the bank, 7100, then one for each movie in source order,
// 7101 to 7103. The font movie has a section like the others but stands apart from the bank's
// movie list. In a raw string each backslash is a single character, which is why the expected
// names escape theirs.
constexpr const char* kSource = R"(bank 7100
fonts 48 2 512 256 9
fontentry 0 0
map $Title Sans 2
movie Fonts\fonts 7101 font
font Sans
end
movie Player_Interacts\UIplus_pickup_text_prompts 7102 root _root. layer 3 draworder 20 frames 2
function _root.UIDisplayPrompt true
end
movie Hud\Other 7103 fade 0
end
)";

// The bank section placed as the loader leaves it: its internal pointers made addresses.
std::vector<uint8_t> Placed(const packer::SectionFileSection& section, std::unique_ptr<uint8_t[]>* block) {
  // The block belongs to the caller because the patched pointers are addresses inside it; they
  // hold only as long as it lives.
  block->reset(new uint8_t[section.data.size()]);
  std::memcpy(block->get(), section.data.data(), section.data.size());
  // Each relocation gives the offset of a pointer word and the offset it should point to. The
  // words are 32 bits wide, so the block's address has to fit in 32 bits.
  for (const auto& pointer : section.relocations.internalPointers) {
    const auto word = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block->get() + pointer.target));
    std::memcpy(block->get() + pointer.offset, &word, sizeof(word));
  }
  // These are the section's bytes without the patches; the test takes only their size.
  return section.data;
}

TEST(FlashUiBankSource, WritesTheBankAndOneMovieDataSectionPerMovie) {
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(packer::ConvertFlashUiSource(kSource, "ui.flashui.txt", &bytes, &error)) << error;
  packer::SectionFileContents file;
  ASSERT_TRUE(packer::ReadSectionFile(bytes, &file, &error)) << error;
  ASSERT_EQ(file.sections.size(), 4u);
  EXPECT_EQ(file.sections[0].id, 7100u);
  EXPECT_EQ(file.sections[0].type, kDesignDataSectionType);
  for (size_t i = 1; i < 4; ++i) EXPECT_EQ(file.sections[i].subType, ScaleformManager::kMovieResourceType);

  std::unique_ptr<uint8_t[]> block;
  const std::vector<uint8_t> data = Placed(file.sections[0], &block);
  const auto* bank = reinterpret_cast<const ScaleformUiBank*>(block.get());
  // The bank's pointers are checked against the block's bounds before the lines below follow any
  // of them.
  ASSERT_TRUE(ScaleformUiBankInside(*bank, block.get(), static_cast<uint32_t>(data.size())));
  // Three movies are in the source, but the one marked font is reached through fontMovie, so the
  // list holds two.
  ASSERT_EQ(bank->movieCount, 2u);
  EXPECT_STREQ(bank->movies.Get()[0].name.Get(), "Player_Interacts\\UIplus_pickup_text_prompts");
  EXPECT_STREQ(bank->movies.Get()[0].rootPath.Get(), "_root.");
  EXPECT_EQ(bank->movies.Get()[0].layer, 3u);
  EXPECT_EQ(bank->movies.Get()[0].drawOrder, 20);
  EXPECT_EQ(bank->movies.Get()[1].fadeOutTime, 0);
  EXPECT_STREQ(bank->fontMovie.Get()->name.Get(), "Fonts\\fonts");
  EXPECT_EQ(bank->fontConfiguration.Get()->textureWidth, 256u);
  EXPECT_STREQ(bank->fontConfiguration.Get()->entries.Get()[0].mappings.Get()[0].mappedName.Get(), "Sans");

  ScaleformMovieData movie;
  // Section 0 is the bank and 1 the font movie, so the prompts movie is section 2.
  const std::vector<uint8_t>& prompts = file.sections[2].data;
  ASSERT_TRUE(ReadScaleformMovieData(prompts.data(), static_cast<uint32_t>(prompts.size()), &movie));
  flashkit::MovieData read;
  ASSERT_TRUE(flashkit::ReadMovie(movie.movie, movie.movieLength, &read, &error)) << error;
  // The frames option and the function line inside the movie's block both end up in the movie's
  // own bytes, not in the bank's record.
  EXPECT_EQ(read.frameCount, 2);
  ASSERT_EQ(read.functions.size(), 1u);
  EXPECT_EQ(read.functions[0].path, "_root.UIDisplayPrompt");
}

TEST(FlashUiBankSource, RefusesBrokenSources) {
  const char* broken[] = {
      "movie A 1\nclip _root\n",              // no end
      "movie A 1 layer 15\nend\nbank 3\n",    // layer out of range
      "movie A 1\nend\n",                     // no bank id
      "bank 1\nmap a b 1\n",                  // map before a font entry
      "bank 1\nmovie A 1 colour red\nend\n",  // unknown option
      "bank 1\nshape\n",                      // unknown entry
  };
  for (const char* source : broken) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_FALSE(packer::ConvertFlashUiSource(source, "x.flashui.txt", &bytes, &error)) << source;
    // The string is new for each source, so a message left by one cannot stand in for the next.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace zyn
