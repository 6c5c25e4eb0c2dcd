// The player's facing and grab point on a markup by its kind, the inset segment ends, the
// markup she is using, and the segment direction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"
#include "engine/world/markup/MarkupServices.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/records/PlayerRecord.h"
#include "game/player/handlers/markup/MarkupGeometry.h"
#include "game/player/traversal/search/MarkupJumpProfile.h"
#include "game/player/traversal/markup/MarkupFacing.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/game/player/handlers/SegmentNormalMarkups.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/support/MarkupFixtures.h"

namespace test_traversal {
namespace attach_geometry_test {

using zyn::Vector3;

constexpr float kTolerance = 1e-4f;

// Compares x, y and z only. The w part goes unchecked, so a point with w = 1 still matches an
// expected value written with w = 0.
void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, kTolerance) << what;
  EXPECT_NEAR(got.y, want.y, kTolerance) << what;
  EXPECT_NEAR(got.z, want.z, kTolerance) << what;
}

class MarkupAttachGeometryTest : public testing::Test {
 protected:
  // Members are initialised in declaration order, so world, declared first, exists before hero
  // binds to the instance it adds, and player is built from hero after that.
  MarkupAttachGeometryTest() : hero(world.Add(7)), player(&hero) {
    record.Set<int16_t>(zyn::PlayerRecordField::kLedgeOffset, 20);
    record.Set<int16_t>(zyn::PlayerRecordField::kLedgeDrop, 40);
    record.Set<float>(zyn::PlayerRecordField::kCoverLowering, 30.0f);
    record.Set<int16_t>(zyn::PlayerRecordField::kZiplineHangDistance, 8);
    record.Set<int16_t>(zyn::PlayerRecordField::kZiplineHangDrop, 50);
    // Every kind's profile is the one packed after the record, with start inset 2 and end inset 3.
    zyn::MarkupJumpProfile* profile = record.At<zyn::MarkupJumpProfile>(zyn::kPlayerRecordSize);
    profile->startInset = 2;
    profile->endInset = 3;
    // Writes the same 32-bit link into each four-byte slot from kMarkupProfiles up to byte 1952,
    // so a lookup by kind lands on this one profile whichever slot in that range it reads.
    for (uint32_t offset = zyn::PlayerRecordField::kMarkupProfiles; offset < 1952; offset += 4)
      record.Set(offset, zyn::Ptr32<const zyn::MarkupJumpProfile>(profile));
    record.Attach(hero);
    hero.position = {0.0f, -10.0f, 0.0f, 1.0f};
  }
  zyn::Markup Over(test::MarkupDataBlock& block, uint32_t flags) { return test::MarkupOver(block, flags); }

  test::InstanceWorld world;
  test_handlers::SegmentNormalMarkups markups;
  test_player::PlayerRecordBytes record{zyn::kPlayerRecordSize + sizeof(zyn::MarkupJumpProfile)};
  zyn::Instance& hero;
  zyn::Player player;
  // Along +x at y = 0, z = 5.
  test::MarkupDataBlock straight{{{0, 0, 5}, {10, 0, 5}}};
  test::MarkupDataBlock upright{{{0, 0, 0}, {0, 0, 10}}};
  test::MarkupDataBlock corner{{{0, 0, 5}, {10, 0, 5}, {10, 10, 5}}};
  test::MarkupDataBlock point{{{3, 3, 3}, {3, 3, 3}}};
};

// The segment runs along +x, so +x cross up gives (1, 0, 0) x (0, 0, 1) = (0, -1, 0); kinds that
// reverse it expect +y. The unlisted kind expects plain -y, with no x part although (5, 0, 0) is
// passed; she stands at (0, -10, 0), straight down -y from the segment's start.
TEST_F(MarkupAttachGeometryTest, FacingFollowsTheKind) {
  hero.rotation.z = 0.0f;  // she faces (sin 0, -cos 0) = -y
  struct Case {
    uint32_t flags;
    Vector3 facing;
    const char* what;
  } cases[] = {
      {0x2000, {0, -1, 0, 0}, "across the segment: +x cross up"},
      {0x2000000, {0, 1, 0, 0}, "across the first segment reversed"},
      {0x20000000, {0, -1, 0, 0}, "the markup's normal"},
      {0x8000, {0, 1, 0, 0}, "away from her own facing"},
      {0x100, {0, -1, 0, 0}, "an unlisted kind: from the point toward her"},
  };
  for (const Case& c : cases) {
    zyn::Markup m = Over(straight, c.flags);
    ExpectNear(zyn::GetMarkupFacing(hero, &m, 0, {5, 0, 0, 0}), c.facing, c.what);
  }
  hero.rotation.z = 1.5707964f;  // facing +x: kind 0x8000 faces -x
  zyn::Markup away = Over(straight, 0x8000);
  ExpectNear(zyn::GetMarkupFacing(hero, &away, 0, {}), {-1, 0, 0, 0}, "turned with her heading");
}

