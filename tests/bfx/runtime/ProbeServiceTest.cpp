// The ray-probe service: immediate casts through the host's collider, and deferred probes
// collected in batches, answered in order, skipped ids and released records.
#include "bfx/runtime/probes/ProbeService.h"

#include <gtest/gtest.h>

#include <vector>

#include "bfx/runtime/system/Simulation.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "tests/support/MiddlewareSystemFixture.h"

namespace {

using bfx::ProbeBatchEntry;
using bfx::Vec3;

class ProbeServiceTest : public test::MiddlewareSystemFixture {
 protected:
  void SetUp() override {
    MiddlewareSystemFixture::SetUp();
    bfx::Start();
  }
  bfx::Space& Space() { return *bfx::GetDefaultSpace(); }
  // Asks for a vertical ray at the given x, from z = 10 down to z = -10. The 7 and 9 come back
  // unchanged as the batch entry's firstWord and secondWord.
  bfx::ProbeRecord* Request(float x) {
    return bfx::RequestProbe(Space(), {x, 0, 10}, {x, 0, -10}, {0, 0, 0}, 7, 9);
  }
  // Fills in only the hit, the point and the id. The ray and both words stay zero, so tests using
  // this rely on answers being matched by id alone.
  static ProbeBatchEntry Answer(int32_t id, bool hit, Vec3 point) {
    return ProbeBatchEntry{0, 0, {}, {}, hit, point, id};
  }
};

/// Hits the ground plane z = 0 in world coordinates.
class GroundCollider final : public bfx::Collider {
 public:
  // `end` is both input and output: it arrives as the ray's end and leaves as the hit point,
  // untouched on a miss. Only z is replaced, which gives the exact crossing for the vertical rays
  // cast here.
  bool CastRay(uint32_t context, const Vec3& start, Vec3* end) override {
    lastContext = context;
    lastStart = start;
    if ((start.z > 0) == (end->z > 0)) return false;
    end->z = 0;
    return true;
  }
  uint32_t lastContext = 0;
  Vec3 lastStart{};
};

TEST_F(ProbeServiceTest, ImmediateCastsGoThroughTheColliderInWorldCoordinates) {
  Vec3 end{1, 2, -5};
  EXPECT_FALSE(bfx::CastProbeNow(Space(), 3, {1, 2, 5}, &end)) << "no collider: no hit";
  // A cast that hits nothing leaves the caller's end point as it was.
  EXPECT_EQ(end, (Vec3{1, 2, -5}));
  GroundCollider ground;
  bfx::SetCollider(&ground);
  // With the origin shifted by 10 in x, local x = 1 reaches the collider as 11, and the hit comes
  // back as 1 again.
  bfx::ShiftOrigin({10, 0, 0});
  EXPECT_TRUE(bfx::CastProbeNow(Space(), 3, {1, 2, 5}, &end));
  EXPECT_EQ(ground.lastContext, 3u);
  EXPECT_EQ(ground.lastStart, (Vec3{11, 2, 5}));
  EXPECT_EQ(end, (Vec3{1, 2, 0}));
}

TEST_F(ProbeServiceTest, CollectingGivesTheOldestFirstAndAnsweringCompletesThemInOrder) {
  bfx::ProbeRecord* a = Request(1);
  bfx::ProbeRecord* b = Request(2);
  bfx::ProbeRecord* c = Request(3);
  EXPECT_EQ(b->id, a->id + 1);
  EXPECT_EQ(c->id, b->id + 1);
  // Until an answer arrives, the result point is the ray's end, which is also what a miss reports.
  EXPECT_EQ(a->resultPoint, a->end);

  ProbeBatchEntry entries[4];
  // A null array or a zero capacity collects nothing and uses up no probe: the next call still
  // starts with a.
  EXPECT_EQ(bfx::GetPendingProbes(nullptr, 4), 0);
  EXPECT_EQ(bfx::GetPendingProbes(entries, 0), 0);
  // The capacity of two takes a and b out of three pending probes, and c waits for a later call.
  ASSERT_EQ(bfx::GetPendingProbes(entries, 2), 2);
  EXPECT_EQ(entries[0].id, a->id);
  EXPECT_EQ(entries[1].id, b->id);
  EXPECT_EQ(entries[0].firstWord, 7u);
  EXPECT_EQ(entries[0].secondWord, 9u);
  EXPECT_EQ(entries[1].start, (Vec3{2, 0, 10}));
  EXPECT_EQ(entries[1].resultPoint, entries[1].end);
  entries[0].hit = true;
  entries[0].resultPoint = {1, 0, 0};
  // entries[1] goes back as it was collected, with hit false, so b completes as a miss.
  bfx::SubmitProbeResults(entries, 2);
  EXPECT_TRUE(a->done);
  EXPECT_TRUE(a->hit);
  EXPECT_EQ(a->resultPoint, (Vec3{1, 0, 0}));
  EXPECT_TRUE(b->done);
  EXPECT_FALSE(b->hit);
  EXPECT_FALSE(c->done);
  ASSERT_EQ(bfx::GetPendingProbes(entries, 4), 1);
  EXPECT_EQ(entries[0].id, c->id);
  // c has been collected but not answered, and it can still be released.
  for (bfx::ProbeRecord* r : {a, b, c}) bfx::ReleaseProbe(r);
  bfx::ReleaseProbe(nullptr);
  EXPECT_EQ(bfx::GetPendingProbes(entries, 4), 0);
}

TEST_F(ProbeServiceTest, AnAnswerThatSkipsTheOldestIdCompletesNothingUntilThatIdComes) {
  bfx::ProbeRecord* a = Request(1);
  bfx::ProbeRecord* b = Request(2);
  // The oldest pending id is a's. Neither entry carries it, so b's answer is dropped although b is
  // pending, and the second id belongs to no probe.
  const ProbeBatchEntry skipping[] = {Answer(b->id, true, {}), Answer(b->id + 7, true, {})};
  bfx::SubmitProbeResults(skipping, 2);
  EXPECT_FALSE(a->done);
  EXPECT_FALSE(b->done);
  // b has to be answered again because its earlier answer was not kept. The new point (5, 0, 0)
  // differs from the earlier zero point, so the check below tells which answer was used.
  const ProbeBatchEntry inOrder[] = {Answer(a->id, false, {}), Answer(b->id, true, {5, 0, 0})};
  bfx::SubmitProbeResults(inOrder, 2);
  EXPECT_TRUE(a->done);
  EXPECT_TRUE(b->done);
  EXPECT_EQ(b->resultPoint, (Vec3{5, 0, 0}));
  bfx::ReleaseProbe(a);
  bfx::ReleaseProbe(b);
}

TEST_F(ProbeServiceTest, AProbeReleasedWhilePendingIsNeverCollected) {
  bfx::ProbeRecord* a = Request(1);
  bfx::ProbeRecord* b = Request(2);
  const int32_t bId = b->id;
  // a was the oldest, so releasing it must also take it off the pending list, leaving b first.
  bfx::ReleaseProbe(a);
  ProbeBatchEntry entries[4];
  ASSERT_EQ(bfx::GetPendingProbes(entries, 4), 1);
  EXPECT_EQ(entries[0].id, bId);
  bfx::ReleaseProbe(b);
}

TEST_F(ProbeServiceTest, AShiftedSpaceSendsAndReceivesWorldCoordinates) {
  bfx::ShiftOrigin({10, 0, 0});
  bfx::ProbeRecord* a = Request(1);
  ProbeBatchEntry entry;
  ASSERT_EQ(bfx::GetPendingProbes(&entry, 1), 1);
  EXPECT_EQ(entry.start, (Vec3{11, 0, 10}));
  EXPECT_EQ(entry.end, (Vec3{11, 0, -10}));
  entry.hit = true;
  entry.resultPoint = {11, 0, 0};
  // The answer is in world coordinates and the record in local ones: 11 - 10 gives x = 1.
  bfx::SubmitProbeResults(&entry, 1);
  EXPECT_EQ(a->resultPoint, (Vec3{1, 0, 0}));
  bfx::ReleaseProbe(a);
}

TEST_F(ProbeServiceTest, TheDeferredFlagIsTheHostsToSet) {
  EXPECT_FALSE(bfx::ProbesDeferred());
  bfx::SetProbesDeferred(true);
  EXPECT_TRUE(bfx::ProbesDeferred());
}

}  // namespace
