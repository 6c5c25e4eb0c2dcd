/*
 * Tests the packer from source text to a finished archive. The locals, symbol id and pad shock
 * parsers get strings directly and must return false on bad input, with an error that begins with
 * the file name. PackFixture writes a good source tree under a disk folder, PackArchives packs it,
 * and the engine's own VerodArchiveFileSystem reads the result back, so packer and engine are held
 * to one format. A test that needs other input overwrites files in the tree first and calls
 * PackArchives afterwards.
 */
#include "tools/packer/PackTool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/file/LocalsTable.h"
#include "engine/file/VerodArchiveFileSystem.h"
#include "tests/engine/file/ArchiveTestSupport.h"
#include "tools/packer/PackToolConverters.h"

namespace packer {
namespace {

// The parent folders are made first because an ofstream creates no folders. Binary mode keeps
// "\r\n" and zero bytes as given on each platform, and the unnamed stream closes at the end of its
// statement, so the file is complete on return. An existing file is replaced, which lets tests
// swap out the fixture's sources.
void WriteText(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(LocalsSourceTest, KeysInAnyOrderWithGapsAndEscapes) {
  LocalsTableSource table;
  std::string error;
  // The input mixes "\r\n" and "\n" endings, and a # counts as a comment at the start of a line
  // but as text after a key.
  ASSERT_TRUE(ParseLocalsSource("# heading\r\n"
                                "3: Press \\u{E003} to jump\r\n"
                                "\n"
                                "0: Two\\nlines\\t\\\\ # not a comment\n"
                                "1:\n"
                                "5:  two leading blanks keep one\n",
                                "en.locals.txt", &table, &error))
      << error;
  // keys is indexed by the key and holds a position in strings, which keeps the order of the
  // source. Key 3 comes first in the text, so keys[3] is 0; keys 2 and 4 are not given and hold
  // -1.
  EXPECT_EQ(table.keys, (std::vector<int32_t>{1, 2, -1, 0, -1, 3}));
  // U+E003 becomes the three UTF-8 bytes EE 80 83. Key 1 has empty text but still gets an entry,
  // unlike a gap. Just one blank after the colon is dropped, so key 5 keeps the second.
  EXPECT_EQ(table.strings, (std::vector<std::string>{"Press \xEE\x80\x83 to jump", "Two\nlines\t\\ # not a comment", "",
                                                     " two leading blanks keep one"}));
}

TEST(LocalsSourceTest, BadLinesAreNamedByLine) {
  // The character cases sit at the edges of Unicode: D800 is a surrogate and 110000 is one past
  // the last code point, 10FFFF.
  const std::pair<const char*, const char*> cases[] = {
      {"no key here", "expected KEY: TEXT"},
      {"-1: negative", "expected KEY: TEXT"},
      {"99999999: huge", "expected KEY: TEXT"},
      {"1: a\n1: b", "key 1 given twice"},
      {"1: \\q", "unknown escape \\q"},
      {"1: end \\", "a \\ at the end"},
      {"1: \\u{D800}", "is no character"},
      {"1: \\u{110000}", "is no character"},
      {"1: \\u{}", "expected \\u{HEX}"},
      {"1: \\uE003", "expected \\u{HEX}"},
  };
  for (const auto& [text, message] : cases) {
    LocalsTableSource table;
    std::string error;
    EXPECT_FALSE(ParseLocalsSource(std::string("# first\n") + text, "t.locals.txt", &table, &error)) << text;
    // rfind with start position 0 can match only at the front, so this is a "starts with" test.
    EXPECT_EQ(error.rfind("t.locals.txt:", 0), 0u) << error;
    EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
  }
}

TEST(SymbolIdsSourceTest, ReadsIdsAndRejectsMalformedLines) {
  std::vector<SymbolIdEntry> entries;
  std::string error;
  // Any run of blanks may part the id from the name: three of them before zplacement_7 do not end
  // up in it.
  ASSERT_TRUE(ParseSymbolIdsSource("# ids\n1 door\n7   zplacement_7\n", "s.symbols.txt", &entries, &error)) << error;
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].id, 7u);
  EXPECT_EQ(entries[1].name, "zplacement_7");
  // In turn: no id, a second word, a comma in the name, an id that is too large, and an id that is
  // no number.
  for (const char* bad : {"door", "1 two words", "1 a,b", "70000 big", "x door"}) {
    EXPECT_FALSE(ParseSymbolIdsSource(bad, "s.symbols.txt", &entries, &error)) << bad;
    EXPECT_EQ(error.rfind("s.symbols.txt:1: ", 0), 0u) << error;
  }
  // A repeated id is reported on the line that repeats it, together with the name that already
  // holds it.
  EXPECT_FALSE(ParseSymbolIdsSource("4 door\n4 window\n", "s.symbols.txt", &entries, &error));
  EXPECT_EQ(error, "s.symbols.txt:2: id 4 already names door");
}

TEST(PadShockSourceTest, BadSourcesAreNamedByLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"channel step", ":2: channel before any effect"},
      {"0 1", ":2: point before any channel"},
      {"rumble", ":2: expected effect, channel or a point"},
      {"effect a\n0 1", ":3: point before any channel"},
      {"effect", ":2: expected effect NAME [loop START END]"},
      {"effect a b", ":2: expected effect NAME [loop START END]"},
      {"effect a loop 1", ":2: expected loop START END"},
      {"effect a loop 0.5 0.5", ":2: loop end not after loop start"},
      {"effect a loop -1 1", ":2: expected loop START END"},
      {"effect a\nchannel step\n0 1\neffect A", ":5: effect A given twice"},
      {"effect a\nchannel square", ":3: expected channel linear|step"},
      {"effect a\nchannel step gain", ":3: expected channel linear|step"},
      {"effect a\nchannel step bias nan", ":3: expected channel linear|step"},
      {"effect a\nchannel step\n0 1 2", ":4: expected effect, channel or a point"},
      {"effect a\nchannel step\n0.5 1\n0.25 0", ":5: point times must start at 0 or later"},
      {"effect a\nchannel step\n-1 1", ":4: point times must start at 0 or later"},
      {"effect a\nchannel step\neffect b", ":4: channel of effect a (line 3) has no points"},
      {"effect a\neffect b\nchannel step\n0 1", ":3: effect a (line 2) has no channel"},
      {"effect a\nchannel step\n0 1\nchannel linear", ": channel of effect a (line 5) has no points"},
      {"effect a", ": effect a (line 2) has no channel"},
      {"effect 0123456789012345678901234567890123456789012345678901234567890123", ":2: effect name longer than 63"},
      {"effect a\nchannel step\n0 1\nchannel step\n0 1\nchannel step\n0 1\nchannel step\n0 1\nchannel step\n0 1\n"
       "channel step\n0 1\nchannel step\n0 1\nchannel step\n0 1\nchannel step",
       ":19: effect a has more than eight channels"},
  };
  for (const auto& [text, message] : cases) {
    // A fresh writer for each case keeps the effects of one text out of the next; many of them use
    // the name a.
    PadShockWriter writer;
    std::string error;
    EXPECT_FALSE(ParsePadShockSource(std::string("# first\n") + text, "p.padshock.txt", &writer, &error)) << text;
    EXPECT_EQ(error.rfind("p.padshock.txt:", 0), 0u) << error;
    EXPECT_NE(error.find(message), std::string::npos) << text << " -> " << error;
  }
}

