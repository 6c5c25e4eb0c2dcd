// The markup manager: its pool and lists, markups from data records and unit records,
// lookups, queries on a markup's points, the cache, box markups, the network mirror, the
// per-frame update of attached markups and the origin shift.
#include "engine/world/markup/MarkupManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/time/Clock.h"
#include "engine/instance/Instance.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/instance/components/MarkupComponent.h"
#include "engine/world/markup/ManagerInstanceMarkups.h"
#include "engine/world/markup/MarkupServices.h"
#include "engine/world/markup/MarkupTraversal.h"
#include "engine/world/units/UnitActivationManager.h"
#include "tests/support/InstanceFixtures.h"
#include "tests/engine/world/markup/MarkupDoubles.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/units/UnitContentsWriter.h"

namespace zyn {
namespace {

using ::test::ListedMarkupVolumes;
using ::test::MarkupDataBlock;

Vector3 P(float x, float y, float z) { return {x, y, z, 0.0f}; }

// The float comparison allows a few units in the last place only, so results that carry
// approximation error are checked with EXPECT_NEAR instead.
void ExpectPoint(const Vector3& got, const Vector3& want, const char* what) {
  EXPECT_FLOAT_EQ(got.x, want.x) << what;
  EXPECT_FLOAT_EQ(got.y, want.y) << what;
  EXPECT_FLOAT_EQ(got.z, want.z) << what;
}

using TestMarkups = MarkupTestManager;
using FakeServices = FakeMarkupServices;

Matrix Translation(float x, float y, float z) {
  Matrix m;
  m.BuildTranslation(P(x, y, z));
  return m;
}

// Each test gets a fresh manager working against a listed volume index and fake services. The
// manager is declared last, so it is built after both doubles are installed and destroyed before
// they are taken away again.
class MarkupManagerTest : public ::testing::Test {
 protected:
  // Free functions such as FindMarkupByDataId take no manager argument and reach this one through
  // the registration made here.
  void SetUp() override { SetMarkupManager(&manager_); }
  void TearDown() override { SetMarkupManager(nullptr); }

  // Returns the head of the list because new markups are put at the front. If the block were
  // refused, the head would be an older markup or null, so callers pass blocks that yield a
  // markup. The markup refers to the block's data and does not copy it, so later edits to the
  // block show through.
  Markup* AddOne(MarkupDataBlock& block, Instance* owner = nullptr) {
    manager_.AddMarkups(&block.Data(), 1, ~0u, owner);
    return owner != nullptr ? manager_.AttachedList().First() : manager_.WorldList().First();
  }