TEST_F(MarkupAttachGeometryTest, AVerticalBeamGivesAZeroFacing) {
  zyn::Markup beam = Over(upright, 0x8000000);
  ASSERT_FALSE(zyn::MarkupGeometry::IsFlatEnough(beam));
  ExpectNear(zyn::GetMarkupFacing(hero, &beam, 0, {}), {}, "no facing on a vertical beam");
  zyn::Markup level = Over(straight, 0x8000000);
  ExpectNear(zyn::GetMarkupFacing(hero, &level, 0, {}), {0, 1, 0, 0}, "a level beam faces across it, reversed");
}

TEST_F(MarkupAttachGeometryTest, WithoutAMarkupTheFacingIsHerForwardAxis) {
  hero.rotation.z = 0.0f;
  zyn::Matrix world;
  hero.GetWorldMatrix(world);
  ExpectNear(zyn::GetMarkupFacing(hero, nullptr, 0, {}), {world.m[1][0], world.m[1][1], world.m[1][2], 0},
             "forward axis");
}

TEST_F(MarkupAttachGeometryTest, ASegmentWhoseEndsCoincideHasNoDirection) {
  // Both ends lie at (3, 3, 3), so the segment has zero length and dividing by it would give NaN.
  // Callers get a zero vector and must be ready for it.
  zyn::Markup dot = Over(point, 0x2000);
  ExpectNear(zyn::GetMarkupSegmentDirection(hero, &dot, 0.5f), {}, "zero, never a non-finite vector");
  // Parameter 1.25 picks segment 1, from (10, 0, 5) to (10, 10, 5); the quarter along it does not
  // matter to the direction, +y.
  zyn::Markup m = Over(corner, 0x2000);
  ExpectNear(zyn::GetMarkupSegmentDirection(hero, &m, 1.25f), {0, 1, 0, 0}, "segment floor(1.25)");
}

// Expectations build on the point (5, 0, 5). Cover lowers z by the record's 30, 5 - 30 = -25. The
// zipline lowers it by 50, 5 - 50 = -45, and moves 8 along the velocity (0, 3, 9) with its z
// dropped, which is +y.
TEST_F(MarkupAttachGeometryTest, GrabPointsByKindAndMode) {
  const Vector3 at = {5, 0, 5, 0};
  const Vector3 still = {};
  zyn::Markup raised = Over(straight, 0x20000000);
  ExpectNear(player.ComputeGrabPoint(0, at, &raised, still, 0, 0.0f), {5, 0, 15, 0}, "10 above the point");
  zyn::Markup none = Over(straight, 0x10);
  ExpectNear(player.ComputeGrabPoint(0, at, &none, still, 0, 0.0f), {}, "kind 0x10 grabs nothing");
  zyn::Markup cover = Over(straight, 0x2000000);
  ExpectNear(player.ComputeGrabPoint(0, at, &cover, still, 0, 0.0f), {5, 0, -25, 0}, "lowered by cover");
  zyn::Markup zipline = Over(straight, 0x80000);
  ExpectNear(player.ComputeGrabPoint(0, at, &zipline, {0, 3, 9, 0}, 0, 0.0f), {5, 8, -45, 0},
             "hang distance along her horizontal velocity, hang drop below");

  // A ledge along +x faces -y: the grab pulls back against that.
  zyn::Markup ledge = Over(straight, 0x40000000);
  // The ledge faces -y, so pulling back by the offset of 20 gives y = 0 + 20. In these two modes z
  // is 5 - 75 = -70, while mode 0 uses the record's drop of 40 and ends at 5 - 40 = -35.
  for (int32_t mode : {6, 7})
    ExpectNear(player.ComputeGrabPoint(0, at, &ledge, still, mode, 0.0f), {5, 20, -70, 0},
               "modes 6 and 7 hang 75 below whatever the ledge drop");
  ExpectNear(player.ComputeGrabPoint(0, at, &ledge, still, 0, 0.0f), {5, 20, -35, 0}, "the ledge offset and drop");
  ExpectNear(player.ComputeGrabPoint(0, at, &ledge, still, 9, 0.0f), at, "mode 9 holds the point");
  // With mode 6 stored on her, the z of -70 tells the stored mode apart from mode 0, which would
  // end at -35.
  player.grabMode = 6;
  ExpectNear(player.ComputeGrabPoint(0, at, &ledge, still, zyn::Player::kOwnGrabMode, 0.0f), {5, 20, -70, 0},
             "mode 13 takes her grab mode");
}

