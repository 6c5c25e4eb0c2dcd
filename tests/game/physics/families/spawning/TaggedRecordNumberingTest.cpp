// Numbering of a reaction table's state and reaction records: free ids below 32 go to the
// records left at -1, in list order; the run ends at an untagged record or the list's end.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/physics/families/spawning/TaggedRecordNumbering.h"

namespace {

// The tests build lists of fixed-size records as raw bytes, run zyn::NumberTaggedRecords over them
// and read the ids back. TaggedList knows the part of the layout that matters here: a 16-bit tag
// at offset 0 and a signed 16-bit id at offset 2. Ids are changed in place, so a list has to be
// filled before Number is called and read after it.
constexpr uint16_t kOtherTag = 7;

struct TaggedList {
  size_t recordSize;
  std::vector<std::byte> bytes;

  void Add(uint16_t tag, int16_t id) {
    const size_t at = bytes.size();
    // Growing zeroes the new record and may move the buffer, so the writes use the saved offset
    // and a fresh data().
    bytes.resize(at + recordSize);
    std::memcpy(bytes.data() + at, &tag, sizeof(tag));
    std::memcpy(bytes.data() + at + 2, &id, sizeof(id));
  }
  // The record index must lie inside the list; nothing checks it here.
  int16_t Id(size_t record) const {
    int16_t id;
    std::memcpy(&id, bytes.data() + record * recordSize + 2, sizeof(id));
    return id;
  }
  void Number(uint16_t tag) { zyn::NumberTaggedRecords(bytes, recordSize, tag); }
};

TaggedList StateList(std::initializer_list<int16_t> ids) {
  TaggedList list{zyn::kStateRecordSize, {}};
  for (int16_t id : ids) list.Add(zyn::kStateRecordTag, id);
  return list;
}

TEST(TaggedRecordNumbering, UnnumberedRecordsTakeTheLowestFreeIdsInOrder) {
  TaggedList list = StateList({0, 1, -1, -1});
  list.Number(zyn::kStateRecordTag);
  EXPECT_EQ(list.Id(0), 0);
  EXPECT_EQ(list.Id(1), 1);
  EXPECT_EQ(list.Id(2), 2);
  EXPECT_EQ(list.Id(3), 3);

  // Ids 2 and 0 are taken, which leaves 1, 3 and 4. The first record gets 1 because a later one
  // holds 0, so the whole run has to be looked through before an id is given out. -5 counts as
  // unnumbered, just like -1.
  TaggedList gaps = StateList({-1, 2, -5, 0, -1});
  gaps.Number(zyn::kStateRecordTag);
  EXPECT_EQ(gaps.Id(0), 1);
  EXPECT_EQ(gaps.Id(2), 3);
  EXPECT_EQ(gaps.Id(4), 4);
}

TEST(TaggedRecordNumbering, IdsAtOrAbove32AreKeptAndFreeNothing) {
  TaggedList list = StateList({40, -1});
  list.Number(zyn::kStateRecordTag);
  EXPECT_EQ(list.Id(0), 40);
  EXPECT_EQ(list.Id(1), 0);
}

TEST(TaggedRecordNumbering, ARecordFindsNoIdOnceAll32AreUsed) {
  TaggedList list{zyn::kReactionRecordSize, {}};
  for (int16_t id = 0; id < zyn::kNumberedIdCount; ++id) list.Add(zyn::kReactionRecordTag, id);
  list.Add(zyn::kReactionRecordTag, -1);
  list.Add(zyn::kReactionRecordTag, -1);
  list.Number(zyn::kReactionRecordTag);
  EXPECT_EQ(list.Id(32), -1);
  EXPECT_EQ(list.Id(33), -1);

  TaggedList nearlyFull{zyn::kReactionRecordSize, {}};
  // Starting at 1 leaves 0 as the one free id: record 31 takes it and record 32 goes without.
  for (int16_t id = 1; id < zyn::kNumberedIdCount; ++id) nearlyFull.Add(zyn::kReactionRecordTag, id);
  nearlyFull.Add(zyn::kReactionRecordTag, -1);
  nearlyFull.Add(zyn::kReactionRecordTag, -1);
  nearlyFull.Number(zyn::kReactionRecordTag);
  EXPECT_EQ(nearlyFull.Id(31), 0);
  EXPECT_EQ(nearlyFull.Id(32), -1);
}

TEST(TaggedRecordNumbering, TheRunEndsAtTheFirstUntaggedRecord) {
  TaggedList list = StateList({-1});
  list.Add(kOtherTag, -1);
  // This record has the right tag but stands behind the one that ended the run, so it keeps -1 and
  // is not counted.
  list.Add(zyn::kStateRecordTag, -1);
  list.Number(zyn::kStateRecordTag);
  EXPECT_EQ(list.Id(0), 0);
  EXPECT_EQ(list.Id(1), -1);
  EXPECT_EQ(list.Id(2), -1);
  EXPECT_EQ(zyn::CountTaggedRecords(list.bytes, list.recordSize, zyn::kStateRecordTag), 1u);
}

TEST(TaggedRecordNumbering, TheRunNeverReadsPastTheListsBytes) {
  // Every record tagged up to the end, and a cut-off record after them: ASan sees any overread.
  TaggedList list = StateList({-1, -1});
  // Three bytes hold a whole tag but not a whole id, so only a length check can keep this piece
  // out of the run.
  list.bytes.resize(list.bytes.size() + 3);
  std::memcpy(list.bytes.data() + 2 * list.recordSize, &zyn::kStateRecordTag, sizeof(uint16_t));
  std::vector<std::byte> exact(list.bytes);
  list.Number(zyn::kStateRecordTag);
  EXPECT_EQ(list.Id(1), 1);
  EXPECT_EQ(zyn::CountTaggedRecords(exact, list.recordSize, zyn::kStateRecordTag), 2u);
  EXPECT_EQ(zyn::CountTaggedRecords({}, list.recordSize, zyn::kStateRecordTag), 0u);
  // A record size of 0 would make no progress through the list, so it has to count as no records.
  EXPECT_EQ(zyn::CountTaggedRecords(exact, 0, zyn::kStateRecordTag), 0u);
}

}  // namespace
