/*
 * Checks the two lower layers of the save files: which file a slot number stands for, and the
 * compressed stream that goes into it. The name test runs each slot through the write check, the
 * read check and both name functions, since these disagree for some numbers. The stream tests
 * compress bytes, decompress them into a buffer of a stated size and expect success only when the
 * data is whole and the size is exact.
 */
#include "game/shell/save/SaveFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace zyn;

// Slots 1 to 99 have files of their own. Above 100 the file number wraps, so 150 reads save50.dat,
// but such a slot is not writable and cannot overwrite that file.
TEST(SaveFilesTest, SlotNumbersNameTheirFiles) {
  struct Case {
    int32_t slot;
    bool writable, readable;
    const char* file;          // the file a save or load of the slot uses; null: none
    const char* existsName;    // the name Exists looks for; null: none
  } cases[] = {
      {0, true, true, "profile.dat", "profile.dat"},
      {1, true, true, "save1.dat", "save1.dat"},
      {99, true, true, "save99.dat", "save99.dat"},
      {100, false, false, nullptr, "save100.dat"},
      {101, false, true, "save1.dat", "save101.dat"},  // a check reads slot 1's file
      {150, false, true, "save50.dat", "save150.dat"},
      {199, false, true, "save99.dat", "save199.dat"},
      {200, false, false, nullptr, "save200.dat"},
      {201, true, true, "lastcamp.dat", "lastcamp.dat"},
      {202, false, true, "lastcamp.dat", "save202.dat"},
      {203, false, false, nullptr, "save203.dat"},
      {-1, false, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    EXPECT_EQ(IsWritableSlot(c.slot), c.writable);
    EXPECT_EQ(IsReadableSlot(c.slot), c.readable);
    char name[kSaveFileNameBytes];
    // The save and load name is built from the mapped file number, while the Exists name below
    // takes the raw slot. That is why 150 gives save50.dat here and save150.dat there.
    const bool named = GetSaveFileName(GetFileNumber(c.slot), name, sizeof(name));
    EXPECT_EQ(named, c.file != nullptr);
    // name is compared only when a name was produced, because otherwise it may hold nothing or the
    // text of an earlier call.
    if (named && c.file != nullptr) {
      EXPECT_STREQ(name, c.file);
    }
    const bool existsNamed = GetExistsFileName(c.slot, name, sizeof(name));
    EXPECT_EQ(existsNamed, c.existsName != nullptr);
    if (existsNamed && c.existsName != nullptr) {
      EXPECT_STREQ(name, c.existsName);
    }
  }
}

TEST(SaveFilesTest, StreamsDecompressOnlyToTheirExactSize) {
  std::vector<uint8_t> bytes(kGameFileBytes);
  // The pattern repeats every 768 bytes (768 * 7 / 3 = 1792 = 7 * 256), so it compresses well.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 / 3);
  uint32_t size = 0;
  uint8_t* stream = CompressSaveBytes(bytes.data(), kGameFileBytes, &size);
  ASSERT_NE(stream, nullptr);
  // The 16 extra bytes keep the later call that expects a larger size inside the buffer.
  std::vector<uint8_t> out(kGameFileBytes + 16);

  EXPECT_TRUE(DecompressSaveBytes(stream, size, out.data(), kGameFileBytes));
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), out.begin()));
  EXPECT_FALSE(DecompressSaveBytes(stream, size / 2, out.data(), kGameFileBytes));      // truncated
  EXPECT_FALSE(DecompressSaveBytes(stream, size, out.data(), kGameFileBytes - 40));     // larger than expected
  EXPECT_FALSE(DecompressSaveBytes(stream, size, out.data(), kGameFileBytes + 16));     // smaller than expected
  // This damages the stream in place, so it has to follow the checks that need it whole.
  stream[size / 2] ^= 0xFF;
  EXPECT_FALSE(DecompressSaveBytes(stream, size, out.data(), kGameFileBytes));          // damaged
  free(stream);
}

TEST(SaveFilesTest, BytesThatDoNotShrinkStillCompress) {
  // Random bytes grow under zlib: the output room comes from zlib's bound, not the input size.
  std::vector<uint8_t> noise(4096);
  uint32_t state = 12345;
  // A fixed seed gives the same noise in every run. The unsigned state wraps at 32 bits, and bits
  // 16 to 23 become the byte.
  for (uint8_t& b : noise) b = static_cast<uint8_t>((state = state * 1103515245 + 12345) >> 16);
  uint32_t size = 0;
  uint8_t* stream = CompressSaveBytes(noise.data(), 4096, &size);
  ASSERT_NE(stream, nullptr);
  // Confirms that the noise really grew; without that, the test would not cover the case it is
  // for.
  EXPECT_GT(size, 4096u);
  std::vector<uint8_t> out(4096);
  EXPECT_TRUE(DecompressSaveBytes(stream, size, out.data(), 4096));
  EXPECT_EQ(out, noise);
  free(stream);
}

}  // namespace
