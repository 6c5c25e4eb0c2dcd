/*
 * Checks how emitter records move through their life: taken from a fixed pool, linked into lists
 * by state, parked, put to sleep, woken, faded and released. Releases take effect at once when no
 * pass runs and become queued commands when one does, so many tests switch the running flags and
 * then inspect lists or queue. The pool, lists, command queue and probe cache are global, and the
 * fixture empties them before and after each test. The rest covers class counters, posted
 * requests, origin shifts and cull distances.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/fx/EmitterCommandQueue.h"
#include "engine/fx/EmitterCulling.h"
#include "engine/fx/EmitterDefinitions.h"
#include "engine/fx/EmitterLifecycle.h"
#include "engine/fx/EmitterProbeCache.h"
#include "engine/fx/EmitterState.h"
#include "engine/fx/EmitterSystem.h"
#include "tests/engine/fx/DefinitionFixture.h"
#include "tests/engine/fx/EffectSetFixture.h"

namespace zyn {
namespace {

class EmitterSystemTest : public test::EffectSetTest {
 protected:
  EmitterSystemTest() { Clean(); }
  ~EmitterSystemTest() override { Clean(); }
  static void Clean() {
    EmitterSystem& s = GetEmitterSystem();
    // Must come first: with a flag still set, releases would be posted and the emitters would stay
    // allocated.
    s.running[0] = s.running[1] = false;
    ReleaseAllEmitters();
    GetEmitterCommandQueue().Reset();
    GetProbeCache().Clear();
  }
  /// An allocated, reset emitter with a pool of `records` particles on the list its state gives.
  static EmitterInstance& Active(int32_t records) {
    EmitterInstance& e = *GetEmitterSystem().pool.Allocate();
    ResetEmitterRecord(e);
    // The pool size has to be known before the push, because it decides which end of the active
    // list the emitter joins.
    e.particles.Allocate(records, 0);
    GetEmitterSystem().lists.PushByState(e);
    return e;
  }
  static std::vector<int32_t> Order(int list) {
    std::vector<int32_t> order;
    EmitterLists& lists = GetEmitterSystem().lists;
    // The limit of 16 ends the walk even if broken links form a loop, so the test fails instead of
    // hanging.
    for (EmitterInstance* e = lists.Head(list); e != nullptr && order.size() < 16; e = lists.Next(list, *e))
      order.push_back(e->poolIndex);
    return order;
  }
  EmitterSystem& system = GetEmitterSystem();
};

TEST_F(EmitterSystemTest, ThePoolHands2048EmittersThenNull) {
  std::vector<EmitterInstance*> all;
  for (int i = 0; i < kEmitterPoolSize; ++i) {
    EmitterInstance* e = system.pool.Allocate();
    ASSERT_NE(e, nullptr) << i;
    EXPECT_TRUE(e->IsAllocated());
    all.push_back(e);
  }
  EXPECT_EQ(system.pool.Allocate(), nullptr);
  EXPECT_EQ(system.pool.HighWater(), kEmitterPoolSize);
  EXPECT_EQ(system.pool.Head(), all.back()) << "list 0 is newest first";
  system.pool.Free(*all[100]);
  EXPECT_FALSE(all[100]->IsAllocated());
  // Freed records are reused last in, first out. The high-water mark holds the peak, so a free
  // followed by an allocation leaves it unchanged.
  EXPECT_EQ(system.pool.Allocate(), all[100]) << "a freed record comes back first";
  EXPECT_EQ(system.pool.HighWater(), kEmitterPoolSize);
}

TEST_F(EmitterSystemTest, ResetKeepsTheIndexTheAllocatedBitAndTheListZeroLinks) {
  EmitterInstance& e = *system.pool.Allocate();
  // Link 0 chains the allocated records. Wiping it with the rest would cut the list at this
  // emitter.
  const EmitterLink link = e.links[0];
  e.age = 3.0f;
  e.flags |= EmitterInstance::kFlagParked;
  e.rememberedParticles[1] = 7;
  ResetEmitterRecord(e);
  EXPECT_EQ(e.flags, EmitterInstance::kFlagAllocated);
  EXPECT_FLOAT_EQ(e.age, 0.0f);
  EXPECT_EQ(e.rememberedParticles[1], -1);
  EXPECT_EQ(e.links[0].next, link.next);
  EXPECT_EQ(&system.pool.Record(e.poolIndex), &e);
}

TEST_F(EmitterSystemTest, LargePoolsGoToTheHeadOfTheActiveListSmallOnesToTheTail) {
  EmitterInstance& small = Active(64);
  EmitterInstance& large = Active(65);
  EmitterInstance& small2 = Active(10);
  // 65 records count as large and 64 as small. The large one is pushed second but goes to the
  // head, while the small ones queue at the tail in the order they came.
  EXPECT_EQ(Order(kEmitterListActive), (std::vector<int32_t>{large.poolIndex, small.poolIndex, small2.poolIndex}));
  EXPECT_EQ(system.lists.Count(kEmitterListActive), 3);
  system.lists.Remove(kEmitterListActive, small);
  system.lists.Remove(kEmitterListActive, small);
  EXPECT_EQ(Order(kEmitterListActive), (std::vector<int32_t>{large.poolIndex, small2.poolIndex}));
  EXPECT_EQ(system.lists.Count(kEmitterListActive), 2) << "removing twice counts once";
  EXPECT_EQ(system.lists.Tail(kEmitterListActive), &small2);
}

TEST_F(EmitterSystemTest, ParkWaitUnparkAndParkRules) {
  EmitterInstance& e = Active(8);
  ParkEmitter(e);
  EXPECT_FALSE(e.IsParked()) << "no owning effect";
  // Parking needs an owning effect, no running pass and a life that has not ended. The steps below
  // lift one obstacle at a time, then add the last one.
  e.owningEffect = kStandInEffect;
  system.running[1] = true;
  ParkEmitter(e);
  EXPECT_FALSE(e.IsParked()) << "not while a pass runs";
  system.running[1] = false;
  ParkEmitter(e);
  EXPECT_TRUE(e.IsParked());
  EXPECT_TRUE(e.IsWaiting());
  EXPECT_EQ(system.lists.Count(kEmitterListActive), 0);
  // A parked emitter sits on the parked and the waiting list at once, which is why links are kept
  // per list. Unparking must take it off both.
  EXPECT_EQ(system.lists.Count(kEmitterListParked), 1);
  EXPECT_EQ(system.lists.Count(kEmitterListWaiting), 1);
  e.settleTime = 2.0f;
  UnparkEmitter(e);
  EXPECT_FALSE(e.IsParked());
  EXPECT_FALSE(e.IsWaiting());
  EXPECT_FLOAT_EQ(e.settleTime, 0.0f);
  EXPECT_EQ(Order(kEmitterListActive), (std::vector<int32_t>{e.poolIndex}));
  EXPECT_EQ(system.lists.Count(kEmitterListWaiting), 0);
  e.flags |= EmitterInstance::kFlagLifeEnded;
  ParkEmitter(e);
  EXPECT_FALSE(e.IsParked()) << "an ending emitter is not parked";
}

TEST_F(EmitterSystemTest, SleepGivesUpTheParticlesAndWakeTakesNewOnes) {
  EmitterInstance& e = Active(8);
  EmitterDefinition d = {};
  d.options[7] = 4;
  e.definition = &d;
  e.usedVertices = 12;
  SleepEmitter(e);
  EXPECT_TRUE(e.IsAsleep());
  EXPECT_EQ(e.particles.Capacity(), 0);
  EXPECT_EQ(e.usedVertices.load(), 0u);
  EXPECT_EQ(Order(kEmitterListAsleep), (std::vector<int32_t>{e.poolIndex}));
  EXPECT_EQ(system.lists.Count(kEmitterListActive), 0);
  EXPECT_EQ(WakeEmitter(e), kEmitterListActive);
  EXPECT_FALSE(e.IsAsleep());
  // Integer 0 is 0 and option 7 is 4, so the size is 0 + 4 + 1 = 5.
  EXPECT_EQ(e.particles.Capacity(), 5) << "the definition's pool size";
  EXPECT_EQ(system.lists.Count(kEmitterListAsleep), 0);
  // The definition is a local that dies before the fixture's cleanup releases the emitter, so the
  // pointer must be dropped here.
  e.definition = nullptr;
}

TEST_F(EmitterSystemTest, ReleaseWhileThePassesRunPostsADestroyAndKeepsTheEmitter) {
  EmitterInstance& e = Active(8);
  system.running[0] = true;
  // Returns 1 although the record is still in use. The generation moves on at the time of posting,
  // not when the command is drained.
  EXPECT_EQ(ReleaseEmitter(&e, true), 1);
  EXPECT_TRUE(e.IsAllocated());
  EXPECT_EQ(e.generation, 1u);
  ASSERT_EQ(GetEmitterCommandQueue().Count(), 1u);
  std::vector<EmitterCommand> seen;
  // The callback copies the commands out instead of carrying them out, so the emitter stays
  // untouched.
  GetEmitterCommandQueue().Drain(
      [](const EmitterCommand& c, void* out) { static_cast<std::vector<EmitterCommand>*>(out)->push_back(c); }, &seen);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].command, kEmitterCommandDestroy);
  EXPECT_EQ(seen[0].emitter, static_cast<uint32_t>(e.poolIndex));
  system.running[0] = false;
  EXPECT_EQ(ReleaseEmitter(&e, true), 1);
  EXPECT_FALSE(e.IsAllocated());
  EXPECT_EQ(system.lists.Count(kEmitterListActive), 0);
  EXPECT_EQ(ReleaseEmitter(&e, true), 1) << "a free record counts as released";
  EXPECT_EQ(ReleaseEmitter(nullptr, false), 1);
}

TEST_F(EmitterSystemTest, ALoopingEmitterWithLiveParticlesFadesOutUnlessReleasedNow) {
  EmitterDataRecord* record = PlaceEmitter(731, EnabledEmitter());
  EmitterDefinition* d = AcquireEmitterDefinition(record, 731);
  ASSERT_NE(d, nullptr);
  // A second use, kept by the test. The emitter gives back the first on release, and the
  // definition must outlive that for its count to be read.
  AcquireEmitterDefinition(record, 731);
  d->options[10] = 1;
  d->params[7] = 2.0f;
  EmitterInstance& e = Active(8);
  e.definition = d;
  e.owningEffect = kStandInEffect;
  e.particles.Take();
  // 0 means not released yet: the emitter loses its owner and stays to fade. The fade time starts
  // at minus parameter 7, here -2. Releasing now skips the fade despite the live particle.
  EXPECT_EQ(ReleaseEmitter(&e, false), 0);
  EXPECT_FLOAT_EQ(e.fadeTime, -2.0f);
  EXPECT_EQ(e.owningEffect, nullptr);
  EXPECT_TRUE(e.IsAllocated());
  EXPECT_EQ(ReleaseEmitter(&e, true), 1);
  EXPECT_FALSE(e.IsAllocated());
  EXPECT_EQ(e.definition, nullptr);
  EXPECT_EQ(d->UseCount(), 1u) << "the release gave back its use";
  ReleaseEmitterDefinition(d);
}

TEST_F(EmitterSystemTest, ReleaseGivesBackProbeEntriesAndReleaseAllEmptiesEverything) {
  EmitterInstance& a = Active(8);
  EmitterInstance& b = Active(100);
  // Rows run from 0 to 7, and 0 as a result means no entry, which works because entries are
  // numbered from 1.
  EXPECT_GT(GetProbeEntry(a, 0, true), 0);
  EXPECT_GT(GetProbeEntry(a, 7, true), 0);
  EXPECT_EQ(GetProbeEntry(b, 8, true), 0) << "rows 0-7 only";
  EXPECT_EQ(GetProbeCache().Used(), 2);
  ReleaseEmitter(&a, true);
  EXPECT_EQ(GetProbeCache().Used(), 0);
  b.owningEffect = kStandInEffect;
  // Parking puts this emitter on other lists than the active one, so the release of everything has
  // to clear those as well.
  ParkEmitter(b);
  ReleaseAllEmitters();
  EXPECT_EQ(system.pool.LiveCount(), 0);
  // Starts at 1 because list 0 is the pool's own list of allocated records, covered by the live
  // count above.
  for (int list = 1; list < EmitterInstance::kListCount; ++list) EXPECT_EQ(system.lists.Count(list), 0) << list;
}

TEST_F(EmitterSystemTest, ProbeCacheRunsOutAtEntry255AndReprobesOnlyWhenMoved) {
  ProbeCache& cache = GetProbeCache();
  // Entry 0 is not handed out, so 254 entries are usable before -1 reports that the cache is full.
  for (int i = 1; i <= 254; ++i) ASSERT_EQ(cache.Acquire(), i);
  EXPECT_EQ(cache.Acquire(), -1);
  cache.Clear();
  const int entry = cache.Acquire();
  EXPECT_TRUE(ShouldReprobe(entry, {5, 0, 0, 0}, 10.0f)) << "a fresh entry probes";
  // From the probe at x = 5, 14 is 9 away and 15 is exactly 10, which counts as moved. That probe
  // becomes the new reference, so 24 is 9 away again; measured from 5 it would be 19.
  EXPECT_FALSE(ShouldReprobe(entry, {14, 0, 0, 0}, 10.0f));
  EXPECT_TRUE(ShouldReprobe(entry, {15, 0, 0, 0}, 10.0f));
  EXPECT_FALSE(ShouldReprobe(entry, {24, 0, 0, 0}, 10.0f)) << "measured from the last probe point";
}

TEST_F(EmitterSystemTest, LiveEmittersAreCountedByTheClassOfTheirDefinition) {
  const EmitterClassCounters before = system.classes;
  EmitterDefinition d = {};
  d.options[2] = 3;
  CountLiveEmitter(&d, 1);
  // A kind outside the known classes and a missing definition both count under none, and both
  // still count in the total.
  d.options[2] = 9;
  CountLiveEmitter(&d, 1);
  CountLiveEmitter(nullptr, 1);
  EXPECT_EQ(system.classes.kinds2And3, before.kinds2And3 + 1);
  EXPECT_EQ(system.classes.none, before.none + 2);
  EXPECT_EQ(system.classes.total, before.total + 3);
  // The class is read from the definition at the time of the call, so the kind has to match the
  // one counted in. It is still 9 here and goes back to 3 for the next call.
  CountLiveEmitter(&d, -1);
  d.options[2] = 3;
  CountLiveEmitter(&d, -1);
  CountLiveEmitter(nullptr, -1);
  EXPECT_EQ(system.classes.total, before.total);
}

std::vector<EmitterCommand> DrainAll() {
  std::vector<EmitterCommand> seen;
  GetEmitterCommandQueue().Drain(
      [](const EmitterCommand& c, void* out) { static_cast<std::vector<EmitterCommand>*>(out)->push_back(c); }, &seen);
  // Empties the queue so that the next check sees only what is posted after this point.
  GetEmitterCommandQueue().Reset();
  return seen;
}

TEST_F(EmitterSystemTest, ReleasingByOwnerTakesTheOrphansAndTheUnusable) {
  EmitterDataRecord* record = PlaceEmitter(741, EnabledEmitter());
  EmitterDefinition* d = AcquireEmitterDefinition(record, 741);
  ASSERT_NE(d, nullptr);
  // The three differ in what they lack: the orphan has no owner, the owned one has a definition
  // and an effect, and the unusable one has an effect but no definition.
  EmitterInstance& orphan = Active(4);
  orphan.definition = d;
  EmitterInstance& owned = Active(4);
  owned.definition = AcquireEmitterDefinition(record, 741);
  owned.owningEffect = kStandInEffect;
  EmitterInstance& unusable = Active(4);
  unusable.owningEffect = kStandInEffect;

  // An instance that owns none of them: only the unusable emitter goes.
  const Instance* other = reinterpret_cast<const Instance*>(uintptr_t{0x2000});
  system.running[0] = true;
  ReleaseEmittersOf(other, false);
  std::vector<EmitterCommand> posted = DrainAll();
  ASSERT_EQ(posted.size(), 1u) << "while running the releases are posted";
  EXPECT_EQ(posted[0].command, kEmitterCommandEnd);
  EXPECT_EQ(posted[0].emitter, static_cast<uint32_t>(unusable.poolIndex));
  EXPECT_EQ(unusable.generation, 0u) << "only destroy commands advance the generation";
  system.running[0] = false;

  // No pass runs now, so the release happens directly. The orphan stays, because with an instance
  // given a missing owner is no reason to release.
  ReleaseEmittersOf(other, true);
  EXPECT_FALSE(unusable.IsAllocated());
  EXPECT_TRUE(orphan.IsAllocated());
  EXPECT_TRUE(owned.IsAllocated());
  // Without an instance, the emitters whose owner is gone (here: never set) go as well.
  ReleaseEmittersOf(nullptr, true);
  EXPECT_FALSE(orphan.IsAllocated());
  EXPECT_FALSE(owned.IsAllocated());
}

TEST_F(EmitterSystemTest, WaitingEmittersStayUntilTheirOwnerResolves) {
  EmitterInstance& e = Active(4);
  e.owningEffect = kStandInEffect;
  ParkEmitter(e);
  FXView view;
  // With the emitter at the origin, the distance is the square root of 30 * 30 + 40 * 40, which is
  // 50. Distances are refreshed even for emitters that go on waiting.
  view.eye = {0.0f, 30.0f, 40.0f, 0.0f};
  ProcessWaitingEmitters(&view, 1);
  EXPECT_TRUE(e.IsWaiting()) << "no owner instance";
  EXPECT_FLOAT_EQ(e.viewDistances[0], 50.0f);
}

TEST_F(EmitterSystemTest, ParticleEventsAndCollisionRequestsArePosted) {
  EmitterInstance& e = Active(4);
  EmitterDefinition d = {};
  // Integer 2 is the target for event list 1. Integer 1 stays 0, so list 0 has a value but nowhere
  // to send it, and one event is posted.
  d.integers[2] = 9;
  Particle* p = e.particles.Take();
  p->eventValues[0] = 1.0f;
  p->eventValues[1] = 0.5f;
  PostParticleEvents(e, d, *p);
  d.options[27] = 1;
  d.params[2] = 100.0f;
  // Parameter 2 limits the distance for collision requests: 150 is past the 100 and posts nothing,
  // 50 posts one.
  e.viewDistance = 150.0f;
  PostCollisionRequest(e, d);
  e.viewDistance = 50.0f;
  PostCollisionRequest(e, d);
  const std::vector<EmitterCommand> posted = DrainAll();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].command, kEmitterCommandParticleEvent);
  EXPECT_EQ(posted[0].particle, p->Index());
  EXPECT_EQ(posted[0].argument, 1u) << "list 0 has no target";
  EXPECT_EQ(posted[1].command, kEmitterCommandRunProbes);
}

TEST_F(EmitterSystemTest, OriginShiftMovesTheEmitterAndItsLiveParticles) {
  EmitterInstance& e = Active(4);
  e.position = {1.0f, 2.0f, 3.0f, 0.0f};
  e.transform.BuildTranslation({1.0f, 2.0f, 3.0f, 1.0f});
  // Marks the attachment as cached. The shift must clear this bit, since what was cached belongs
  // to the old origin.
  e.stateFlags |= EmitterInstance::kStateAttachCached;
  Particle* live = e.particles.Take();
  live->position = {5.0f, 0.0f, 0.0f, 0.0f};
  live->view.corners[2] = {1.0f, 1.0f, 1.0f, 0.0f};
  Particle* idle = e.particles.GetRecord(3);
  ShiftAllEmitterOrigins({10.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_FLOAT_EQ(e.position.x, 11.0f);
  EXPECT_FLOAT_EQ(e.transform.GetTranslation().z, 2.0f);
  EXPECT_EQ(e.stateFlags & EmitterInstance::kStateAttachCached, 0u);
  EXPECT_FLOAT_EQ(live->position.x, 15.0f);
  EXPECT_FLOAT_EQ(live->view.corners[2].z, 0.0f);
  // Row 3 of the orientation matrix holds its translation, so it shifts along with the position
  // and the corners.
  EXPECT_FLOAT_EQ(live->view.orientation.m[3][0], 10.0f);
  EXPECT_FLOAT_EQ(idle->position.x, 0.0f) << "free records stay";
}

TEST_F(EmitterSystemTest, LastParticleKeepsItsStateAndStep) {
  EmitterInstance& e = Active(4);
  Particle p;
  p.age = 0.5f;
  p.currentSize = 3.0f;
  p.previousPosition = {0.0f, 0.0f, 0.0f, 0.0f};
  p.position = {1.0f, 0.0f, 0.0f, 0.0f};
  Particle copy;
  // Velocity is the distance moved divided by the step: 1 / 0.5 = 2. A step of 0 gives no velocity
  // instead of a division by zero, and the copy is optional.
  RememberLastParticle(e, p, 0.5f, &copy);
  EXPECT_TRUE(e.lastPresent);
  EXPECT_FLOAT_EQ(e.lastSize, 3.0f);
  EXPECT_FLOAT_EQ(e.lastVelocity.x, 2.0f);
  EXPECT_FLOAT_EQ(copy.position.x, 1.0f);
  RememberLastParticle(e, p, 0.0f, nullptr);
  EXPECT_FLOAT_EQ(e.lastVelocity.x, 0.0f);
}

TEST(EmitterCullingTest, CullDistancesAndViews) {
  // 1500 and 5000 move up a full 500 although they are multiples of 500 already, while 20000 stays
  // as it is.
  const float quantized[][2] = {{150, 200}, {999, 1000}, {1500, 2000}, {5000, 5500}, {20000, 20000}};
  for (const auto& q : quantized) EXPECT_FLOAT_EQ(QuantizeCullDistance(q[0]), q[1]) << q[0];
  EmitterDefinition d = {};
  d.params[2] = 1000.0f;
  const float near[] = {1000.0f, 3000.0f};
  const float far[] = {1300.0f, 3000.0f};
  // One view within reach is enough to keep the emitter, and a distance equal to the limit is
  // within reach. With no views at all, it counts as beyond.
  EXPECT_FALSE(IsBeyondAllViews(d, near, 2));
  EXPECT_TRUE(IsBeyondAllViews(d, far, 2));
  EXPECT_TRUE(IsBeyondAllViews(d, nullptr, 0));
  d.options[2] = 2;
  EXPECT_FALSE(IsBeyondAllViews(d, far, 2)) << "trails are never beyond";
}

}  // namespace
}  // namespace zyn
