// The "Fragment" node: its clock in graph units (end and loop rules, phase-driven advances,
// one advance per serial), its loop and end requests, and its pose from the clip decoder.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/poses/AnimFragmentNode.h"
#include "engine/anim/graph/clips/AnimClipEvents.h"
#include "engine/instance/events/EventTracks.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/anim/ClipTestSupport.h"
#include "tests/engine/anim/PoseTestSupport.h"

namespace test {

namespace {

// Enough for a root, the bone 1 that the clips animate and a bone 2 that they lack, which the
// rest-pose and fill tests read.
constexpr uint32_t kFragmentBones = 3;
constexpr float kThirtyFrames = 3000.0f;  // 30 frames of 100 units
const uint32_t kLoopIds[] = {41};
// The ids differ from the loop's, so the list of requests alone tells which table was sent and in
// what order.
const uint32_t kEndIds[] = {52, 53};

packer::AnimClipWriter ThirtyFrameClip() {
  packer::AnimClipWriter writer;
  writer.frameCount = 30;
  writer.frameDuration = 100;
  std::vector<float> keys;
  // Every frame has its own key, so a pose taken from a neighbouring frame or with a wrong
  // fraction differs from the expected one.
  for (int i = 0; i < 30; ++i) keys.push_back(0.1f * static_cast<float>(i));
  writer.channels.push_back({1, 0x0011, {packer::ClipCurve::Full(keys), packer::ClipCurve::Constant(2.0f)}});
  return writer;
}

}  // namespace

// Keeps one graph, one fake component and one `data` record for the nodes of a test. The component
// offers the 30-frame clip as animation 0 and records the notifications, requests, sync groups and
// extra tracks that reach it.
class AnimFragment : public ::testing::Test {
 protected:
  AnimFragment() : graph(nullptr, 0, false), clip(ThirtyFrameClip()), chain(kFragmentBones) {
    component.clips.push_back(&clip.Clip());
    component.skeleton = &chain.skeleton;
    data.animation = 0;
    data.rate = 1.0f;
    data.loopEvents = HeapTable(kLoopIds, 1);
    data.endEvents = HeapTable(kEndIds, 2);
    data.loopEventCount = 1;
    data.endEventCount = 2;
  }
  // The contexts go first, while the graph, the component and the event tables they were run with
  // still exist.
  ~AnimFragment() override {
    for (zyn::AnimInstanceContext* c : contexts) zyn::AnimInstanceContext::Destroy(c);
    for (uint32_t* table : tables) zyn::GameHeap().Free(table);
  }
  // Event id tables in the game heap, where the data's 32-bit words reach them.
  zyn::Ptr32<const uint32_t> HeapTable(const uint32_t* ids, uint32_t count) {
    auto* copy = static_cast<uint32_t*>(zyn::GameHeap().Alloc(count * sizeof(uint32_t), zyn::kMemMisc));
    for (uint32_t i = 0; i < count; ++i) copy[i] = ids[i];
    tables.push_back(copy);
    return zyn::Ptr32<const uint32_t>(copy);
  }
  // Every node made here shares `data`. Set the fields before the call, or change them later to
  // alter a running node, as the phase test does with `requestPolicy`.
  zyn::AnimFragmentNode* Node() {
    return new (graph.Memory().Alloc(sizeof(zyn::AnimFragmentNode))) zyn::AnimFragmentNode(&graph, &data);
  }
  // Call it after the last node it has to serve has been made. The contexts pile up until the
  // fixture is destroyed, so one test can run several side by side.
  zyn::AnimInstanceContext* Context() {
    contexts.push_back(graph.CreateContext(nullptr, &component));
    return contexts.back();
  }
  // Weight is always 1, and `phase` only matters together with kJumpToPhase. Give a new serial for
  // each move of a context, because a repeated one is ignored.
  static zyn::AnimAdvanceRecord Step(float step, uint32_t serial, uint8_t flags = 0, float phase = 0.0f) {
    zyn::AnimAdvanceRecord record = {};
    record.step = step;
    record.targetPhase = phase;
    record.weight = 1.0f;
    record.updateSerial = serial;
    record.flags = flags;
    return record;
  }
  // Also checks the length, so it serves only the 30-frame clip at rate 1; at another rate the
  // duration is no longer 3000 and the test has to ask the node itself.
  float Position(zyn::AnimFragmentNode* node, zyn::AnimInstanceContext* c) {
    float position = 0.0f, duration = 0.0f;
    node->GetPlaybackPosition(c, query, &position, &duration);
    EXPECT_EQ(duration, kThirtyFrames);
    return position;
  }

