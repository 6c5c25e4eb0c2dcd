/*
 * Checks where an emitter's frame matrix comes from: a fixed place, a carrier, an owner or the
 * transform stored on the emitter, and also the camera-aligned frame and the cached wind mask. The
 * tests set fields on an emitter made directly on the heap, call the function and compare matrix
 * rows, where rows 0 to 2 are the axes and row 3 is the origin. Owners and carriers are instances
 * in a small test world, found through their handles. State carries over from step to step inside
 * a test, so the steps depend on their order.
 */
#include "engine/fx/process/EmitterFrames.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/fx/FXView.h"
#include "engine/fx/WindSystem.h"
#include "engine/instance/InstanceArray.h"
#include "engine/world/emitters/EmitterInstance.h"
#include "tests/engine/fx/DefinitionFixture.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace {

constexpr float kQuarterTurn = 1.5707964f;

// Compares x, y and z but not the fourth column. The tolerance absorbs the rounding of the quarter
// turn's sine and cosine.
void ExpectRow(const Matrix& m, int row, const Vector3& v, const char* what) {
  EXPECT_NEAR(m.m[row][0], v.x, 1e-5f) << what << " row " << row;
  EXPECT_NEAR(m.m[row][1], v.y, 1e-5f) << what << " row " << row;
  EXPECT_NEAR(m.m[row][2], v.z, 1e-5f) << what << " row " << row;
}

class EmitterFramesTest : public DefinitionFixture {
 protected:
  EmitterFramesTest() { emitter_ = std::make_unique<EmitterInstance>(); }
  EmitterInstance& e() { return *emitter_; }
  std::unique_ptr<EmitterInstance> emitter_;
  ::test::InstanceWorld world_;
};

TEST_F(EmitterFramesTest, AFixedPlaceTakesItsAxesFromTheDirectionAndStraightUpOrDownTheWorldsOwn) {
  struct Case {
    Vector3 direction;
    Vector3 first;
    Vector3 second;
  };
  e().flags |= EmitterInstance::kFlagWorldPlaced;
  e().fixedPosition = {10.0f, 20.0f, 30.0f, 0.0f};
  // Up and down share their first two axes, so only the third row differs between them. A sideways
  // +x direction gets world up as its second axis and -y as its first.
  for (const Case& c : {Case{{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}}, Case{{0, 0, -1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}},
                        Case{{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}}}) {
    e().direction = c.direction;
    Matrix frame;
    // The origin is place plus offset by component (10+1, 20+2, 30+3) for all three directions, so
    // the offset is not turned with the axes.
    GetEmitterFrame(frame, e(), d, {1.0f, 2.0f, 3.0f, 0.0f}, 0.0f, false);
    ExpectRow(frame, 0, c.first, "first axis");
    ExpectRow(frame, 1, c.second, "second axis");
    ExpectRow(frame, 2, c.direction, "third axis");
    ExpectRow(frame, 3, {11.0f, 22.0f, 33.0f, 0.0f}, "origin");
  }
}

TEST_F(EmitterFramesTest, AnOwnedEmitterTakesTheOffsetAndTurnFirstThenItsOwner) {
  Instance& owner = world_.Add(41);
  owner.position = {100.0f, 0.0f, 0.0f, 0.0f};
  e().owner = owner.handle;
  Matrix frame;
  GetEmitterFrame(frame, e(), d, {0.0f, 5.0f, 0.0f, 0.0f}, 0.0f, false);
  ExpectRow(frame, 3, {100.0f, 5.0f, 0.0f, 0.0f}, "origin");
  ExpectRow(frame, 0, {1.0f, 0.0f, 0.0f, 0.0f}, "no turn");

  d.vectors[3] = {0.0f, 0.0f, kQuarterTurn, 0.0f};
  d.flags |= EmitterDefinition::kFlagVector3NonZero;
  GetEmitterFrame(frame, e(), d, {0.0f, 5.0f, 0.0f, 0.0f}, 0.0f, false);
  ExpectRow(frame, 3, {100.0f, 5.0f, 0.0f, 0.0f}, "the turn does not move the offset");
  EXPECT_NEAR(frame.m[0][0], 0.0f, 1e-5f) << "the first axis is turned a quarter about z";

  // Once this update took the attach transform, the stored one serves unless rebinding.
  e().stateFlags |= EmitterInstance::kStateAttachTaken;
  // An identity transform has its origin at 0 while the owner stands at x 100, so the origin tells
  // which of the two served.
  e().transform.SetIdentity();
  d.flags &= ~EmitterDefinition::kFlagVector3NonZero;
  GetEmitterFrame(frame, e(), d, {}, 0.0f, false);
  ExpectRow(frame, 3, {0.0f, 0.0f, 0.0f, 0.0f}, "stored");
  GetEmitterFrame(frame, e(), d, {}, 0.0f, true);
  ExpectRow(frame, 3, {100.0f, 0.0f, 0.0f, 0.0f}, "rebound");

  // A carrier wins over the owner.
  Instance& carrier = world_.Add(42);
  // Owner and carrier lie on different axes, so an origin of exactly (0, 0, 7) also shows that the
  // two are not added together.
  carrier.position = {0.0f, 0.0f, 7.0f, 0.0f};
  e().carrier = carrier.handle;
  GetEmitterFrame(frame, e(), d, {}, 0.0f, true);
  ExpectRow(frame, 3, {0.0f, 0.0f, 7.0f, 0.0f}, "carrier");
}