  ListedMarkupVolumes volumes_;
  ScopedService<MarkupVolumeIndex> useVolumes_{MarkupVolumeIndexSlot(), volumes_};
  FakeServices services_;
  ScopedService<MarkupServices> useServices_{MarkupServicesSlot(), services_};
  TestMarkups manager_;
};

TEST_F(MarkupManagerTest, ThePoolHandsOutEveryRecordOnceThenNothing) {
  std::set<Markup*> taken;
  for (uint32_t i = 0; i < MarkupManager::kCapacity; ++i) {
    // The argument alternates between the world list (0) and the attached list (1), which is why
    // half the capacity is later expected in the attached list.
    Markup* markup = manager_.AllocMarkup(i % 2);
    ASSERT_NE(markup, nullptr);
    taken.insert(markup);
    EXPECT_EQ(manager_.GetMarkup(manager_.GetPoolIndex(markup)), markup);
  }
  // A set drops repeats, so a full-sized set proves that no record was handed out twice.
  EXPECT_EQ(taken.size(), MarkupManager::kCapacity);
  EXPECT_EQ(manager_.AttachedList().Count(), MarkupManager::kCapacity / 2);
  EXPECT_EQ(manager_.GetFreeMarkupCount(), 0u);
  // Exhausted: every allocation path answers null and makes nothing.
  EXPECT_EQ(manager_.AllocMarkup(0), nullptr);
  EXPECT_EQ(manager_.CreateBoxMarkup(P(0, 0, 0), P(1, 1, 1), 0), nullptr);
  // A valid two-point path, so the exhausted pool is the only reason for it to be refused.
  MarkupDataBlock ledge({{0, 0, 0}, {1, 0, 0}}, 3);
  manager_.AddMarkups(&ledge.Data(), 1, ~0u, nullptr);
  EXPECT_EQ(manager_.GetMarkupCount(), MarkupManager::kCapacity);
  EXPECT_TRUE(manager_.log.empty());
  // kCapacity is one past the last index. Looking it up gives null, and it is also the index
  // reported for a record that is not from the pool, so the two calls agree on foreign pointers.
  EXPECT_EQ(manager_.GetMarkup(MarkupManager::kCapacity), nullptr);
  Markup outside;
  EXPECT_EQ(manager_.GetPoolIndex(&outside), MarkupManager::kCapacity);

  // A freed record is disabled, leaves its list and serves the next request, fresh.
  Markup* first = *taken.begin();
  // A marker value: reading 0 after the record is reused shows that allocation resets it. As this
  // is the only free record, the next request must return the same address.
  first->userValue = 7;
  manager_.FreeMarkup(first);
  EXPECT_NE(first->flags & Markup::kDisabled, 0u);
  EXPECT_EQ(manager_.GetMarkupCount(), MarkupManager::kCapacity - 1);
  Markup* again = manager_.AllocMarkup(0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->userValue, 0u);
  EXPECT_EQ(again->flags, 0u);
  EXPECT_EQ(manager_.WorldList().First(), again);
}

TEST_F(MarkupManagerTest, DataRecordsBecomeMarkupsWithSegmentVolumesAndClosedLoops) {
  // One offset lies below the tolerance for coinciding points and the other above it, so the first
  // path counts as closed and the second stays open.
  constexpr float kNear = 1.0f / 32768.0f, kFar = 1.0f / 8192.0f;
  MarkupDataBlock loop({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {kNear, kNear, kNear}}, 3);
  MarkupDataBlock open({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {kFar, 0, 0}}, 3);
  MarkupDataBlock masked({{0, 0, 0}, {1, 0, 0}}, 5);
  MarkupDataBlock single({{0, 0, 0}}, 3);
  // Reach down, up and sideways. The first loop segment from (0, 0, 0) to (4, 0, 0) therefore gets
  // the box (-1, -1, -0.5) to (5, 1, 2).
  manager_.growth = {0.5f, 2.0f, 1.0f};
  for (MarkupDataBlock* block : {&loop, &open, &masked, &single}) {
    // A type's bit in the mask is its number plus 8, so this admits type 3 at bit 11, while type 5
    // would need bit 13.
    manager_.AddMarkups(&block->Data(), 1, 1u << (3 + 8), nullptr);
  }
  ASSERT_EQ(manager_.GetMarkupCount(), 2u);  // type 5 is not in the mask; one point has no segment
  // The list runs newest first, so the open path, added after the loop, stands at its head.
  Markup* openMarkup = manager_.WorldList().First();
  Markup* loopMarkup = openMarkup->next;
  EXPECT_EQ(loopMarkup->data, &loop.Data());
  EXPECT_EQ(loopMarkup->segmentCount, 3);
  EXPECT_EQ(loopMarkup->flags, (1u << 11) | Markup::kHasSegments | Markup::kClosedLoop);
  EXPECT_EQ(openMarkup->flags & Markup::kClosedLoop, 0u);
  EXPECT_EQ(loopMarkup->attached, 0);
  EXPECT_EQ(manager_.log.size(), 2u);

  // One volume per segment, keyed (segment << 16) | pool index, chained in order.
  const uint32_t index = manager_.GetPoolIndex(loopMarkup);
  std::vector<uint32_t> keys;
  for (MarkupVolume* volume = loopMarkup->volumes; volume != nullptr; volume = volumes_.NextVolume(volume)) {
    keys.push_back(volumes_.VolumeKey(volume));
  }
  EXPECT_EQ(keys, (std::vector<uint32_t>{index, (1u << 16) | index, (2u << 16) | index}));
  const MarkupBox first = volumes_.VolumeBox(loopMarkup->volumes);
  ExpectPoint(first.minimum, P(-1, -1, -0.5f), "first segment grown");
  ExpectPoint(first.maximum, P(5, 1, 2), "first segment grown");

  // Removal by record: the subclass hears of it, the volumes go, the record goes back.
  manager_.RemoveMarkups(&loop.Data(), 1, nullptr);
  EXPECT_EQ(manager_.log.back().what, '-');
  EXPECT_EQ(manager_.GetMarkupCount(), 1u);
  // The three volumes left are those of the open path, one for each of its segments.
  EXPECT_EQ(volumes_.volumes.size(), 3u);
}

TEST_F(MarkupManagerTest, AFullVolumeTreeStopsTheMarkupsFurtherVolumes) {
  // Room for two volumes while the path needs three. The markup is still made and keeps its
  // segment count; only the volume chain is cut short.
  ListedMarkupVolumes small(2);
  // Has to be installed before the markup is added, since adding is what requests the volumes.
  ScopedService<MarkupVolumeIndex> useSmall(MarkupVolumeIndexSlot(), small);
  MarkupDataBlock path({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 3);
  Markup* markup = AddOne(path);
  ASSERT_NE(markup, nullptr);
  EXPECT_EQ(markup->segmentCount, 3);
  EXPECT_EQ(small.volumes.size(), 2u);
  EXPECT_EQ(small.NextVolume(small.NextVolume(markup->volumes)), nullptr);
}

TEST_F(MarkupManagerTest, SegmentsPointsAndParametersWithTheNearestEndForBadIndices) {
  // Each segment runs along its own axis with its own length (2 in x, 3 in y, 4 in z), so a result
  // shows which segment it came from.
  MarkupDataBlock path({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {2, 3, 4}}, 3);
  Markup* markup = AddOne(path);
  Vector3 a, b;
  ASSERT_TRUE(markup->GetSegment(7, &a, &b));  // past the last segment: the last one
  ExpectPoint(a, P(2, 3, 0), "segment 7 start");
  ExpectPoint(b, P(2, 3, 4), "segment 7 end");
  // A negative direction swaps the ends, so a is the end of segment 0 instead of its start.
  ASSERT_TRUE(markup->GetSegmentOrdered(0, -1.0f, &a, &b));
  ExpectPoint(a, P(2, 0, 0), "reversed");

  struct Case {
    int32_t index;
    // The last valid index is 3. Anything above it gives the last point and anything below 0 gives
    // the first.
    Vector3 expected;
  } cases[] = {{0, P(0, 0, 0)}, {3, P(2, 3, 4)}, {4, P(2, 3, 4)}, {1000, P(2, 3, 4)}, {-1, P(0, 0, 0)}};
  for (const Case& c : cases) ExpectPoint(markup->GetWorldPoint(c.index), c.expected, "world point");

  Vector3 at;
  // The whole part picks segment 1 and the rest is the fraction along it: half of the way from (2,
  // 0, 0) to (2, 3, 0).
  EXPECT_TRUE(markup->GetPointAtParameter(1.5f, &at));
  ExpectPoint(at, P(2, 1.5f, 0), "t 1.5");
  EXPECT_TRUE(markup->GetPointAtParameter(3.0f, &at));  // the last point itself
  ExpectPoint(at, P(2, 3, 4), "t 3");
  // Unlike the index lookups, this one does not clamp. Parameters outside 0..3 are refused, with 3
  // itself still accepted.
  EXPECT_FALSE(markup->GetPointAtParameter(3.5f, &at));
  EXPECT_FALSE(markup->GetPointAtParameter(-0.5f, &at));
  ExpectPoint(markup->GetPointAt(0.25f), P(0.5f, 0, 0), "point at 0.25");
  // Segment 9 becomes the last one, and the direction has unit length although that segment is 4
  // long.
  ExpectPoint(markup->GetSegmentDirection(9, 0.0f), P(0, 0, 1), "direction clamped");
  // The test manager's normal carries the segment number in z, which makes visible which segment
  // was asked for.
  ExpectPoint(markup->GetNormal(2), P(0, 0, 2), "the manager's normal");

  // A markup with no data behind it: the segment query fails and the point query answers zero.
  Markup none;
  EXPECT_FALSE(none.GetSegment(0, &a, &b));
  ExpectPoint(none.GetWorldPoint(3), P(0, 0, 0), "no points");
}

TEST_F(MarkupManagerTest, TheFrameAtAPositionRunsAlongItsSegmentAndFacesTheSegmentsWay) {
  MarkupDataBlock path({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {2, 3, 4}}, 3);
  Markup* markup = AddOne(path);
  struct Case {
    float t;
    Vector3 y;
    Vector3 z;  // this manager's normal names the segment
  } cases[] = {{0.0f, P(1, 0, 0), P(0, 0, 0)},  {0.99f, P(1, 0, 0), P(0, 0, 0)}, {1.5f, P(0, 1, 0), P(0, 0, 1)},
               {2.25f, P(0, 0, 1), P(0, 0, 2)}, {3.0f, P(0, 0, 1), P(0, 0, 2)},  {40.0f, P(0, 0, 1), P(0, 0, 2)},
               {-0.5f, P(1, 0, 0), P(0, 0, 0)}};
  for (const Case& c : cases) {
    ExpectPoint(markup->GetFrameYAt(c.t), c.y, "frame y");
    ExpectPoint(markup->GetFrameZAt(c.t), c.z, "frame z");
  }
  Markup none;
  ExpectPoint(none.GetFrameYAt(1.0f), P(0, 0, 0), "no segments: y");
  ExpectPoint(none.GetFrameZAt(1.0f), P(0, 0, 0), "no segments: z");
}

TEST_F(MarkupManagerTest, AttachedMarkupsGoThroughTheirOwnersFrameAndYawOnlyDropsTheTilt) {
  Instance owner;
  Matrix tilted;
  // A lean of 0.5 radians moves the top of the 2-long post sideways by 2 * sin(0.5), about 0.96,
  // which is why its y is expected to exceed 0.5 in magnitude.
  tilted.FromAxisAngle(P(1, 0, 0), 0.5f);  // a lean about x
  tilted.SetTranslation(P(10, 0, 0));
  services_.Place(owner, tilted, tilted);
  MarkupDataBlock post({{0, 0, 0}, {0, 0, 2}}, 3);
  Markup* markup = AddOne(post, &owner);
  ASSERT_EQ(markup->attached, 1);
  const Vector3 top = markup->GetWorldPoint(1);
  EXPECT_FLOAT_EQ(top.x, 10.0f);
  EXPECT_GT(std::fabs(top.y), 0.5f);
  EXPECT_NEAR(markup->GetTiltAngle(), 0.5f, 1e-3f);  // the safe arc cosine is an approximation
  // The lean is about x, so there is slope along y and none along x.
  EXPECT_NE(markup->GetSlopeAlong(P(0, 1, 0)), 0.0f);
  EXPECT_EQ(markup->GetSlopeAlong(P(1, 0, 0)), 0.0f);

  // The bits are set on the block after the markup was made and still take effect, so they are
  // read when a point is asked for. The owner has no yaw, so the post stands straight up from (10,
  // 0, 0).
  post.Data().frameBits = MarkupData::kYawOnlyFrame;
  ExpectPoint(markup->GetWorldPoint(1), P(10, 0, 2), "yaw only: upright");

  // World markups ignore frames altogether.
  MarkupDataBlock ground({{0, 0, 0}, {0, 0, 2}}, 3);
  Markup* world = AddOne(ground);
  ExpectPoint(world->GetWorldPoint(1), P(0, 0, 2), "world");
  EXPECT_EQ(world->GetTiltAngle(), 0.0f);

  // Hidden owners make their markups inactive; disabled markups are inactive too.
  EXPECT_TRUE(markup->IsActive());
  services_.hidden.insert(&owner);
  EXPECT_FALSE(markup->IsActive());
  world->SetEnabled(false);
  EXPECT_FALSE(world->IsActive());
}

TEST_F(MarkupManagerTest, LookupsTakeWorldMarkupsFirstAndIntroIdsNeedAnOwner) {
  Instance owner;
  owner.uniqueId = 0x5005;
  services_.Place(owner, Translation(0, 0, 0), Translation(0, 0, 0));
  MarkupDataBlock attachedData({{0, 0, 0}, {1, 0, 0}}, 3), worldData({{50, 0, 0}, {51, 0, 0}}, 3),
      farData({{90, 0, 0}, {91, 0, 0}}, 4);
  // Both markups share id 8, so the owner argument alone decides between them: 0 accepts either
  // and the world list is searched first, while 0x5005 matches the attached one.
  attachedData.Data().markupId = 8;
  worldData.Data().markupId = 8;
  farData.Data().introId = 0x77;
  Markup* attached = AddOne(attachedData, &owner);
  Markup* world = AddOne(worldData);
  Markup* far = AddOne(farData);

  EXPECT_EQ(manager_.FindMarkupByDataId(8, 0), world);
  EXPECT_EQ(manager_.FindMarkupByDataId(8, 0x5005), attached);  // a world markup has no owner to match
  // No owner has this id, so the shared data id alone is not enough. This call uses the free
  // function and so goes through the registered manager.
  EXPECT_EQ(FindMarkupByDataId(8, 0x5006), nullptr);
  EXPECT_EQ(manager_.FindMarkupByOwner(&owner), attached);

  // A key match wins at once over a nearer markup; without a key the nearest within reach.
  EXPECT_EQ(manager_.FindMarkupNear(Markup::kHasSegments, 0x77, P(50, 0, 0), 1000.0f), far);
  // The owner's uniqueId works as a key as well. The markup is found near x 0 from a position at x
  // 90 with a reach of 1, so reach does not limit a key match.
  EXPECT_EQ(manager_.FindMarkupNear(Markup::kHasSegments, 0x5005, P(90, 0, 0), 1.0f), attached);
  // World starts at x 50, about 5 from the position: inside a reach of 10, outside a reach of 1.
  EXPECT_EQ(manager_.FindMarkupNear(Markup::kHasSegments, 0, P(45, 0, 0), 10.0f), world);
  EXPECT_EQ(manager_.FindMarkupNear(Markup::kHasSegments, 0, P(45, 0, 0), 1.0f), nullptr);
  // A negative reach finds nothing, even from a position right on a markup.
  EXPECT_EQ(manager_.FindMarkupNear(Markup::kHasSegments, 0, P(50, 0, 0), -1.0f), nullptr);
  // None of the three paths is closed, so the flag filter leaves no candidate however near the
  // position is.
  EXPECT_EQ(manager_.FindMarkupNear(Markup::kClosedLoop, 0, P(50, 0, 0), 10.0f), nullptr);
}

TEST_F(MarkupManagerTest, SensorBoxesCollectTheActiveMarkupsTheyOverlapOnce) {
  MarkupDataBlock a({{0, 0, 0}, {1, 0, 0}}, 3), b({{0, 0, 0}, {1, 0, 0}}, 4), c({{0, 0, 0}, {1, 0, 0}}, 3),
      d({{0, 0, 0}, {1, 0, 0}}, 3);
  d.Data().kind = MarkupData::kKindExtraType;
  Markup* kept = AddOne(a);
  Markup* excluded = AddOne(b);
  Markup* off = AddOne(c);
  Markup* extraKind = AddOne(d);
  off->SetEnabled(false);
  Markup* sensor = manager_.CreateBoxMarkup(P(0, 0, 0), P(2, 2, 2), 0);
  ASSERT_NE(sensor, nullptr);
  EXPECT_TRUE(ListedMarkupVolumes::Of(sensor->volumes)->sensor);
  // A box has no segment, so the upper half of its key holds 0xFFFF where a path's volume has its
  // segment number.
  EXPECT_EQ(volumes_.VolumeKey(sensor->volumes), (0xFFFFu << 16) | manager_.GetPoolIndex(sensor));
  // The overlap pairs are written into the double by hand, with kept entered twice to stand for
  // two contacts with one markup.
  for (Markup* markup : {kept, kept, excluded, off, extraKind}) {
    ListedMarkupVolumes::Of(sensor->volumes)->pairs.push_back((1u << 16) | manager_.GetPoolIndex(markup));
  }
  Array<Markup*> out;
  // Only kept comes through, and once. The type 4 markup is ruled out by bit 12 (4 + 8) of the
  // first mask, off is disabled, and extraKind is of the extra-type kind.
  EXPECT_EQ(manager_.CollectOverlappingMarkups(out, sensor->volumes, 1u << 12, ~0u), 1u);
  EXPECT_EQ(out[0], kept);

  // The arguments are a centre and half extents, so centre 5 and extent 1 put the lowest corner at
  // 4.
  manager_.SetBoxVolume(sensor, P(5, 5, 5), P(1, 1, 1));
  ExpectPoint(volumes_.VolumeBox(sensor->volumes).minimum, P(4, 4, 4), "re-boxed");

  // The tree refusing the volume leaves nothing made.
  ListedMarkupVolumes none(0);
  ScopedService<MarkupVolumeIndex> useNone(MarkupVolumeIndexSlot(), none);
  // An unchanged count after the refused volume shows that no pool record stays taken for the
  // failed box.
  const uint32_t before = manager_.GetMarkupCount();
  EXPECT_EQ(manager_.CreateBoxMarkup(P(0, 0, 0), P(1, 1, 1), 0), nullptr);
  EXPECT_EQ(manager_.GetMarkupCount(), before);
}

TEST_F(MarkupManagerTest, HeldMarkupsClearTheirHolderAndTheMirrorHearsOnlyWhenSettled) {
  // Published before any change is made, so the setters below have a mirror to report to.
  manager_.PublishNetMirror();
  ASSERT_TRUE(manager_.HasNetMirror());
  Markup* holder = nullptr;
  Markup* held = manager_.CreateBoxMarkup(P(0, 0, 0), P(1, 1, 1), 0);
  // The link runs both ways: the holder points at the markup, and the markup keeps the address of
  // that pointer so that releasing it can set the holder to null.
  held->holder = &holder;
  holder = held;
  const uint32_t index = manager_.GetPoolIndex(held);

  held->SetEnabled(true);  // no change: nothing sent
  held->SetEnabled(false);
  held->SetUserValues(3, 4);
  // Switching off and setting both user values send one update each, identified by the markup's
  // pool index.
  EXPECT_EQ(services_.updates, (std::vector<uint32_t>{index, index}));
  services_.host = false;  // a client
  // On a client the mirrored setters change nothing: the user value stays 3 and the markup stays
  // disabled.
  held->SetUserValuesMirrored(5, 6);
  held->SetEnabledMirrored(true);
  EXPECT_EQ(held->userValue, 3u);
  EXPECT_NE(held->flags & Markup::kDisabled, 0u);
  // While the services are not settled the host's change is not sent, so the count stays at 2.
  services_.settled = false;
  services_.host = true;
  held->SetEnabled(true);
  EXPECT_EQ(services_.updates.size(), 2u);
  services_.settled = true;

  manager_.ReleaseHeldMarkup(held);
  EXPECT_EQ(holder, nullptr);
  // The release is reported to the mirror under the index noted earlier, because the record itself
  // is already back in the pool.
  EXPECT_EQ(services_.removals, std::vector<uint32_t>{index});
  EXPECT_EQ(manager_.GetMarkupCount(), 0u);
  manager_.ReleaseHeldMarkup(held);  // not held any more: nothing
  EXPECT_EQ(manager_.GetFreeMarkupCount(), MarkupManager::kCapacity);
}

TEST_F(MarkupManagerTest, TheCacheOfAWorldMarkupLastsUntilItIsShiftedButAnAttachedOneOnlyAFrame) {
  Instance owner;
  services_.Place(owner, Translation(0, 0, 0), Translation(0, 0, 0));
  // A segment of (3, 4) has length 5 and direction (0.6, 0.8). Its horizontal normal is (0.8,
  // -0.6).
  MarkupDataBlock worldData({{0, 0, 0}, {3, 4, 0}}, 3), attachedData({{0, 0, 0}, {3, 4, 0}}, 3);
  Markup* world = AddOne(worldData);
  Markup* attached = AddOne(attachedData, &owner);
  EXPECT_EQ(world->UpdateCache(0.5f, MarkupCache::kNormal), MarkupCache::kNormal);
  EXPECT_FLOAT_EQ(world->cache.length, 5.0f);
  EXPECT_FLOAT_EQ(world->cache.normal.x, 0.8f);
  EXPECT_FLOAT_EQ(world->cache.normal.y, -0.6f);
  attached->UpdateCache(0.5f, MarkupCache::kDirection);

  AdvanceFrameNumber();
  // Length cannot be negative, so -1 surviving an update proves that the cache was not filled
  // again.
  world->cache.length = -1.0f;  // a reused cache keeps the marker
  attached->cache.length = -1.0f;
  world->UpdateCache(0.5f, MarkupCache::kDirection);
  attached->UpdateCache(0.5f, MarkupCache::kDirection);
  EXPECT_EQ(world->cache.length, -1.0f);
  EXPECT_FLOAT_EQ(attached->cache.length, 5.0f);  // a new frame: filled again

  // The segment is taken from the parameter without clamping: 1.0 gives segment 1 although this
  // path has just segment 0.
  world->UpdateCache(1.0f, MarkupCache::kDirection);  // another segment: filled again
  EXPECT_EQ(world->cache.segment, 1);
  // Goes back to segment 0 so that the marker set next sits in the cache entry that the lookup at
  // 0.0 would reuse.
  world->UpdateCache(0.0f, MarkupCache::kDirection);
  world->cache.length = -1.0f;
  AdvanceFrameNumber();
  manager_.ShiftOrigin(P(100, 0, 0));  // shifted: the markup is stamped and the cache is stale
  EXPECT_EQ(world->GetCache(0.0f, MarkupCache::kDirection).length, 5.0f);
  // With this set the cache is filled again even within the same frame and for the same segment.
  world->volatileCache = 1;
  world->cache.length = -1.0f;
  EXPECT_EQ(world->GetCache(0.0f, MarkupCache::kDirection).length, 5.0f);
}

TEST_F(MarkupManagerTest, OriginShiftMovesWorldDataAndBoxCentresButNotForATinyOffset) {
  Instance owner;
  services_.Place(owner, Translation(0, 0, 0), Translation(0, 0, 0));
  MarkupDataBlock worldData({{1, 2, 3}, {4, 5, 6}}, 3), attachedData({{1, 2, 3}, {4, 5, 6}}, 3);
  // A box without points. It is attached to an owner, which separates the rule for boxes from the
  // rule for attached paths.
  MarkupDataBlock boxData({}, 3, Markup::kBoxMarkup);
  Markup* world = AddOne(worldData);
  AddOne(attachedData, &owner);
  Markup* box = AddOne(boxData, &owner);
  ASSERT_NE(box, nullptr);
  const uint32_t worldStamp = world->stamp;
  // Moves the frame number on, so a stamp written by a shift can be told from the one given at
  // creation.
  AdvanceFrameNumber();

  // An offset this small is ignored completely: no stamp, no shift of the volumes, and the first x
  // is still exactly 1.
  manager_.ShiftOrigin(P(1.0f / 32768.0f, -1.0f / 32768.0f, 0));
  EXPECT_EQ(world->stamp, worldStamp);
  EXPECT_EQ(volumes_.shifts, 0u);
  EXPECT_EQ(worldData.Points()[0].x, 1.0f);

  manager_.ShiftOrigin(P(10, 0, -1));
  EXPECT_EQ(world->stamp, GetFrameNumber());
  // (4, 5, 6) plus the offset (10, 0, -1).
  ExpectPoint(worldData.Points()[1], P(14, 5, 5), "world point");
  EXPECT_EQ(worldData.Data().centre[0], 10.0f);
  ExpectPoint(attachedData.Points()[1], P(4, 5, 6), "attached points stay in bone space");
  EXPECT_EQ(boxData.Data().centre[0], 10.0f);  // a box's centre is a world position
  EXPECT_EQ(volumes_.shifts, 1u);
}

TEST_F(MarkupManagerTest, AttachedMarkupsWhoseFrameMovedAreSweptAndRequeued) {
  Instance still, moving;
  services_.Place(still, Translation(0, 0, 0), Translation(0, 0, 0));
  // The first matrix is the owner's current frame and the second the previous one, so this owner
  // moved by 1 in x while the other stood still.
  services_.Place(moving, Translation(1, 0, 0), Translation(0, 0, 0));
  MarkupDataBlock stillData({{0, 0, 0}, {1, 0, 0}}, 3), movingData({{0, 0, 0}, {1, 0, 0}}, 3);
  AddOne(stillData, &still);
  Markup* swept = AddOne(movingData, &moving);
  manager_.log.clear();
  manager_.UpdateFrame();
  // Only the moving owner's markup is logged; the one whose frame is unchanged is left alone.
  ASSERT_EQ(manager_.log.size(), 1u);
  EXPECT_EQ(manager_.log[0].markup, swept);
  ExpectPoint(swept->velocity, P(1, 0, 0), "one unit per frame");
  const MarkupBox box = volumes_.VolumeBox(swept->volumes);
  // The path now covers x 1..2. At a velocity of 1 the sweep adds 30 on the leading side, giving
  // 32, while the trailing side stays at 1.
  EXPECT_FLOAT_EQ(box.minimum.x, 1.0f);
  EXPECT_FLOAT_EQ(box.maximum.x, 32.0f);  // swept 30 frames ahead
  EXPECT_EQ(volumes_.updates, 1u);
}

TEST_F(MarkupManagerTest, AnInstancesModelMarkupsComeAndGoWithItsMarkupComponent) {
  ::test::InstanceWorld world;
  Instance& door = world.Add(0x4242);
  services_.Place(door, Translation(3, 0, 0), Translation(3, 0, 0));
  // A model table of two records (104 bytes apart, as loaded): whole-markup boxes.
  std::unique_ptr<MarkupData[]> table(new MarkupData[2]());
  for (uint32_t i = 0; i < 2; ++i) {
    // The type bit is set but not the bit for segments, so each record gets a single volume built
    // from its box.
    table[i].flags = 1u << 11;
    table[i].markupId = static_cast<int16_t>(20 + i);
    table[i].boxMaximum[0] = 1.0f;
  }
  services_.modelTable = table.get();
  services_.modelCount = 2;
  ScopedService<InstanceMarkups> useMarkups(InstanceMarkupsSlot(), ManagerInstanceMarkups());
  // The array has to exist before a component is created in it. It outlives the test's locals, so
  // it is emptied again at the end.
  MarkupComponentArray().Construct("MarkupComponentArray");

  MarkupComponent* component = CreateMarkupComponent(door, 2);
  ASSERT_NE(component, nullptr);
  ASSERT_EQ(component->entries.size(), 2u);
  EXPECT_EQ(manager_.AttachedList().Count(), 2u);
  // Id 21 belongs to the second record (20 + 1), and the owner is matched by the door's id.
  EXPECT_EQ(manager_.FindMarkupByDataId(21, 0x4242)->owner, &door);
  // The box of an attached markup goes through its owner's frame.
  ExpectPoint(volumes_.VolumeBox(component->entries[0]->volumes).maximum, P(4, 0, 0), "placed box");

  // One call covers all the markups of the instance, with no need to go through the component's
  // entries.
  manager_.SetInstanceMarkupsEnabled(&door, false);
  for (Markup* markup : component->entries) EXPECT_FALSE(markup->IsActive());
  manager_.SetInstanceMarkupsEnabled(&door, true);
  EXPECT_TRUE(component->entries[1]->IsActive());

  // Removing the component also frees its markups and their volumes, so nothing has to be removed
  // from the manager separately.
  RemoveMarkupComponent(door);
  EXPECT_EQ(manager_.GetMarkupCount(), 0u);
  EXPECT_TRUE(volumes_.volumes.empty());
  EXPECT_EQ(FindMarkupComponent(&door), nullptr);
  MarkupComponentArray().RemoveAll();
}

// A unit with markup records: a polyline of part 1 placed mirrored, a type-10 box of part 1
// and a polyline of part 2.
class UnitMarkupTest : public MarkupManagerTest {
 protected:
  void SetUp() override {
    // The base sets up the manager first. The unit is then laid out in memory, and no markup is
    // made until a test asks for one.
    MarkupManagerTest::SetUp();
    packer::UnitSource source;
    source.unitId = 31;
    packer::UnitMarkupSource mirrored;
    // Row by row: x is negated and the last row moves the result by 5 in x, so points 0, 1 and 2
    // land at 5, 4 and 3.
    mirrored.placement = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1};
    mirrored.markupId = 11;
    mirrored.type = 3;
    mirrored.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    // The key is the part number a record belongs to, and it decides which call creates the
    // record's markup.
    mirrored.key = 1;
    packer::UnitMarkupSource box;
    box.markupId = 12;
    box.type = 10;
    // For type 10 only the first and last points form the box, so (9, 9, 9) must leave no trace in
    // the result.
    box.points = {{0, 0, 0}, {9, 9, 9}, {2, 4, 6}};
    box.key = 1;
    packer::UnitMarkupSource other;
    other.markupId = 13;
    other.kind = MarkupData::kKindExtraType;
    // No type is set on this record; its type byte of 4 comes from the first extra value.
    other.extra = {4, 0, 0, 0};
    other.points = {{0, 0, 0}, {0, 1, 0}};
    other.key = 2;
    other.hasTraversal = true;
    other.traversal.heightOffset = 1.5f;
    other.traversal.startMargin = 7;
    other.traversal.classification = 1;
    other.traversal.flags = TraversalData::kContactAngleFree;
    other.rules = {{5, 0.5f, 2.0f, 3, 1}};
    source.markups = {mirrored, box, other};
    placed_ = std::make_unique<::test::PlacedLayout>(packer::LayOutUnitData(source));
    unit_.unitId = 31;
    unit_.unitData = placed_->As<UnitData>(0);
    unit_.unitDataSize = static_cast<uint32_t>(placed_->size());
    // Every placed point of the unit is raised by this, which is why the tests expect z values
    // from 100 up.
    services_.sceneOffset = P(0, 0, 100);
  }
  // Gives a writable view into the laid-out unit, in the order of the source list, so that tests
  // can corrupt a record before creating markups from it.
  UnitMarkupRecord& Record(uint32_t i) {
    return reinterpret_cast<UnitMarkupRecord*>(unit_.unitData->settings.Get()->markupRecords.Get())[i];
  }
  // Owns the memory that unit_.unitData points into, so it has to stay alive as long as the unit
  // is used.
  std::unique_ptr<::test::PlacedLayout> placed_;
  StreamUnit unit_;
};

TEST_F(UnitMarkupTest, APartsRecordsBecomeWorldMarkupsAndGoWithIt) {
  // The result counts markups newly made, so a second call for the same part answers 0 and leaves
  // the first ones in place.
  EXPECT_EQ(manager_.CreateUnitMarkups(unit_, 1), 2u);
  EXPECT_EQ(manager_.CreateUnitMarkups(unit_, 1), 0u);  // made already
  ASSERT_EQ(manager_.WorldList().Count(), 2u);

  Markup* line = manager_.FindMarkup(11, 0);
  ASSERT_NE(line, nullptr);
  // The record keeps a pointer to its markup, and destroying the markup clears it again.
  EXPECT_EQ(Record(0).markup.Get(), line);
  EXPECT_EQ(line->unit, &unit_);
  EXPECT_EQ(line->segmentCount, 2);
  EXPECT_EQ(line->flags, (1u << 11) | Markup::kHasSegments | Markup::kFromUnitRecord);
  // Mirrored: the points are stored in reverse order, placed and offset by the scene.
  ExpectPoint(line->GetWorldPoint(0), P(3, 0, 100), "first stored point");
  ExpectPoint(line->GetWorldPoint(2), P(5, 0, 100), "last stored point");
  ExpectPoint(line->GetRecordPoint(1), P(4, 0, 100), "record point through the placement");
  EXPECT_EQ(services_.effects.count(line), 1u);
  EXPECT_EQ(line->GetTypeByte(), 3);
  EXPECT_TRUE(line->HasType(3));

  Markup* box = manager_.FindMarkup(12, 0);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->segmentCount, 0);
  EXPECT_EQ(box->data->points.Get(), nullptr);
  EXPECT_NE(box->flags & Markup::kBoxMarkup, 0u);
  // Half of (2, 4, 6) is (1, 2, 3), and the scene offset lifts z to 103.
  EXPECT_EQ(box->data->centre[0], 1.0f);
  EXPECT_EQ(box->data->centre[2], 103.0f);
  const MarkupBox volume = volumes_.VolumeBox(box->volumes);
  ExpectPoint(volume.minimum, P(0, 0, 100), "box volume");
  ExpectPoint(volume.maximum, P(2, 4, 106), "box volume");

