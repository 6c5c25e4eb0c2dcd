// The packer's unlockables data as the game reads it: readable lines make a source, the writer
// lays out the head, tables and texts with their pointers, and the loaded block answers the
// entries' numbers, texts, movie files and sounds; lines that are not whole are refused.

#include "tools/packer/UnlockablesDataWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resource/DTPDataSection.h"
#include "game/shell/data/GameProgressRecord.h"
#include "game/shell/data/UnlockablesData.h"
#include "tests/engine/resource/RecordingSection.h"

namespace zyn {
namespace {

constexpr uint32_t kDesignDataSection = 7;
constexpr uint32_t kUnlockablesId = 4712;

// The first word picks the reader and the stream, now standing behind that word, goes on to it.
// With a key that is not an unlockables one the `&&` stops early, so the result is false and
// `problem` stays untouched.
bool ReadLine(const std::string& line, packer::UnlockablesSource& source, std::string* problem) {
  std::istringstream words(line);
  std::string key;
  words >> key;
  return packer::IsUnlockablesLine(key) && packer::ReadUnlockablesLine(key, words, &source, problem);
}

TEST(UnlockablesDataWriterTest, OnlyWholeLinesAreRead) {
  // A cinematic needs exactly three texts parted by `|`, and they may be empty: `||` is three
  // empty texts, `One|Two` is one short and `One|Two|Three|Four` one too many. A movie has its
  // file in front of three texts, so `credits.bik` alone is refused while `Credits||Roll` leaves
  // the middle text empty.
  struct Case {
    const char* line;
    bool read;
  } cases[] = {
      {"unlockable-cinematic 11 Harbour|The quay at dusk|Dawn", true},
      {"unlockable-cinematic 12 ||", true},
      {"unlockable-cinematic 13 One|Two", false},
      {"unlockable-cinematic 14 One|Two|Three|Four", false},
      {"unlockable-movie 30 Movies\\credits.bik|Credits||Roll", true},
      {"unlockable-movie 31 credits.bik", false},
      {"unlockable-costume 20", true},
      {"unlockable-costume 20 21", false},
      {"unlockable-further 5", true},
      {"unlockable-music 40 9001", true},
      {"unlockable-music 40", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A new source and problem text for each case keep one line from affecting the next, such as
    // the costume number 20 that occurs twice.
    packer::UnlockablesSource source;
    std::string problem;
    EXPECT_EQ(ReadLine(c.line, source, &problem), c.read);
    // A refused line has to say why, and an accepted one must leave no text. This holds for the
    // table because its keys are all known; an unknown key would be refused without a text.
    EXPECT_EQ(problem.empty(), c.read);
  }
  EXPECT_FALSE(packer::IsUnlockablesLine("unlockable-hat"));
}

class UnlockablesDataLoadTest : public ::testing::Test {
 protected:
  UnlockablesDataLoadTest() {
    // The vector holds zero or one record. Empty means there was none before the test, which the
    // destructor restores as a null record of size 0.
    if (const GameProgressRecord* kept = GetGameProgressRecord()) saved_.assign(1, *kept);
  }
  ~UnlockablesDataLoadTest() override {
    if (saved_.empty()) SetGameProgressRecord(nullptr, 0);
    else SetGameProgressRecord(saved_.data(), sizeof saved_[0]);
  }
  /// The layout loaded as the design data the game-progress record names.
  void Load(const packer::ByteLayout& layout) {
    bool existed = false;
    const auto size = static_cast<uint32_t>(layout.bytes.size());
    designData_.AllocateTyped(kUnlockablesId, 0, 0, size, &existed);
    auto* block = static_cast<uint8_t*>(designData_.GetData(static_cast<ResolveHandle>(kUnlockablesId)));
    std::memcpy(block, layout.bytes.data(), size);
    // The pointers depend on where the block lies, so they are fixed in the copy after the
    // `memcpy`. Done earlier, they would be overwritten by the layout's raw bytes.
    layout.FixUpPointers(block);
    designData_.Construct(static_cast<ResolveHandle>(kUnlockablesId), ResolveSectionRecord{});
    GameProgressRecord progress;
    // The record leads to the data by its id, so this has to be the same id the block was
    // allocated and constructed under.
    progress.unlockablesDataId = kUnlockablesId;
    SetGameProgressRecord(&progress, sizeof progress);
  }

  DTPDataSection designData_;
  // Takes the address of `designData_`, so it is declared after it and is gone before the section
  // is destroyed.
  test::ScopedSectionHandler handler_{kDesignDataSection, &designData_};
  std::vector<GameProgressRecord> saved_;
};

TEST_F(UnlockablesDataLoadTest, TheWrittenDataReadsBackEntryByEntry) {
  packer::UnlockablesSource source;
  std::string problem;
  for (const char* line : {"unlockable-cinematic 10 ||", "unlockable-cinematic 11 Harbour|The quay at dusk|Dawn",
                           "unlockable-costume 20", "unlockable-further 5",
                           "unlockable-movie 31 Movies\\Extras\\credits.bik|Credits||Roll", "unlockable-music 40 9001"}) {
    ASSERT_TRUE(ReadLine(line, source, &problem)) << line << ": " << problem;
  }
  Load(packer::WriteUnlockablesData(source));
  const UnlockablesData* data = FindUnlockablesData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->cinematicCount, 2u);
  EXPECT_EQ(data->costumeCount, 1u);
  // The number on the `unlockable-further` line is itself the count: one line with 5 gives 5,
  // whereas the single costume line with 20 gives a count of 1 and an entry numbered 20.
  EXPECT_EQ(data->furtherCount, 5u);
  EXPECT_EQ(data->movieCount, 1u);
  EXPECT_EQ(data->musicCount, 1u);
  // Entries are found by their place in the table and not by their number: the second cinematic
  // line is index 1 and bears the number 11.
  const UnlockableCinematicEntry* harbour = UnlockableCinematicAt(1);
  ASSERT_NE(harbour, nullptr);
  EXPECT_EQ(harbour->number, 11);
  EXPECT_STREQ(UnlockableText(harbour->texts[1]), "The quay at dusk");
  EXPECT_STREQ(UnlockableText(UnlockableCinematicAt(0)->texts[0]), "");
  EXPECT_EQ(UnlockableCostumeAt(0)->number, 20);
  const UnlockableMovieEntry* movie = UnlockableMovieAt(0);
  ASSERT_NE(movie, nullptr);
  EXPECT_STREQ(UnlockableText(movie->file), "Movies\\Extras\\credits.bik");
  // The empty text keeps its place, so `Credits||Roll` puts `Roll` in `texts[2]` and does not
  // close the gap.
  EXPECT_STREQ(UnlockableText(movie->texts[1]), "");
  EXPECT_STREQ(UnlockableText(movie->texts[2]), "Roll");
  EXPECT_EQ(UnlockableMusicAt(0)->sound, 9001u);
  // With one music entry, index 1 is the first past the end and gives null.
  EXPECT_EQ(UnlockableMusicAt(1), nullptr);
}

TEST_F(UnlockablesDataLoadTest, AnEmptySourceIsDataWithEmptyTables) {
  Load(packer::WriteUnlockablesData(packer::UnlockablesSource{}));
  const UnlockablesData* data = FindUnlockablesData();
  // Empty tables still count as data: the block is found, and the lookups give null because the
  // index is out of range, not because nothing was loaded.
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->cinematicCount + data->costumeCount + data->movieCount + data->musicCount, 0u);
  EXPECT_EQ(UnlockableMovieAt(0), nullptr);
}

}  // namespace
}  // namespace zyn
