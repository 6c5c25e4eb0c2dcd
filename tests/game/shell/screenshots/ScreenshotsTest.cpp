/*
 * Follows a screenshot from captured frame to numbered JPEG file, first piece by piece (encoder,
 * name choice, save record) and then through whole requests, with the folder's own rules checked
 * last. For whole requests a fake source supplies the pixels, the tests step the async task
 * manager by hand, and a callback logs the saved sizes. Frame source, folder, callback and switch
 * are global, so the fixture installs them for each test and takes them back afterwards.
 */
#include "game/shell/screenshots/Screenshots.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

#include <string>
#include <vector>

#include "game/shell/screenshots/EncodeJpeg.h"
#include "platform/store/ScreenshotFolder.h"
#include "tests/support/TempFolder.h"

namespace {

using namespace zyn::Screenshots;

// Red rises by 4 per column, green by 4 per row, and blue stays at 0x80, so a swapped channel or
// axis shows. The pixel at x 2, y 3 is 0x080C80. Sides up to 64 keep each colour within its byte,
// as 63 * 4 = 252.
std::vector<uint32_t> Gradient(uint32_t width, uint32_t height) {
  std::vector<uint32_t> pixels(width * height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) pixels[y * width + x] = (x * 4) << 16 | (y * 4) << 8 | 0x80;
  }
  return pixels;
}

// Decodes a JPEG into RGB bytes with libjpeg; empty on failure.
std::vector<uint8_t> Decode(const uint8_t* jpeg, uint32_t size, uint32_t* width, uint32_t* height) {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  // The decoder reads straight from this buffer, so it must stay alive until decoding is done.
  jpeg_mem_src(&info, jpeg, size);
  std::vector<uint8_t> rgb;
  if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK) {
    jpeg_start_decompress(&info);
    *width = info.output_width;
    *height = info.output_height;
    rgb.resize(size_t{info.output_width} * info.output_height * 3);
    // Reading a line advances output_scanline, which both picks the next row and ends the loop.
    // All lines must be read before jpeg_finish_decompress.
    while (info.output_scanline < info.output_height) {
      JSAMPROW row = rgb.data() + size_t{info.output_scanline} * info.output_width * 3;
      jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
  }
  jpeg_destroy_decompress(&info);
  return rgb;
}

TEST(EncodeJpegTest, EncodesTheFrameAsAnRgbJpegOfTheCountedSize) {
  const std::vector<uint32_t> pixels = Gradient(64, 48);
  uint32_t size = 0;
  uint8_t* jpeg = EncodeJpeg(pixels.data(), 64, 48, &size, kScreenshotQuality);
  ASSERT_NE(jpeg, nullptr);
  ASSERT_GT(size, 4u);
  // A JPEG starts with FF D8 and ends with FF D9. Finding the end marker at size - 2 also proves
  // that the reported size is exact.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(jpeg[size - 2], 0xFF);
  EXPECT_EQ(jpeg[size - 1], 0xD9);
  uint32_t width = 0, height = 0;
  const std::vector<uint8_t> rgb = Decode(jpeg, size, &width, &height);
  // The caller owns the encoded buffer and releases it with free, here only after decoding has
  // read it.
  free(jpeg);
  ASSERT_EQ(width, 64u);
  ASSERT_EQ(height, 48u);
  // Steps of 7 and 9 do not line up with JPEG's 8 by 8 blocks, so the samples fall on varying
  // places inside them. The tolerance of 12 allows for lossy compression.
  for (uint32_t y = 0; y < 48; y += 7) {
    for (uint32_t x = 0; x < 64; x += 9) {
      const uint8_t* p = &rgb[(y * 64 + x) * 3];
      EXPECT_NEAR(p[0], x * 4, 12) << x << "," << y;
      EXPECT_NEAR(p[1], y * 4, 12) << x << "," << y;
      EXPECT_NEAR(p[2], 0x80, 12) << x << "," << y;
    }
  }
}

TEST(EncodeJpegTest, ImpossibleFramesGiveNoPicture) {
  const uint32_t pixel = 0;
  struct Case {
    const uint32_t* pixels;
    uint32_t width, height;
  } cases[] = {{nullptr, 4, 4}, {&pixel, 0, 1}, {&pixel, 1, 0}, {&pixel, 70000, 1}};
  for (const Case& c : cases) {
    // Starts at a non-zero value to prove that a refusal sets the size to 0.
    uint32_t size = 7;
    EXPECT_EQ(EncodeJpeg(c.pixels, c.width, c.height, &size, 85), nullptr);
    EXPECT_EQ(size, 0u);
  }
}

TEST(ScreenshotNameTest, TheLowestFreeNumberIsChosenWhateverTheOrderAndCase) {
  struct Case {
    std::vector<std::string> names;
    const char* expected;
  } cases[] = {
      {{}, "Screenshot0.jpg"},
      {{"Screenshot1.jpg", "Screenshot0.jpg"}, "Screenshot2.jpg"},
      {{"Screenshot0.jpg", "Screenshot1.jpg"}, "Screenshot2.jpg"},
      {{"SCREENSHOT0.JPG"}, "Screenshot1.jpg"},
      {{"Screenshot2.jpg", "other.txt"}, "Screenshot0.jpg"},
  };
  // The number is the lowest one not taken, not one above the highest: with only 2 taken the
  // answer is 0. Case is ignored, so SCREENSHOT0.JPG takes number 0.
  for (const Case& c : cases) EXPECT_EQ(MakeUniqueName(c.names), c.expected);
}