  // Kind 1 takes its type byte from the extra data.
  EXPECT_EQ(manager_.CreateUnitMarkups(unit_, 2), 1u);
  Markup* other = manager_.FindMarkup(13, 0);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->data->type, 4);
  // The type byte is 4, yet no type bit appears in the flags for this kind.
  EXPECT_EQ(other->flags, Markup::kFromUnitRecord | Markup::kHasSegments);

  // Without the last argument set, only the named part is dropped and part 2 keeps its markup. The
  // later call with true drops the rest, whatever part number it is given.
  manager_.DestroyUnitMarkups(unit_, 1, false);
  EXPECT_EQ(Record(0).markup.Get(), nullptr);
  EXPECT_EQ(manager_.FindMarkup(11, 0), nullptr);
  EXPECT_EQ(manager_.FindMarkup(13, 0), other);
  // Here line is only a key to look up; its record has already gone back to the pool.
  EXPECT_EQ(services_.effects.count(line), 0u);
  manager_.DestroyUnitMarkups(unit_, 0, true);
  EXPECT_EQ(manager_.GetMarkupCount(), 0u);
  EXPECT_EQ(manager_.GetFreeMarkupCount(), MarkupManager::kCapacity);
  EXPECT_TRUE(volumes_.volumes.empty());
}

