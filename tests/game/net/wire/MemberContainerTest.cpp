// Change-tracked containers: the whole and journal forms, giving the journal up once it
// outgrows the elements, the change of master, and refusing what a message cannot hold.

#include "game/net/wire/MemberContainer.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/game/net/WireTestBytes.h"

namespace {

using Corvane::ByteStream;
using Corvane::JournalKind;
using Corvane::MemberList;
using Corvane::MemberVector;

// Sends one message from one container to the other and checks that reading it uses up every byte,
// so a field written but not read shows here. The flag goes straight to Write: true asks for the
// whole form, false for an update. A failed ASSERT leaves only this helper, and the calling test
// goes on.
template <typename Container>
void CopyThrough(const Container& from, Container& to, bool full) {
  ByteStream out;
  ASSERT_TRUE(from.Write(out, full));
  ByteStream in(out.GetBuffer());
  ASSERT_TRUE(to.Read(in));
  EXPECT_EQ(Corvane::FieldWire::BytesLeft(in), 0u);
}

// Ten pushes leave entries in the journal, so the container is written once and the bytes dropped.
// Tests then start from an empty journal and count only their own changes.
MemberVector<int32_t> TenElements() {
  MemberVector<int32_t> v;
  for (int32_t i = 0; i < 10; ++i) v.PushBack(i);
  ByteStream settle;
  v.Write(settle, true);  // a write empties the journal
  return v;
}

TEST(MemberContainerTest, CreationWritesWholeEvenWithAValidJournalAndAnUpdateTheJournal) {
  MemberVector<int32_t> master;
  master.PushBack(5);
  ByteStream creation;
  ASSERT_TRUE(master.Write(creation, true));
  // The first 1 marks the whole form, the next four bytes are the count 1, low byte first, and the
  // last four are the element 5.
  EXPECT_EQ(test::StreamBytes(creation), (std::vector<uint8_t>{1, 1, 0, 0, 0, 5, 0, 0, 0}));
  EXPECT_TRUE(master.Journal().empty());

  ByteStream empty;
  ASSERT_TRUE(master.Write(empty, false));
  // With nothing recorded since the last write, an update is still five bytes: form 0 and an entry
  // count of 0.
  EXPECT_EQ(test::StreamBytes(empty), (std::vector<uint8_t>{0, 0, 0, 0, 0}));

  MemberVector<int32_t> duplica;
  CopyThrough(master, duplica, true);
  master.PushBack(6);
  ByteStream update;
  ASSERT_TRUE(master.Write(update, false));
  // Form 0 and a count of 1, then one entry of 13 bytes: kind 8 for the push, index 1 (the size
  // before it), element 6 and extra 1. That makes 1 + 4 + 13 = 18 bytes.
  EXPECT_EQ(test::StreamBytes(update), (std::vector<uint8_t>{0, 1, 0, 0, 0, 8, 1, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 0}));
  ByteStream in(update.GetBuffer());
  ASSERT_TRUE(duplica.Read(in));
  EXPECT_EQ(duplica.Elements(), (std::vector<int32_t>{5, 6}));
}

TEST(MemberContainerTest, FourthAssignmentOfTenElementsGivesTheJournalUp) {
  MemberVector<int32_t> v = TenElements();
  // Three assignments are the most that ten elements bear; the fourth drops the entries already
  // held as well as its own.
  for (uint32_t i = 0; i < 3; ++i) v.Set(i, 100);
  EXPECT_EQ(v.Journal().size(), 3u);
  v.Set(3, 100);
  EXPECT_TRUE(v.Journal().empty());
  EXPECT_FALSE(v.IsJournalValid());
  v.Set(4, 100);  // not recorded until the next write
  EXPECT_TRUE(v.Journal().empty());
  ByteStream update;
  ASSERT_TRUE(v.Write(update, false));
  // An update was asked for, but without a valid journal the whole form is written: one byte of
  // form, four of count and ten elements of four bytes, 45 in all.
  EXPECT_EQ(test::StreamBytes(update).size(), 1u + 4u + 10u * 4u);
  EXPECT_EQ(test::StreamBytes(update)[0], 1);
  // The whole write brings the receiver level again, so recording can start afresh.
  EXPECT_TRUE(v.IsJournalValid());
}

TEST(MemberContainerTest, ChangeOfMasterMakesTheNextUpdateWhole) {
  MemberVector<int32_t> v = TenElements();
  v.Set(0, 1);
  // The single assignment would otherwise travel as a journal, with 0 as its first byte.
  v.InvalidateJournal();
  ByteStream update;
  ASSERT_TRUE(v.Write(update, false));
  EXPECT_EQ(test::StreamBytes(update)[0], 1);
}

// The changes go in rounds of at most three, since a fourth entry would turn the update into the
// whole form and replay nothing. Each round builds on what the duplica made of the one before, so
// the comparison after the second also catches a slip in the first.
TEST(MemberContainerTest, JournalReplaysEveryKindOnTheDuplica) {
  MemberList<int32_t> master;
  MemberList<int32_t> duplica;
  for (int32_t i = 0; i < 8; ++i) master.PushBack(i);  // 32 bytes: room for three entries
  CopyThrough(master, duplica, true);
  master.PushFront(-1);
  master.Insert(2, 50, 3);
  master.Erase(0);
  CopyThrough(master, duplica, false);
  master.PopFront();
  master.PopBack();
  CopyThrough(master, duplica, false);
  EXPECT_EQ(duplica.Elements(), master.Elements());
  master.Clear();
  CopyThrough(master, duplica, false);
  EXPECT_EQ(duplica.Size(), 0u);
}

// Builds a journal message by hand, in the byte order Write uses. The count is written as given,
// not taken from the entries, so a test can make the two disagree or use kinds and indices that a
// container would not record.
void JournalMessage(ByteStream& out, const std::vector<Corvane::MemberContainer<int32_t>::JournalEntry>& entries,
                    uint32_t count) {
  out.AppendValue<uint8_t>(0);
  out.AppendValue<uint32_t>(count);
  for (const auto& entry : entries) {
    out.AppendValue<uint8_t>(static_cast<uint8_t>(entry.kind));
    out.AppendValue<uint32_t>(entry.index);
    out.AppendValue<int32_t>(entry.element);
    out.AppendValue<uint32_t>(entry.extra);
  }
}

// What a message cannot hold, or an entry outside the elements, is refused whole: the
// entries before the bad one are not applied either.
TEST(MemberContainerTest, RefusesCountsAndIndicesTheMessageCannotHold) {
  using Entry = Corvane::MemberContainer<int32_t>::JournalEntry;
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    uint32_t count;
  };
  // Each case starts from {7, 8}. In the assign case the push brings the size to 3, so index 3 is
  // the first one outside, and the refusal must also leave out the pushed 1. The erase names index
  // 2 of two elements, and the insert names 3 where the end is 2.
  const Case cases[] = {
      {"count beyond the entries", {{JournalKind::kPushBack, 0, 1, 1}}, 2},
      {"assign outside", {{JournalKind::kPushBack, 0, 1, 1}, {JournalKind::kAssign, 3, 9, 1}}, 2},
      {"erase outside", {{JournalKind::kErase, 2, 0, 1}}, 1},
      {"insert past the end", {{JournalKind::kInsert, 3, 0, 1}}, 1},
      {"copies beyond the bound", {{JournalKind::kInsertCopies, 0, 0, 0xFFFFFFFFu}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemberVector<int32_t> v;
    v.PushBack(7);
    v.PushBack(8);
    ByteStream message;
    JournalMessage(message, c.entries, c.count);
    ByteStream in(message.GetBuffer());
    EXPECT_FALSE(v.Read(in));
    EXPECT_EQ(v.Elements(), (std::vector<int32_t>{7, 8}));
  }
  // A whole message claiming 0x40000000 elements of four bytes is 2^32 bytes, which wraps to 0 in
  // 32 bits. The count must be refused though a wrapped product would seem to fit, and the 3 must
  // stay.
  ByteStream whole;
  whole.AppendValue<uint8_t>(1);
  whole.AppendValue<uint32_t>(0x40000000u);
  whole.AppendValue<int32_t>(1);
  MemberVector<int32_t> v;
  v.PushBack(3);
  ByteStream in(whole.GetBuffer());
  EXPECT_FALSE(v.Read(in));
  EXPECT_EQ(v.Elements(), std::vector<int32_t>{3});
}

TEST(MemberContainerTest, APopOfAnEmptyVectorLeavesItEmptyAndAListRefusesIt) {
  using Entry = Corvane::MemberContainer<int32_t>::JournalEntry;
  // The clear comes first so that the pop meets an empty container. The vector passes over the pop
  // and takes the 4; the list refuses the message, and its 7 shows that the clear was not applied
  // either.
  const std::vector<Entry> entries = {{JournalKind::kClear, 0, 0, 1}, {JournalKind::kPopBack, 0, 0, 1},
                                      {JournalKind::kPushBack, 0, 4, 1}};
  MemberVector<int32_t> vector;
  vector.PushBack(7);
  ByteStream vectorMessage;
  JournalMessage(vectorMessage, entries, 3);
  ByteStream vectorIn(vectorMessage.GetBuffer());
  EXPECT_TRUE(vector.Read(vectorIn));
  EXPECT_EQ(vector.Elements(), std::vector<int32_t>{4});

  MemberList<int32_t> list;
  list.PushBack(7);
  ByteStream listMessage;
  JournalMessage(listMessage, entries, 3);
  ByteStream listIn(listMessage.GetBuffer());
  EXPECT_FALSE(list.Read(listIn));
  EXPECT_EQ(list.Elements(), std::vector<int32_t>{7});
}

TEST(MemberContainerTest, ModeTwoReadsNothingAndAVectorSkipsKindsItDoesNotKnow) {
  MemberVector<int32_t> v;
  v.PushBack(1);
  ByteStream modeTwo;
  modeTwo.AppendValue<uint8_t>(2);
  modeTwo.AppendValue<uint32_t>(0);
  ByteStream in(modeTwo.GetBuffer());
  EXPECT_TRUE(v.Read(in));
  // Only the form byte is consumed, so the four bytes of the count are still in the stream
  // although Read answers true.
  EXPECT_EQ(Corvane::FieldWire::BytesLeft(in), 4u);
  EXPECT_EQ(v.Elements(), std::vector<int32_t>{1});

  using Entry = Corvane::MemberContainer<int32_t>::JournalEntry;
  // The vector passes over the push to the front as well as kind 99, and goes on to append 6 after
  // its 1.
  const std::vector<Entry> entries = {{JournalKind::kPushFront, 0, 5, 1},
                                      {static_cast<JournalKind>(99), 0, 5, 1},
                                      {JournalKind::kPushBack, 0, 6, 1}};
  ByteStream vectorMessage;
  JournalMessage(vectorMessage, entries, 3);
  ByteStream vectorIn(vectorMessage.GetBuffer());
  ASSERT_TRUE(v.Read(vectorIn));
  EXPECT_EQ(v.Elements(), (std::vector<int32_t>{1, 6}));

  MemberList<int32_t> list;
  ByteStream listMessage;
  JournalMessage(listMessage, entries, 3);
  ByteStream listIn(listMessage.GetBuffer());
  ASSERT_TRUE(list.Read(listIn));
  // The 5 before the unknown kind stays and the 6 after it is not applied, yet Read answers true.
  // This differs from a refused entry, which undoes the whole message.
  EXPECT_EQ(list.Elements(), std::vector<int32_t>{5});  // stops at the unknown kind
  // What it stopped at is not kept to be replayed first: the next journal applies.
  ByteStream nextMessage;
  JournalMessage(nextMessage, {{JournalKind::kPushBack, 0, 7, 1}}, 1);
  ByteStream nextIn(nextMessage.GetBuffer());
  ASSERT_TRUE(list.Read(nextIn));
  EXPECT_EQ(list.Elements(), (std::vector<int32_t>{5, 7}));
}

}  // namespace
