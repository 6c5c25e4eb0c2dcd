/*
 * Plays timeline effects frame by frame and records the commands they spawn. CreateFXInstance
 * looks up the effect resource, links the instance and runs its first update at once, so frame 0
 * has been played when it returns; each Frame() then plays the next window. When nothing lies
 * beyond the last command, the play is complete and the effect either starts again or asks for its
 * own end. That request leaves it in the global list until DrainEffectRequests runs.
 */
#include "engine/fx/spawn/FXInstance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fx/spawn/EffectReference.h"
#include "engine/fx/spawn/EffectRequests.h"
#include "tools/packer/objects/ObjectSources.h"
#include "tests/engine/fx/spawn/SpawnFixture.h"

namespace zyn::test {
namespace {

constexpr uint32_t kFxSetId = 7100;
constexpr uint32_t kFxEffectId = 7101;

class FXInstanceTest : public SpawnTest {
 protected:
  FXInstance* Make(Instance* owner, int16_t repeat, bool removeOwner = false, const EffectSetRecord* set = nullptr) {
    return CreateFXInstance(owner, nullptr, set != nullptr ? set : set_, kFxEffectId, 0, 0, repeat, false, removeOwner,
                            nullptr);
  }
  bool Killed(const EffectInstance& e) const { return (e.state & EffectInstance::kKillRequested) != 0; }

