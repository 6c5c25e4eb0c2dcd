/*
 * Follows effects from a stop or kill request through the request list to their end. A request
 * sets a bit in the effect's state and queues the effect once; DrainEffectRequests then empties
 * the list, ending an effect at once or gracefully depending on the bit, the kind and the force
 * argument. The tests compare the request count with the number of effects still in the global
 * list. The last two cover the sweep that ends effects whose anchor is gone and the per-frame
 * counters.
 */
#include "engine/fx/spawn/EffectRequests.h"

#include <gtest/gtest.h>

#include "engine/fx/spawn/EffectKinds.h"
#include "engine/fx/spawn/FXInstance.h"
#include "engine/fx/spawn/StopEffects.h"
#include "engine/instance/events/InstanceEffectsFrame.h"
#include "engine/instance/lifecycle/InstanceRemoval.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kRequestSetId = 7300;
constexpr uint32_t kRequestEffectId = 7301;

class EffectRequestsTest : public SpawnTest {
 protected:
  EffectRequestsTest() { PlaceEffect(kRequestEffectId, {{.frame = 100}}); }
  FXInstance* Timeline(Instance& owner) {
    // Repeating without end, with its command at frame 100, the effect does not finish by itself
    // during a test.
    return CreateFXInstance(&owner, nullptr, set_, kRequestEffectId, 0, 0, -1, false, false, nullptr);
  }
  static EffectInstance* Plain(Instance& owner, uint8_t kind) {
    EffectInstance* e = NewEffect<TimedWindEffect>();
    // The kind shares the state word with the request bits, so it is written before any request is
    // made.
    e->state = kind;
    AttachEffectInstance(*e, &owner);
    // Attaching ties the effect to its owner; linking is the separate step that puts it in the
    // global list Live() walks.
    LinkEffectInstance(*e);
    return e;
  }
  static uint32_t Live() {
    uint32_t n = 0;
    for (EffectInstance* e = GetEffectList(); e != nullptr; e = e->next) ++n;
    return n;
  }

  EffectSetRecord* set_ = PlaceSet(kRequestSetId);
};

TEST_F(EffectRequestsTest, ForcedDrainEndsEveryQueuedEffectAtOnce) {
  Instance& owner = Born(1);
  FXInstance* fx = Timeline(owner);
  EffectInstance* other = Plain(owner, 20);
  RequestEffect(*fx, EffectInstance::kStopRequested);
  RequestEffect(*other, EffectInstance::kStopRequested);
  // With force, a stop ends an effect just as a kill does, even kind 20, which has no graceful
  // end.
  EXPECT_EQ(DrainEffectRequests(true), 2u);
  EXPECT_EQ(Live(), 0u);
  EXPECT_EQ(GetRequestList(), nullptr);
  EXPECT_EQ(GetRequestCount(), 0u);
}

TEST_F(EffectRequestsTest, UnforcedDrainEndsKillsAtOnceAndStopsGracefully) {
  Instance& owner = Born(1);
  FXInstance* stopped = Timeline(owner);
  FXInstance* killed = Timeline(owner);
  EffectInstance* unknown = Plain(owner, 20);
  RequestEffect(*stopped, EffectInstance::kStopRequested);
  RequestEffect(*killed, EffectInstance::kKillRequested);
  RequestEffect(*unknown, EffectInstance::kStopRequested);
  // The result counts the requests taken off the list, not the effects ended: three are handled,
  // but one effect goes.
  EXPECT_EQ(DrainEffectRequests(false), 3u);
  EXPECT_EQ(Live(), 2u);  // the stopped timeline and the kind without a graceful end stay
  EXPECT_EQ(stopped->repeatCount, 0);
  EXPECT_EQ(GetRequestCount(), 0u);
}

TEST_F(EffectRequestsTest, StopTwiceQueuesOnceAndAKillAfterAStopIsNotQueuedAgain) {
  Instance& owner = Born(1);
  FXInstance* fx = Timeline(owner);
  RequestEffect(*fx, EffectInstance::kStopRequested);
  RequestEffect(*fx, EffectInstance::kStopRequested);
  EXPECT_EQ(GetRequestCount(), 1u);
  // The effect is already queued, so the kill adds its bit to the state and the count stays 1.
  RequestEffect(*fx, EffectInstance::kKillRequested);
  EXPECT_EQ(GetRequestCount(), 1u);
  EXPECT_NE(fx->state & EffectInstance::kKillRequested, 0);
  DrainEffectRequests(false);
  EXPECT_EQ(Live(), 0u);  // the kill wins
}