TEST_F(UnitMarkupTest, APartsActivationMakesItsMarkupsAndItsDeactivationAndTheUnitsReleaseDropThem) {
  PartMask active, loaded, requested;
  // The unit holds pointers to the three masks, so they have to stay in scope while the activation
  // manager works on it.
  unit_.activeParts = &active;
  unit_.loadedParts = &loaded;
  unit_.requestedParts = &requested;
  auto parts = std::make_unique<UnitActivationManager>();
  parts->SetPartActive(unit_, 1, true, false);
  EXPECT_EQ(manager_.GetMarkupCount(), 2u);
  parts->OnUnitPartLoaded(unit_, 1);  // its file arrives while it is on: nothing made twice
  EXPECT_EQ(manager_.GetMarkupCount(), 2u);
  parts->SetPartActive(unit_, 2, true, false);
  EXPECT_EQ(manager_.GetMarkupCount(), 3u);
  // Part 1 takes its two markups with it, which leaves the single one of part 2.
  parts->SetPartActive(unit_, 1, false, false);
  EXPECT_EQ(manager_.GetMarkupCount(), 1u);
  EXPECT_NE(manager_.FindMarkup(13, 0), nullptr);
  // Part 2 is still active at this point, so the release itself has to drop its markup.
  parts->ReleaseUnit(unit_);
  EXPECT_EQ(manager_.GetMarkupCount(), 0u);
}

