// Patched archive sections: the descriptor arrives in the section's batch, the patch data in a
// read of its own; every range and inline block is checked against the section first.
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/resource/PatchDescriptor.h"
#include "tests/engine/resource/ArchiveSectionTestSupport.h"
#include "tests/support/Bytes.h"

namespace zyn::test {
namespace {

// Builds 3000 bytes: patch data 0 to 999 goes to 0, patch data 3000 to 4499 goes to 1000, and 500
// inline bytes fill 2500 to 2999. No range uses patch data 1000 to 2999 or 4500 to 4999, so both a
// middle and a tail stretch must be skipped.
packer::SectionPatch WholeSectionPatch() {
  packer::SectionPatch patch;
  patch.patchData = TestBytes(5000, 9);
  patch.ranges = {{.source = 0, .length = 1000, .destination = 0}, {.source = 3000, .length = 1500, .destination = 1000}};
  patch.inlines = {{.destination = 2500, .bytes = TestBytes(500, 77)}};
  return patch;
}

// Puts the same result together without the patch code. The second range ends at 5000 - 500 =
// 4500, which gives its 1500 bytes; a change to WholeSectionPatch has to be repeated here.
std::vector<uint8_t> PatchedBytes() {
  const std::vector<uint8_t> data = TestBytes(5000, 9);
  std::vector<uint8_t> expected(data.begin(), data.begin() + 1000);
  expected.insert(expected.end(), data.begin() + 3000, data.end() - 500);
  const std::vector<uint8_t> inlined = TestBytes(500, 77);
  expected.insert(expected.end(), inlined.begin(), inlined.end());
  return expected;
}

// The parameter is the size of the pieces in which reads are delivered.
class ArchivePatchTest : public ArchiveSectionTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(ArchivePatchTest, PatchedSectionIsAssembledFromItsPatchData) {
  // The zero bytes only set the size of 3000; the content comes from the patch.
  packer::SectionFileSection patched = RenderSection(40, std::vector<uint8_t>(3000));
  patched.relocations.internalPointers = {{.offset = 8, .target = 16}};
  // The patched section sits between two plain ones, whose bytes must arrive unchanged although it
  // needs a read of its own.
  Pack({File("patched", {RenderSection(41, TestBytes(700, 5)), patched, RenderSection(42, TestBytes(300, 6))},
             {{}, {.patched = true, .patch = WholeSectionPatch()}, {}})});
  memory.pieceSize = GetParam();
  ResolveObject* object = Load("patched");
  layer.Sync();
  ASSERT_TRUE(IsResolveLoaded(object));