// A data folder with a manifest, a string table in two languages, symbols and a raw file.
struct PackFixture : testing::Test {
  // Two manifest lines share the path locals.bin, which is allowed because their languages differ.
  // The English table skips key 2's neighbour 1, so a gap goes through the whole pack as well.
  PackFixture() {
    WriteText(Source("archives.txt"),
              "archive BIGFILE.000 name pc-w id 0\n"
              "local/en.locals.txt  pc-w\\local\\locals.bin  languages english\n"
              "local/fr.locals.txt  pc-w\\local\\locals.bin  languages french\n"
              "symbols.symbols.txt  pc-w\\symbol.ids\n"
              "raw/blob.bin         pc-w\\blob.bin\n");
    WriteText(Source("local/en.locals.txt"), "0: Start\n2: Quit\n");
    WriteText(Source("local/fr.locals.txt"), "0: Commencer\n");
    WriteText(Source("symbols.symbols.txt"), "4 door\n");
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. The #, "\r\n" and zero would each show if a raw file were treated as text.
    WriteText(Source("raw/blob.bin"), std::string("\0\1\2#\r\n", 6));
  }
  std::string Source(const std::string& name) const { return disk.folder.Path() + "/src/" + name; }
  std::string Output() const { return disk.folder.Path() + "/out"; }

  // Members are built before the constructor body runs, so Source() can already use the folder
  // there.
  zyn::test::DiskFolder disk;
};