  EffectSetRecord* set_ = PlaceSet(kFxSetId);
};

TEST_F(FXInstanceTest, RefusesWithoutIdResourceOrOwnerData) {
  Instance& owner = Born(1);
  // A command at frame 0 would spawn during creation, so an empty record shows that no refused
  // call got as far as playing.
  PlaceEffect(kFxEffectId, {{.frame = 0, .marker = 1}});
  EXPECT_EQ(CreateFXInstance(&owner, nullptr, set_, 0, 0, 0, 0, false, false, nullptr), nullptr);
  EXPECT_EQ(CreateFXInstance(&owner, nullptr, set_, 7999, 0, 0, 0, false, false, nullptr), nullptr);
  // No owner data can be found here: the resource names no set, the caller passes null and the
  // owner was born without an object.
  EXPECT_EQ(CreateFXInstance(&owner, nullptr, nullptr, kFxEffectId, 0, 0, 0, false, false, nullptr), nullptr);
  EXPECT_EQ(GetEffectList(), nullptr);
  EXPECT_TRUE(parts.spawned.empty());
}

TEST_F(FXInstanceTest, OwnerDataComesFromTheResourceThenTheCallerThenTheObject) {
  const uint32_t otherId = kFxSetId + 10;
  EffectSetRecord* own = PlaceSet(otherId);
  PlaceEffect(kFxEffectId, {{.frame = 5}}, own);
  PlaceEffect(kFxEffectId + 1, {{.frame = 5}});
  ObjectData object;
  object.defaultEffectSet = set_;
  Instance& owner = Born(1, &object);
  // The resource was placed with its own set, which wins over the caller's set_.
  EXPECT_EQ(CreateFXInstance(&owner, &object, set_, kFxEffectId, 0, 0, 0, false, false, nullptr)->ownerData, own);
  // This resource carries no set, so the caller's is used, ahead of the object's default.
  EXPECT_EQ(CreateFXInstance(&owner, &object, own, kFxEffectId + 1, 0, 0, 0, false, false, nullptr)->ownerData, own);
  EXPECT_EQ(CreateFXInstance(&owner, &object, nullptr, kFxEffectId + 1, 0, 0, 0, false, false, nullptr)->ownerData, set_);
}

TEST_F(FXInstanceTest, PlaysEachCommandInItsFrameWindowAndAsksForItsEndWhenPlayed) {
  Instance& owner = Born(1);
  PlaceEffect(kFxEffectId, {{.frame = 0, .marker = 10}, {.frame = 2, .marker = 12}});
  FXInstance* fx = Make(&owner, 0);
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(GetEffectList(), fx);  // linked
  EXPECT_EQ(fx->owner, &owner);
  EXPECT_EQ(fx->Kind(), EffectInstance::kFXInstanceEffect);
  EXPECT_EQ(parts.spawned, (std::vector<uint32_t>{10}));  // the first update ran [0, 1)
  Frame();                                                  // [1, 2)
  EXPECT_EQ(parts.spawned.size(), 1u);
  // The play has passed frame 1, but the command at frame 2 still lies ahead, so no end is asked
  // for.
  EXPECT_FALSE(Killed(*fx));
  Frame();  // [2, 3): the last command, and nothing lies beyond
  EXPECT_EQ(parts.spawned, (std::vector<uint32_t>{10, 12}));
  EXPECT_TRUE(Killed(*fx));
  EXPECT_EQ(GetRequestList(), fx);
}

TEST_F(FXInstanceTest, WholeFramesOnlyMoveThePlayTime) {
  Instance& owner = Born(1);
  PlaceEffect(kFxEffectId, {{.frame = 2, .marker = 12}});
  FXInstance* fx = Make(&owner, 0);
  // Creation has already moved the play time to 1. Half a frame is carried without moving it, and
  // the second half brings it to 2.
  Frame(kEffectTicksPerFrame / 2);
  EXPECT_EQ(fx->playTime, 1);
  Frame(kEffectTicksPerFrame / 2);  // the two halves make one frame
  EXPECT_EQ(fx->playTime, 2);
  // The window played was [1, 2), whose end is excluded, so the command at frame 2 is still
  // waiting.
  EXPECT_TRUE(parts.spawned.empty());
}

TEST_F(FXInstanceTest, RepeatCounts) {
  struct Case {
    int16_t repeat;
    size_t playsBeforeEnd;  // 0: never ends within the frames run
  };
  // The count is of repeats after the first play, so 3 gives four plays; -1 repeats without end.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{3, 4}, Case{-1, 0}}) {
    SCOPED_TRACE(c.repeat);
    parts.spawned.clear();
    // Adding 1 keeps the sum from going below 10 for -1, and each case gets a number of its own:
    // 11, 12, 14 and 10.
    Instance& owner = Born(10 + static_cast<uint32_t>(c.repeat + 1));
    PlaceEffect(kFxEffectId, {{.frame = 0, .marker = 1}});
    FXInstance* fx = Make(&owner, c.repeat);
    // Creation played once and each frame plays once more, so a repeat of 3 is done after three
    // frames.
    for (int frame = 0; frame < 20 && !Killed(*fx); ++frame) Frame();
    if (c.playsBeforeEnd == 0) {
      EXPECT_FALSE(Killed(*fx));
      EXPECT_GE(parts.spawned.size(), 10u);
    } else {
      EXPECT_TRUE(Killed(*fx));
      EXPECT_EQ(parts.spawned.size(), c.playsBeforeEnd);
    }
    // The endless case is still alive here, so it is ended by force before its resource is
    // unloaded; the next case then places the same id again.
    DrainEffectRequests(true);
    Unload(kFxEffectId);
  }
}

TEST_F(FXInstanceTest, RemoveOwnerTakesTheOwnerAtTheSecondCompletion) {
  Instance& owner = Born(1);
  PlaceEffect(kFxEffectId, {{.frame = 0, .marker = 1}});
  FXInstance* fx = Make(&owner, 0, true);  // the first update is the first completion
  EXPECT_EQ(fx->completionCount, 1);
  EXPECT_EQ(owner.flags & Instance::kQueuedForRemoval, 0);
  // With no repeats an effect would normally ask for its end at this first completion; removing
  // the owner holds that back until the second.
  EXPECT_FALSE(Killed(*fx));
  Frame();
  EXPECT_EQ(fx->completionCount, 2);
  EXPECT_NE(owner.flags & Instance::kQueuedForRemoval, 0);
  EXPECT_TRUE(Killed(*fx));
}

TEST_F(FXInstanceTest, GracefulEndLetsTheCurrentPlayFinish) {
  Instance& owner = Born(1);
  PlaceEffect(kFxEffectId, {{.frame = 0, .marker = 1}, {.frame = 3, .marker = 2}});
  FXInstance* fx = Make(&owner, -1);
  Frame();
  RequestEffect(*fx, EffectInstance::kStopRequested);
  // The stop is handled by setting the repeat count to 0, which turns an endless effect into one
  // on its last play.
  EXPECT_EQ(DrainEffectRequests(false), 1u);
  EXPECT_EQ(GetEffectList(), fx);  // stays
  EXPECT_EQ(fx->repeatCount, 0);
  // This plays [2, 3), with the command at frame 3 still ahead.
  Frame();
  EXPECT_FALSE(Killed(*fx));
  Frame();  // frame 3 plays, then it is over
  EXPECT_EQ(parts.spawned, (std::vector<uint32_t>{1, 2}));
  EXPECT_TRUE(Killed(*fx));
  EXPECT_EQ(GetRequestList(), fx);  // its own end is queued, not lost
  DrainEffectRequests(false);
  EXPECT_EQ(GetEffectList(), nullptr);
}

TEST_F(FXInstanceTest, CallerValuesFilterTheCommandsAndTheSpawnBlockPlacesThem) {
  Instance& owner = Born(1);
  // Asked for event type 4 and subtype 2, the filter passes marker 1, whose subtype is left unset,
  // and marker 3, which matches both. Marker 2 fails on its event type and marker 4 on its
  // subtype.
  PlaceEffect(kFxEffectId, {{.frame = 0, .eventType = 4, .marker = 1},
                          {.frame = 0, .eventType = 5, .marker = 2},
                          {.frame = 0, .eventType = 4, .subType = 2, .marker = 3},
                          {.frame = 0, .eventType = 4, .subType = 3, .marker = 4}});
  EffectSpawnParams params;
  // The mask says which fields of the block are set; the position itself keeps its default, since
  // the test asks just whether a placement reached the spawned parts.
  params.mask = EffectSpawnParams::kPosition;
  ASSERT_NE(CreateFXInstance(&owner, nullptr, set_, kFxEffectId, 4, 2, 0, false, false, &params), nullptr);
  EXPECT_EQ(parts.spawned, (std::vector<uint32_t>{1, 3}));
  EXPECT_TRUE(parts.placed);
}

TEST_F(FXInstanceTest, KeepVisibleMarksTheOwnersComponent) {
  Instance& owner = Born(1);
  PlaceEffect(kFxEffectId, {{.frame = 9}});
  ASSERT_NE(CreateFXInstance(&owner, nullptr, set_, kFxEffectId, 0, 0, 0, true, false, nullptr), nullptr);
  EXPECT_NE(FXComponent::Of(&owner)->flags & (FXComponent::kKeepVisible | FXComponent::kHasEffects),
            0u);
  EXPECT_EQ(FXComponent::Of(&owner)->flags & FXComponent::kKeepVisible, FXComponent::kKeepVisible);
}

TEST_F(FXInstanceTest, AWrittenEffectResourcePlaysItsSpawnsAtTheirFrames) {
  packer::ObjectContents object;
  std::string error;
  // A spawn line starts with its frame and its reference kind: 11 at frame 0 comes back as kFlash,
  // and 10 at frame 4 as kParticleEmitter.
  ASSERT_TRUE(packer::ParseObjectSource("id 1\neffect-resource 7180\neffect-resource-spawn 0 11 0 0 0\n"
                                        "effect-resource-spawn 4 10 1 0 0 seconds 1.5\n",
                                        "r.object.txt", &object, &error))
      << error;
  ASSERT_EQ(object.effectResources.size(), 1u);
  Place(7180, packer::WriteEffectResource(object.effectResources[0]));
  Instance& owner = Born(1);
  FXInstance* fx = CreateFXInstance(&owner, nullptr, set_, 7180, 0, 0, 0, false, false, nullptr);
  ASSERT_NE(fx, nullptr);
  // Each spawn's first body word: the reference's kind, then its first value.
  EXPECT_EQ(parts.spawned, (std::vector<uint32_t>{EffectReference::kFlash}));
  // Creation played frame 0, so four more updates reach the window [4, 5).
  for (int frame = 1; frame <= 4; ++frame) Frame();
  // The first body word holds the kind in its low half and the first value in its high half, hence
  // the 1 shifted by 16.
  EXPECT_EQ(parts.spawned, (std::vector<uint32_t>{EffectReference::kFlash, EffectReference::kParticleEmitter | 1u << 16}));
  EXPECT_TRUE(Killed(*fx)) << "nothing lies beyond its last command";

  packer::ObjectContents refused;
  EXPECT_FALSE(packer::ParseObjectSource("id 1\neffect-resource-spawn 0 11 0 0 0\n", "r.object.txt", &refused, &error))
      << "a spawn needs its resource first";
}

}  // namespace
}  // namespace zyn::test
