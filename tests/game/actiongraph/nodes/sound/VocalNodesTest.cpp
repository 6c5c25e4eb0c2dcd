// The vocal nodes on speakers with vocal components over a placed bark table of two 10 s
// lines that share one bark group of two lines at a time (a 2 s queue): a line played,
// followed, stopped and seen to its end; a line queued behind the group and started later,
// or given up; a group's random line; and the failures with their outputs.

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "engine/core/events/EventSystem.h"
#include "engine/core/statics/Service.h"
#include "game/sound/BarkComponent.h"
#include "game/sound/BarkGroups.h"
#include "game/sound/SoundComponent.h"
#include "tests/engine/sound/SoundPlayFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/game/sound/BarkGameClock.h"
#include "tests/support/InstanceFixtures.h"
#include "tools/packer/objects/BarkTableWriter.h"

namespace nodetest {
namespace vocal_nodes {

using zyn::AGValue;

constexpr int16_t kVocal = 394;
constexpr int16_t kFromGroup = 395;
constexpr uint32_t kLine = 6500;
constexpr uint32_t kTable = 6600;
constexpr uint32_t kFirst = 700;
constexpr uint32_t kSecond = 701;
constexpr uint32_t kThird = 702;
constexpr uint32_t kMute = 703;  // speaks without a vocal component
constexpr uint32_t kNobody = 799;
constexpr uint32_t kQueueMs = 2000;

class VocalNodesTest : public zyn::test::SoundPlayTest, public NodeHarness {
 protected:
  VocalNodesTest() {
    zyn::InitEventSystem();
    zyn::SoundComponentArray().Construct("SoundComponentArray");
    zyn::BarkComponentArray().Construct("BarkComponentArray");
    packer::SoundResourceWriter line(kLine);
    Place(kLine, line.Finish(line.Silence(10.0f)));
    zyn::GetBarkGroupRegistry().Setup(groups.data(), static_cast<uint32_t>(groups.size()));
    zyn::ResetBarkSystem();
    packer::BarkEntrySource bark;
    bark.soundId = kLine;
    Place(kTable, packer::WriteBarkTable({.barks = {bark, bark}, .groups = {{.group = 0, .indices = {0, 1}}}}));
    data.barkTableId = kTable;
    data.attachment = -1;
    first = Speaker(kFirst);
    second = Speaker(kSecond);
    third = Speaker(kThird);
    ownerId = kMute;  // the graphs' owner hears the queued lines' results
  }
  ~VocalNodesTest() override {
    if (graph != nullptr) runtime.DestroyGraph(graph);
    graph = nullptr;
    zyn::BarkComponentArray().Construct("BarkComponentArray");
    zyn::SoundComponentArray().Construct("SoundComponentArray");
    zyn::GetBarkGroupRegistry().Setup(nullptr, 0);
    zyn::ResetBarkSystem();
  }
  zyn::BarkComponent* Speaker(uint32_t id) {
    zyn::Instance& instance = world.Add(id);
    return zyn::CreateBarkComponent(instance.handle.slotIndex, instance.handle.uniqueId, &data);
  }
  const zyn::BarkEntry& Bark(uint32_t index) { return *zyn::BarkAt(*zyn::FindBarkTable(kTable), index); }
  static Record Vocal(uint32_t speaker, uint32_t index) {
    return Record().U32(0, speaker).U32(8, kTable).U32(12, index).U8(16, 1).U32(24, 0);
  }
  void Act(uint32_t input) {
    Write(input, AGValue::Signal());
    Drain();
  }
  // Game frames: the speakers, the sounds, then the graphs.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      zyn::UpdateBarkComponents(1.0f);
      SoundPlayTest::Frame(1.0f / 30.0f);
      NodeHarness::Frame();
    }
  }
  static std::string TextOf(const AGValue& value) {
    return value.string != nullptr && value.string->Text() != nullptr ? value.string->Text() : "";
  }

