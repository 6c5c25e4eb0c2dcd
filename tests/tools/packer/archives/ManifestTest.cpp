/*
 * Tests the manifest parser, which turns lines of text into archives with their files, parts and
 * language masks. An archive line opens an archive and the file lines after it belong to it, so a
 * file line cannot come first. Errors begin with the manifest's name and a line number.
 * ParseLanguageList is also tried alone, for what it accepts and the bits it gives.
 */
#include "tools/packer/archives/Manifest.h"

#include <gtest/gtest.h>

namespace packer {
namespace {

TEST(ManifestTest, ReadsArchivesWithTheirFilesAndMasks) {
  const std::string text =
      "# comment\n"
      "archive BIGFILE.000 name pc-w id 0\n"
      "  local/en.locals.txt  pc-w\\local\\locals.bin  languages english,french   # trailing comment\n"
      "  local/de.locals.txt  pc-w\\local\\locals.bin  languages german\n"
      "\n"
      "archive TITLE.000 name pc-w id 3 parts 2\n"
      "  a/b.bin  pc-w\\b.bin  part 1 mask 0x40000001\n"
      "  a/c.bin  pc-w\\c.bin\n";
  Manifest manifest;
  std::string error;
  ASSERT_TRUE(ParseManifest(text, "archives.txt", &manifest, &error)) << error;
  ASSERT_EQ(manifest.archives.size(), 2u);
  const ManifestArchive& main = manifest.archives[0];
  EXPECT_EQ(main.baseName, "BIGFILE.000");
  EXPECT_EQ(main.headerName, "pc-w");
  EXPECT_EQ(main.partCount, 1u);
  ASSERT_EQ(main.files.size(), 2u);
  EXPECT_EQ(main.files[0].source, "local/en.locals.txt");
  EXPECT_EQ(main.files[0].archivePath, "pc-w\\local\\locals.bin");
  // English is bit 0 and French bit 1, giving 3, and naming languages adds the upper 16 variant
  // bits: 0xFFFF0003. German is bit 2, hence 0xFFFF0004 below.
  EXPECT_EQ(main.files[0].languageMask, 0xFFFF0003u);  // the named languages in every variant
  EXPECT_EQ(main.files[0].line, 3u);
  EXPECT_EQ(main.files[1].languageMask, 0xFFFF0004u);
  const ManifestArchive& title = manifest.archives[1];
  EXPECT_EQ(title.archiveId, 3u);
  EXPECT_EQ(title.partCount, 2u);
  ASSERT_EQ(title.files.size(), 2u);
  EXPECT_EQ(title.files[0].part, 1u);
  // A mask given as a number is kept as it stands, without the variant bits that language names
  // bring.
  EXPECT_EQ(title.files[0].languageMask, 0x40000001u);
  // With neither languages nor mask, a file is for every language and variant.
  EXPECT_EQ(title.files[1].languageMask, 0xFFFFFFFFu);
}

TEST(ManifestTest, BadLinesAreNamedByLine) {
  struct Case {
    const char* body;  // follows a good archive line
    const char* message;
  };
  // Several cases sit just past a limit: id 128, 17 parts, part 1 of a one-part archive, and a
  // mask that needs 33 bits. Archive paths are compared without regard to case, so PC-W\X.BIN
  // clashes with pc-w\x.bin; the first has no language setting and so already covers French.
  const Case cases[] = {
      {"x.bin", "expected: SOURCE"},
      {"x.bin pc-w\\x.bin colour red", "unknown file setting: colour"},
      {"x.bin pc-w\\x.bin languages klingon", "unknown language in: klingon"},
      {"x.bin pc-w\\x.bin mask 0x1FFFFFFFF", "bad language mask"},
      {"x.bin pc-w\\x.bin part 1", "part is below the archive's part count"},
      {"../secret pc-w\\x.bin", "inside data/"},
      {"/etc/passwd pc-w\\x.bin", "inside data/"},
      {"a\\b pc-w\\x.bin", "inside data/"},
      {"x.bin pc-w\\x.bin\ny.bin PC-W\\X.BIN languages french", "already given for these languages on line 2"},
      {"archive BIGFILE.000 name pc-w id 1", "archive listed twice"},
      {"archive TITLE.001 name pc-w id 1", "ending in \".000\""},
      {"archive DLC\\PACKS\\PACK4.000 name pc-w id 1", "in at most one folder"},
      {"archive \\PACK4.000 name pc-w id 1", "in at most one folder"},
      {"archive DLC/PACK4.000 name pc-w id 1", "in at most one folder"},
      {"archive TITLE.000 name pc-w id 128", "archive id is 0 to 127"},
      {"archive TITLE.000 name pc-w id 1 parts 17", "part count is 1 to 16"},
      {"archive TITLE.000 name pc-w", "needs a name and an id"},
      {"archive TITLE.000 name 0123456789012345678901234567890123 id 1", "longer than 31"},
  };
  for (const Case& c : cases) {
    Manifest manifest;
    std::string error;
    const std::string text = std::string("archive BIGFILE.000 name pc-w id 0\n") + c.body + "\n";
    EXPECT_FALSE(ParseManifest(text, "archives.txt", &manifest, &error)) << c.body;
    EXPECT_EQ(error.rfind("archives.txt:", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.body << " -> " << error;
  }
  Manifest manifest;
  std::string error;
  EXPECT_FALSE(ParseManifest("\n\nx.bin pc-w\\x.bin\n", "m", &manifest, &error));
  EXPECT_EQ(error, "m:3: a file line before any archive line: x.bin");
}

TEST(ManifestTest, SharedPathWithSeparateLanguagesIsAccepted) {
  Manifest manifest;
  std::string error;
  // The masks are 0xFFFF0001 and 0xFFFF0006. They share every variant bit, so a clash has to be
  // judged by the lower 16 language bits; testing the whole masks would refuse this manifest.
  ASSERT_TRUE(ParseManifest("archive A.000 name n id 0\n"
                            "en.txt p\\locals.bin languages english\n"
                            "fr.txt p\\locals.bin languages french,german\n",
                            "m", &manifest, &error))
      << error;
  uint32_t mask = 0;
  EXPECT_TRUE(ParseLanguageList("all", &mask));
  EXPECT_EQ(mask, 0xFFFFFFFFu);
  EXPECT_TRUE(ParseLanguageList("chinese", &mask));
  // The list alone gives the bare language bit, here bit 15, while ParseManifest's result also
  // holds the variant bits.
  EXPECT_EQ(mask, 1u << 15);
  // A trailing comma leaves an empty name, which is refused like an empty list.
  EXPECT_FALSE(ParseLanguageList("english,", &mask));
  EXPECT_FALSE(ParseLanguageList("", &mask));
}

TEST(ManifestTest, AContentPackArchiveStandsInItsOwnFolder) {
  Manifest manifest;
  std::string error;
  ASSERT_TRUE(ParseManifest("archive DLC\\PACK4.000 name pc-w id 2\nx.bin pc-w\\x.bin\n", "m", &manifest, &error))
      << error;
  ASSERT_EQ(manifest.archives.size(), 1u);
  // The manifest's backslash becomes a forward slash in baseName.
  EXPECT_EQ(manifest.archives[0].baseName, "DLC/PACK4.000") << "written under the output folder's DLC folder";
}

}  // namespace
}  // namespace packer