  zyn::AnimGraph graph;
  PlacedClip clip;
  ChainSkeleton chain;
  FakeComponent component;
  zyn::FragmentData data = {};
  std::vector<zyn::AnimInstanceContext*> contexts;
  std::vector<uint32_t*> tables;
  const zyn::AnimQueryRecord query = {0, 0, -1, 0};
};

TEST_F(AnimFragment, ANonLoopingClipEndsOnceWithinAHundredthOfItsLengthAndHolds) {
  zyn::AnimFragmentNode* node = Node();
  zyn::AnimInstanceContext* c = Context();
  node->Activate(c);
  node->Start(c, {}, 0.0f);
  node->Advance(c, Step(2999.985f, 1));
  EXPECT_FLOAT_EQ(Position(node, c), 2999.985f);  // not yet within 0.01 of the end
  EXPECT_NEAR(node->GetTimeRemaining(c, query), 0.015f, 0.001f);
  // Back to 0, so the next step is measured from the start and stops 0.005 short of the end,
  // inside the tolerance; the first stopped 0.015 short, outside it.
  node->Start(c, {}, 0.0f);
  node->Advance(c, Step(2999.995f, 2));  // length - 0.005 has ended
  // An exact comparison: on ending, the clock is set to the length and does not stay at 2999.995.
  EXPECT_EQ(Position(node, c), kThirtyFrames);
  // An ended clip reports the largest float as its remaining time, not 0, so callers cannot take 0
  // as the sign of an end.
  EXPECT_EQ(node->GetTimeRemaining(c, query), zyn::kAnimTimeUnlimited);
  // Moves on after the end to show that neither the notification nor the two requests are sent a
  // second time.
  node->Advance(c, Step(100.0f, 3));
  EXPECT_EQ(component.notifications, (std::vector<uint32_t>{0, 2}));  // activated, ended once
  EXPECT_EQ(component.requests, (std::vector<uint32_t>{52, 53}));
}

TEST_F(AnimFragment, ALoopingClipRestartsAtZeroAndOneSerialMovesItOnce) {
  data.looping = 1;
  data.rate = 2.0f;
  zyn::AnimFragmentNode* node = Node();
  zyn::AnimInstanceContext* c = Context();
  // Two contexts of the same node: clock and last serial belong to the context, the node itself is
  // shared.
  zyn::AnimInstanceContext* other = Context();
  node->Activate(c);
  node->Activate(other);
  node->Advance(c, Step(1000.0f, 1));
  node->Advance(c, Step(1000.0f, 1));  // same serial: ignored
  float position = 0.0f, duration = 0.0f;
  node->GetPlaybackPosition(c, query, &position, &duration);
  EXPECT_FLOAT_EQ(position, 1000.0f);  // 2000 units of clip at rate 2
  EXPECT_FLOAT_EQ(duration, 1500.0f);
  // 600 graph units are 1200 of the clip, and 2000 + 1200 = 3200 passes 3000. The clock restarts
  // at 0 and not at the 200 left over.
  node->Advance(c, Step(600.0f, 2));  // 3200: overshoot dropped
  node->GetPlaybackPosition(c, query, &position, &duration);
  EXPECT_EQ(position, 0.0f);
  node->GetPlaybackPosition(other, query, &position, &duration);
  EXPECT_EQ(position, 0.0f);
  // Serial 1 was already used by the first context but is new to this one, so the advance counts.
  node->Advance(other, Step(100.0f, 1));
  node->GetPlaybackPosition(other, query, &position, &duration);
  EXPECT_FLOAT_EQ(position, 100.0f);  // the other instance runs on its own
  // Two activations, then a single loop: the repeated serial and the other context's advance add
  // nothing, though both contexts report to the same component.
  EXPECT_EQ(component.notifications, (std::vector<uint32_t>{0, 0, 3}));
  EXPECT_EQ(component.requests, (std::vector<uint32_t>{41}));
}

TEST_F(AnimFragment, APhaseDrivenAdvanceJumpsAndAWrapLoopsByTheHandedBit) {
  zyn::AnimFragmentNode* node = Node();  // data not looping: the advance's bit decides
  zyn::AnimInstanceContext* c = Context();
  node->Activate(c);
  using R = zyn::AnimAdvanceRecord;
  // With the jump flag the step of 0 does not matter; the clock is set to phase x length, 0.5 x
  // 3000 = 1500.
  node->Advance(c, Step(0.0f, 1, R::kJumpToPhase, 0.5f));
  EXPECT_FLOAT_EQ(Position(node, c), 1500.0f);
  node->Advance(c, Step(0.0f, 2, R::kJumpToPhase | R::kWrapped | R::kLooping, 0.25f));
  EXPECT_FLOAT_EQ(Position(node, c), 750.0f);
  // Wrapped without the looping bit counts as an end, so the end notification and both end
  // requests follow in place of the loop's.
  node->Advance(c, Step(0.0f, 3, R::kJumpToPhase | R::kWrapped, 0.1f));
  EXPECT_EQ(component.notifications, (std::vector<uint32_t>{0, 3, 2}));
  EXPECT_EQ(component.requests, (std::vector<uint32_t>{41, 52, 53}));
  // The node is already running and reads the record as it stands now. With this policy requests
  // go out only on a dominant advance, and the step below does not carry that flag.
  data.requestPolicy = 1;  // not dominant: no requests
  // The clip ended above, so it is started again before it can loop once more.
  node->Start(c, {}, 0.0f);
  node->Advance(c, Step(0.0f, 4, R::kJumpToPhase | R::kWrapped | R::kLooping, 0.2f));
  EXPECT_EQ(component.requests.size(), 3u);
}

// Four ways to have nothing to play: no animation, an index past the component's clips, a rate of
// 0 and a negative rate. Each reports the same unlimited position, length and remaining time, even
// after an advance.
TEST_F(AnimFragment, NoAnimationOrNoRateReportsTheLargestFloat) {
  const struct {
    uint16_t animation;
    float rate;
  } rows[] = {{zyn::AnimFragmentNode::kNoAnimation, 1.0f}, {7, 1.0f}, {0, 0.0f}, {0, -1.0f}};
  // One record per node, because a node keeps reading its record and the four must differ at the
  // same time.
  zyn::FragmentData rowData[4] = {};
  zyn::AnimFragmentNode* nodes[4] = {};
  for (uint32_t i = 0; i < 4; ++i) {
    rowData[i].animation = rows[i].animation;
    rowData[i].rate = rows[i].rate;
    nodes[i] = new (graph.Memory().Alloc(sizeof(zyn::AnimFragmentNode))) zyn::AnimFragmentNode(&graph, &rowData[i]);
  }
  zyn::AnimInstanceContext* c = Context();  // after every node has reserved its block
  for (uint32_t i = 0; i < 4; ++i) {
    zyn::AnimFragmentNode* node = nodes[i];
    node->Activate(c);
    node->Advance(c, Step(100.0f, 1));
    float position = 0.0f, duration = 0.0f;
    node->GetPlaybackPosition(c, query, &position, &duration);
    EXPECT_EQ(position, zyn::kAnimTimeUnlimited) << i;
    EXPECT_EQ(duration, zyn::kAnimTimeUnlimited) << i;
    EXPECT_EQ(node->GetTimeRemaining(c, query), zyn::kAnimTimeUnlimited) << i;
    node->Deactivate(c);
  }
}

TEST_F(AnimFragment, ItsPoseIsTheDecodersAtItsTimeAndTheRestPoseWithoutAClip) {
  zyn::FragmentData none = data;
  none.animation = zyn::AnimFragmentNode::kNoAnimation;
  zyn::AnimFragmentNode* node = Node();
  auto* empty = new (graph.Memory().Alloc(sizeof(zyn::AnimFragmentNode))) zyn::AnimFragmentNode(&graph, &none);
  zyn::AnimInstanceContext* c = Context();
  node->Activate(c);
  // 1250 / 100 = 12.5, the frame and fraction that the request below asks the decoder for
  // directly.
  node->Advance(c, Step(1250.0f, 1));  // frame 12, fraction 0.5
  PlacedPose out(kFragmentBones), expected(kFragmentBones);
  out.slot.Reset(0.0f);
  node->Evaluate(c, {nullptr, 1.0f, &out.slot, kFragmentBones, 0});
  expected.slot.Reset(0.0f);
  zyn::AnimDecompressRequest request = MakeRequest(clip.Clip(), kFragmentBones, 12, 0.5f);
  // The request and the map are filled by hand as this clip needs them: its single channel 0
  // drives bone 1, and the other channels stay unmapped.
  request.bonesPresent[0] = 1u << 1;
  std::vector<uint16_t> map(zyn::kMaxClipChannels, zyn::kUnmappedChannel);
  map[0] = 1;
  zyn::DecodeClipFrame(request, map.data(), chain.skeleton.GetBones(), expected.slot.Transforms(), nullptr, nullptr,
                       nullptr);
  // Bit equality, not a tolerance: node and direct call have to go through the same decode with
  // the same inputs.
  EXPECT_TRUE(SameBits(out.slot, expected.slot));
  EXPECT_TRUE(out.slot.HoldsPose());

  empty->Activate(c);
  PlacedPose rest(kFragmentBones);
  rest.slot.Reset(0.0f);
  empty->Evaluate(c, {nullptr, 1.0f, &rest.slot, kFragmentBones, 0});
  // Without a clip the slot is not left empty but gets the skeleton's rest pose, whose translation
  // is the bone's pivot.
  EXPECT_FLOAT_EQ(rest.slot.Transforms()[2].translation.x, chain.segments[2].pivot[0]);
  node->Deactivate(c);
  empty->Deactivate(c);
}

TEST_F(AnimFragment, RootMotionAddsTheDecodedRootsMovementWeightedAndMirrored) {
  packer::AnimClipWriter writer;
  writer.frameCount = 30;
  writer.rootMotion = true;
  std::vector<float> keys;
  for (int i = 0; i < 30; ++i) keys.push_back(10.0f * static_cast<float>(i));
  writer.channels.push_back({0, 0x0010, {packer::ClipCurve::Full(keys)}});  // root translation x
  PlacedClip walking(writer);
  // Replaced before the node is activated, so the walking clip is the one it plays from the start.
  component.clips[0] = &walking.Clip();
  zyn::AnimFragmentNode* node = Node();
  zyn::AnimInstanceContext* c = Context();
  node->Activate(c);
  PlacedPose out(kFragmentBones);
  // Emptied only once: both evaluations add their root movement into the same slot, and their sum
  // is what gets checked.
  out.slot.Reset(0.0f);
  node->Advance(c, Step(150.0f, 1));
  node->Evaluate(c, {nullptr, 0.5f, &out.slot, kFragmentBones, zyn::AnimEvaluateRecord::kMirrored});
  // The second evaluation may add only the movement from 150 to 250. Were it measured from 0
  // again, the sum would exceed the root's position at 250.
  node->Advance(c, Step(100.0f, 2));
  node->Evaluate(c, {nullptr, 0.5f, &out.slot, kFragmentBones, zyn::AnimEvaluateRecord::kMirrored});
  zyn::Quaternion rotation;
  zyn::Vector4 at = {};
  zyn::SampleClipRoot(&rotation, &at, walking.Clip(), 250.0f);
  // Weight 0.5 halves the movement and mirroring turns its x around, hence the factor -0.5.
  EXPECT_NEAR(out.slot.Buffer()->rootTranslation.x, -0.5f * at.x, 1e-4f);  // the moves add up to the root's
  // Guards the check above, which would also hold for a root that never moved.
  EXPECT_GT(at.x, 0.0f);
  // No time passes, so evaluating again must leave the root translation exactly as it was.
  node->Advance(c, Step(0.0f, 3));
  const float before = out.slot.Buffer()->rootTranslation.x;
  node->Evaluate(c, {nullptr, 0.5f, &out.slot, kFragmentBones, 0});
  EXPECT_EQ(out.slot.Buffer()->rootTranslation.x, before);  // no motion below the threshold
  node->Deactivate(c);
}

TEST_F(AnimFragment, AOneFrameClipFillsTheBonesItLacksOnlyWhenAsked) {
  packer::AnimClipWriter writer;  // one frame, bone 1 only
  writer.channels.push_back({1, 0x0010, {packer::ClipCurve::Constant(4.0f)}});
  PlacedClip pose(writer);
  component.clips[0] = &pose.Clip();
  zyn::AnimFragmentNode* node = Node();
  zyn::AnimInstanceContext* c = Context();
  node->Activate(c);
  PlacedPose filled(kFragmentBones);
  filled.slot.Reset(0.0f);
  // With the fill flag the bones missing from the clip get their rest pose at the record's weight:
  // half the pivot, and scale 0.5 instead of 1.
  node->Evaluate(c, {nullptr, 0.5f, &filled.slot, kFragmentBones, zyn::AnimEvaluateRecord::kFillUnanimated});
  const zyn::AnimBoneTransform& bone2 = filled.slot.Transforms()[2];
  EXPECT_FLOAT_EQ(bone2.translation.x, 0.5f * chain.segments[2].pivot[0]);
  EXPECT_FLOAT_EQ(bone2.translation.z, 0.5f * chain.segments[2].pivot[2]);
  EXPECT_FLOAT_EQ(bone2.scale.x, 0.5f);
  EXPECT_FLOAT_EQ(filled.slot.Transforms()[1].translation.x, 2.0f);  // the clip's bone: 4 x 0.5
  PlacedPose plain(kFragmentBones);
  plain.Fill(1.0f);
  plain.slot.SetHoldsPose(true);
  // Copied by value before the evaluation; a reference would compare the slot with itself.
  const zyn::AnimBoneTransform untouched = plain.slot.Transforms()[2];
  node->Evaluate(c, {nullptr, 0.5f, &plain.slot, kFragmentBones, 0});
  EXPECT_EQ(plain.slot.Transforms()[2].translation.x, untouched.translation.x);
  node->Deactivate(c);
}

// The group works both ways: an advance writes the clip's position, length and phase into it, and
// a start that asks to join takes its phase from it.
TEST_F(AnimFragment, ASyncGroupIsPublishedEachAdvanceAndJoinedAtStart) {
  data.syncGroup = 9;
  data.looping = 1;
  zyn::AnimFragmentNode* node = Node();
  zyn::AnimInstanceContext* c = Context();
  node->Activate(c);
  node->Advance(c, Step(750.0f, 1, zyn::AnimAdvanceRecord::kLooping));
  // Refers into the component's own table, so these checks have to come before the entry is
  // overwritten below.
  const zyn::SyncGroupEntry& entry = component.syncGroups.at(9);
  EXPECT_FLOAT_EQ(entry.position, 750.0f);
  EXPECT_FLOAT_EQ(entry.duration, kThirtyFrames);
  EXPECT_FLOAT_EQ(entry.phase, 0.25f);
  EXPECT_EQ(entry.flags, zyn::SyncGroupEntry::kLooping);
  // The duration of 1 is unlike the clip's, which shows that joining goes by phase: 0.5 x 3000 =
  // 1500.
  component.syncGroups[9] = {0.0f, 1.0f, 0.5f, 0};
  zyn::AnimStartRecord join = {};
  join.joinSyncGroup = 1;
  node->Start(c, join, 0.0f);
  EXPECT_FLOAT_EQ(Position(node, c), 1500.0f);  // half the clip, as the group stands
  node->Start(c, {}, 0.0f);
  EXPECT_EQ(Position(node, c), 0.0f);  // not joining: the start time counts
  node->Deactivate(c);
}

TEST_F(AnimFragment, TheRegisteredFactoryReadsTheRecordsParametersOrPlaysNothingWithout) {
  // The record refers to its parameters by a 32-bit pointer, so they are placed in the game heap
  // and not on the stack.
  auto* placed = static_cast<zyn::FragmentData*>(zyn::GameHeap().Alloc(sizeof(zyn::FragmentData), zyn::kMemMisc));
  *placed = data;
  placed->loopEvents = nullptr;
  placed->endEvents = nullptr;
  placed->loopEventCount = placed->endEventCount = 0;
  const zyn::AnimNodeFactory factory =
      zyn::AnimNodeRegistry::Get().Find(zyn::AnimNodeRegistry::KeyOf(zyn::AnimFragmentNode::kTypeName));
  ASSERT_NE(factory, nullptr);
  // Zeroed records: `without` keeps a null parameter pointer, the case in which the made node
  // plays nothing.
  zyn::AnimNodeRecord withData = {}, without = {};
  withData.parameters = zyn::Ptr32<const void>(placed);
  zyn::AnimNodeLinks playing = {}, empty = {};
  // Both nodes are made before the context, as with the nodes built by hand.
  factory(&graph.Memory(), &playing, &graph, "walk", &withData.keyOrContent);
  factory(&graph.Memory(), &empty, &graph, "none", &without.keyOrContent);
  zyn::AnimInstanceContext* c = Context();
  float position = 0.0f, duration = 0.0f;
  playing.outputs[0].node->Activate(c);
  playing.outputs[0].node->GetPlaybackPosition(c, query, &position, &duration);
  EXPECT_EQ(duration, kThirtyFrames);
  empty.outputs[0].node->Activate(c);
  empty.outputs[0].node->GetPlaybackPosition(c, query, &position, &duration);
  EXPECT_EQ(duration, zyn::kAnimTimeUnlimited);
  playing.outputs[0].node->Deactivate(c);
  empty.outputs[0].node->Deactivate(c);
  zyn::GameHeap().Free(placed);
}

namespace {

// Logs the animation-event notifications a component hears: "<payload word>" ("@other" when
// the notice names another node), the weight and the dispatch bit.
struct PostedClipEvents {
  // Keeps the clip events and drops the other notifications, so activation, loop and end do not
  // mix with the expected list. The three lists grow together: the same index means the same event
  // in each.
  void Hear(uint32_t kind, void* data) {
    if (kind != zyn::kAnimNotifyEvent) return;
    const auto& notice = *static_cast<const zyn::AnimEventNotice*>(data);
    float weight = 0.0f;
    // The notice carries the weight as the raw bits of a float in an integer word, so the bits are
    // copied and not converted.
    std::memcpy(&weight, &notice.value, sizeof(weight));
    const uint32_t words = notice.record->PayloadWords();
    posted.push_back(std::to_string(words > 0 ? notice.record->Payload()[0] : 0) +
                     (notice.node == expectedNode ? "" : "@other"));
    weights.push_back(weight);
    arguments.push_back(notice.argument);
  }
  const void* expectedNode = nullptr;
  std::vector<std::string> posted;
  std::vector<float> weights;
  std::vector<uint32_t> arguments;
};

// Events of this class ignore the frame window and are posted by the first advance after a start,
// those of the next class at deactivation.
constexpr uint16_t kStartedClass = 0x400;
constexpr uint16_t kStoppedClass = 0x800;
// An event with this bit is posted on the way through the clip's first play and left out once it
// has looped.
constexpr uint16_t kFirstPlayOnly = zyn::EventTrackRecord::kSkipWhenRequested;

// A track of one-word records {header bits, frame, payload word}, ended by the end header.
std::vector<uint32_t> TrackWords(const std::vector<std::array<uint32_t, 3>>& records) {
  std::vector<uint32_t> words;
  for (const auto& r : records) {
    zyn::EventTrackRecord head = {};
    head.header = static_cast<uint16_t>(r[0] | (1u << zyn::EventTrackRecord::kPayloadWordsShift));
    head.time = static_cast<uint16_t>(r[1]);
    head.section = zyn::EventTrackRecord::kNoSection;
    uint32_t raw[3];
    std::memcpy(raw, &head, sizeof(head));
    words.insert(words.end(), raw, raw + 3);
    words.push_back(r[2]);
  }
  words.push_back(zyn::EventTrackRecord::kEnd);
  return words;
}

}  // namespace

// Halves round up: 149 / 100 gives 1 and 150 / 100 gives 2. Negative times and NaN become frame 0,
// and too large ones stop at 2147483520, the largest float below 2^31, because converting a
// greater float to int32_t is undefined.
TEST(AnimClipEvents, ATimesFrameRoundsAndBrokenTimesStayInRange) {
  struct Row {
    float time;
    int32_t frame;
  } const rows[] = {{0.0f, 0},
                    {149.0f, 1},
                    {150.0f, 2},
                    {-250.0f, 0},
                    {std::numeric_limits<float>::quiet_NaN(), 0},
                    {-std::numeric_limits<float>::infinity(), 0},
                    {std::numeric_limits<float>::infinity(), 2147483520},
                    {1e30f, 2147483520}};
  for (const Row& row : rows) EXPECT_EQ(zyn::ClipEventFrame(row.time), row.frame) << row.time;
}

TEST_F(AnimFragment, ClipEventsFireByWindowClassPolicyAndFirstPlayThrough) {
  data.looping = 1;
  // The words are handed to the component by address, so the track has to outlive the nodes' use
  // of it. The disabled record at frame 6 lies inside a window that is played and must still stay
  // silent.
  const std::vector<uint32_t> track = TrackWords({{kStartedClass, 0, 1},
                                                  {0, 5, 5},
                                                  {kFirstPlayOnly, 12, 12},
                                                  {zyn::EventTrackRecord::kDisabled, 6, 99},
                                                  {0, 30, 30},
                                                  {kStoppedClass, 0, 2}});
  component.clipEvents.push_back({reinterpret_cast<const uint8_t*>(track.data()),
                                  static_cast<uint32_t>(track.size() * sizeof(uint32_t))});
  PostedClipEvents events;
  // Notices name the node by an untyped pointer. The cast yields the address of that base within
  // the component, which need not be the component's own.
  events.expectedNode = static_cast<zyn::AnimComponentAccess*>(&component);
  component.owner = [&events](uint32_t kind, void* data, int32_t) { events.Hear(kind, data); };
  // Destroyed before `events`, it clears the callback on every way out of the test. Otherwise the
  // callback would still refer to a dead local when the fixture destroys the contexts.
  const std::unique_ptr<void, std::function<void(void*)>> quiet(&events, [this](void*) { component.owner = nullptr; });
  using R = zyn::AnimAdvanceRecord;
  struct Row {
    uint8_t policy;
    uint8_t dominant;  // advance flag
    std::vector<std::string> expected;
  } const rows[] = {
      // start; [0, 6) frame 5; [6, 13) frame 12; loop [13, 30): the overshoot's frame 30 none;
      // after the loop frame 5 again but not the first-play-only 12; stop at deactivation.
      {0, 0, {"1", "5", "12", "1", "5", "2"}},
      {1, R::kDominant, {"1", "5", "12", "1", "5", "2"}},
      {1, 0, {}},
      {2, R::kDominant, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.policy) * 10 + row.dominant);
    events.posted.clear();
    // Set before the node is made; each row gets a new node and context, so clock and first-play
    // state start afresh.
    data.eventPolicy = row.policy;
    zyn::AnimFragmentNode* node = Node();
    zyn::AnimInstanceContext* c = Context();
    node->Activate(c);
    const uint8_t flags = static_cast<uint8_t>(row.dominant | R::kEventDispatch);
    // The advance itself posts the start event, so its weight of 0.25 and its dispatch bit show up
    // in the first notice.
    zyn::AnimAdvanceRecord first = Step(550.0f, 1, flags);  // 550 rounds to frame 6: [0, 6)
    first.weight = 0.25f;
    node->Advance(c, first);
    // 550 + 700 = 1250, which rounds to frame 13. The window begins at 6, where the last one
    // stopped, so no frame is posted twice or skipped.
    node->Advance(c, Step(700.0f, 2, row.dominant));    // [6, 13)
    node->Advance(c, Step(1800.0f, 3, row.dominant));   // to 3050: loops, window [13, 30)
    node->Start(c, {}, 0.0f);                            // started again: start events once more
    node->Advance(c, Step(600.0f, 4, row.dominant));    // [0, 6)
    node->Advance(c, Step(0.0f, 5, row.dominant));       // no movement: nothing
    node->Deactivate(c);
    EXPECT_EQ(events.posted, row.expected);
    // The silent rows have no notices to index. In the others notice 2 is frame 12 from the second
    // advance, which did not carry the dispatch bit.
    if (!row.expected.empty()) {
      EXPECT_EQ(events.weights[0], 0.25f) << "the advance's weight";
      EXPECT_EQ(events.arguments[0], R::kEventDispatch) << "the advance's dispatch bit";
      EXPECT_EQ(events.arguments[2], 0u);
    }
  }
}