TEST_F(EffectRequestsTest, EndingNowTakesAQueuedEffectOutOfTheList) {
  Instance& owner = Born(1);
  FXInstance* fx = Timeline(owner);
  RequestEffect(*fx, EffectInstance::kKillRequested);
  // Ending must also unlink the request, or the next drain would reach an effect that no longer
  // exists.
  EXPECT_EQ(EndEffectNow(fx, true), 0);
  EXPECT_EQ(GetRequestCount(), 0u);
  EXPECT_EQ(Live(), 0u);
}

TEST_F(EffectRequestsTest, RequestOrEndEndsAKillAtOnceAndAsksOnlyForBitsNotYetSet) {
  Instance& owner = Born(1);
  FXInstance* now = Timeline(owner);
  RequestEffect(*now, EffectInstance::kStopRequested);
  RequestOrEndEffect(*now, EffectInstance::kKillRequested, true);
  EXPECT_EQ(Live(), 0u) << "ended at once";
  EXPECT_EQ(GetRequestCount(), 0u) << "and out of the request list";

  FXInstance* later = Timeline(owner);
  RequestOrEndEffect(*later, EffectInstance::kKillRequested, false);
  EXPECT_NE(later->state & EffectInstance::kKillRequested, 0);
  EXPECT_EQ(GetRequestCount(), 1u);
  RequestOrEndEffect(*later, EffectInstance::kKillRequested, false);
  EXPECT_EQ(GetRequestCount(), 1u) << "already asked";

  FXInstance* stopped = Timeline(owner);
  // The immediate flag is set here too, but a stop is queued all the same, next to the kill of the
  // effect before it: two requests, two live effects.
  RequestOrEndEffect(*stopped, EffectInstance::kStopRequested, true);
  EXPECT_EQ(Live(), 2u) << "only a kill ends at once";
  EXPECT_EQ(GetRequestCount(), 2u);
}

TEST_F(EffectRequestsTest, OrphanSweepEndsEffectsOfStaleAndDyingAnchors) {
  Instance& kept = Born(1);
  Instance& stale = Born(2);
  Instance& dying = Born(3);
  Timeline(kept);
  // An effect remembers its owner's birth serial, and a mismatch tells that the anchor it was made
  // for is gone.
  Timeline(stale)->ownerSerial = stale.birthSerial + 1;  // the slot was reused since
  FXInstance* onDying = Timeline(dying);
  QueueInstanceRemoval(dying);
  // With the first argument false, an anchor that is merely queued for removal still counts as
  // present, so of three effects one ends.
  ReleaseOrphanEffects(false, false);
  EXPECT_EQ(Live(), 2u);
  EXPECT_EQ(GetEffectList(), onDying);
  ReleaseOrphanEffects(true, false);
  EXPECT_EQ(Live(), 1u);
  EXPECT_EQ(GetEffectList()->owner, &kept);
  // The removal is taken back by hand so that the queue does not keep an instance of this test.
  ForgetInstanceRemoval(dying);
  UnqueueInstance(dying);
}

TEST_F(EffectRequestsTest, TheFrameCountsEachEffectAskedToEndOnceAndWhatTheSweepsEnd) {
  ResetInstanceEffectsFrame();
  Instance& kept = Born(1);
  Instance& stale = Born(2);
  Timeline(kept);
  Timeline(kept);
  Timeline(stale)->ownerSerial = stale.birthSerial + 1;
  StopEffects(&kept, -1);
  StopEffects(&kept, -1);  // already ending: not asked again
  // Both effects carry the stop bit but not yet the kill bit, so they count again as kill requests
  // while staying queued once.
  KillEffects(&kept, -1);
  // This is a reference to the live counters, so the checks below see later changes without
  // fetching it again.
  const InstanceEffectsFrameCounts& frame = GetInstanceEffectsFrame();
  EXPECT_EQ(frame[InstanceEffectCount::kStopRequests], 2u);
  EXPECT_EQ(frame[InstanceEffectCount::kKillRequests], 2u);
  ReleaseOrphanEffects(false, false);
  EXPECT_EQ(frame[InstanceEffectCount::kDrainedRequests], 2u) << "each queued effect drains once";
  EXPECT_EQ(frame[InstanceEffectCount::kLostAnchors], 1u);
  EXPECT_EQ(Live(), 0u);
  ResetInstanceEffectsFrame();
  EXPECT_EQ(frame[InstanceEffectCount::kDrainedRequests], 0u);
}

}  // namespace
}  // namespace zyn::test
