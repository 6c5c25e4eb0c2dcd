// Animation graph data through the load-time check and the builder: a well-formed object
// (a choice of three, written by the packer's graph writer) is placed in low memory, then
// patched by the input before its pointer words are relocated, so counts, indices, kinds,
// keys and pointers all take arbitrary values. Every graph must build or be rejected
// without a root; no crash, no hang, no access outside the object. A built graph is then
// run once for one instance (activate, start, advance, evaluate, deactivate). The objects hold
// a synchronised Blend of two Fragments playing real clips (one with extra tracks and an event
// track, one of a single frame) beside the clip queries and the transition time, end-of-state
// events, conditions of every kind of question, and a chain through the value, bone,
// root-motion, pose-modifying, flag and face-fade nodes.
// Input: 1 byte choosing the object, then patches of 3 bytes {u16 offset, u8 value}.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphSet.h"
#include "engine/anim/graph/states/AnimStateGraph.h"
#include "engine/anim/graph/pose/PoseSlot.h"
#include "engine/anim/nodes/poses/AnimBlendNode.h"
#include "engine/anim/nodes/bones/AnimBoneNodeData.h"
#include "engine/anim/nodes/poses/AnimFaceFadeNode.h"
#include "engine/anim/nodes/values/AnimFlagLogicNode.h"
#include "engine/anim/nodes/poses/AnimFragmentNode.h"
#include "engine/anim/nodes/poses/AnimHostedNode.h"
#include "engine/anim/nodes/poses/AnimHostedOverlayNode.h"
#include "engine/anim/nodes/poses/AnimPoseModifierData.h"
#include "engine/anim/nodes/bones/AnimRagdollNodes.h"
#include "engine/anim/nodes/values/AnimValueNodeData.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/instance/events/EventTracks.h"
#include "tests/engine/anim/AnimGraphTestSupport.h"
#include "tests/engine/anim/ClipTestSupport.h"

