// Queues as dataset and record fields: a 32-bit count and the elements, read only when the
// message holds every count it gives, and empty when the message ends before the count.

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <vector>

#include "game/net/generated/QueueFields_DDL.h"
#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::ByteStream;
using Corvane::DOHandle;

Corvane::QueueRoster FilledRoster() {
  Corvane::QueueRoster roster;
  roster.m_crew.m_ids = {7};
  roster.m_round = 3;
  roster.m_units = {-1, 2};
  roster.m_waiting = {DOHandle(0x12345678)};
  return roster;
}

// Fields in name order: m_crew, m_round, m_units, m_waiting.
const std::vector<uint8_t> kFilledBytes = {
    0x01, 0x00, 0x00, 0x00, 0x07, 0x00,                          // m_crew.m_ids
    0x03,                                                        // m_round
    0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00,  // m_units
    0x01, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12,              // m_waiting
};

TEST(QueueFieldsTest, QueuesTravelAsTheirCountAndElementsAndReadBackEqual) {
  const Corvane::QueueRoster roster = FilledRoster();
  ByteStream out;
  ASSERT_TRUE(roster.Write(out));
  EXPECT_EQ(test::StreamBytes(out), kFilledBytes);

  Corvane::QueueRoster read;
  read.m_units = {9, 9, 9};  // replaced, not appended to
  ByteStream in(out.GetBuffer());
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(read.m_crew.m_ids, std::vector<uint16_t>{7});
  EXPECT_EQ(read.m_round, 3);
  EXPECT_EQ(read.m_units, (std::vector<int32_t>{-1, 2}));
  EXPECT_EQ(read.m_waiting, std::list<DOHandle>{DOHandle(0x12345678)});

  Corvane::QueueCrew copy;
  copy.CopyFrom(roster.m_crew);
  EXPECT_TRUE(copy.IsEqual(roster.m_crew));
  copy.m_ids.push_back(8);
  EXPECT_FALSE(copy.IsEqual(roster.m_crew));
}

// A count the bytes left cannot hold refuses the whole message: nothing of it is applied,
// not even the fields before the queue.
TEST(QueueFieldsTest, ACountBeyondTheMessageRefusesItWholeAndChangesNothing) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"record's queue", {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00}},
      {"vector one element short", {0x00, 0x00, 0x00, 0x00, 0x05, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}},
      {"list's handle cut", {0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x78,
                             0x56, 0x34}},
      {"count near 2^32 that wraps when multiplied",
       {0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Corvane::QueueRoster roster = FilledRoster();
    ByteStream in;
    test::FillStream(in, c.bytes);
    EXPECT_FALSE(roster.Read(in));
    EXPECT_EQ(roster.m_round, 3);
    EXPECT_EQ(roster.m_crew.m_ids, std::vector<uint16_t>{7});
    EXPECT_EQ(roster.m_units, (std::vector<int32_t>{-1, 2}));
    EXPECT_EQ(roster.m_waiting.size(), 1u);
  }
}

// Like a scalar the message ends before, a queue whose count is cut is empty.
TEST(QueueFieldsTest, AQueueTheMessageEndsBeforeIsEmpty) {
  Corvane::QueueRoster roster = FilledRoster();
  ByteStream in;
  test::FillStream(in, {0x00, 0x00, 0x00, 0x00, 0x05, 0x01, 0x00});
  ASSERT_TRUE(roster.Read(in));
  EXPECT_TRUE(roster.m_crew.m_ids.empty());
  EXPECT_EQ(roster.m_round, 5);
  EXPECT_TRUE(roster.m_units.empty());
  EXPECT_TRUE(roster.m_waiting.empty());
}

}  // namespace
