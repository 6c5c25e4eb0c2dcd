// Sound graphs: the play API and owners, the container nodes and the bounds on walks through
// data that leads back to itself.
#include <algorithm>
#include <set>

#include "engine/sound/SoundGameServices.h"
#include "engine/sound/plex/SoundPlexContainers.h"
#include "engine/sound/plex/SoundPlexTimeIn.h"
#include "tests/engine/sound/SoundPlayFixture.h"

namespace zyn::test {
namespace {

using packer::SoundResourceWriter;

// Plays small graphs whose leaves are silences of different lengths, so that the seconds left tell
// which entry a node picked. A test writes a resource, places it under an id, starts it and steps
// frames; when the graph ends its owner goes and the handles to it turn empty. HalfSpeed takes
// effect only while a ScopedService installs it, to show that delays count scaled time. The later
// tests place data that leads back to itself, where coming to an end at all is much of the proof.
class HalfSpeed final : public SoundGameServices {
 public:
  float CombinedTimeScale() override { return 0.5f; }
  bool InMainMenu() override { return false; }
  int32_t PlayerCount() override { return -1; }
  bool ListenerPoint(int32_t, float[3]) override { return false; }
  uint8_t WorldState() override { return 0; }
  float FrameStep() override { return 1.0f; }
  uint32_t GameClockMs() override { return 0; }
  uint32_t RunningClockMs() override { return 0; }
  bool IsOffline() override { return true; }
  bool IsFixedFrameTime() override { return false; }
};

// The seconds a root time-in has left (which silence a list picked), -1 when it is none.
float Remaining(SoundPlex* node) {
  // A played random list leaves the silence it picked at the owner's root, not a list node, which
  // is why this cast finds a time-in there.
  auto* timeIn = dynamic_cast<SoundPlexTimeIn*>(node);
  return timeIn != nullptr ? timeIn->Remaining() : -1.0f;
}

class SoundPlexTest : public SoundPlayTest {};

TEST_F(SoundPlexTest, PlayByIdFollowsTheOwnerThroughItsHandle) {
  SoundHandle empty;
  // Nothing is placed under 4242, so no owner may be made.
  PlaySoundById(&empty, 4242);
  EXPECT_TRUE(empty.IsEmpty()) << "an unknown id";
  EXPECT_EQ(SoundOwnerCount(), 0u);

  SoundResourceWriter sound(100);
  Place(100, sound.Finish(sound.Silence(1.0f)));
  SoundOwner* owner = Play(100);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->soundId, 100);
  EXPECT_TRUE(owner->DependsOn(100));
  // A sound played by id runs at once, while PlaySound leaves its owner frozen until Unfreeze.
  EXPECT_EQ(owner->params.flags & kSoundOwnerFrozen, 0u);
  SoundHandle copy = handle;
  Frame(0.5f);
  EXPECT_EQ(copy.Get(), owner);
  Frame(0.6f);  // the graph ends in this frame and the owner goes with it
  // Counted before the handles are asked, so the owner is seen to go by itself and not because of
  // a Get.
  EXPECT_EQ(SoundOwnerCount(), 0u);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_TRUE(copy.IsEmpty());
}

TEST_F(SoundPlexTest, SameSoundComparesLiveOwnersAndTakesDeadHandlesForEmpty) {
  SoundResourceWriter sound(113);
  Place(113, sound.Finish(sound.Silence(1.0f)));
  SoundHandle none, alsoNone;
  EXPECT_TRUE(SameSound(none, alsoNone));
  ASSERT_NE(Play(113), nullptr);
  SoundHandle copy = handle;
  SoundHandle other;
  // A second owner of the same resource, held in its own handle.
  PlaySoundById(&other, 113);
  ASSERT_NE(other.Get(), nullptr);
  EXPECT_TRUE(SameSound(handle, copy));
  EXPECT_FALSE(SameSound(handle, other)) << "one sound played twice is two owners";
  EXPECT_FALSE(SameSound(handle, none));
  Frame(1.5f);  // both owners end
  // This has to come before SameSound, which looks up both owners and so releases the dead proxy.
  EXPECT_FALSE(copy.IsEmpty()) << "nothing has looked at the handle since its owner died";
  EXPECT_TRUE(SameSound(copy, none));
  EXPECT_TRUE(copy.IsEmpty()) << "the dead proxy was released";
  EXPECT_TRUE(SameSound(handle, other));
}

TEST_F(SoundPlexTest, ADelayedSoundWaitsFrozenThenCountsScaledTime) {
  SoundResourceWriter sound(101);
  const SoundDefinition* data = Place(101, sound.Finish(sound.Silence(10.0f)));
  // The root is first a time-in counting the 2 s delay; the 10 s silence takes its place
  // afterwards.
  PlaySound(&handle, data, 2.0f);
  SoundOwner* owner = handle.Get();
  ASSERT_NE(owner, nullptr);
  // 5 s is more than the whole delay, so any leak of time into a frozen owner would show.
  for (int i = 0; i < 5; ++i) Frame(1.0f);
  EXPECT_FLOAT_EQ(Remaining(owner->root), 2.0f) << "frozen: no time passes";
  owner->Unfreeze();
  // Declared before the scope that installs it, so it is destroyed after the scope has let go of
  // it.
  HalfSpeed half;
  ScopedService<SoundGameServices> use(SoundGameServicesSlot(), half);
  Frame(0.5f);
  // The step is divided by the scale, 0.5 / 0.5 = 1.0, which leaves 2.0 - 1.0 of the delay.
  EXPECT_FLOAT_EQ(Remaining(owner->root), 1.0f) << "a step of 0.5 at scale 0.5 counts 1.0";
  Frame(0.5f);
  EXPECT_FLOAT_EQ(Remaining(owner->root), 10.0f) << "the delay ran out: the silence was built";
}

TEST_F(SoundPlexTest, SequencePlaysItsPassesAndEndsWhenEntriesEndAtOnce) {
  SoundResourceWriter sound(102);
  const uint32_t a = sound.Silence(1.0f), b = sound.Silence(1.0f), c = sound.Silence(1.0f);
  Place(102, sound.Finish(sound.Sequence({a, b, c}, 2)));
  ASSERT_NE(Play(102), nullptr);
  // A new entry takes the rest of the frame it is built in: with 0.25 s frames the first
  // entry ends in frame 4 and each next one three frames later.
  int frames = 0;
  // The bound of 40 turns a sequence that never ends into a failed count instead of a hang.
  while (handle.Get() != nullptr && frames < 40) {
    Frame(0.25f);
    ++frames;
  }
  // The first of the six silences takes four frames. Each of the other five has 0.25 s behind it
  // when it is built and needs three more, so 19 in all.
  EXPECT_EQ(frames, 4 + 3 * 5) << "three entries, two passes";

  SoundResourceWriter forever(112);
  const uint32_t f1 = forever.Silence(1.0f), f2 = forever.Silence(1.0f);
  Place(112, forever.Finish(forever.Sequence({f1, f2}, 0)));
  SoundHandle endless;
  PlaySoundById(&endless, 112);
  // 10 s, several passes over two entries of 1 s.
  for (int i = 0; i < 40; ++i) Frame(0.25f);
  EXPECT_NE(endless.Get(), nullptr) << "pass count 0 never ends by itself";

  SoundResourceWriter instant(103);
  const uint32_t z1 = instant.Silence(0.0f), z2 = instant.Silence(0.0f);
  // Endless passes over entries of no length would never leave the frame, so a pass that takes no
  // time has to end the sequence.
  Place(103, instant.Finish(instant.Sequence({z1, z2}, 0)));
  ASSERT_NE(Play(103), nullptr);
  Frame(0.1f);
  EXPECT_EQ(handle.Get(), nullptr) << "entries that end at once: the sequence ends though it repeats for ever";
}

TEST_F(SoundPlexTest, OverlapEndsByDurationOrLayersAndPassesItsStopReason) {
  SoundResourceWriter timed(104);
  const uint32_t long1 = timed.Silence(10.0f);
  Place(104, timed.Finish(timed.Overlap({long1}, 3.0f)));
  SoundOwner* owner = Play(104);
  ASSERT_NE(owner, nullptr);
  Frame(2.0f);
  EXPECT_EQ(owner->GetState(), kSoundStarted);
  // 3.5 s in all, past the duration of 3 s, while the layer's silence still has 6.5 s to go.
  Frame(1.5f);
  EXPECT_EQ(owner->GetState(), kSoundEnding) << "3 s passed; its layers keep playing";
  EXPECT_EQ(dynamic_cast<SoundPlexOverlap*>(owner->root)->LayerCount(), 1u);

  SoundResourceWriter layered(105);
  const uint32_t s1 = layered.Silence(10.0f), s2 = layered.Silence(10.0f);
  // With a duration of -1 the overlap does not end by time; the 6 is the stop reason it hands to
  // its layers.
  Place(105, layered.Finish(layered.Overlap({s1, s2}, -1.0f, 6)));
  SoundHandle second;
  PlaySoundById(&second, 105);
  owner = second.Get();
  ASSERT_NE(owner, nullptr);
  Frame(1.0f);
  EXPECT_EQ(owner->GetState(), kSoundStarted);
  owner->Stop(kSoundStopNormal);  // the block says 6: every layer is killed
  // Both layers had about 9 s left, so only the stop can have ended them.
  Frame(0.1f);
  EXPECT_EQ(second.Get(), nullptr);
}

TEST_F(SoundPlexTest, OverlapDelaysApplyOnlyToTheLayersTheyCover) {
  SoundResourceWriter sound(106);
  const uint32_t a = sound.Silence(1.0f), b = sound.Silence(1.0f);
  // One delay for two layers: the first waits 5 s, the second starts at once.
  Place(106, sound.Finish(sound.Overlap({a, b}, -2.0f, 4, {{5.0f, 0.0f}})));
  SoundOwner* owner = Play(106);
  ASSERT_NE(owner, nullptr);
  auto* overlap = dynamic_cast<SoundPlexOverlap*>(owner->root);
  ASSERT_NE(overlap, nullptr);
  Frame(1.5f);
  EXPECT_EQ(overlap->LayerCount(), 1u) << "the second layer had no delay and has ended; the first waits";
  // At 6.5 s the delay is over, yet the 1 s silence is still there: it is not charged with the
  // time by which this long frame overshot the delay.
  Frame(5.0f);
  EXPECT_EQ(overlap->LayerCount(), 1u);
}

TEST_F(SoundPlexTest, RandomListModes) {
  SoundResourceWriter noRepeat(107);
  const uint32_t one = noRepeat.Silence(1.0f), two = noRepeat.Silence(2.0f);
  // Mode 1 never picks the same entry twice running. The list remembers its last pick between
  // plays, so each play makes a new owner from the same placed data.
  Place(107, noRepeat.Finish(noRepeat.RandomList({one, two}, 1)));
  float previous = -1.0f;
  for (int i = 0; i < 20; ++i) {
    // Read before any frame is stepped, so the seconds left are still the entry's full length and
    // can be compared exactly.
    const float picked = Remaining(Play(107)->root);
    EXPECT_NE(picked, previous) << i;
    previous = picked;
  }

  SoundResourceWriter shuffle(108);
  const uint32_t x = shuffle.Silence(1.0f), y = shuffle.Silence(2.0f), z = shuffle.Silence(3.0f);
  Place(108, shuffle.Finish(shuffle.RandomList({x, y, z}, 2)));
  std::set<float> seen;
  // Three plays give three different lengths only if no entry came twice.
  for (int i = 0; i < 3; ++i) seen.insert(Remaining(Play(108)->root));
  EXPECT_EQ(seen.size(), 3u) << "each entry once before any repeats";
  // The last of a round stays taken into the next: never the same twice in a row.
  previous = -1.0f;
  for (int i = 0; i < 20; ++i) {
    const float picked = Remaining(Play(108)->root);
    EXPECT_NE(picked, previous) << i;
    previous = picked;
  }

  // A stored cursor past the entries starts again at the first.
  SoundResourceWriter ordered(109);
  const uint32_t p = ordered.Silence(1.0f), q = ordered.Silence(2.0f), r = ordered.Silence(3.0f);
  // Mode 3 plays in order. The last argument is the stored cursor, 7 with only three entries.
  Place(109, ordered.Finish(ordered.RandomList({p, q, r}, 3, {}, 7)));
  // The fourth play wraps round to the first entry.
  const std::vector<float> expected = {1.0f, 2.0f, 3.0f, 1.0f};
  for (float seconds : expected) EXPECT_FLOAT_EQ(Remaining(Play(109)->root), seconds);
}

TEST_F(SoundPlexTest, WeightedListsFollowTheirWeights) {
  SoundResourceWriter sound(110);
  const uint32_t never = sound.Silence(1.0f), always = sound.Silence(2.0f);
  // Weights 0 and 5: an entry of weight 0 is not picked. If both were equally likely, ten plays
  // would miss the first only once in 1024 runs.
  Place(110, sound.Finish(sound.RandomList({never, always}, 0, {0, 5})));
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(Remaining(Play(110)->root), 2.0f);
}

TEST_F(SoundPlexTest, SelectorSwitchesAndKillsOlderChildren) {
  // Leaves of 10, 11 and 12 s, far longer than the test, so a child that goes was stopped by the
  // selector.
  for (uint32_t id : {120u, 121u, 122u}) {
    SoundResourceWriter leaf(id);
    Place(id, leaf.Finish(leaf.Silence(static_cast<float>(id - 110))));
  }
  SoundResourceWriter sound(111);
  // Each entry pairs a resource with the value that selects it, read from the owner's int variable
  // 33: 1 gives 120, 2 gives 121.
  Place(111, sound.Finish(sound.Selector(1, 33, {{120, 1}, {121, 2}, {122, 3}})));
  // Played through PlaySound to get a frozen owner, so that the variable is set before the
  // selector first reads it.
  PlaySound(&handle, FindSoundDefinition(111), 0.0f);
  SoundOwner* owner = handle.Get();
  ASSERT_NE(owner, nullptr);
  owner->IntVariable(33) = 1;
  owner->Unfreeze();
  Frame(0.1f);
  auto* selector = dynamic_cast<SoundPlexSelector*>(owner->root);
  ASSERT_NE(selector, nullptr);
  EXPECT_EQ(selector->ChildCount(), 1u);
  EXPECT_TRUE(owner->DependsOn(120));
  owner->IntVariable(33) = 2;
  Frame(0.1f);
  EXPECT_EQ(selector->ChildCount(), 1u) << "a silence ends on any stop: the old child is gone";
  owner->IntVariable(33) = 1;
  Frame(0.1f);
  EXPECT_EQ(selector->ChildCount(), 1u);
  // Resource 121 stays among the owner's dependencies although its child has been replaced.
  EXPECT_TRUE(owner->DependsOn(121));
}

TEST_F(SoundPlexTest, EntryChainsThroughResourcesAreBounded) {
  SoundResourceWriter leaf(130);
  Place(130, leaf.Finish(leaf.Silence(5.0f)));
  // Materials: 7 has no entry; resource 7's first word names 3, which has one.
  PlaceWord(7, 3);
  PlaceWord(8, 9);
  PlaceWord(9, 8);  // 8 -> 9 -> 8: a cycle
  SoundResourceWriter materials(131);
  // The only entry is for material 3, so 7 can be found only through its parent word.
  const uint32_t list = materials.MaterialList({{130, 3}});
  const packer::ByteLayout layout = materials.Finish(list);
  const SoundDefinition* data = Place(131, layout);
  const auto* block = reinterpret_cast<const SoundMaterialBlock*>(data->root.data.Get());
  // No entry for 7, so its resource is read: the word is 3, which has the entry.
  EXPECT_NE(SoundPlexMaterialList::FindEntry(block, 7), nullptr);
  EXPECT_EQ(SoundPlexMaterialList::FindEntry(block, 8), nullptr) << "a parent cycle ends";
  // Selector values without a symbol chain the same way.
  SoundResourceWriter selector(132);
  const SoundDefinition* sel = Place(132, selector.Finish(selector.Selector(9000, 0, {{130, 3}})));
  const auto* selectorBlock = reinterpret_cast<const SoundSelectorBlock*>(sel->root.data.Get());
  // The value comes first here and the block second, the reverse of the material list's FindEntry.
  EXPECT_NE(SoundPlexSelector::FindEntry(7, selectorBlock), nullptr);
  EXPECT_EQ(SoundPlexSelector::FindEntry(8, selectorBlock), nullptr);
}

TEST_F(SoundPlexTest, GraphsThatLeadBackToThemselvesBuildNothingAndNeverHang) {
  // A reference to itself.
  SoundResourceWriter self(140);
  // The root refers to its own resource, so there is no leaf to build and no owner is left.
  Place(140, self.Finish(self.Reference(140)));
  EXPECT_EQ(Play(140), nullptr);
  // An indirection to itself.
  SoundResourceWriter indirect(141);
  // The child offset 0 is only a mark; the loop below finds the pointer by it.
  const uint32_t hop = indirect.Indirection(0);
  packer::ByteLayout looped = indirect.Finish(hop);
  for (packer::RecordPointer& pointer : looped.pointers) {
    // Aims the indirection at its own node. This has to happen before Place, which turns the
    // targets into addresses.
    if (pointer.target == 0) pointer.target = hop;
  }
  Place(141, looped);
  EXPECT_EQ(Play(141), nullptr);
  // A list, an overlap and a sequence that contain themselves (through a reference).
  for (uint32_t id : {142u, 143u, 144u}) {
    SoundResourceWriter sound(id);
    const uint32_t back = sound.Reference(id);
    const uint32_t leafNode = sound.Silence(1.0f);
    // The list holds nothing but the way back, so no lucky pick avoids the loop; the other two
    // also have a silence that can play.
    const uint32_t root = id == 142   ? sound.RandomList({back}, 0)
                          : id == 143 ? sound.Overlap({back, leafNode}, -1.0f)
                                      : sound.Sequence({back, leafNode}, 0);
    Place(id, sound.Finish(root));
    // What comes of each graph differs and is not checked: the test is that building and stepping
    // it return.
    Play(id);
    for (int i = 0; i < 3; ++i) Frame(0.5f);
  }
  // An overlap holding itself twice would double with every level: the owner's node budget
  // stops it.
  SoundResourceWriter twice(145);
  const uint32_t again = twice.Reference(145);
  // Two references per level give 2, 4, 8 and so on, over a thousand after ten levels, which a
  // bound on depth alone would hardly contain.
  Place(145, twice.Finish(twice.Overlap({again, again, twice.Silence(1.0f)}, -2.0f)));
  SoundOwner* owner = Play(145);
  ASSERT_NE(owner, nullptr);
  EXPECT_LE(owner->nodeCount, kSoundOwnerNodeLimit);
  Frame(0.5f);
  // The probe walks such graphs and ends.
  ReleaseSoundData(FindDTPData(144));
  SUCCEED();
}

TEST_F(SoundPlexTest, ReleasingAResourceKillsTheGraphsBuiltFromIt) {
  SoundResourceWriter leaf(150);
  Place(150, leaf.Finish(leaf.Silence(5.0f)));
  SoundResourceWriter sound(151);
  const uint32_t ref = sound.Reference(150);
  Place(151, sound.Finish(sound.Overlap({ref}, -2.0f)));
  SoundOwner* owner = Play(151);
  ASSERT_NE(owner, nullptr);
  EXPECT_TRUE(owner->DependsOn(150));
  // The probe starts at 151's root and has to follow the reference inside the overlap to reach
  // 150.
  EXPECT_TRUE(SoundDataReferences(nullptr, &FindSoundDefinition(151)->root, FindDTPData(150)));
  designData.ReleaseResource(150);
  // The fixture's destructor releases each id still listed, so 150 has to come off the list or it
  // would be released twice.
  placed.erase(std::find(placed.begin(), placed.end(), 150u));
  Frame(0.1f);  // the owner update's probe finds the silence's resource gone
  EXPECT_EQ(handle.Get(), nullptr);
}

}  // namespace
}  // namespace zyn::test