namespace {

constexpr uint16_t kPose = 101;
constexpr uint16_t kSpeed = 102;
constexpr uint32_t kEvent = 7;
constexpr uint8_t kMixInputs = 9;      // the chain's five, then the blend, two clip queries and the transition time
constexpr uint16_t kLoopingClip = 0;   // animation list rows the fake component answers
constexpr uint16_t kOneFrameClip = 1;

packer::AnimClipWriter LoopingClip() {
  packer::AnimClipWriter clip;
  clip.frameCount = 6;
  for (uint16_t bone = 0; bone < 4; ++bone) {
    clip.channels.push_back({bone, 0x0071,
                             {packer::ClipCurve::Full({0.1f, 0.2f, 0.3f, 0.2f, 0.1f, 0.0f}), packer::ClipCurve::Constant(0.5f),
                              packer::ClipCurve::Variable({0.0f, 1.0f}, {3}), packer::ClipCurve::Constant(1.0f)}});
  }
  clip.extraTracks = {{1, 2, packer::ClipCurve::Full({0, 1, 2, 3, 4, 5})}};
  return clip;
}

packer::AnimClipWriter OneFrameClip() {
  packer::AnimClipWriter clip;
  clip.frameCount = 1;
  clip.channels.push_back({1, 0x0001, {packer::ClipCurve::Constant(0.25f)}});
  return clip;
}

// Event records {header, frame, payload word}: timed, started, stopped and a script call.
std::vector<uint32_t> EventWords() {
  std::vector<uint32_t> words;
  for (const auto& [header, frame, payload] : std::vector<std::array<uint32_t, 3>>{
           {0x0000, 1, 5}, {0x0400, 0, 6}, {0x0800, 0, 7}, {0x0002, 2, 99 | 0xFFF9u << 16}}) {
    zyn::EventTrackRecord head = {};
    head.header = static_cast<uint16_t>(header | 1u << zyn::EventTrackRecord::kPayloadWordsShift);
    head.time = static_cast<uint16_t>(frame);
    uint32_t raw[3];
    std::memcpy(raw, &head, sizeof(head));
    words.insert(words.end(), raw, raw + 3);
    words.push_back(payload);
  }
  words.push_back(zyn::EventTrackRecord::kEnd);
  return words;
}

template <class Record>
packer::AnimNodeSource RecordNode(const char* name, const char* type, const Record& record) {
  packer::AnimNodeSource node{name, 0, type, 0, {}, nullptr, nullptr};
  node.parameters.resize(sizeof(Record));
  std::memcpy(node.parameters.data(), &record, sizeof(Record));
  return node;
}

packer::AnimNodeSource PlainNode(const char* name, const char* type) { return {name, 0, type, 0, {}, nullptr, nullptr}; }

/// Appends the node chain: pose source `from` through every pose-changing node into `to`'s
/// input `toPin`, fed by the value nodes.
void AddNodeChain(packer::AnimGroupSource& group, uint8_t from, uint8_t to, int16_t toPin) {
  const auto at = [&group] { return static_cast<uint8_t>(group.nodes.size()); };
  zyn::ScalarGeneratorData generator{};
  for (uint32_t i = 0; i < zyn::ScalarGeneratorData::kSamples; ++i) generator.curve[i] = 0.05f * static_cast<float>(i);
  generator.endRule = zyn::ScalarGeneratorData::kPingPong;
  generator.upper = 1.0f;
  generator.periodFrames = 2;
  const uint8_t gen = at();
  group.nodes.push_back(RecordNode("gen", "ScalarGenerator", generator));
  zyn::ScalarCurveData curve{};
  curve.xMax = 1.0f;
  curve.outputMax = 2.0f;
  const uint8_t curved = at();
  group.nodes.push_back(RecordNode("curve", "ScalarCurve", curve));
  const uint8_t combine = at();
  group.nodes.push_back(RecordNode("combine", "ScalarCombine", zyn::ScalarCombineData{0, 0, 1.0f, 2.0f}));
  const uint8_t flag = at();
  group.nodes.push_back(RecordNode("flag", "FlagLogic", zyn::FlagLogicData{zyn::FlagLogicData::kNot}));
  const uint8_t choose = at();
  group.nodes.push_back(PlainNode("choose", "ScalarSwitch"));
  const uint8_t vector = at();
  group.nodes.push_back(RecordNode("vector", "ScalarToVector", zyn::ScalarToVectorData{{1.0f, 2.0f, 3.0f}}));
  const uint8_t wind = at();
  group.nodes.push_back(RecordNode("wind", "Wind", zyn::WindNodeData{1}));
  const uint8_t subtract = at();
  group.nodes.push_back(PlainNode("subtract", "VectorSubtract"));
  const uint8_t heading = at();
  group.nodes.push_back(RecordNode("heading", "VectorHeading", zyn::VectorHeadingData{45.0f}));
  const uint8_t length = at();
  group.nodes.push_back(PlainNode("length", "VectorMagnitude"));
  const uint8_t split = at();
  group.nodes.push_back(PlainNode("split", "VectorToScalar"));
  const uint8_t boneSet = at();
  group.nodes.push_back(RecordNode("set", "BoneSet", zyn::BoneSetData{2}));
  // The pose chain.
  const uint8_t mirror = at();
  group.nodes.push_back(PlainNode("mirror", "Mirror"));
  const uint8_t modifier = at();
  group.nodes.push_back(RecordNode("modifier", "Modifier", zyn::ModifierData{1, 3, 0, 1.0f}));
  const uint8_t overlay = at();
  group.nodes.push_back(RecordNode("overlay", "OverlayPose", zyn::OverlayPoseData{0, 0, 0, {0, 0}, {}}));
  const uint8_t rotate = at();
  group.nodes.push_back(RecordNode("rotate", "ApplyRotation", zyn::ApplyBoneData{{10.0f, 0.0f, 0.0f}, 0, 1, 0, 0}));
  const uint8_t move = at();
  group.nodes.push_back(RecordNode("move", "ApplyTranslation", zyn::ApplyBoneData{{1.0f, 0.0f, 0.0f}, 0, 2, 0, 0}));
  const uint8_t bone = at();
  group.nodes.push_back(RecordNode("bone", "bonetransform", zyn::BoneTransformData{3, 0, 2}));
  const uint8_t sync = at();
  group.nodes.push_back(RecordNode("sync", "Sync", zyn::SyncNodeData{4}));
  const uint8_t face = at();
  group.nodes.push_back(RecordNode("face", "FaceFade", zyn::FaceFadeData{0.0f}));
  const uint8_t target = at();
  group.nodes.push_back(RecordNode("target", "AnimTarget", zyn::AnimTargetData{1}));
  const uint8_t previous = at();
  group.nodes.push_back(RecordNode("previous", "PreviousPose", zyn::PreviousPoseData{0}));
  const uint8_t overlaid = previous;  // the overlay's second pose
  // The hosting and ragdoll nodes: AutoHosted names hosted graph 1, past the list (a patched
  // index 0 makes the hosted graph host itself, which stops at the depth limit), the overlay
  // hosts the owner's answer (none here) over the chain.
  const uint8_t hosting = at();
  group.nodes.push_back(RecordNode("host", "HostedOverlay", zyn::HostedOverlayData{1, 0, 2.0f}));
  const uint8_t automatic = at();
  group.nodes.push_back(RecordNode("auto", "AutoHosted", zyn::AutoHostedData{1, 1}));
  const uint8_t named = at();
  group.nodes.push_back(RecordNode("named", "Hosted", zyn::HostedData{2, 1}));
  const uint8_t definition = at();
  group.nodes.push_back(RecordNode("definition", "RagdollData", zyn::RagdollDataNodeData{0}));
  const uint8_t ragdoll = at();
  group.nodes.push_back(
      RecordNode("ragdoll", "AnimDrivenRagdoll", zyn::DrivenRagdollNodeData{1, 1, {}, 1.0f, 20.0f, 0, 0.2f, 10.0f}));
  const std::vector<packer::AnimLinkSource> links = {
      {gen, 0, curved, 0},       {gen, 0, combine, 0},     {curved, 0, combine, 1},  {gen, 0, combine, 2},
      {gen, 0, choose, 0},       {curved, 0, choose, 1},   {flag, 0, choose, 2},     {combine, 0, vector, 0},
      {vector, 0, subtract, 0},  {wind, 0, subtract, 1},   {subtract, 0, heading, 0}, {wind, 0, length, 0},
      {subtract, 0, split, 0},   {from, 0, mirror, 0},     {flag, 0, mirror, 1},     {mirror, 0, modifier, 0},
      {choose, 0, modifier, 1},  {modifier, 0, overlay, 0}, {overlaid, 0, overlay, 1}, {boneSet, 0, overlay, 2},
      {gen, 0, overlay, 3},      {overlay, 0, rotate, 0},  {vector, 0, rotate, 1},   {boneSet, 0, rotate, 2},
      {rotate, 0, move, 0},      {subtract, 0, move, 1},   {move, 0, bone, 0},       {bone, 0, sync, 0},
      {sync, 0, face, 0},        {split, 1, face, 1},      {face, 0, target, 0},     {bone, 1, target, 1},
      {bone, 2, target, 2},      {heading, 0, target, 5},  {flag, 0, target, 8},     {target, 0, hosting, 0},
      {hosting, 0, to, toPin},   {automatic, 0, to, 2},    {named, 0, to, 3},        {definition, 0, ragdoll, 0},
      {hosting, 0, ragdoll, 1},  {gen, 0, ragdoll, 2},     {heading, 0, ragdoll, 4}, {ragdoll, 0, to, 4},
  };
  group.links.insert(group.links.end(), links.begin(), links.end());
}

packer::AnimStateGraphSource Nested() {
  auto group = std::make_shared<packer::AnimGroupSource>();
  group->nodes = {test::ConstantPoseRecord("a", 1.0f), test::RecorderRecord("mix", 1, kMixInputs)};
  group->inputs = {test::FloatDecl(kSpeed, 0.5f)};
  group->outputs = {test::FloatDecl(kPose, 0.0f)};
  group->links = {{0, 0, 1, 0}, {packer::kAnimGroupPins, 0, 1, 1}, {1, 0, packer::kAnimGroupPins, 0}};
  packer::AnimStateGraphSource graph;
  // A synchronised Blend of a looping clip (with extra tracks and events) and a one-frame clip,
  // weighed by a named input, into the mixer; the clip queries and the transition time beside it.
  zyn::BlendData blend{};
  blend.type = 0;
  blend.looping = 1;
  blend.speed = 1.0f;
  blend.synchronised = 1;
  blend.fallback = -1;
  packer::AnimNodeSource blendNode{"blend", 0, zyn::AnimBlendNode::kTypeName, 0, {}, nullptr, nullptr};
  blendNode.parameters.resize(sizeof(blend) + 2);
  std::memcpy(blendNode.parameters.data(), &blend, sizeof(blend));
  zyn::FragmentData fragment{};
  fragment.animation = kLoopingClip;
  fragment.looping = 1;
  fragment.rate = 1.0f;
  fragment.syncGroup = 5;
  zyn::FragmentData still{};
  still.animation = kOneFrameClip;
  still.rate = 1.0f;
  const auto at = [&group] { return static_cast<uint8_t>(group->nodes.size()); };
  const uint8_t blended = at();
  group->nodes.push_back(blendNode);
  const uint8_t walking = at();
  group->nodes.push_back(RecordNode("clip", zyn::AnimFragmentNode::kTypeName, fragment));
  const uint8_t standing = at();
  group->nodes.push_back(RecordNode("still", zyn::AnimFragmentNode::kTypeName, still));
  const uint8_t info = at();
  group->nodes.push_back(PlainNode("info", "AnimInfo"));
  const uint8_t duration = at();
  group->nodes.push_back(PlainNode("duration", "Duration"));
  const uint8_t interp = at();
  group->nodes.push_back(PlainNode("interp", "InterpTime"));
  const uint8_t empty = at();
  group->nodes.push_back(PlainNode("empty", "EmptyFragment"));
  const std::vector<packer::AnimLinkSource> clipLinks = {
      {walking, 0, blended, 0}, {standing, 0, blended, 1}, {packer::kAnimGroupPins, 0, blended, 2},
      {blended, 0, 1, 5},       {walking, 0, info, 0},      {standing, 0, duration, 0},
      {info, 2, 1, 6},          {duration, 1, 1, 7},        {empty, 0, interp, 0},
      {interp, 0, 1, 8}};
  group->links.insert(group->links.end(), clipLinks.begin(), clipLinks.end());
  // The constant pose reaches the mixer through the chain instead of straight.
  group->links.erase(group->links.begin());
  AddNodeChain(*group, 0, 1, 0);
  packer::AnimStateSource first{"s", 0, group, nullptr, {}, 0, {}, 1, {{"Ended", "text", 0}, {"", "", 1}}};
  graph.states.push_back(first);
  packer::AnimStateSource transient;
  transient.kind = 2;
  transient.assignments = {{0.0f, 3.0f, kSpeed, 1}, {0.5f, 1.0f, kSpeed, 0}};
  graph.states.push_back(transient);
  // Out of "s": on an event, or with a blend when its conditions hold and no event is handled.
  packer::AnimTransitionSource onEvent;
  onEvent.toState = 1;
  onEvent.triggerEvent = kEvent;
  packer::AnimConditionSource randomTime;
  randomTime.type = 12;
  randomTime.Put<float>(0, 0.5f).Put<float>(4, 2.0f).Put<uint8_t>(8, 3);
  packer::AnimTransitionSource timed;
  timed.toState = 1;
  timed.duration = 2.0f;
  packer::AnimConditionSource named;
  named.type = 3;
  named.Put<uint16_t>(0, kSpeed).Put<float>(4, 0.25f).Put<uint8_t>(8, 4);
  // A random-time and a named-value condition in one group, then a disabled group.
  timed.groups.resize(3);
  timed.groups[0].conditions = {randomTime, named};
  timed.groups[1].enabled = 0;
  // The instance questions: sync group, damage, network role, IK chain, anim goal, the hook.
  for (uint8_t type : {10, 16, 8, 17, 18, 19, 20}) {
    packer::AnimConditionSource condition;
    condition.type = type;
    condition.Put<uint32_t>(0, 1).Put<float>(4, 0.5f).Put<uint32_t>(8, 2).Put<uint8_t>(12, 3);
    timed.groups[2].conditions.push_back(condition);
  }
  packer::AnimTransitionSource back;
  back.fromState = 1;
  back.flags = 0x04;
  packer::AnimTransitionSource dropped;
  dropped.fromState = 255;
  graph.transitions = {onEvent, timed, back, dropped};
  return graph;
}

packer::ByteLayout Object(uint8_t choice) {
  packer::ByteLayout out;
  const uint32_t object = out.Append(packer::kAnimObjectGraphWordsEnd);
  if (choice == 0) {
    packer::WriteAnimGraphLists(out, object, {test::OneStateGraph(test::RecorderRecord("r", 1, 0), kPose)}, {}, nullptr,
                                nullptr);
  } else {
    packer::AnimStateGraphSource outer = Nested();
    outer.states.push_back(
        {"inner", 1, nullptr, std::make_shared<packer::AnimStateGraphSource>(Nested()), {}, 0, {}, 0, {}});
    const packer::AnimStateGraphSource hosted = Nested();
    packer::WriteAnimGraphLists(out, object, {outer}, {hosted}, choice == 2 ? &hosted : nullptr, nullptr);
  }
  return out;
}

/// One instance's frame through a built graph.
void RunOnce(zyn::AnimGraph* graph) {
  // Made once and kept for the whole run.
  static const test::PlacedClip* looping = new test::PlacedClip(LoopingClip());
  static const test::PlacedClip* oneFrame = new test::PlacedClip(OneFrameClip());
  static const std::vector<uint32_t> events = EventWords();
  test::FakeComponent component;
  component.clips = {&looping->Clip(), &oneFrame->Clip()};
  component.clipEvents = {{reinterpret_cast<const uint8_t*>(events.data()),
                           static_cast<uint32_t>(events.size() * sizeof(uint32_t))}};
  zyn::AnimInstanceContext* ctx = graph->CreateContext(nullptr, &component);
  zyn::IAnimGraphNode* root = graph->Root();
  root->Activate(ctx);
  root->Start(ctx, {0, 0, 1, 0}, 0.0f);
  const float step = root->GetTimeRemaining(ctx, {0, 0, 1, 0});
  root->Advance(ctx, {step < 100.0f ? step : 100.0f, 0, 0.0f, 1.0f, 1, 0x30});
  root->HandleRequest(ctx, kEvent, 0, nullptr);
  root->Advance(ctx, {300.0f, 0, 0.0f, 1.0f, 2, 0x30});
  root->GetTimeRemaining(ctx, {0, 0, 2, 0});
  constexpr uint32_t kBones = 4;
  std::vector<uint8_t> memory(zyn::PoseSlot::ExternalSize(kBones));
  zyn::PoseSlot pose;
  pose.PlaceExternal(kBones, memory.data());
  pose.Reset(1.0f);
  root->Evaluate(ctx, {nullptr, 1.0f, &pose, kBones, 0x02});
  pose.Release();
  root->Deactivate(ctx);
  zyn::AnimInstanceContext::Destroy(ctx);
  test::RecordedCalls().clear();  // the recording nodes' log would grow with every input
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  packer::ByteLayout layout = Object(data[0] % 3);
  // Patch the bytes before relocation; a patched pointer word stays a pointer word.
  for (size_t at = 1; at + 3 <= size; at += 3) {
    const uint32_t offset = (uint32_t{data[at]} | uint32_t{data[at + 1]} << 8) % layout.bytes.size();
    layout.bytes[offset] = data[at + 2];
  }
  const size_t bytes = layout.bytes.size();
  auto* base = static_cast<uint8_t*>(zyn::GameHeap().Alloc(bytes, zyn::kMemMisc));
  for (packer::RecordPointer& pointer : layout.pointers) {
    // A patched pointer word, taken as an offset into the object, is what gets relocated.
    uint32_t patched = 0;
    memcpy(&patched, layout.bytes.data() + pointer.offset, sizeof(patched));
    if (patched != 0) pointer.target = patched;
  }
  packer::RelocateRecord(layout, base);
  {
    zyn::AnimGraphSet set({base, nullptr, base, base + bytes, "fuzz"});
    for (uint8_t id = 0; id < 3; ++id) {
      if (zyn::AnimGraph* graph = set.GetGraph(id)) {
        if (graph->Root() != nullptr) {
          // A root always has output link 0.
          if (static_cast<zyn::AnimStateGraph*>(graph->Root())->OutputCount() == 0) __builtin_trap();
          RunOnce(graph);
        }
        graph->Release();
      }
    }
    if (zyn::AnimGraph* hosted = set.GetHostedGraph(0)) hosted->Release();
  }
  zyn::GameHeap().Free(base);
  return 0;
}