  std::vector<uint8_t> expected = PatchedBytes();
  // The relocation is applied on top of the patched bytes: the word at offset 8 becomes the
  // address of offset 16, in place of patch data bytes 8 to 11.
  const uint32_t pointer = Ptr32<uint8_t>(resources.resources.at(40).block + 16).Word();
  memcpy(expected.data() + 8, &pointer, 4);
  EXPECT_EQ(resources.BytesOf(40), expected);
  EXPECT_EQ(resources.BytesOf(41), TestBytes(700, 5));
  EXPECT_EQ(resources.BytesOf(42), TestBytes(300, 6));
  // Delivery in many pieces must still lead to one load and one construction.
  EXPECT_EQ(Count("Loaded 40"), 1);
  EXPECT_EQ(Count("Construct 40"), 1);
  ResolveRelease(&object);
  layer.Sync();
  EXPECT_TRUE(resources.resources.empty());
}

// 30-byte pieces spread the descriptor over many deliveries, the first cutting its size word.
INSTANTIATE_TEST_SUITE_P(PieceSizes, ArchivePatchTest, ::testing::Values(1u << 20, 30u));

// The descriptor carries the 500 inline bytes, so it cannot fit a section of 100. The failure ends
// the process, which is why the load runs inside EXPECT_EXIT; the key is set so that the message
// can be matched.
TEST_F(ArchiveSectionTest, PatchDescriptorLargerThanItsSectionIsFatal) {
  EXPECT_EXIT(
      {
        Pack({File("small", {RenderSection(43, std::vector<uint8_t>(100))},
                   {{.key = 0x43, .patched = true, .patch = WholeSectionPatch()}})});
        Load("small");
        layer.Sync();
      },
      ::testing::ExitedWithCode(1), "Archive section 0x00000043 is broken: patch descriptor size does not fit");
}

// The edit changes the sound patch before it is written, and null leaves it as it is. As a plain
// function pointer it takes only lambdas without captures.
std::vector<uint8_t> Descriptor(void (*edit)(packer::SectionPatch&)) {
  packer::SectionPatch patch = WholeSectionPatch();
  if (edit != nullptr) edit(patch);
  return packer::WritePatchDescriptor(patch, 0);
}

using ::test::SetWord;

TEST(PatchDescriptorTest, EveryRangeAndBlockIsCheckedAgainstTheSection) {
  struct Case {
    const char* name;
    std::vector<uint8_t> descriptor;
    uint32_t sectionSize;
    const char* expected;  // null: sound
  };
  // The numbers make one check fail at a time. Source 3000 + 2001 = 5001 exceeds the 5000 bytes of
  // patch data, while a section of 3001 still holds 1000 + 2001. Destinations 2001 + 1000 and 2501
  // + 500 both end at 3001, one past the section. 0xFFFFFF00 + 1000 wraps to 744 in 32 bits, which
  // would look valid if only the wrapped sum were compared.
  std::vector<Case> cases = {
      {"sound", Descriptor(nullptr), 3000, nullptr},
      {"shorter than its header", std::vector<uint8_t>(20), 3000, "patch descriptor shorter than its header"},
      {"larger than the section", Descriptor(nullptr), 500, "patch descriptor larger than its section"},
      {"range past the patch data",
       Descriptor([](packer::SectionPatch& p) { p.ranges[1].length = 2001; }), 3000 + 1, "patch range outside the patch data"},
      {"range past the section",
       Descriptor([](packer::SectionPatch& p) { p.ranges[0].destination = 2001; }), 3000, "patch range outside its section"},
      {"destination wraps", Descriptor([](packer::SectionPatch& p) { p.ranges[0].destination = 0xFFFFFF00u; }), 3000,
       "patch range outside its section"},
      {"inline block past the section",
       Descriptor([](packer::SectionPatch& p) { p.inlines[0].destination = 2501; }), 3000,
       "inline patch block outside its section"},
  };
  Case countTooLarge{"range count runs past the descriptor", Descriptor(nullptr), 3000, "patch ranges run past the descriptor"};
  // 0x20000000 ranges of 12 bytes come to 6442450944 bytes, more than a 32-bit product can
  // express.
  SetWord(countTooLarge.descriptor, 16, 0x20000000u);
  cases.push_back(countTooLarge);
  // The section has 3001 bytes here so that 2500 + 501 still fits and only the end of the
  // descriptor is overrun.
  Case inlineTooLong{"inline bytes run past the descriptor", Descriptor(nullptr), 3001,
                     "inline patch blocks run past the descriptor"};
  // A header of 24 bytes and two ranges of 12 put the first inline entry at byte 48.
  SetWord(inlineTooLong.descriptor, 24 + 2 * 12, 501);  // first inline entry's length
  cases.push_back(inlineTooLong);
  Case sizeWord{"size word differs", Descriptor(nullptr), 3000, "patch descriptor size changed while it was read"};
  // The first word is the descriptor's own size; 24 covers just the header and differs from the
  // size passed in.
  SetWord(sizeWord.descriptor, 0, 24);
  cases.push_back(sizeWord);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* why = CheckPatchDescriptor(c.descriptor.data(), static_cast<uint32_t>(c.descriptor.size()), c.sectionSize);
    if (c.expected == nullptr) {
      EXPECT_EQ(why, nullptr);
    } else {
      ASSERT_NE(why, nullptr);
      EXPECT_STREQ(why, c.expected);
    }
  }
}

TEST(PatchDescriptorTest, RangesTakeTheirBytesFromWhicheverDeliveryHoldsThem) {
  const std::vector<uint8_t> descriptor = Descriptor(nullptr);
  const std::vector<uint8_t> data = TestBytes(5000, 9);
  // Single bytes, uneven cuts and everything at once. With 333, range 0 is spread over four
  // deliveries, since the fourth starts at 999 and brings its last byte.
  for (uint32_t piece : {1u, 333u, 5000u}) {
    SCOPED_TRACE(piece);
    std::vector<uint8_t> section(3000, 0);
    // Carried from call to call, so that a delivery goes on with the range the one before left
    // unfinished. It starts at 0 for each section, and the deliveries come in rising order.
    uint32_t rangeIndex = 0;
    for (uint32_t at = 0; at < data.size(); at += piece) {
      // The last piece may be short: with 333 it has 5000 - 15 * 333 = 5 bytes.
      const uint32_t count = std::min<uint32_t>(piece, static_cast<uint32_t>(data.size()) - at);
      ApplyPatchRanges(descriptor.data(), section.data(), data.data() + at, count, at, &rangeIndex);
    }
    ApplyPatchInlineBlocks(descriptor.data(), section.data());
    EXPECT_EQ(section, PatchedBytes());
    EXPECT_EQ(rangeIndex, 2u);
  }
}

}  // namespace
}  // namespace zyn::test
