// The sound plex node with a 10 s silent resource on an object of the world: started on the
// object at its place and tracked by its sound component, finished and released; the three
// restart modes; pausing and the stop it forces; a sound prepared without an owner and
// started later; the parameter inputs' two targets; and a resource that does not exist.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/sound/SoundOwner.h"
#include "game/sound/SoundComponent.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFixtures.h"

namespace nodetest {
namespace sound_plex_node {

using zyn::AGValue;

// Plays real sounds through the sound plex node and follows them from three sides: the outputs the
// node fires, the object's sound component and the number of living sound owners. Input 4 starts,
// 5 stops, 3 prepares, and 6 and 7 pause and resume. The node learns that a sound has ended from
// its own frame update, so the fixture steps the sound system first and the graph after it. Owners
// and components are global and are cleared around each test, which the owner counts depend on.
constexpr int16_t kPlex = 389;
constexpr uint32_t kInputs = 17;
constexpr uint32_t kOutputs = 6;
constexpr uint32_t kSound = 6700;
constexpr uint32_t kObject = 700;
constexpr uint16_t kGlobal = 77;
constexpr uint16_t kOwnParameter = 5;

class SoundPlexNodeTest : public zyn::test::SoundPlayTest, public NodeHarness {
 protected:
  SoundPlexNodeTest() {
    zyn::InitEventSystem();
    // The array is built anew so that no component of an earlier test is found for this object.
    zyn::SoundComponentArray().Construct("SoundComponentArray");
    packer::SoundResourceWriter sound(kSound);
    Place(kSound, sound.Finish(sound.Silence(10.0f)));
    object.position = object.previousPosition = {3.0f, 4.0f, 5.0f, 0.0f};
  }
  ~SoundPlexNodeTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    // Stopping only marks the sounds; the update after it lets the owners go, before the component
    // array they are tracked in is built anew.
    zyn::StopAllSounds();
    zyn::UpdateSoundOwners(0.0f);
    zyn::SoundComponentArray().Construct("SoundComponentArray");
  }
  // Restart mode, the resource, the object, stop reason 4; parameter 1 the global variable
  // kGlobal, parameter 2 the sound's own parameter kOwnParameter.
  static Record Plex(uint32_t restartMode, uint32_t sound = kSound) {
    // The two parameter entries start at 124 and 132. Each begins with a word that picks the
    // target, 1 for a global variable and 0 for the sound's own parameter, followed by its number.
    return Record()
        .U8(0, 1)
        .U32(4, restartMode)
        .U32(8, 2)
        .U32(12, sound)
        .U32(92, kObject)
        .I32(112, zyn::kSoundStopNormal)
        .Put<int16_t>(124, 1)
        .U16(126, kGlobal)
        .F32(128, -1.0f)
        .Put<int16_t>(132, 0)
        .U16(134, kOwnParameter)
        .Size(172);
  }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // In this order the node sees in the same pass that a sound has gone; the other way round it
      // would notice one frame later.
      SoundPlayTest::Frame(1.0f / 30.0f);
      NodeHarness::Frame();
    }
  }
  zyn::SoundOwner* Tracked() {
    zyn::SoundComponent* sounds = zyn::GetSoundComponent(&object);
    // Null can mean no component, no tracked sound or a handle whose sound has gone.
    zyn::TrackedSound* first = sounds != nullptr ? sounds->FirstTracked() : nullptr;
    return first != nullptr ? first->handle.Get() : nullptr;
  }

  ::test::InstanceWorld world;
  zyn::Instance& object = world.Add(kObject);
};

TEST_F(SoundPlexNodeTest, AStartOnTheObjectPlaysAtItsPlaceUntilTheSoundHasGone) {
  ASSERT_NE(Build(kPlex, Plex(0), kInputs, kOutputs), nullptr);
  Act(4);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
  zyn::SoundOwner* sound = Tracked();
  ASSERT_NE(sound, nullptr) << "the object's sound component tracks it";
  EXPECT_EQ(sound->props.position[0], 3.0f) << "at the object: no position was given";
  EXPECT_EQ(sound->props.position[2], 5.0f);
  EXPECT_EQ(sound->params.flags & (zyn::kSoundOwnerFrozen | zyn::kSoundOwnerFreezeAfterUpdate), 0u) << "running";
  Frames(2);
  // Two frames of a playing sound add no output to the start's own.
  EXPECT_EQ(Outputs().size(), 1u);
  // Input 8 replaces the normal stop reason of the record.
  Write(8, AGValue::Int(zyn::kSoundStopKill));
  Act(5);
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 4, 5})) << "finishing once, then released";
  Frames(1);
  EXPECT_EQ(Outputs().size(), 3u) << "off the update list";
}

