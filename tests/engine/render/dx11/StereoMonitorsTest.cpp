/*
 * Checks how stereo and multi-monitor setups are recognised: the text list of interleaved
 * monitors, the classification of an EDID block, the linked GPU count and the centre display of
 * surround modes. A parsed list feeds the classification, which consults it for EDID 1.3 blocks,
 * while 1.4 blocks are judged by their own timing flags. Inputs are built in memory, apart from
 * one test that writes a list file to a temporary folder. Vendor replies come from a fake that is
 * installed for the length of one test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/dx11/LinkedGpuCount.h"
#include "engine/render/dx11/StereoMonitors.h"
#include "engine/render/dx11/SurroundViewports.h"
#include "tests/support/FakeVendorLibraries.h"
#include "tests/support/TempFolder.h"

namespace zyn {
namespace {

StereoMonitorList Parse(const std::string& text) { return ParseStereoMonitorList(text.data(), text.size()); }

/// An EDID base block of the version, with the manufacturer letters and product code.
std::vector<uint8_t> Edid(uint8_t version, uint8_t revision, const char* manufacturer = "ABC", uint16_t product = 0) {
  // Bytes not set below stay zero, the header and checksum included, so these tests rely on the
  // classification not checking them.
  std::vector<uint8_t> edid(kEdidBlockBytes, 0);
  edid[18] = version;
  edid[19] = revision;
  // Packs the letters in five bits each with A as 1, high byte first: ABC is 1 << 10 | 2 << 5 | 3
  // = 0x0443, stored as 0x04, 0x43. The product code after it is stored low byte first.
  const uint32_t id = static_cast<uint32_t>(manufacturer[0] - 'A' + 1) << 10 |
                      static_cast<uint32_t>(manufacturer[1] - 'A' + 1) << 5 |
                      static_cast<uint32_t>(manufacturer[2] - 'A' + 1);
  edid[8] = static_cast<uint8_t>(id >> 8);
  edid[9] = static_cast<uint8_t>(id);
  edid[10] = static_cast<uint8_t>(product);
  edid[11] = static_cast<uint8_t>(product >> 8);
  return edid;
}

struct Kind {
  int32_t kind, width, height;
};

Kind Classify(const std::vector<uint8_t>& edid, const StereoMonitorList& list) {
  // Starts at -1 so that a width or height the function leaves unwritten differs from the 0
  // expected for a monitor without a kind.
  Kind k{-1, -1, -1};
  GetInterleavedStereoKind(edid.data(), edid.size(), list, &k.kind, &k.width, &k.height);
  return k;
}

TEST(StereoMonitorListTest, EntryLinesAreReadAndOtherLinesIgnoredOrRefused) {
  const StereoMonitorList list = Parse(
      "# shipped list\n"
      "ABC 0,1920,1080,1\n"
      "abc 1,1920,1080,1\n"
      "DEF-4660,1680,1050,0\r\n"
      "GHI 7,1920,0,1\n"
      "\n"
      "JKL 1,1920\n"          // too few fields: refused
      "MNO 70000,1920,1080,1\n"  // product code past 16 bits: refused
      "PQR 5,1920,1080,1 x\n"    // trailing text: refused
      "Stu 5,1920,1080,1\n"      // not three capitals: refused
      "VWX 9,1280,1024,3");      // the last line needs no line feed
  // ABC, DEF and VWX remain. The DEF line shows that a hyphen may separate the product code and
  // that a carriage return at the end is accepted; the GHI line is dropped for its zero height.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_STREQ(list[0].manufacturer, "ABC");
  EXPECT_EQ(list[0].productCode, 0);
  EXPECT_EQ(list[0].nativeWidth, 1920);
  EXPECT_EQ(list[0].nativeHeight, 1080);
  EXPECT_EQ(list[0].odd, 1);
  EXPECT_STREQ(list[1].manufacturer, "DEF");
  EXPECT_EQ(list[1].productCode, 4660);
  EXPECT_EQ(list[1].odd, 0);
  EXPECT_STREQ(list[2].manufacturer, "VWX");
  // The field in the text is 3, but it is stored as 1.
  EXPECT_EQ(list[2].odd, 1);
}

TEST(StereoMonitorListTest, EntriesPastTheLimitAreDropped) {
  std::string text;
  // Product codes count from 1, so the last entry kept has a code equal to the limit. That shows
  // the first entries stay and the five at the end are dropped.
  for (size_t i = 0; i < kMaxStereoMonitors + 5; ++i) text += "ABC " + std::to_string(i + 1) + ",1920,1080,1\n";
  const StereoMonitorList list = Parse(text);
  ASSERT_EQ(list.size(), kMaxStereoMonitors);
  EXPECT_EQ(list.back().productCode, kMaxStereoMonitors);
}

TEST(StereoMonitorListTest, AMissingOrOversizedFileGivesAnEmptyList) {
  ::test::TempFolder folder;
  const std::string path = folder.Path() + "/" + kStereoMonitorFileName;
  EXPECT_TRUE(ReadStereoMonitorFile(path).empty());
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // next line reads it.
  std::ofstream(path) << "ABC 0,1920,1080,1\n";
  EXPECT_EQ(ReadStereoMonitorFile(path).size(), 1u);
  // Opening the stream again truncates the file. The comment line alone fills the permitted size,
  // so the entry after it puts the file over the limit; without a limit that entry would be found
  // and the list would have one element.
  std::ofstream(path) << std::string(kMaxStereoMonitorFileBytes, '#') << "\nABC 0,1920,1080,1\n";
  EXPECT_TRUE(ReadStereoMonitorFile(path).empty());
}

TEST(InterleavedStereoKindTest, Edid14TimingFlagsGiveTheKindAndNativeSize) {
  // A kind needs bit 0 together with bit 5 or bit 6: 0x20 and 0x01 each have half of that and give
  // none. Bit 5 gives odd and bit 6 alone even, and with both set, as in 0x61, the result is odd.
  struct Case {
    uint8_t flags;
    int32_t kind;
  } cases[] = {{0x61, kInterleavedOdd}, {0x21, kInterleavedOdd}, {0x41, kInterleavedEven}, {0x1E, kInterleavedNone},
               {0x20, kInterleavedNone}, {0x01, kInterleavedNone}};
  for (const Case& c : cases) {
    std::vector<uint8_t> edid = Edid(1, 4);
    edid[71] = c.flags;
    // Each size is a low byte plus four high bits from the upper nibble of another byte: 0x7 from
    // byte 58 with 0x80 from byte 56 is 0x780, and 0x4 from byte 61 with 0x38 from byte 59 is
    // 0x438.
    edid[56] = 0x80;  // 1920 = 0x780
    edid[58] = 0x70;
    edid[59] = 0x38;  // 1080 = 0x438
    edid[61] = 0x4F;  // low nibble belongs to another field
    // The list is empty, so the kind can come from the timing flags alone.
    const Kind k = Classify(edid, {});
    EXPECT_EQ(k.kind, c.kind) << int{c.flags};
    // The size bytes are filled in for all cases, yet a monitor without a kind reports 0 by 0.
    EXPECT_EQ(k.width, c.kind != kInterleavedNone ? 1920 : 0) << int{c.flags};
    EXPECT_EQ(k.height, c.kind != kInterleavedNone ? 1080 : 0) << int{c.flags};
  }
}

TEST(InterleavedStereoKindTest, OtherVersionsMatchTheListByManufacturerAndProduct) {
  const StereoMonitorList list = Parse("ABC 0,1920,1080,1\nDEF 17,1680,1050,0\n");
  struct Case {
    const char* manufacturer;
    uint16_t product;
    Kind expected;
  } cases[] = {
      {"ABC", 5, {kInterleavedOdd, 1920, 1080}},  // product 0 matches every product
      {"ABC", 0, {kInterleavedOdd, 1920, 1080}},
      {"DEF", 17, {kInterleavedEven, 1680, 1050}},
      {"DEF", 18, {kInterleavedNone, 0, 0}},
      {"XYZ", 0, {kInterleavedNone, 0, 0}},
  };
  for (const Case& c : cases) {
    // Revision 3 sends the lookup to the list. DEF 18 misses the entry for 17 by one, which shows
    // that a nonzero product code must match exactly.
    const Kind k = Classify(Edid(1, 3, c.manufacturer, c.product), list);
    EXPECT_EQ(k.kind, c.expected.kind) << c.manufacturer << c.product;
    EXPECT_EQ(k.width, c.expected.width) << c.manufacturer << c.product;
    EXPECT_EQ(k.height, c.expected.height) << c.manufacturer << c.product;
  }
}

TEST(InterleavedStereoKindTest, AShortBlockIsRefused) {
  std::vector<uint8_t> edid = Edid(1, 4);
  edid[71] = 0x61;
  // Byte 71 is still present in the 127 bytes left, so the refusal comes from the length and not
  // from a missing flag.
  edid.resize(kEdidBlockBytes - 1);
  const Kind k = Classify(edid, {});
  EXPECT_EQ(k.kind, kInterleavedNone);
  EXPECT_EQ(k.width, 0);
  Kind none{-1, -1, -1};
  // A null block of size 0 is refused too, and the kind is still written.
  GetInterleavedStereoKind(nullptr, 0, {}, &none.kind, &none.width, &none.height);
  EXPECT_EQ(none.kind, kInterleavedNone);
}

TEST(LinkedGpuCountTest, TheEscapeAsksWithItsRequestWordsAndAZeroReplyCountsOne) {
  ::test::FakeVendorLibraries vendors;
  platform::d3d::ScopedVendorLibraries use(&vendors);
  struct Case {
    int32_t reply;  // -1: the escape fails
    bool answered;
    int32_t count;
  } cases[] = {{2, true, 2}, {1, true, 1}, {0, false, 1}, {-1, false, 1}};
  for (const Case& c : cases) {
    vendors.linkedGpus = c.reply;
    // No case expects -5, so the check below also proves that the count is written when the call
    // returns false.
    int32_t count = -5;
    EXPECT_EQ(GetLinkedGpuCount(0, &count), c.answered) << c.reply;
    EXPECT_EQ(count, c.count) << c.reply;
  }
  // The first six words of the request, 24 bytes in all; the loop after them checks that the rest,
  // from byte 24 on, is zero.
  const uint32_t words[] = {16, 0x400134, 0, 0, 64, 1};
  for (size_t i = 0; i < 6; ++i) {
    uint32_t word = 0;
    std::memcpy(&word, vendors.lastRequest + i * 4, 4);
    EXPECT_EQ(word, words[i]) << i;
  }
  for (size_t b = 24; b < platform::d3d::kEscapeRequestBytes; ++b) EXPECT_EQ(vendors.lastRequest[b], 0) << b;
}

TEST(LinkedGpuCountTest, WithoutVendorLibrariesOneGpuIsLinked) {
  int32_t count = 0;
  EXPECT_FALSE(GetLinkedGpuCount(0, &count));
  EXPECT_EQ(count, 1);
}

DisplayModeInfo Mode(uint16_t width, uint16_t height) { return DisplayModeInfo{width, height, {60}, {}}; }

TEST(SurroundViewportsTest, ThreeViewportsInARowGiveTheMiddleOneAndAnEvenCountNone) {
  // Right and bottom edges are inclusive: the middle rectangle runs from 1920 to 3839, so its
  // width is 3839 - 1920 + 1 = 1920. The full width of 5760 then makes three columns.
  platform::d3d::VendorRect three[platform::d3d::kMaxSurroundViewports] = {
      {0, 0, 1919, 1079}, {1920, 0, 3839, 1079}, {3840, 0, 5759, 1079}};
  DisplayModeInfo mode = Mode(5760, 1080);
  ASSERT_TRUE(SetSurroundCentre(three, &mode));
  const SurroundViewport& v = mode.viewport;
  EXPECT_EQ(v.centreDisplay, 1);
  EXPECT_EQ(v.secondFlag, 1);
  EXPECT_EQ(v.centreLeft, 1920);
  EXPECT_EQ(v.centreTop, 0);
  EXPECT_EQ(v.centreWidth, 1920);
  EXPECT_EQ(v.centreHeight, 1080);
  EXPECT_EQ(v.fullWidth, 5760);
  EXPECT_EQ(v.fullHeight, 1080);
  EXPECT_FLOAT_EQ(GetSurroundColumns(v), 3.0f);
  EXPECT_FLOAT_EQ(GetSurroundRows(v), 1.0f);

  // Three arrangements without a usable centre: two in a row, three spread over two rows, and
  // three upright ones. The mode keeps centre display 0, and its column count falls back to 1.
  platform::d3d::VendorRect two[platform::d3d::kMaxSurroundViewports] = {{0, 0, 1919, 1079}, {1920, 0, 3839, 1079}};
  platform::d3d::VendorRect twoRows[platform::d3d::kMaxSurroundViewports] = {
      {0, 0, 1919, 1079}, {1920, 0, 3839, 1079}, {0, 1080, 1919, 2159}};
  platform::d3d::VendorRect tall[platform::d3d::kMaxSurroundViewports] = {
      {0, 0, 1079, 1919}, {1080, 0, 2159, 1919}, {2160, 0, 3239, 1919}};
  for (auto* viewports : {&two, &twoRows, &tall}) {
    DisplayModeInfo other = Mode(3840, 1080);
    EXPECT_FALSE(SetSurroundCentre(*viewports, &other));
    EXPECT_EQ(other.viewport.centreDisplay, 0);
    EXPECT_FLOAT_EQ(GetSurroundColumns(other.viewport), 1.0f);
  }
}

TEST(SurroundViewportsTest, EyefinityNativeBezelAndTransientModesSetTheCentre) {
  // Columns count from 0, and these values agree with (n - 1) / 2 rounded down: 6 gives 2 and 2
  // gives 0.
  EXPECT_EQ(EyefinityCentreColumn(3), 1);
  EXPECT_EQ(EyefinityCentreColumn(4), 1);
  EXPECT_EQ(EyefinityCentreColumn(6), 2);
  EXPECT_EQ(EyefinityCentreColumn(2), 0);
  platform::d3d::AmdSlsLayout layout{};
  layout.rows = 1;
  layout.columns = 3;
  layout.nativeModes = {{5760, 1080}};
  // The bezel mode is 240 wider than 3 * 1920, which is 120 for each of the two gaps. The middle
  // display therefore starts at 1920 + 120 = 2040 and the third at 4080.
  layout.bezelModes = {{6000, 1080}};
  layout.offsets = {{11, 6000, 1080, 2040, 0, 1920, 1080}, {12, 6000, 1080, 4080, 0, 1920, 1080}};
  std::vector<DisplayModeInfo> modes = {Mode(5760, 1080), Mode(6000, 1080), Mode(1920, 1080)};
  modes[2].viewport.centreDisplay = 1;
  modes[2].viewport.secondFlag = 1;
  // Has to come before the layout is applied: the 1920 by 1080 mode is in neither list of the
  // layout, so applying it would not remove the stale centre from that mode.
  ClearSurroundViewports(&modes);
  EXPECT_EQ(modes[2].viewport.centreDisplay, 0);
  EXPECT_EQ(modes[2].viewport.secondFlag, 1);  // the reset leaves the NVIDIA flag
  // The 11 picks the first offset row, with its left edge at 2040, and not the row for 12 at 4080.
  ApplyEyefinityLayout(layout, true, 11, &modes);
  // A native mode has no offset row here, so its centre follows from the grid: 5760 / 3 columns is
  // 1920 wide, and column 1 starts at 1920.
  const SurroundViewport& native = modes[0].viewport;
  EXPECT_EQ(native.centreDisplay, 1);
  EXPECT_EQ(native.centreLeft, 1920);
  EXPECT_EQ(native.centreTop, 0);
  EXPECT_EQ(native.centreWidth, 1920);
  EXPECT_EQ(native.centreHeight, 1080);
  EXPECT_EQ(native.fullWidth, 5760);
  const SurroundViewport& bezel = modes[1].viewport;
  EXPECT_EQ(bezel.centreLeft, 2040);
  EXPECT_EQ(bezel.centreWidth, 1920);
  EXPECT_EQ(modes[2].viewport.centreDisplay, 0);
}

TEST(SurroundViewportsTest, RectanglesThatDoNotFitTheRecordAreNotUsed) {
  platform::d3d::AmdSlsLayout layout{};
  layout.rows = 1;
  layout.columns = 3;
  layout.bezelModes = {{6000, 1080}};
  // A left edge of 70000 does not fit in 16 bits; the rectangle is refused as a whole and not cut
  // to fit.
  layout.offsets = {{11, 6000, 1080, 70000, 0, 1920, 1080}};
  std::vector<DisplayModeInfo> modes = {Mode(6000, 1080)};
  ApplyEyefinityLayout(layout, true, 11, &modes);
  EXPECT_EQ(modes[0].viewport.centreDisplay, 0);
  // A centre of zero width is refused as well. The modes can be used again because the first call
  // left them without a centre.
  layout.offsets = {{11, 6000, 1080, 0, 0, 0, 1080}};
  ApplyEyefinityLayout(layout, true, 11, &modes);
  EXPECT_EQ(modes[0].viewport.centreDisplay, 0);
}

}  // namespace
}  // namespace zyn