TEST_F(UnitMarkupTest, RecordsThatReachOutsideTheUnitMakeNothing) {
  // The corrupted record belongs to part 2, yet creating part 1 makes nothing either: the whole
  // list is checked before any markup is made.
  Record(2).pointCount = 1 << 24;  // its points would reach far past the data: the list is refused whole
  EXPECT_EQ(manager_.CreateUnitMarkups(unit_, 1), 0u);
  EXPECT_EQ(manager_.GetMarkupCount(), 0u);
  // A unit without data has no records to read, so creating answers 0 and destroying does nothing.
  StreamUnit empty;
  EXPECT_EQ(manager_.CreateUnitMarkups(empty, 1), 0u);
  manager_.DestroyUnitMarkups(empty, 0, true);
}

// A record may carry the markup's traversal data with its class rules; records whose traversal
// data or rules would reach outside the unit's data are refused with the rest of the list.
TEST_F(UnitMarkupTest, ARecordsTraversalDataAndItsRulesLieInTheUnitsData) {
  EXPECT_EQ(Record(0).traversal.Get(), nullptr) << "a markup without traversal data";
  const TraversalData* data = Record(2).traversal.Get();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->heightOffset, 1.5f);
  EXPECT_EQ(data->startMargin, 7);
  EXPECT_EQ(data->classification, 1u);
  EXPECT_EQ(data->flags, TraversalData::kContactAngleFree);
  ASSERT_EQ(data->ruleCount, 1);
  EXPECT_EQ(data->rules.Get()[0].cls, 5);
  EXPECT_EQ(data->rules.Get()[0].upper, 2.0f);
  EXPECT_EQ(manager_.CreateUnitMarkups(unit_, 2), 1u);
  ASSERT_NE(manager_.FindMarkup(13, 0), nullptr);
  EXPECT_EQ(manager_.FindMarkup(13, 0)->unitRecord->traversal.Get(), data);
  // The markup must go before the refusals below. Creating a part whose markups exist already
  // answers 0, so those checks would pass without the record being looked at.
  manager_.DestroyUnitMarkups(unit_, 0, true);

  auto* writable = const_cast<TraversalData*>(data);
  writable->ruleCount = 1 << 24;  // its rules would reach past the data
  EXPECT_EQ(manager_.CreateUnitMarkups(unit_, 2), 0u);
  writable->ruleCount = -1;
  EXPECT_EQ(manager_.CreateUnitMarkups(unit_, 2), 0u);
  // The count is valid again, so the null pointer set next is the only reason left for a refusal.
  writable->ruleCount = 1;
  writable->rules = nullptr;  // a counted rule with nowhere to read it from
  EXPECT_EQ(manager_.CreateUnitMarkups(unit_, 2), 0u);
  writable->ruleCount = 0;
  EXPECT_EQ(manager_.CreateUnitMarkups(unit_, 2), 1u) << "no rules, none to read";
  // Clears the markup just made, so that the last 0 comes from the bad pointer and not from a
  // markup that already exists.
  manager_.DestroyUnitMarkups(unit_, 0, true);
  // Starts inside the unit's data but ends half a structure beyond it, so checking the start
  // address alone would not catch it.
  Record(2).traversal = reinterpret_cast<const TraversalData*>(reinterpret_cast<const uint8_t*>(unit_.unitData) +
                                                              unit_.unitDataSize - sizeof(TraversalData) / 2);
  EXPECT_EQ(manager_.CreateUnitMarkups(unit_, 2), 0u) << "traversal data running off the end of the unit";
  EXPECT_EQ(manager_.GetMarkupCount(), 0u);
}

}  // namespace
}  // namespace zyn