TEST_F(SoundPlexNodeTest, ASecondStartFollowsTheRestartMode) {
  struct Case {
    uint32_t mode;
    uint32_t owners;
    std::vector<uint32_t> outputs;
  };
  // Mode 0 ignores the second start and fires output 0 once. Mode 1 replaces the sound, so two
  // starts leave one owner. Mode 2 adds a sound beside the first, which leaves two.
  for (const Case& c : {Case{0, 1, {0}}, Case{1, 1, {0, 0}}, Case{2, 2, {0, 0}}}) {
    SCOPED_TRACE(c.mode);
    Rebuild(kPlex, Plex(c.mode), kInputs, kOutputs);
    Act(4);
    zyn::SoundOwner* first = Tracked();
    Act(4);
    // The frame lets a replaced sound go before the owners are counted.
    Frames(1);
    EXPECT_EQ(zyn::SoundOwnerCount(), c.owners);
    EXPECT_EQ(Outputs(), c.outputs);
    if (c.mode == 0) {
      EXPECT_EQ(Tracked(), first) << "it keeps playing";
    }
    // Owners left over would be counted in the next mode.
    zyn::StopAllSounds();
    zyn::UpdateSoundOwners(0.0f);
  }
}

TEST_F(SoundPlexNodeTest, APausedSoundIsKeptByAStartAndKilledByAStop) {
  ASSERT_NE(Build(kPlex, Plex(1), kInputs, kOutputs), nullptr);
  Act(4);
  zyn::SoundOwner* sound = Tracked();
  ASSERT_NE(sound, nullptr);
  Act(6);
  EXPECT_NE(sound->params.flags & zyn::kSoundOwnerFrozen, 0u);
  Act(7);
  EXPECT_EQ(sound->params.flags & zyn::kSoundOwnerFrozen, 0u);
  Act(6);
  Act(4);
  EXPECT_EQ(Tracked(), sound) << "restart mode 1 leaves a paused sound and starts it again";
  EXPECT_EQ(sound->params.flags & zyn::kSoundOwnerFrozen, 0u);
  Act(6);
  // The record asks for a normal stop and no reason was written, yet the paused sound is gone one
  // frame later.
  Act(5);
  Frames(1);
  EXPECT_EQ(zyn::SoundOwnerCount(), 0u) << "a paused sound is killed";
}

TEST_F(SoundPlexNodeTest, ASoundPreparedWithoutAnOwnerWaitsForTheStartOnTheObject) {
  ASSERT_NE(Build(kPlex, Plex(0), kInputs, kOutputs), nullptr);
  // Preparing creates the sound but fires nothing; output 0 waits for the start.
  Act(3);
  EXPECT_TRUE(Outputs().empty());
  ASSERT_EQ(zyn::SoundOwnerCount(), 1u);
  EXPECT_EQ(Tracked(), nullptr) << "no object yet";
  Act(4);
  zyn::SoundOwner* sound = Tracked();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(zyn::SoundOwnerCount(), 1u) << "the prepared sound itself";
  EXPECT_EQ(sound->params.flags & (zyn::kSoundOwnerFrozen | zyn::kSoundOwnerFreezeAfterUpdate), 0u);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0}));
}

TEST_F(SoundPlexNodeTest, ParameterInputsSetTheGlobalVariableAndTheSoundsOwnParameter) {
  zyn::GetSoundVariable(kGlobal) = 0.0f;
  ASSERT_NE(Build(kPlex, Plex(0), kInputs, kOutputs), nullptr);
  // Input 11 reaches the global variable with no sound playing; input 12 is written again after
  // the start, when there is a sound to hold its parameter.
  Write(11, AGValue::Float(0.5f));
  Write(12, AGValue::Float(0.75f));
  Drain();
  EXPECT_EQ(zyn::GetSoundVariable(kGlobal), 0.5f);
  Act(4);
  Write(12, AGValue::Float(0.25f));
  Drain();
  EXPECT_EQ(Tracked()->FloatVariable(kOwnParameter), 0.25f);
  // The variable outlives the fixture, so it is put back by hand.
  zyn::GetSoundVariable(kGlobal) = 0.0f;
}

TEST_F(SoundPlexNodeTest, AResourceThatDoesNotExistFailsToStart) {
  // Nothing was placed under this id. Starting and preparing both answer on output 3.
  ASSERT_NE(Build(kPlex, Plex(0, kSound + 1), kInputs, kOutputs), nullptr);
  Act(4);
  Act(3);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 3}));
}

}  // namespace sound_plex_node
}  // namespace nodetest
