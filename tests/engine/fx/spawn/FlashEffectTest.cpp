/*
 * Exercises flash effects from spawn to end. Each test packs flash entries into an effect set,
 * places it as a resource and spawns one entry by index on an instance made by Born. Frame then
 * advances the effect's running time, and an effect that is over only queues a request, which
 * DrainEffectRequests carries out. Spawned effects and requests sit in global lists, so the tests
 * read those lists to tell a refused, a running and an ended flash apart.
 */
#include "engine/fx/spawn/FlashEffect.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/fx/spawn/EffectRequests.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kFlashSetId = 7200;

class FlashEffectTest : public SpawnTest {
 protected:
  /// The set of the flashes under kFlashSetId.
  EffectSetRecord* PlaceFlashes(const std::vector<FlashEntry>& flashes) {
    packer::EffectSetSource set;
    set.dtpId = kFlashSetId;
    set.flashes = flashes;
    return Place(kFlashSetId, packer::WriteEffectSet(set));
  }
  // The times are whole frames, which the spawned flash turns into units of 256 per frame.
  static FlashEntry Timed(int16_t attack, uint16_t hold, int16_t release) {
    FlashEntry entry;
    entry.attackTime = attack;
    entry.holdTime = hold;
    entry.releaseTime = release;
    return entry;
  }
};

TEST_F(FlashEffectTest, TakesItsEnvelopeAndLooksFromItsEntry) {
  // Each end is counted from the spawn and not from the phase before: 2 frames give 512, 3 more
  // give 1280 and 4 more give 2304.
  FlashEntry entry = Timed(2, 3, 4);
  entry.colour = 0x80FF2010;
  entry.effectId = -3;
  entry.overlayStrength = 64;
  entry.distanceRadius = 500;
  entry.lerpFactor = 1024;
  entry.overlayId = 77;
  entry.screenRadius = 0.25f;
  entry.quadTexture = 9;
  entry.additiveFlags = 3;
  // A default entry comes first, so a spawn that ignored the index would show the wrong values.
  EffectSetRecord* set = PlaceFlashes({FlashEntry{}, entry});
  Instance& owner = Born(1);
  FlashEffect* flash = SpawnFlashEffect(&owner, nullptr, set, 1, false);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(GetEffectList(), flash);
  EXPECT_EQ(flash->state, EffectInstance::kFlashEffect);  // a clear state: neither queued nor killed
  // The signed id -3 is kept in 16 unsigned bits, hence 0xFFFD.
  EXPECT_EQ(flash->id, 0xFFFDu);
  EXPECT_EQ(flash->attackEnd, 512);
  EXPECT_EQ(flash->holdEnd, 512 + 768);
  EXPECT_EQ(flash->releaseEnd, 512 + 768 + 1024);
  EXPECT_EQ(flash->colour, 0x80FF2010u);
  // Some fields change scale on the way: a strength of 64 becomes 0.5 and a lerp factor of 1024
  // becomes 0.25, while the radius of 500 stays as it is.
  EXPECT_EQ(flash->overlayStrength, 0.5f);
  EXPECT_EQ(flash->distanceRadius, 500.0f);
  EXPECT_EQ(flash->lerpFactor, 0.25f);
  EXPECT_EQ(flash->overlayId, 77u);
  EXPECT_EQ(flash->screenRadius, 0.25f);
  EXPECT_EQ(flash->quadTexture, 9u);
  EXPECT_EQ(flash->additive, 1u);
}

TEST_F(FlashEffectTest, RefusesEntriesOutsideTheSetAndUnallowedOnes) {
  EffectSetRecord* set = PlaceFlashes({Timed(1, 1, 1)});
  ObjectData object;
  object.defaultEffectSet = set;
  Instance& owner = Born(1, &object);
  // Index 1 is the first past a set of one entry.
  for (int32_t index : {-1, 1, 1000, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(SpawnFlashEffect(&owner, nullptr, set, index, false), nullptr);
  }
  EXPECT_EQ(SpawnFlashEffect(&owner, nullptr, nullptr, 0, false), nullptr);  // no set at all
  EXPECT_EQ(SpawnFlashEffect(&owner, &object, nullptr, 0, true), nullptr);   // not an allowed entry
  // This has to come before the last spawn, which succeeds and fills the list.
  EXPECT_EQ(GetEffectList(), nullptr);
  EXPECT_NE(SpawnFlashEffect(&owner, &object, nullptr, 0, false), nullptr);  // the object's set
}

TEST_F(FlashEffectTest, AsksForItsEndOnceTheReleaseHasPassed) {
  EffectSetRecord* set = PlaceFlashes({Timed(1, 1, 1)});  // ends at 3 frames
  FlashEffect* flash = SpawnFlashEffect(&Born(1), nullptr, set, 0, false);
  Frame();
  Frame();
  EXPECT_EQ(GetRequestList(), nullptr);
  Frame();
  EXPECT_EQ(flash->runningTime, 3 * kEffectTicksPerFrame);
  // The end is only requested here, so the flash can still be read; the drain below takes it out
  // of the list.
  EXPECT_EQ(GetRequestList(), flash);
  EXPECT_NE(flash->state & EffectInstance::kKillRequested, 0);
  DrainEffectRequests(false);
  EXPECT_EQ(GetEffectList(), nullptr);
}

TEST_F(FlashEffectTest, AFlashHeldForEverReleasesWhenEndedGracefully) {
  EffectSetRecord* set = PlaceFlashes({Timed(2, FlashEntry::kHoldForEver, 1)});
  FlashEffect* flash = SpawnFlashEffect(&Born(1), nullptr, set, 0, false);
  EXPECT_EQ(flash->holdEnd, FlashEffect::kHeldForEver);
  // An endless hold adds nothing to the release end: 2 attack frames and 1 release frame make 3.
  EXPECT_EQ(flash->releaseEnd, 3 * FlashEffect::kUnitsPerFrame);
  for (int frame = 0; frame < 50; ++frame) Frame();
  EXPECT_EQ(GetRequestList(), nullptr);
  // A graceful stop does not remove the flash. It pulls the hold end back to the attack end and
  // moves the running time there, so just the one release frame is left to play.
  RequestEffect(*flash, EffectInstance::kStopRequested);
  DrainEffectRequests(false);
  ASSERT_EQ(GetEffectList(), flash);
  EXPECT_EQ(flash->holdEnd, flash->attackEnd);
  EXPECT_EQ(flash->runningTime, FlashEffect::kTicksPerUnit * flash->attackEnd);
  Frame();
  EXPECT_NE(flash->state & EffectInstance::kKillRequested, 0);
}

TEST_F(FlashEffectTest, RunningTimeIsHalvedBeforeItCanOverflow) {
  EffectSetRecord* set = PlaceFlashes({Timed(1, FlashEntry::kHoldForEver, 1)});
  FlashEffect* flash = SpawnFlashEffect(&Born(1), nullptr, set, 0, false);
  // Starting at the limit spares the test a very long run; the frame's ticks are added first and
  // the sum is then halved.
  flash->runningTime = FlashEffect::kMostRunningTime;
  Frame();
  EXPECT_EQ(flash->runningTime, (FlashEffect::kMostRunningTime + kEffectTicksPerFrame) / 2);
}

}  // namespace
}  // namespace zyn::test