TEST_F(EmitterFramesTest, WithoutPlaceOwnerOrCarrierTheStoredTransformStands) {
  e().transform.BuildTranslation({4.0f, 5.0f, 6.0f, 0.0f});
  // The failed lookup must fall back to the stored transform. Had the offset been added, the
  // origin would read 5, 6, 7 instead of 4, 5, 6.
  e().owner = {9, 999};  // no such instance
  Matrix frame;
  GetEmitterFrame(frame, e(), d, {1.0f, 1.0f, 1.0f, 0.0f}, 0.5f, false);
  ExpectRow(frame, 3, {4.0f, 5.0f, 6.0f, 0.0f}, "stored, the offset not applied");
}

TEST_F(EmitterFramesTest, AViewAlignedFrameSwapsTheCamerasAxesAndWithReferenceBKeepsOnlyItsHeading) {
  Matrix untouched;
  untouched.BuildTranslation({3.0f, 3.0f, 3.0f, 0.0f});
  Matrix frame = untouched;
  // With a null view the output is not written, so a caller has to pass in a matrix that already
  // holds something usable.
  GetViewAlignedFrame(frame, d, nullptr, {});
  ExpectRow(frame, 3, {3.0f, 3.0f, 3.0f, 0.0f}, "no view: left as it was");

  FXView view;
  // With identity axes each row shows its source. Negating the camera's second axis keeps the
  // frame right-handed, since x cross z is -y.
  view.camera.SetIdentity();
  view.camera.SetTranslation({0.0f, 0.0f, 50.0f, 0.0f});
  GetViewAlignedFrame(frame, d, &view, {});
  ExpectRow(frame, 0, {1.0f, 0.0f, 0.0f, 0.0f}, "camera first axis");
  ExpectRow(frame, 1, {0.0f, 0.0f, 1.0f, 0.0f}, "camera third axis");
  ExpectRow(frame, 2, {0.0f, -1.0f, 0.0f, 0.0f}, "camera second axis negated");
  ExpectRow(frame, 3, {0.0f, 0.0f, 50.0f, 0.0f}, "camera origin");

  const int referenced = 0;
  d.referenceB = &referenced;
  GetViewAlignedFrame(frame, d, &view, {});
  ExpectRow(frame, 0, {-1.0f, 0.0f, 0.0f, 0.0f}, "half a turn about z");
  ExpectRow(frame, 2, {0.0f, 0.0f, 1.0f, 0.0f}, "upright");
  // The pointer refers to a local of this test, so it is cleared before that local goes out of
  // scope.
  d.referenceB = nullptr;
}

TEST_F(EmitterFramesTest, TheWindMaskIsEmptyWithoutWindAndFoundAgainOnlyWhenStale) {
  e().windMask = 0x5;
  d.params[32] = 0.0f;
  RefreshWindMask(e(), d);
  EXPECT_EQ(e().windMask, 0u);

  d.params[32] = 1.0f;
  // Bit 63 marks the mask as found. The 0x10 is filler that a new search is expected to replace,
  // so a changed value shows that the search ran.
  const uint64_t kept = (1ull << 63) | 0x10;
  e().windMask = kept;
  const int32_t savedRecompute = GetWindSystem().recompute;
  // The wind system is shared by the process. Its recompute request is turned off here so that the
  // moved flag alone can make the mask stale, and put back at the end.
  GetWindSystem().recompute = 0;
  RefreshWindMask(e(), d);
  EXPECT_EQ(e().windMask, kept) << "valid, unmoved, no recompute asked";
  e().stateFlags |= EmitterInstance::kStateMoved;
  RefreshWindMask(e(), d);
  EXPECT_NE(e().windMask, kept);
  EXPECT_NE(e().windMask & (1ull << 63), 0u) << "found again, and valid";
  GetWindSystem().recompute = savedRecompute;
}

}  // namespace
}  // namespace zyn