  std::vector<zyn::BarkGroupDef> groups = {{2, 0.0f, 0, {}, kQueueMs / 1000.0f}};
  zyn::test::BarkGameClock clock;
  zyn::ScopedService<zyn::SoundGameServices> useClock{zyn::SoundGameServicesSlot(), clock};
  ::test::InstanceWorld world;
  zyn::VocalData data{};
  zyn::BarkComponent* first = nullptr;
  zyn::BarkComponent* second = nullptr;
  zyn::BarkComponent* third = nullptr;
  zyn::Instance& mute = world.Add(kMute);
};

TEST_F(VocalNodesTest, APlayedLineIsFollowedUntilItsSoundHasGone) {
  ASSERT_NE(first, nullptr);
  ASSERT_NE(Build(kVocal, Vocal(kFirst, 0), 3, 7), nullptr);
  Act(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
  ASSERT_NE(first->PlayingLine().Get(), nullptr);
  Frames(2);
  EXPECT_EQ(Outputs().size(), 1u) << "nothing while it plays";
  Act(2);
  first->PlayingLine().Get()->Stop(zyn::kSoundStopKill);  // the ordinary stop may fade: end it
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 2, 3})) << "finishing once, then released";
  Frames(2);
  EXPECT_EQ(Outputs().size(), 3u) << "off the update list";
}

TEST_F(VocalNodesTest, ALineQueuedBehindItsGroupStartsLaterOrIsGivenUp) {
  ASSERT_EQ(first->TryPlay(Bark(0), nullptr), zyn::kBarkPlayed);
  ASSERT_EQ(second->TryPlay(Bark(1), nullptr), zyn::kBarkPlayed) << "the group is full";
  ASSERT_NE(Build(kVocal, Vocal(kThird, 1), 3, 7), nullptr);
  Act(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{4}));
  first->PlayingLine().Get()->Stop(zyn::kSoundStopKill);
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{4, 5})) << "started through the pending result";
  ASSERT_NE(third->PlayingLine().Get(), nullptr);
  third->PlayingLine().Get()->Stop(zyn::kSoundStopKill);
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{4, 5, 2, 3})) << "and the line it took is followed";

  // A random line of the group for a speaker whose own line holds it back: queued, then
  // given up when its queue time has passed.
  Rebuild(kFromGroup, Record().U32(0, kSecond).Put<int16_t>(4, 0), 2, 6);
  Act(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 0}));
  clock.now += kQueueMs + 500;
  Frames(2);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{3, 0, 5})) << "one end for the line given up";
}

TEST_F(VocalNodesTest, AGroupLinePlaysAtOnceWhenTheGroupHasRoom) {
  ASSERT_NE(Build(kFromGroup, Record().U32(0, kThird).Put<int16_t>(4, 0), 2, 6), nullptr);
  Act(1);
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1, 0}));
  EXPECT_NE(third->PlayingLine().Get(), nullptr);
}

TEST_F(VocalNodesTest, FailuresSayWhatTheyCan) {
  ASSERT_NE(Build(kVocal, Vocal(kNobody, 0), 3, 7), nullptr);
  Act(1);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(TextOf(On(0)[0]), "AGSoundVocalNode couldn't find any InstanceID to play the requested Vocal");
  EXPECT_EQ(Outputs().size(), 1u);

  Rebuild(kVocal, Vocal(kMute, 0), 3, 7);
  Act(1);
  ASSERT_EQ(On(0).size(), 1u);
  EXPECT_EQ(TextOf(On(0)[0]), "") << "a refused line";
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{0, 3}));

  struct Case {
    uint32_t speaker;
    int16_t group;
    std::vector<uint32_t> outputs;
  };
  for (const Case& c : {Case{kMute, 0, {2, 0}}, Case{kSecond, -1, {}}, Case{kNobody, 0, {}}, Case{kSecond, 5, {2, 0}}}) {
    SCOPED_TRACE(c.speaker);
    SCOPED_TRACE(c.group);
    Rebuild(kFromGroup, Record().U32(0, c.speaker).Put<int16_t>(4, c.group), 2, 6);
    Act(1);
    EXPECT_EQ(Outputs(), c.outputs);
  }
}

}  // namespace vocal_nodes
}  // namespace nodetest