TEST(ScreenshotRecordTest, TheSaveRecordLaysOutTitleDescriptionAndData) {
  SavingTask task;
  strcpy(task.title, "Dawn");
  task.description = "hill";
  uint8_t* data = static_cast<uint8_t*>(malloc(3));
  memcpy(data, "\x01\x02\x03", 3);
  task.SetData(data, 3, true);
  // With a null target WriteRecord only returns the length, which sizes the buffer for the second
  // call that writes.
  std::vector<uint8_t> record(task.WriteRecord(nullptr));
  // One length byte and 4 title letters, a 2-byte length and 4 description letters, then a 4-byte
  // length and 3 data bytes: 18 in all. Lengths are little-endian and the texts have no
  // terminating zero.
  ASSERT_EQ(record.size(), 1u + 4 + 2 + 4 + 4 + 3);
  task.WriteRecord(record.data());
  const std::vector<uint8_t> expected = {4, 'D', 'a', 'w', 'n', 4, 0, 'h', 'i', 'l', 'l', 3, 0, 0, 0, 1, 2, 3};
  EXPECT_EQ(record, expected);
}

// Lends a pointer into its own vector, so a release frees nothing and is only counted.
class FakeFrame : public FrameSource {
 public:
  std::vector<uint32_t> pixels = Gradient(32, 16);
  bool available = true;
  int released = 0;
  bool CaptureFrame(const uint32_t** out, uint32_t* width, uint32_t* height) override {
    if (!available) return false;
    *out = pixels.data();
    *width = 32;
    *height = 16;
    return true;
  }
  void ReleaseFrame(const uint32_t*) override { ++released; }
};

// Global because the callback is a plain function; SetUp empties it for each test.
std::vector<uint32_t> gSavedSizes;
void RecordSaved(uint32_t sizeKiB, uint32_t, uintptr_t) { gSavedSizes.push_back(sizeKiB); }

class ScreenshotsTest : public testing::Test {
 protected:
  ::test::TempFolder temp;
  // Built from temp's path, so it must be declared after temp.
  platform::ScreenshotFolder folder{temp.Path() + "/screenshots"};
  FakeFrame frame;
  zyn::ScopedService<FrameSource> useFrame{FrameSourceSlot(), frame};

  void SetUp() override {
    gSavedSizes.clear();
    SetFolder(&folder);
    SetSavedCallback(RecordSaved, 0);
    SetEnabled(true);
  }
  void TearDown() override {
    // Lets leftover tasks run while the folder and callback are still installed.
    for (int i = 0; i < 4; ++i) zyn::GetAsyncTaskManager().Step();
    SetEnabled(false);
    SetSavedCallback(nullptr, 0);
    SetFolder(nullptr);
  }
};

TEST_F(ScreenshotsTest, EachRequestWritesANewJpegFile) {
  RequestScreenshot();
  RequestScreenshot();
  for (int i = 0; i < 4; ++i) zyn::GetAsyncTaskManager().Step();
  // Both requests come before the first step, yet each must end up with its own number.
  EXPECT_EQ(folder.ListNames(), (std::vector<std::string>{"Screenshot0.jpg", "Screenshot1.jpg"}));
  // Each captured frame is given back exactly once.
  EXPECT_EQ(frame.released, 2);
  ASSERT_EQ(gSavedSizes.size(), 2u);
  const std::string bytes = ::test::ReadFile(folder.Folder() + "Screenshot1.jpg");
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xD8);
  EXPECT_EQ(GetEnumerationResult().state, 2u);
  EXPECT_EQ(GetEnumerationResult().count, 2u);
}

TEST_F(ScreenshotsTest, NothingHappensWhileTheSwitchIsOff) {
  SetEnabled(false);
  RequestScreenshot();
  // The switch is checked before any work is queued, so there is no task to step.
  EXPECT_EQ(zyn::GetAsyncTaskManager().GetTaskCount(), 0u);
  EXPECT_TRUE(folder.ListNames().empty());
  EXPECT_TRUE(gSavedSizes.empty());
}

TEST_F(ScreenshotsTest, AMissingFrameOrAnUnwritableFolderIsReported) {
  frame.available = false;
  RequestScreenshot();
  // A size of 0 reports failure, and it arrives during the request, without a step of the task
  // manager.
  EXPECT_EQ(gSavedSizes, (std::vector<uint32_t>{0}));
  EXPECT_TRUE(folder.ListNames().empty());

  frame.available = true;
  platform::ScreenshotFolder missing("/proc/vallorn-no-such-folder");
  SetFolder(&missing);
  RequestScreenshot();
  EXPECT_EQ(gSavedSizes, (std::vector<uint32_t>{0, 0}));
}

TEST(ScreenshotFolderTest, ANewFileNeverReplacesAnother) {
  ::test::TempFolder temp;
  platform::ScreenshotFolder folder(temp.Path());
  EXPECT_TRUE(folder.WriteNewFile("Screenshot0.jpg", "first", 5));
  EXPECT_FALSE(folder.WriteNewFile("Screenshot0.jpg", "second", 6));
  // A name that leads out of the folder is refused, even though no such file has been written
  // there.
  EXPECT_FALSE(folder.WriteNewFile("../Screenshot0.jpg", "x", 1));
  // The refused second write must leave the first content untouched.
  EXPECT_EQ(::test::ReadFile(temp.Path() + "/Screenshot0.jpg"), "first");
  EXPECT_EQ(folder.ListNames(), (std::vector<std::string>{"Screenshot0.jpg"}));
}

}  // namespace
