// The saved records instances come back from: both layouts read, and lengths from the save
// that do not fit the record refused.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/instance/lifecycle/SavedBirthRecord.h"
#include "tests/support/SavedBirthRecords.h"

namespace zyn {
namespace {

using RecordBytes = ::test::SavedRecordBytes;

// Lays out a 60-byte head, then the message, then the state. The two lengths are stored at offsets
// 8 and 12, so a test can later overwrite one and make it disagree with the real size.
RecordBytes Spawned(uint32_t messageBytes, uint32_t stateBytes) {
  RecordBytes r;
  r.U32(4, 3);
  r.U32(8, messageBytes);
  r.U32(12, stateBytes);
  r.U32(16, 901);
  r.U32(20, 61);
  r.U32(24, 2);
  r.U32(28, 17);
  r.F32(36, 1.5f);
  r.F32(52, -2.0f);
  r.bytes.resize(60 + messageBytes + stateBytes, 0xAB);
  r.Close(kSavedSpawnedInstance);
  return r;
}

// The head is 32 bytes here, and each vector present adds 12, position before rotation. The flags
// at 28 and 30 tell the reader which vectors to expect, and so where the message starts.
RecordBytes Placed(bool position, bool rotation, uint32_t messageBytes, uint32_t stateBytes) {
  RecordBytes r;
  r.U32(8, messageBytes);
  r.U32(12, stateBytes);
  r.U32(16, 4100);
  r.U32(24, 4101);
  r.I16(28, position ? 1 : 0);
  r.I16(30, rotation ? 1 : 0);
  uint32_t at = 32;
  // Each line moves past its vector and then writes back into it: -12 is its x, -4 its z. With
  // both present, x goes to 32, z to 52, and the data starts at 56.
  if (position) r.F32((at += 12) - 12, 7.0f);
  if (rotation) r.F32((at += 12) - 4, 0.25f);
  r.bytes.resize(at + messageBytes + stateBytes, 0xCD);
  r.Close(kSavedPlacedInstance);
  return r;
}

TEST(SavedBirthRecordTest, BothLayoutsAreReadWithTheirDataInPlace) {
  RecordBytes spawned = Spawned(8, 4);
  SavedBirthRecord out;
  ASSERT_TRUE(ReadSavedBirthRecord(spawned.bytes.data(), static_cast<uint32_t>(spawned.bytes.size()), out));
  EXPECT_EQ(out.kind, kSavedSpawnedInstance);
  EXPECT_EQ(out.unitId, 3);
  EXPECT_EQ(out.uniqueId, 901u);
  EXPECT_EQ(out.objectId, 61u);
  EXPECT_EQ(out.attachToId, 17u);
  EXPECT_EQ(out.position.x, 1.5f);
  EXPECT_EQ(out.rotation.y, -2.0f);
  // The results point into the caller's buffer, so that buffer must outlive them. The state
  // follows the message directly: 60 + 8 = 68.
  EXPECT_EQ(out.message, spawned.bytes.data() + 60);
  EXPECT_EQ(out.state, spawned.bytes.data() + 68);

  struct Case {
    bool position, rotation;
    uint32_t dataAt;
  };
  // The same out is reused, still holding x = 1.5 from the spawned record, so the first case also
  // proves that an absent vector is reset to zero.
  for (const Case& c : {Case{false, false, 32}, Case{true, false, 44}, Case{false, true, 44}, Case{true, true, 56}}) {
    RecordBytes placed = Placed(c.position, c.rotation, 4, 8);
    ASSERT_TRUE(ReadSavedBirthRecord(placed.bytes.data(), static_cast<uint32_t>(placed.bytes.size()), out));
    EXPECT_EQ(out.linkedIntroId, 4101u);
    EXPECT_EQ(out.hasPosition, c.position);
    EXPECT_EQ(out.position.x, c.position ? 7.0f : 0.0f);
    EXPECT_EQ(out.rotation.z, c.rotation ? 0.25f : 0.0f);
    EXPECT_EQ(out.message, placed.bytes.data() + c.dataAt);
    EXPECT_EQ(out.stateBytes, 8u);
  }
}

TEST(SavedBirthRecordTest, LengthsThatDoNotFitTheRecordAreRefusedWhole) {
  SavedBirthRecord out;
  RecordBytes overlongState = Spawned(8, 4);
  overlongState.U32(12, 5);  // one byte more state than the record has
  RecordBytes wrappingLengths = Spawned(8, 4);
  // In 32 bits 60 + 0xFFFFFFF0 + 4 wraps to 48, which would seem to fit the 72-byte record, so the
  // lengths must not be checked by a wrapping sum.
  wrappingLengths.U32(8, 0xFFFFFFF0u);
  RecordBytes wordsBeyondTheState = Spawned(0, 0);
  // The first word holds the kind in its low byte and the length in 4-byte words above it: 4000
  // bytes claimed, 60 present.
  wordsBeyondTheState.U32(0, kSavedSpawnedInstance | 1000u << 8);
  RecordBytes shortHead = Spawned(0, 0);
  shortHead.U32(0, kSavedSpawnedInstance | 10u << 8);  // 40 bytes: less than the 60-byte head
  RecordBytes placedVectorsOutside = Placed(false, false, 0, 0);
  placedVectorsOutside.I16(28, 1);  // a position the record has no room for
  RecordBytes otherKind = Spawned(0, 0);
  otherKind.bytes[0] = 3;
  for (RecordBytes* r : {&overlongState, &wrappingLengths, &wordsBeyondTheState, &shortHead, &placedVectorsOutside,
                         &otherKind}) {
    // Set to a nonzero value so that the reset on refusal can be seen.
    out.uniqueId = 1;
    EXPECT_FALSE(ReadSavedBirthRecord(r->bytes.data(), static_cast<uint32_t>(r->bytes.size()), out));
    EXPECT_EQ(out.uniqueId, 0u) << "nothing of a refused record is kept";
    EXPECT_EQ(out.message, nullptr);
  }
  RecordBytes fits = Spawned(8, 4);
  // The record itself is whole; only the size passed in is too small, and that size must be
  // respected.
  EXPECT_FALSE(ReadSavedBirthRecord(fits.bytes.data(), 20, out)) << "less available than the head";
  EXPECT_FALSE(ReadSavedBirthRecord(nullptr, 0, out));
}

}  // namespace
}  // namespace zyn