TEST_F(PackFixture, PackedArchiveServesConvertedAndRawFilesToTheEngine) {
  std::string error;
  ASSERT_TRUE(PackArchives(Source("archives.txt"), Output(), &error)) << error;

  zyn::MSFileSystem native;
  native.AddSource("local", Output().c_str());
  native.SetDefaultSource("local");
  // The archive is given a pointer to native, so native is declared first and destroyed last.
  zyn::VerodArchiveFileSystem archive(&native);
  ASSERT_TRUE(archive.OpenArchive("BIGFILE.000"));
  EXPECT_STREQ(archive.GetArchiveName(), "pc-w");

  // The path differs in case from the manifest's pc-w\blob.bin and must still be found.
  const std::vector<uint8_t> blob = zyn::test::ReadAll(archive, "PC-W\\Blob.bin");
  EXPECT_EQ(std::string(blob.begin(), blob.end()), std::string("\0\1\2#\r\n", 6));

  // Each language finds its own table; the high variant flags do not hide it.
  const std::pair<uint32_t, const char*> languages[] = {{0x1, "Start"}, {0x40000002, "Commencer"}};
  for (const auto& [mask, first] : languages) {
    // The French file's mask is 0xFFFF0002, its language bit plus all variant bits, so 0x40000002
    // matches it with both of its bits.
    archive.SetLanguageMask(mask);
    std::vector<uint8_t> bytes = zyn::test::ReadAll(archive, "pc-w\\local\\locals.bin");
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    // The size is taken before this extra zero, so the parser is told the packed length while one
    // more zero byte lies behind it.
    bytes.push_back(0);
    zyn::LocalsTable table;
    ASSERT_TRUE(zyn::ParseLocalsTable(bytes.data(), size, &table)) << mask;
    ASSERT_GE(table.stringCount, 1u);
    EXPECT_STREQ(table.strings[zyn::LocalsKeyEntry(table, 0)], first);
    // Only the English table has a gap: keys 0 and 2 make a key count of 3, with -1 for key 1.
    if (mask == 0x1) {
      ASSERT_EQ(table.keyCount, 3u);
      EXPECT_EQ(zyn::LocalsKeyEntry(table, 1), -1);
      EXPECT_STREQ(table.strings[zyn::LocalsKeyEntry(table, 2)], "Quit");
    }
    zyn::FreeLocalsTable(&table);
  }
  archive.SetLanguageMask(0x4);  // german: no table
  // FileExists answers for the current language mask, so a path that was readable a moment ago is
  // now absent.
  EXPECT_FALSE(archive.FileExists("pc-w\\local\\locals.bin"));

  archive.SetLanguageMask(0x1);
  const std::vector<uint8_t> ids = zyn::test::ReadAll(archive, "pc-w\\symbol.ids");
  // The source line "4 door" is stored with a comma and a "\r\n" ending.
  EXPECT_NE(std::string(ids.begin(), ids.end()).find("4,door\r\n"), std::string::npos);
}

// The last key of a section file in archive form: its table of 16-byte entries ends the file.
uint32_t LastSectionKey(const std::vector<uint8_t>& file) {
  constexpr size_t kTableEntry = 16;
  uint32_t key = 0;
  // The key is the first four bytes of the last entry, copied with memcpy because that offset need
  // not be aligned. A file too short for one entry gives 0, which the caller refuses.
  if (file.size() >= kTableEntry) std::memcpy(&key, file.data() + file.size() - kTableEntry, sizeof key);
  return key;
}

TEST_F(PackFixture, AContentPacksSectionsTakeKeysTheGamesArchiveDoesNotUse) {
  // This replaces the fixture's manifest; its other sources stay on disk but are no longer named,
  // so they are not packed.
  WriteText(Source("archives.txt"),
            "archive BIGFILE.000 name pc-w id 0\n"
            "objects/crate.object.txt  pc-w\\crate.drm\n"
            "archive DLC\\PACK4.000 name pc-w id 2\n"
            "objects/barrel.object.txt  pc-w\\barrel.drm\n");
  WriteText(Source("objects/crate.object.txt"), "id 5\n");
  WriteText(Source("objects/barrel.object.txt"), "id 6\n");
  std::string error;
  ASSERT_TRUE(PackArchives(Source("archives.txt"), Output(), &error)) << error;

  zyn::MSFileSystem native;
  native.AddSource("local", Output().c_str());
  native.SetDefaultSource("local");
  zyn::VerodArchiveFileSystem game(&native);
  zyn::VerodArchiveFileSystem pack(&native);
  ASSERT_TRUE(game.OpenArchive("BIGFILE.000"));
  ASSERT_TRUE(pack.OpenArchive("DLC\\PACK4.000"));
  const uint32_t gameKey = LastSectionKey(zyn::test::ReadAll(game, "pc-w\\crate.drm"));
  const uint32_t packKey = LastSectionKey(zyn::test::ReadAll(pack, "pc-w\\barrel.drm"));
  ASSERT_NE(gameKey, 0u);
  // Mounted together, a key names one section: the pack's go on after the game's.
  EXPECT_GT(packKey, gameKey);
}

TEST_F(PackFixture, ABadSourceWritesNoArchive) {
  WriteText(Source("local/fr.locals.txt"), "0: Commencer\nnonsense\n");
  std::string error;
  // One bad line in one table stops the whole run: the other sources are good, yet no archive may
  // appear. The error names the source as the manifest does, not by its full path.
  EXPECT_FALSE(PackArchives(Source("archives.txt"), Output(), &error));
  EXPECT_EQ(error, "local/fr.locals.txt:2: expected KEY: TEXT with a key of 0 to 1048576");
  EXPECT_FALSE(std::filesystem::exists(Output() + "/BIGFILE.000.verod"));

  // The French table is mended in the next line, so the missing file is the only fault left. It is
  // named by its manifest line, 5, since it has no text line of its own.
  std::filesystem::remove(Source("raw/blob.bin"));
  WriteText(Source("local/fr.locals.txt"), "0: Commencer\n");
  EXPECT_FALSE(PackArchives(Source("archives.txt"), Output(), &error));
  EXPECT_EQ(error, "cannot read raw/blob.bin (manifest line 5)");
  EXPECT_FALSE(PackArchives(Source("missing.txt"), Output(), &error));
}

}  // namespace
}  // namespace packer
