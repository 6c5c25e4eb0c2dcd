// Queues as dataset and record fields: a 32-bit count and the elements, read only when the
// message holds every count it gives, and empty when the message ends before the count;
// qBuffer fields the same with a 16-bit count of bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <vector>

#include "game/net/generated/QueueFields_DDL.h"
#include "net/kit/log/Log.h"
#include "tests/net/kit/RecordingLogDevice.h"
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

Corvane::QueueLog FilledLog() {
  Corvane::QueueLog log;
  log.m_entry.Assign("hi", 2);
  log.m_note.m_bytes.Assign("\x01\x02\x03", 3);
  log.m_note.m_tag = -2;
  log.m_seq = 0x0102;
  return log;
}

// Fields in name order: m_entry, m_note (m_bytes, m_tag), m_seq.
const std::vector<uint8_t> kLogBytes = {
    0x02, 0x00, 'h', 'i',               // m_entry
    0x03, 0x00, 0x01, 0x02, 0x03, 0xFE,  // m_note
    0x02, 0x01,                          // m_seq
};

TEST(QueueFieldsTest, QBufferFieldsTravelAsTheir16BitCountAndBytesAndCopyAsValues) {
  const Corvane::QueueLog log = FilledLog();
  ByteStream out;
  ASSERT_TRUE(log.Write(out));
  EXPECT_EQ(test::StreamBytes(out), kLogBytes);

  Corvane::QueueLog read;
  read.m_entry.Assign("longer than it", 14);  // replaced, not appended to
  ByteStream in(out.GetBuffer());
  ASSERT_TRUE(read.Read(in));
  EXPECT_EQ(read.m_entry, log.m_entry);
  EXPECT_TRUE(read.m_note.IsEqual(log.m_note));
  EXPECT_EQ(read.m_seq, 0x0102);

  Corvane::QueueNote copy;
  copy.CopyFrom(log.m_note);
  EXPECT_TRUE(copy.IsEqual(log.m_note));
  copy.m_bytes.Append("\x04", 1);
  EXPECT_FALSE(copy.IsEqual(log.m_note));
  EXPECT_EQ(log.m_note.m_bytes.GetSize(), 3u) << "the copy holds bytes of its own";

  // An empty field is its count 0 alone.
  Corvane::QueueLog empty;
  empty.m_note.m_tag = 0;
  empty.m_seq = 0;
  ByteStream emptyOut;
  ASSERT_TRUE(empty.Write(emptyOut));
  EXPECT_EQ(test::StreamBytes(emptyOut), (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0}));
}

// A count the bytes left cannot hold refuses the whole message; a message that ends before
// the count leaves the field empty and reads the fields after it as zero.
TEST(QueueFieldsTest, AQBufferCountBeyondTheMessageRefusesItWholeAndACutOneIsEmpty) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case refused[] = {
      {"entry one byte short", {0x03, 0x00, 'a', 'b'}},
      {"record's bytes beyond the message", {0x00, 0x00, 0xFF, 0xFF, 0x01}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    Corvane::QueueLog log = FilledLog();
    ByteStream in;
    test::FillStream(in, c.bytes);
    EXPECT_FALSE(log.Read(in));
    EXPECT_TRUE(log.m_note.IsEqual(FilledLog().m_note));
    EXPECT_EQ(log.m_entry, FilledLog().m_entry);
    EXPECT_EQ(log.m_seq, 0x0102);
  }

  Corvane::QueueLog log = FilledLog();
  ByteStream in;
  test::FillStream(in, {0x01, 0x00, 'z', 0x00});
  ASSERT_TRUE(log.Read(in));
  EXPECT_EQ(log.m_entry.GetSize(), 1u);
  EXPECT_EQ(log.m_entry.GetData()[0], 'z');
  EXPECT_TRUE(log.m_note.m_bytes.IsEmpty());
  EXPECT_EQ(log.m_note.m_tag, 0);
  EXPECT_EQ(log.m_seq, 0);
}

// 65535 bytes are the most the 16-bit count holds; one more is refused with the kit's trace,
// and the dataset's writer answers false so the message is not sent.
TEST(QueueFieldsTest, AQBufferFieldOver65535BytesIsNotMarshalled) {
  Corvane::QueueLog log = FilledLog();
  const std::vector<uint8_t> most(Corvane::BufferField::kMaxWireBytes, 0x5A);
  log.m_entry.Assign(most.data(), most.size());
  ByteStream fits;
  ASSERT_TRUE(log.Write(fits));
  EXPECT_EQ(fits.GetBuffer()->GetLength(), 2 + most.size() + 6 + 2);

  log.m_entry.Append("!", 1);
  kit_test::ScopedLogRecording recording(Corvane::EventLog::GetInstance(), Corvane::kLogDebug);
  ByteStream out;
  EXPECT_FALSE(log.Write(out));
  ASSERT_FALSE(recording.Lines().empty());
  EXPECT_NE(recording.Lines().front().find(u"The size of a qBuffer exceeds 16 bits."), std::u16string::npos);
}

}  // namespace