TEST_F(MarkupAttachGeometryTest, InsetsAtTheEndsOfAMarkup) {
  zyn::Markup one = Over(straight, 0x2000);
  Vector3 a = {0, 0, 5, 0}, b = {10, 0, 5, 0};
  // Both ends are moved in place through the pointers: the start by the profile's 2 to x = 2, the
  // end by its 3 to 10 - 3 = 7.
  player.InsetSegmentEnds(one, 0, &a, &b);
  ExpectNear(a, {2, 0, 5, 0}, "a one-segment markup insets its start");
  ExpectNear(b, {7, 0, 5, 0}, "and its end");

  zyn::Markup loop = Over(straight, 0x2000 | zyn::Markup::kClosedLoop);
  a = {0, 0, 5, 0};
  b = {10, 0, 5, 0};
  player.InsetSegmentEnds(loop, 0, &a, &b);
  ExpectNear(a, {0, 0, 5, 0}, "flag bit value 4: nothing");
  ExpectNear(b, {10, 0, 5, 0}, "flag bit value 4: nothing");

  zyn::Markup two = Over(corner, 0x2000);
  a = {0, 0, 5, 0};
  b = {10, 0, 5, 0};
  // Segment 0 ends at the corner, where segment 1 goes on, so for this kind that end is not an end
  // of the markup and keeps x = 10.
  player.InsetSegmentEnds(two, 0, &a, &b);
  ExpectNear(b, {10, 0, 5, 0}, "an inner end of a markup that is no ledge stays");
  zyn::Markup ledge = Over(corner, 0x40000000);
  a = {0, 0, 5, 0};
  b = {10, 0, 5, 0};
  // The ledge turns 90 degrees at the corner, above this limit of 45, so the inner end is treated
  // like an outer one and pulled in to 7.
  record.Set<int16_t>(zyn::PlayerRecordField::kCornerTurnAngle, 45);
  player.InsetSegmentEnds(ledge, 0, &a, &b);
  ExpectNear(a, {2, 0, 5, 0}, "the ledge's first end");
  ExpectNear(b, {7, 0, 5, 0}, "a right-angle corner is sharper than 45 degrees");
}

TEST_F(MarkupAttachGeometryTest, TheActiveMarkupFallsBackWhileOwnersLive) {
  zyn::Instance& crate = world.Add(21);
  zyn::Markup current = Over(straight, 0x2000), target = Over(straight, 0x2000), nearby = Over(straight, 0x2000);
  player.nearbyObject.markup = &nearby;
  player.candidateTarget.markup = &target;
  player.candidateTarget.markupOwner = crate.handle;
  player.markupAttachment.current = &current;
  EXPECT_EQ(player.GetActiveMarkup(), &current);
  // The slot is the crate's but the unique id is one too high, so the handle names no live
  // instance although the slot is occupied.
  player.markupAttachment.owner = {crate.handle.slotIndex, crate.handle.uniqueId + 1};  // gone
  EXPECT_EQ(player.GetActiveMarkup(), &target) << "the first target record, its owner live";
  player.candidateTarget.markupOwner = {crate.handle.slotIndex, crate.handle.uniqueId + 1};
  EXPECT_EQ(player.GetActiveMarkup(), &nearby) << "its owner gone: the nearby object's";
  // A zero handle counts as having no owner rather than a dead one, so the target is chosen again.
  player.candidateTarget.markupOwner = {0, 0};
  EXPECT_EQ(player.GetActiveMarkup(), &target) << "a world markup needs no owner";
}

TEST_F(MarkupAttachGeometryTest, AMovingMarkupCarriesHerWithItsOwner) {
  zyn::FakeMarkupServices services;
  zyn::ScopedService<zyn::MarkupServices> use(zyn::MarkupServicesSlot(), services);
  zyn::Instance& lift = world.Add(30);
  zyn::Matrix before, now;
  before.SetIdentity();
  now.SetIdentity();
  // The arguments are the sine and cosine of the angle, so +x turns into +y.
  now.RotateZ(1.0f, 0.0f);  // a quarter turn about z
  now.SetTranslation({0, 0, 5, 1});
  services.Place(lift, now, before);
  zyn::Markup beam = Over(straight, 0x2000);
  beam.owner = &lift;
  beam.attached = 1;
  // As a point, (2, 0, 0) turns to (0, 2, 0) and then takes the owner's translation to (0, 2, 5).
  // Her move, (2, 0, 0) - (1, 0, 0) = (1, 0, 0), is only turned, so it gains no height.
  hero.position = {2, 0, 0, 1};
  hero.previousPosition = {1, 0, 0, 1};
  player.markupAttachment.direction = {1, 0, 0, 0};
  Vector3 displacement, position;
  zyn::Euler turn;
  player.FollowMovingMarkup(&beam, &displacement, &position, &turn);
  ExpectNear(position, {0, 2, 5, 0}, "her position turned and lifted with the owner");
  ExpectNear(displacement, {0, 1, 0, 0}, "her own move turned as a direction");
  // The call also rewrites the player's stored direction, which is not among the output arguments.
  ExpectNear(player.markupAttachment.direction, {0, 1, 0, 0}, "the segment direction turned");
  EXPECT_NEAR(std::fabs(turn.z), 1.5707964f, 1e-4f);

  zyn::Markup still = Over(straight, 0x2000);  // no owner: nothing carries her
  player.FollowMovingMarkup(&still, &displacement, &position, &turn);
  ExpectNear(position, {2, 0, 0, 0}, "where she is");
  ExpectNear(displacement, {1, 0, 0, 0}, "her own move");
}

}  // namespace attach_geometry_test
}  // namespace test_traversal
