// Section files read back into the writer's contents write the same bytes again, so the
// packer can restore loose files in archive form without losing anything.
#include <gtest/gtest.h>

#include "tools/packer/archives/SectionFileReader.h"

namespace packer {
namespace {

// Sample builds one section file in memory, WriteSectionFile turns it into bytes, and
// ReadSectionFile has to recover contents that write to identical bytes. The sample carries an
// entry in each relocation list the test knows, one section with none, and one that only forces an
// empty relocation block. The refusal test damages the same bytes in four ways and expects a
// different message for each.
SectionFileContents Sample(bool aligned) {
  SectionFileContents contents;
  contents.aligned = aligned;
  contents.primary = 1;
  contents.dependencies = {"shared", "textures.pcd"};
  contents.followUps = {"music"};
  SectionFileSection& first = contents.sections.emplace_back();
  first.type = 7;
  first.id = 0x1234;
  first.param = 9;
  first.subType = 17;
  first.languageMask = 0x40000003;
  first.data = std::vector<uint8_t>(37, 0x5A);
  SectionFileSection& second = contents.sections.emplace_back();
  second.type = 0;
  second.id = 2;
  second.data = std::vector<uint8_t>(64, 0x11);
  // The offsets fit the section's 64 bytes: target 60 is its last word, and word indices 3, 5 and
  // 7 are bytes 12, 20 and 28.
  second.relocations.internalPointers = {{.offset = 4, .target = 60}};
  second.relocations.crossSection = {{.section = 0, .wordIndex = 3, .targetOffset = 0x123456}};
  second.relocations.resourceIds = {{.wordIndex = 5, .sectionType = 12}};
  second.relocations.shortResourceIds = {{.sectionType = 7, .highHalf = 1, .offset = 8}};
  second.relocations.resourcePointers = {{.wordIndex = 7, .sectionType = 10}};
  SectionFileSection& third = contents.sections.emplace_back();
  third.type = 12;
  third.id = 3;
  third.data = {1, 2, 3, 4, 5};
  third.relocations.forceBlock = true;  // five zero counts
  return contents;
}

TEST(SectionFileReaderTest, ReadsBackWhatTheWriterWrote) {
  // Both layouts are tried, since the reader also has to recover the aligned flag for the second
  // write to match.
  for (bool aligned : {false, true}) {
    SCOPED_TRACE(aligned);
    const std::vector<uint8_t> bytes = WriteSectionFile(Sample(aligned));
    SectionFileContents read;
    std::string error;
    ASSERT_TRUE(ReadSectionFile(bytes, &read, &error)) << error;
    EXPECT_EQ(read.dependencies, Sample(aligned).dependencies);
    EXPECT_EQ(read.sections[0].languageMask, 0x40000003u);
    // Comparing rewritten bytes covers fields that have no check of their own here: whatever the
    // reader drops and the writer emits shows up as a difference.
    EXPECT_EQ(WriteSectionFile(read), bytes);
  }
}

TEST(SectionFileReaderTest, RefusesWhatIsNotAWholeSectionFile) {
  const std::vector<uint8_t> bytes = WriteSectionFile(Sample(true));
  std::vector<uint8_t> wrongVersion = bytes;
  wrongVersion[0] = 21;
  std::vector<uint8_t> badCounts = bytes;
  // The header takes 32 bytes and a section record 20, so 32 + 20 is the second record. Its
  // relocation size starts 8 bytes in, and + 1 picks the second byte of that field.
  badCounts[32 + 20 + 8 + 1] = 0xFF;  // the second record's relocation size
  const std::pair<const char*, std::vector<uint8_t>> cases[] = {
      {"shorter than a section file header", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 31)},
      {"not a section file of version 22", wrongVersion},
      {"the file ends inside its sections", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1)},
      {"broken relocation block", badCounts},
  };
  for (const auto& [expected, input] : cases) {
    SectionFileContents read;
    std::string error;
    EXPECT_FALSE(ReadSectionFile(input, &read, &error)) << expected;
    EXPECT_EQ(error, expected);
  }
}

}  // namespace
}  // namespace packer