TEST_F(AnimFragment, APhaseDrivenWrapFiresUpToTheEndAndNothingAfterTheWrap) {
  const std::vector<uint32_t> track =
      TrackWords({{0, 2, 2}, {0, 5, 5}, {kFirstPlayOnly, 12, 12}, {0, 20, 20}, {0, 29, 29}});
  component.clipEvents.push_back({reinterpret_cast<const uint8_t*>(track.data()),
                                  static_cast<uint32_t>(track.size() * sizeof(uint32_t))});
  PostedClipEvents events;
  events.expectedNode = static_cast<zyn::AnimComponentAccess*>(&component);
  component.owner = [&events](uint32_t kind, void* data, int32_t) { events.Hear(kind, data); };
  const std::unique_ptr<void, std::function<void(void*)>> quiet(&events, [this](void*) { component.owner = nullptr; });
  using R = zyn::AnimAdvanceRecord;
  zyn::AnimFragmentNode* node = Node();
  zyn::AnimInstanceContext* c = Context();
  node->Activate(c);
  node->Advance(c, Step(0.0f, 1, R::kJumpToPhase | R::kLooping, 0.5f));  // [0, 15)
  EXPECT_EQ(events.posted, (std::vector<std::string>{"2", "5", "12"}));
  // Phase 0.4 is frame 12, behind 15. Nothing is posted, but the clock does move back, so the next
  // window opens at 12.
  node->Advance(c, Step(0.0f, 2, R::kJumpToPhase | R::kLooping, 0.4f));  // backwards: nothing
  // Frame 12 is posted again, since the first play lasts until this wrap. The clock lands on 0.1 x
  // 30 = frame 3, and the event at frame 2 is passed over.
  node->Advance(c, Step(0.0f, 3, R::kJumpToPhase | R::kLooping | R::kWrapped, 0.1f));  // [12, 30), not [0, 3)
  EXPECT_EQ(events.posted, (std::vector<std::string>{"2", "5", "12", "12", "20", "29"}));
  // 0.45 x 30 = 13.5 rounds to 14, so frame 12 lies in the window and is held back only because
  // the clip has looped.
  node->Advance(c, Step(0.0f, 4, R::kJumpToPhase | R::kLooping, 0.45f));  // [3, 14): looped, no 12
  EXPECT_EQ(events.posted, (std::vector<std::string>{"2", "5", "12", "12", "20", "29", "5"}));
  node->Deactivate(c);
}

