// A portable in its holder's hands: the point it leaves them from, the throw and the slide as
// the master and a replica run them, the rocking of a slide, and the held aim's preview.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/world/markup/Markup.h"
#include "game/components/families/portable/PortableCarry.h"
#include "tests/game/components/families/portable/PortableFixtures.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/RayWorld.h"

namespace portable_holding_test {

using namespace zyn;
using ::test::CrateScene;

// The release point is corrected for a player's object only. On the way from the hands at 70 down
// to -30 the floor is met at 0, so the point is held 10 above it; a point at 40 meets nothing and
// stays.
TEST(PortableReleasePoint, APlayersObjectStopsShortOfTheFloorAndOthersKeepTheirPoint) {
  struct Case {
    const char* what;
    bool player;
    Vector3 point;
    float expectedZ;
  };
  // The hands are at 0.7 x the body height of 100; the floor is at z = 0.
  const Case cases[] = {
      {"below the floor: 10 short of it", true, {0, 0, -30, 0}, kReleaseClearance},
      {"in the open: unchanged", true, {0, 0, 40, 0}, 40.0f},
      {"a character that is no player: unchanged", false, {0, 0, -30, 0}, -30.0f},
  };
  for (const Case& c : cases) {
    ::test::RayWorld rays;
    rays.Settle();
    CrateScene s;
    // The scene marks its holder as a player, so the third case takes the flag away again. Its
    // point under the floor must then come back untouched.
    if (!c.player) s.holder.flags &= ~Instance::kPlayerFlag;
    const Vector3 at = AdjustReleasePoint(*s.portable, c.point);
    EXPECT_NEAR(at.z, c.expectedZ, 1e-3f) << c.what;
    EXPECT_NEAR(at.x, 0.0f, 1e-3f) << c.what;
  }
}

// The drop itself applies the corrected point, and to both places that store one: the crate's
// instance and its physics body. If only one of them moved, the two would disagree about where the
// crate is.
TEST(PortableReleasePoint, ADropBelowTheFloorLeavesTheHandsAboveIt) {
  ::test::RayWorld rays;
  rays.Settle();
  CrateScene s;
  s.crate.position = {0, 0, -30, 0};
  ReleasePortable(*s.portable, false);
  EXPECT_NEAR(s.crate.position.z, kReleaseClearance, 1e-3f);
  EXPECT_NEAR(s.body.position.z, kReleaseClearance, 1e-3f);
}

TEST(PortableThrowFromHolder, TheObjectThrowsItselfOutsideASessionAndAReplicaWaitsForItsMaster) {
  for (const bool replica : {false, true}) {
    CrateScene s;
    s.portable->data.flags |= PortableData::kHasThrowData;
    // The throw goes along the holder's facing at this speed, so (0, -1, 0) times 20 gives -20 on
    // y.
    s.portable->data.throwData.maximumSpeed = 20.0f;
    s.holder.rotation.z = 0.0f;  // facing (0, -1, 0)
    // A net handle makes the crate part of a session, and one that finds no replicated object is
    // treated as a replica. It then keeps its holder and its velocity of 0 and leaves the throw to
    // the master.
    if (replica) s.crate.netHandle = 0x00400001;  // names no replicated object here
    HandlePortableMessage(*s.portable, {0x85782F0C, 0});
    EXPECT_EQ(s.portable->holder.IsSet(), replica) << replica;
    EXPECT_FLOAT_EQ(s.body.linearVelocity.y, replica ? 0.0f : -20.0f) << replica;
    EXPECT_EQ(s.scene.carry.sentThrows, 0) << "only a master sends";
    s.crate.netHandle = 0;
  }
}

// The replayed throw takes its position and velocity from the arguments and not from the holder.
// It also starts the same 1500 ms pickup delay as a local throw: 100 + 1500 = 1600.
TEST(PortableThrowFromHolder, AReplicaReplaysTheThrowItIsSent) {
  CrateScene s;
  s.scene.family.shell.now = 100;
  ReplayPortableThrow(*s.portable, {5, 6, 7, 0}, {}, {1, 2, 3, 0});
  EXPECT_FLOAT_EQ(s.crate.position.x, 5.0f);
  EXPECT_FLOAT_EQ(s.body.linearVelocity.z, 3.0f);
  EXPECT_EQ(s.portable->reuseTime, 1600u);
}

TEST(PortableSlideOnMarkup, TheSlideRunsFromTheNearestPointToTheLowerEndOfThatSegment) {
  // A rail that falls along x, then rises again.
  ::test::MarkupDataBlock rail({{0, 0, 100}, {100, 0, 0}, {200, 0, 50}});
  Markup markup = ::test::MarkupOver(rail, 0);
  CrateScene s;
  s.portable->slideFactor = 1.0f;
  // The nearest point lies on the first, falling segment. From (0, 0, 100) the crate is 40 along x
  // and -30 along z, so the share is (40 * 100 + 30 * 100) / 20000 = 0.35, which gives (35, 0,
  // 65). The 10 on y is off the rail and drops out.
  s.crate.position = {40, 10, 70, 0};
  EXPECT_FALSE(SlidePortableOnMarkup(*s.portable, nullptr)) << "the holder hangs from no markup";
  s.scene.carry.heldMarkup = &markup;
  s.scene.family.shell.now = 700;
  ASSERT_TRUE(SlidePortableOnMarkup(*s.portable, nullptr));
  EXPECT_NEAR(s.portable->slideStart.x, 35.0f, 1e-3f);
  EXPECT_NEAR(s.portable->slideStart.z, 65.0f, 1e-3f);
  // The slide ends at the lower point of that one segment, (100, 0, 0), and does not run on into
  // the part that rises to z = 50.
  EXPECT_FLOAT_EQ(s.portable->slideEnd.x, 100.0f);
  EXPECT_FLOAT_EQ(s.portable->slideEnd.z, 0.0f);
  EXPECT_EQ(s.portable->slideStartTime, 700u);
  EXPECT_FALSE(s.portable->holder.IsSet());
}

// Two slides run alike except for the rocking, so the difference between their crate positions is
// the rocking alone. That difference must be at right angles to the line.
TEST(PortableSlideOnMarkup, ARockingSlideTurnsTheGripAboutTheLineOnly) {
  Vector3 positions[2];
  Vector3 line;
  for (int rocking = 0; rocking < 2; ++rocking) {
    CrateScene s;
    s.portable->slideFactor = 1.0f;
    s.portable->data.rockPeriod = rocking != 0 ? 4.0f : 0.0f;
    s.portable->data.rockAmplitude = 90.0f;
    // The line is long enough for the slide to be still under way after one second. The assertion
    // on the sliding flag below depends on it, as an ended slide would give no rocking to compare.
    ASSERT_TRUE(StartPortableSlide(*s.portable, {0, 0, 1000, 0}, {1000, 0, 0, 0}, 0));
    // The grip must not lie along the line, or turning it would move nothing. Of (0, 0, 10) the
    // part across the line is (5, 0, 5), about 7.07 long, and a turn of 90 degrees moves its tip
    // by 10.
    s.portable->gripOffset = {0, 0, 10, 0};
    s.scene.family.shell.now = 1000;  // a quarter of the period: the whole amplitude
    UpdatePortableSlide(*s.portable);
    ASSERT_NE(s.portable->stateFlags & PortableComponent::kSliding, 0u);
    positions[rocking] = s.crate.position;
    line = s.portable->slideEnd;
    line.SubAssign(s.portable->slideStart);
  }
  Vector3 moved = positions[1];
  moved.SubAssign(positions[0]);
  // Scaled to length 1, the line makes the dot product below a distance in units, so the tolerance
  // of 1e-3 means the same whatever the length of the slide.
  line.MulAssign(1.0f / line.Length());
  EXPECT_GT(moved.Length(), 1.0f);
  EXPECT_NEAR(Dot3(moved, line), 0.0f, 1e-3f) << "rocking keeps the grip's share along the line";
}

// While the aim is held, one update shows the preview, copies the segment count out of the throw
// data, names the holder as thrower and advances the hold timer. The limit of 1 s leaves room for
// a single frame's time.
TEST(PortableHeldAim, TheHoldersAimShowsThePreviewForTheHolder) {
  CrateScene s;
  s.portable->data.flags |= PortableData::kHasThrowData;
  s.portable->data.throwData.segmentCount = 4;
  s.portable->data.holdTimeLimit = 1.0f;
  s.portable->stateFlags |= PortableComponent::kHoldAim;
  UpdatePortable(*s.portable);
  EXPECT_NE(s.portable->previewFlags & PortableComponent::kPreviewShown, 0);
  EXPECT_EQ(s.portable->thrower, s.holder.handle);
  EXPECT_EQ(s.portable->segmentCount, 4);
  EXPECT_GT(s.portable->holdTimer, 0.0f);
}

// A forced release needs no pending request: it clears the holder and the held flag together.
TEST(PortableForceRelease, DropsTheObjectOutOfItsHoldersHands) {
  CrateScene s;
  ForcePortableRelease(*s.portable);
  EXPECT_FALSE(s.portable->holder.IsSet());
  EXPECT_EQ(s.portable->stateFlags & PortableComponent::kHeld, 0u);
}

}  // namespace portable_holding_test
