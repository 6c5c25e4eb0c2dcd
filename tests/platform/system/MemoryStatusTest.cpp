/*
 * Runs ReadKibibyteField over a fixed text laid out like /proc/meminfo, then asks
 * QueryMemoryStatus about the real machine, where only relations between the figures can be
 * expected.
 */
#include "platform/system/MemoryStatus.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(MemoryStatusTest, ReadsKibibyteFieldsOnlyFromWholeKeysAtLineStarts) {
  // XMemFree stands before MemFree, so a search that matched inside a line would give 1 kB. The
  // number of Huge exceeds 2^64 - 1 and must be refused, not wrapped.
  const char* text =
      "MemTotal:       16318020 kB\n"
      "XMemFree:              1 kB\n"
      "MemFree:         1234567 kB\n"
      "Broken:             abc kB\n"
      "Huge:  99999999999999999999 kB\n"
      "MemAvailable:   8000000 kB";  // last line without a newline
  struct Case {
    const char* key;
    bool found;
    uint64_t bytes;
  } cases[] = {
      {"MemTotal", true, 16318020ull * 1024}, {"MemFree", true, 1234567ull * 1024},
      {"MemAvailable", true, 8000000ull * 1024}, {"Mem", false, 0},
      {"Broken", false, 0},                    {"Huge", false, 0},
      {"Missing", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The preset 7 shows that a failed read leaves the output alone; a found MemFree gives 1234567
    // * 1024 = 1264196608.
    uint64_t bytes = 7;
    EXPECT_EQ(ReadKibibyteField(text, c.key, &bytes), c.found);
    EXPECT_EQ(bytes, c.found ? c.bytes : 7u);
  }
}

TEST(MemoryStatusTest, QueryGivesConsistentFiguresOfThisMachine) {
  MemoryStatus status{};
  ASSERT_TRUE(QueryMemoryStatus(&status));
  EXPECT_GT(status.totalPhysicalBytes, 0u);
  EXPECT_LE(status.availablePhysicalBytes, status.totalPhysicalBytes);
  EXPECT_GT(status.totalVirtualBytes, 0u);
  EXPECT_LT(status.availableVirtualBytes, status.totalVirtualBytes);  // this process maps something
}

}  // namespace
}  // namespace platform