TEST_F(AnimFragment, ExtraTracksReachTheComponentFromMultiAndOneFrameClips) {
  packer::AnimClipWriter moving = ThirtyFrameClip();
  std::vector<float> keys;
  // Each key equals its frame number, so the value that reaches the component tells which two
  // frames were blended.
  for (int i = 0; i < 30; ++i) keys.push_back(static_cast<float>(i));
  moving.extraTracks = {{1, 2, packer::ClipCurve::Full(keys)}, {0, 4, packer::ClipCurve::Constant(3.0f)}};
  packer::AnimClipWriter still;
  still.frameCount = 1;
  still.extraTracks = {{1, 1, packer::ClipCurve::Constant(6.0f)}};
  PlacedClip movingClip(moving), stillClip(still);
  PlacedClip plain(ThirtyFrameClip());
  component.clips = {&movingClip.Clip(), &stillClip.Clip(), &plain.Clip()};
  zyn::FragmentData rows[3] = {data, data, data};
  for (uint16_t i = 0; i < 3; ++i) rows[i].animation = i;
  zyn::AnimFragmentNode* nodes[3];
  for (uint32_t i = 0; i < 3; ++i) {
    nodes[i] = new (graph.Memory().Alloc(sizeof(zyn::AnimFragmentNode))) zyn::AnimFragmentNode(&graph, &rows[i]);
  }
  zyn::AnimInstanceContext* c = Context();
  // Each node is evaluated and deactivated before the next begins, so the component's entries
  // follow the order of the clips.
  for (zyn::AnimFragmentNode* node : nodes) {
    node->Activate(c);
    node->Advance(c, Step(1250.0f, 1));  // frame 12, fraction 0.5
    PlacedPose out(kFragmentBones);
    out.slot.Reset(0.0f);
    node->Evaluate(c, {nullptr, 1.0f, &out.slot, kFragmentBones, 0});
    node->Deactivate(c);
  }
  ASSERT_EQ(component.extraTracks.size(), 2u) << "a clip without extra tracks hands none over";
  const FakeComponent::ExtraTracks& multi = component.extraTracks[0];
  // Halfway from key 11 to key 12: 11 + 0.5 = 11.5.
  EXPECT_FLOAT_EQ(multi.custom0.y, 11.5f);  // between the keys before and at frame 12
  EXPECT_EQ(multi.customMask, 0b1);
  EXPECT_FLOAT_EQ(multi.bone0.w, 3.0f);
  EXPECT_EQ(multi.boneMask, 0b1000);
  EXPECT_EQ(multi.boneCount, kFragmentBones);
  EXPECT_FALSE(multi.singleFrame);
  const FakeComponent::ExtraTracks& single = component.extraTracks[1];
  EXPECT_FLOAT_EQ(single.custom0.x, 6.0f);
  EXPECT_EQ(single.customMask, 0b1);
  EXPECT_TRUE(single.singleFrame);
}

}  // namespace test
