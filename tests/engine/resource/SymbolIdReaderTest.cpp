/*
 * Reads symbol id texts into SymbolIdReader and checks which name comes back for which id. The
 * text comes from packer::WriteSymbolIds, from hand-written lines or from a file on disk; its
 * first line announces a count and the lines after it pair an id with a name. GetName is asked
 * after the text is gone, so the reader must keep the names itself. The packed form of names is
 * also tested on its own, through PackName and UnpackName with a small pair table. Live readers
 * are tracked globally, so that DestroyLiveReaders can free those left over.
 */
#include "engine/resource/SymbolIdReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/file/FileSystemStack.h"
#include "tests/support/TempFolder.h"
#include "tools/packer/script/SymbolIdsWriter.h"

namespace zyn {
namespace {

void ReadInto(SymbolIdReader& reader, const std::string& text) {
  reader.ReadText(text.data(), static_cast<uint32_t>(text.size()));
}

TEST(SymbolIdReaderTest, EntersNamesByIdSkippingPlacements) {
  SymbolIdReader reader;
  // Ids 4 and 5 are dropped for the prefixes zplacement and zimf, which leaves 5 names from 7
  // lines. Id 6 keeps what follows its last colon, id 7, a path, keeps its colon, and id 2 ends at
  // the comma. The largest id is 7 although 2 comes last.
  ReadInto(reader, packer::WriteSymbolIds({{1, "door_open"},
                                           {3, "door_close"},
                                           {4, "zplacement_12"},
                                           {5, "zimf_cliff"},
                                           {6, "level:unit:switch_a"},
                                           {7, "data\\path:with_colon"},
                                           {2, "an extra,field"}}));
  EXPECT_EQ(reader.GetLineCount(), 7u);
  EXPECT_EQ(reader.GetNameCount(), 5u);
  EXPECT_EQ(reader.GetLargestId(), 7u);
  struct Case {
    uint32_t id;
    const char* name;
  };
  const Case cases[] = {{0, ""},          {1, "door_open"}, {2, "an extra"},
                        {3, "door_close"}, {4, ""},          {5, ""},
                        {6, "switch_a"},   {7, "data\\path:with_colon"}, {8, ""}, {70000, ""}};
  for (const Case& c : cases) EXPECT_STREQ(reader.GetName(c.id), c.name) << c.id;
}

TEST(SymbolIdReaderTest, LargestIdIsTheLargestOfAnyLine) {
  struct Case {
    std::vector<packer::SymbolIdEntry> entries;
    uint32_t largest;
  };
  const Case cases[] = {
      {{{1, "a"}, {9, "zplacement_last"}}, 9},  // a placement line that is last still counts
      {{{40, "early_and_large"}, {2, "b"}}, 40},  // an earlier, larger id sizes the array
      {{{1, "a"}, {70000, "too_large"}}, 1},      // beyond 16 bits: skipped
      {{}, 0},
  };
  for (const Case& c : cases) {
    SymbolIdReader reader;
    ReadInto(reader, packer::WriteSymbolIds(c.entries));
    EXPECT_EQ(reader.GetLargestId(), c.largest);
    for (const packer::SymbolIdEntry& entry : c.entries) {
      if (entry.id <= c.largest && entry.name.rfind("zplacement", 0) != 0) {
        EXPECT_EQ(reader.GetName(entry.id), entry.name);
      }
    }
  }
}

TEST(SymbolIdReaderTest, MalformedFilesReadOnlyWhatIsThere) {
  struct Case {
    const char* text;
    uint32_t lines;
    uint32_t names;
  };
  // Reading stops at the announced count or at the end of the text, whichever comes first. A line
  // without an id still counts as a line, so the fifth row gives 3 lines and 1 name.
  const Case cases[] = {
      {"0,1000\r\n1,a\r\n2,b\r\n", 2, 2},  // announces more lines than it has
      {"0,1\r\n1,a\r\n2,b\r\n", 1, 1},     // fewer: the rest is ignored
      {"garbage", 0, 0},
      {"", 0, 0},
      {"0,3\r\nx,a\r\n,b\r\n3,c", 3, 1},   // lines without an id; last line without CR LF
      {"0,2\n1,a\n2,b\n", 2, 2},            // LF alone
  };
  for (const Case& c : cases) {
    SymbolIdReader reader;
    reader.ReadText(c.text, static_cast<uint32_t>(strlen(c.text)));
    EXPECT_EQ(reader.GetLineCount(), c.lines) << c.text;
    EXPECT_EQ(reader.GetNameCount(), c.names) << c.text;
  }
}

TEST(SymbolIdReaderTest, PackedNamesRoundTripWithFewOrManyPairs) {
  // Few distinct pairs: the table is filled up with pairs of count 0.
  std::vector<packer::SymbolIdEntry> entries = {{1, "aaaa"}, {2, "ab"}, {3, ""}, {4, " ~}"}};
  for (uint32_t id = 10; id < 400; ++id) entries.push_back({id, "name_" + std::to_string(id * 7919) + "_x"});
  entries.push_back({500, std::string(700, 'q')});  // longer than an unpacked name may be
  SymbolIdReader reader;
  ReadInto(reader, packer::WriteSymbolIds(entries));
  for (const packer::SymbolIdEntry& entry : entries) {
    const std::string expected = entry.name.substr(0, kSymbolNameCapacity - 1);
    EXPECT_EQ(reader.GetName(entry.id), expected) << entry.id;
  }
}

TEST(SymbolNamePackingTest, PairsComeFirstInTableOrderAndOddCharactersBecomeQuestionMarks) {
  SymbolPairTable table{};
  // A single character is stored as its code less 31, so space to '~' become 1 to 95; pair n
  // becomes 96 + n, and 0 ends the name. In "abc" the pair "ab" matches first and gives 96. That
  // uses up the b, so "bc" no longer fits and c follows as 99 - 31 = 68.
  memcpy(table.pairs, "abbc", 4);  // pair 0 "ab", pair 1 "bc", the rest "\0\0"
  uint8_t packed[16];
  EXPECT_EQ(PackName(table, "abc", packed), 2u);
  EXPECT_EQ(packed[0], 96);          // "ab"
  EXPECT_EQ(packed[1], 'c' - 31);
  EXPECT_EQ(packed[2], 0);
  EXPECT_EQ(PackName(table, "\x01\xC3", packed), 2u);
  char out[8];
  UnpackName(table, packed, out, sizeof(out));
  EXPECT_STREQ(out, "??");
  EXPECT_EQ(PackName(table, "", packed), 0u);
  EXPECT_EQ(packed[0], 0);

  // Packing in place works because a code stands for one or two characters, so the output cannot
  // overtake the input: "abcabc" becomes four codes and a 0.
  char text[] = "abcabc";
  PackName(table, text, reinterpret_cast<uint8_t*>(text));  // in place
  UnpackName(table, reinterpret_cast<uint8_t*>(text), out, sizeof(out));
  EXPECT_STREQ(out, "abcabc");
  UnpackName(table, reinterpret_cast<uint8_t*>(text), out, 3);  // cut inside a pair
  EXPECT_STREQ(out, "ab");
}

TEST(SymbolIdReaderTest, ReadsThroughTheFileSystemAndAMissingFileLeavesItEmpty) {
  ::test::TempFolder folder;
  std::ofstream(folder.Path() + "/symbol.ids", std::ios::binary) << packer::WriteSymbolIds({{1, "door"}, {2, "lamp"}});
  // The relative names below are looked up in the working directory, which belongs to the whole
  // process. It is put back at the end for later tests, and before the temporary folder goes.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  MountBaseFileSystems();
  SetFileSystem(GetNativeFileSystem());
  SymbolIdReader reader;
  reader.Read("symbol.ids");
  EXPECT_STREQ(reader.GetName(2), "lamp");
  reader.Read("missing.ids");
  EXPECT_EQ(reader.GetLargestId(), 0u);
  EXPECT_STREQ(reader.GetName(1), "");
  ShutdownFileSystems();
  std::filesystem::current_path(previous);
}

TEST(SymbolIdReaderTest, ReadersLeftAliveAreDestroyedByTheCleanup) {
  // The cleanup deletes the reader, so it must come from new and must not be touched afterwards.
  auto* reader = new SymbolIdReader;
  ReadInto(*reader, packer::WriteSymbolIds({{1, "a"}}));
  SymbolIdReader::DestroyLiveReaders();  // frees it and its names (ASan checks the frees)
  SymbolIdReader::DestroyLiveReaders();  // nothing left to free
}

}  // namespace
}  // namespace zyn
