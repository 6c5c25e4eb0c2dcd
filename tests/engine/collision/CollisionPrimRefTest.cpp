/*
 * Checks reading and writing primitive records through a small reference that holds a kind and a
 * data pointer. Reads work on the shared record in place. Writes are refused until MakeOwned has
 * given the reference its own copy, and ReleaseOwned ends that ownership. Markers have no such
 * fields, so their getters return fixed defaults.
 */
#include "engine/collision/CollisionPrimRef.h"

#include <gtest/gtest.h>

#include "tests/support/PlacedLayout.h"
#include "tools/packer/objects/physics/CollisionGeometryWriter.h"

namespace zyn {
namespace {

TEST(CollisionPrimRefTest, ReadsTheFieldsOfEachKind) {
  for (uint8_t kind : {kPrimSphere, kPrimBox, kPrimCapsule, kPrimConvex}) {
    packer::ByteLayout out;
    packer::AppendPrimRecord(out, kind, {.surfaceType = 7, .group = 3, .subGroup = 2, .modes = {1, 2, 3, 4}, .userValue = 99});
    test::PlacedLayout placed(out);
    const CollisionPrimRef ref{0, 0, kind, 0, placed.At(0)};
    EXPECT_EQ(CollisionPrimRef::GetSurfaceType(ref), 7) << int(kind);
    EXPECT_EQ(CollisionPrimRef::GetGroup(ref), 3);
    EXPECT_EQ(CollisionPrimRef::GetSubGroup(ref), 2);
    EXPECT_EQ(CollisionPrimRef::GetUserValue(ref), 99u);
    // Modes are counted from 0, so index 1 reads the second of 1, 2, 3, 4.
    EXPECT_EQ(CollisionPrimRef::GetMode(ref, 1), 2);
  }
  packer::ByteLayout out;
  packer::AppendMarkerRecord(out, 4, 6);
  test::PlacedLayout placed(out);
  const CollisionPrimRef marker{0, 0, kPrimMarker, 0, placed.At(0)};
  EXPECT_EQ(CollisionPrimRef::GetSurfaceType(marker), 0);
  EXPECT_EQ(CollisionPrimRef::GetSubGroup(marker), -1);
  EXPECT_EQ(CollisionPrimRef::GetUserValueAddress(marker), nullptr);
  EXPECT_TRUE(CollisionPrimRef::IsKind(kPrimBox, kPrimBox));
  // A marker matches no kind, not even its own.
  EXPECT_FALSE(CollisionPrimRef::IsKind(kPrimMarker, kPrimMarker));
}

TEST(CollisionPrimRefTest, WritesOnlyAnOwnedCopy) {
  packer::ByteLayout out;
  packer::AppendPrimRecord(out, kPrimBox, {.userValue = 5});
  test::PlacedLayout placed(out);
  CollisionPrimRef ref{0, 0, kPrimBox, 0, placed.At(0)};
  EXPECT_FALSE(CollisionPrimRef::SetUserValue(ref, 8));
  EXPECT_FALSE(CollisionPrimRef::SetModeA(ref, 8));
  EXPECT_EQ(CollisionPrimRef::GetUserValue(ref), 5u);

  ASSERT_TRUE(CollisionPrimRef::MakeOwned(ref));
  EXPECT_TRUE(ref.IsOwned());
  EXPECT_NE(ref.data.Get(), placed.At(0));
  EXPECT_TRUE(CollisionPrimRef::SetUserValue(ref, 8));
  EXPECT_TRUE(CollisionPrimRef::SetModeB(ref, 9));
  EXPECT_EQ(CollisionPrimRef::GetUserValue(ref), 8u);
  // SetModeB writes the mode at index 3.
  EXPECT_EQ(CollisionPrimRef::GetMode(ref, 3), 9);
  // The shared record is untouched.
  CollisionPrimRef shared{0, 0, kPrimBox, 0, placed.At(0)};
  EXPECT_EQ(CollisionPrimRef::GetUserValue(shared), 5u);

  CollisionPrimRef::ReleaseOwned(ref);
  EXPECT_FALSE(ref.IsOwned());
  // Releasing the copy keeps the kind.
  EXPECT_EQ(ref.Kind(), kPrimBox);

  // The data is a box record, so the refusal rests on the reference's kind alone.
  CollisionPrimRef marker{0, 0, kPrimMarker, 0, placed.At(0)};
  EXPECT_FALSE(CollisionPrimRef::MakeOwned(marker));
  EXPECT_FALSE(marker.IsOwned());
}

}  // namespace
}  // namespace zyn
