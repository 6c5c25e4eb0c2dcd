/*
 * Builds the pieces that the animation graph tests share: node types registered by name, records
 * describing them, and a log of calls. A record helper packs a type name and raw parameter bytes;
 * when a graph is built, the creator registered under that name unpacks the same bytes, so the two
 * sides must agree on the layout. Logging nodes append to one list for the whole process, so
 * entries stay until a test clears them. Two further helpers assemble a one-state graph and
 * rewrite graph lists into the layout of an override record.
 */
#include "tests/engine/anim/AnimGraphTestSupport.h"

#include <cstring>
#include <string>
#include <new>

#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/pose/PoseSlot.h"

namespace test {

namespace {

// A source with one output and no inputs, so it adds the same pose whatever the clock or the
// instance.
class ConstantPoseNode : public zyn::AnimPipelineNode {
 public:
  ConstantPoseNode(zyn::AnimGraph* graph, float value) : AnimPipelineNode(graph, 1, 0, 0), value_(value) {}
  void Evaluate(zyn::AnimInstanceContext*, const zyn::AnimEvaluateRecord& record) override {
    if (record.weight < zyn::kAnimMinWeight) return;
    // The slot borrows this buffer instead of owning one, so the vector has to outlive every use
    // of the slot, up to Release below.
    std::vector<uint8_t> memory(zyn::PoseSlot::ExternalSize(record.boneCount));
    zyn::PoseSlot constant;
    constant.PlaceExternal(record.boneCount, memory.data());
    // Treats the transforms as one run of 12 floats per bone, starting at the first rotation; 4
    // bones give 48 floats. A change to the transform layout breaks this loop.
    float* floats = &constant.Transforms()[0].rotation.x;
    for (uint32_t i = 0; i < record.boneCount * 12u; ++i) floats[i] = value_;
    constant.Buffer()->rootTranslation = {value_, 0, 0, 0};
    constant.Buffer()->rootRotation = {0, 0, 0, 0};
    // Adds into what the target slot already holds, scaled by the weight: value 5 at weight 0.5
    // adds 2.5.
    record.pose->Combine(constant, nullptr, zyn::PoseSlot::kAdd, record.ranges, record.weight);
    constant.Release();
  }

 private:
  float value_;
};

// Copies the parameter bytes out with memcpy, so they need no float alignment. Without parameters
// the value stays 0.
void CreateConstantPose(zyn::AnimGraphAllocator* memory, zyn::AnimNodeLinks* links, zyn::AnimGraph* graph, const char*,
                        const uint32_t* keyField) {
  float value = 0.0f;
  if (const void* parameters = zyn::NodeParameters(keyField)) memcpy(&value, parameters, sizeof(value));
  auto* node = new (memory->Alloc(sizeof(ConstantPoseNode))) ConstantPoseNode(graph, value);
  zyn::AddNodeLinks(memory, links, node);
}

void CreateRecorder(zyn::AnimGraphAllocator* memory, zyn::AnimNodeLinks* links, zyn::AnimGraph* graph, const char* name,
                    const uint32_t* keyField) {
  // Byte 0 is the input count and byte 1 the output count, while the constructor takes outputs
  // first, hence the swapped indexes below. Without parameters the node gets one input and no
  // outputs.
  uint8_t counts[2] = {1, 0};
  if (const void* parameters = zyn::NodeParameters(keyField)) memcpy(counts, parameters, sizeof(counts));
  auto* node = new (memory->Alloc(sizeof(RecorderNode))) RecorderNode(graph, name, counts[1], counts[0]);
  zyn::AddNodeLinks(memory, links, node);
}

/// A recorder with a clock: Start sets its time (and is logged with it), Advance adds the
/// step, and it reports that time against a fixed length.
class ClockNode final : public RecorderNode {
 public:
  // The time lives in a block reserved per instance, not in a member, because several contexts can
  // run through one node.
  ClockNode(zyn::AnimGraph* graph, const char* name, float length)
      : RecorderNode(graph, name, 1, 0),
        length_(length),
        timeBlock_(graph->ReserveInstanceBlock(sizeof(float), nullptr, nullptr, "TestClock")) {}
  void Start(zyn::AnimInstanceContext* ctx, const zyn::AnimStartRecord&, float startTime) override {
    *zyn::AnimBlock<float>(ctx, timeBlock_) = startTime;
    // The cast drops the fraction, so a start at 12.7 is logged as "Start@12".
    RecordedCalls().push_back(std::string(Name()) + ":Start@" + std::to_string(static_cast<int>(startTime)));
  }
  // Moves the clock before the base class logs and forwards the call.
  void Advance(zyn::AnimInstanceContext* ctx, const zyn::AnimAdvanceRecord& record) override {
    *zyn::AnimBlock<float>(ctx, timeBlock_) += record.step;
    RecorderNode::Advance(ctx, record);
  }
  // Reports the raw sum of start time and steps; it is neither wrapped nor clamped, so the
  // position can pass the length.
  void GetPlaybackPosition(zyn::AnimInstanceContext* ctx, const zyn::AnimQueryRecord&, float* position,
                           float* length) override {
    *position = *zyn::AnimBlock<float>(ctx, timeBlock_);
    *length = length_;
  }

 private:
  float length_;
  uint32_t timeBlock_;
};

void CreateClock(zyn::AnimGraphAllocator* memory, zyn::AnimNodeLinks* links, zyn::AnimGraph* graph, const char* name,
                 const uint32_t* keyField) {
  float length = 0.0f;
  if (const void* parameters = zyn::NodeParameters(keyField)) memcpy(&length, parameters, sizeof(length));
  auto* node = new (memory->Alloc(sizeof(ClockNode))) ClockNode(graph, name, length);
  zyn::AddNodeLinks(memory, links, node);
}

// These objects register the creators during static initialization, so no test has to call a setup
// function.
const zyn::AnimNodeRegistrar kConstantPose(kConstantPoseType, &CreateConstantPose);
const zyn::AnimNodeRegistrar kClock(kClockType, &CreateClock);
const zyn::AnimNodeRegistrar kRecorder(kRecorderType, &CreateRecorder);

}  // namespace

// The list is created on first use, so it exists however early a caller asks. The reference is
// mutable, which lets tests clear it.
std::vector<std::string>& RecordedCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// Keeps the pointer, not a copy, so the name must outlive the node. A null name becomes "" because
// the logging builds a std::string from it.
RecorderNode::RecorderNode(zyn::AnimGraph* graph, const char* name, uint32_t outputs, uint32_t inputs)
    : AnimPipelineNode(graph, outputs, inputs, 0), name_(name != nullptr ? name : "") {}

// Logs before forwarding, as the other overrides do, so a node's entry precedes those its inputs
// add during the forwarded call.
void RecorderNode::Activate(zyn::AnimInstanceContext* ctx) {
  RecordedCalls().push_back(std::string(name_) + ":Activate");
  AnimPipelineNode::Activate(ctx);
}

void RecorderNode::Deactivate(zyn::AnimInstanceContext* ctx) {
  RecordedCalls().push_back(std::string(name_) + ":Deactivate");
  AnimPipelineNode::Deactivate(ctx);
}

void RecorderNode::Advance(zyn::AnimInstanceContext* ctx, const zyn::AnimAdvanceRecord& record) {
  RecordedCalls().push_back(std::string(name_) + ":Advance");
  AnimPipelineNode::Advance(ctx, record);
}

void RecorderNode::Evaluate(zyn::AnimInstanceContext* ctx, const zyn::AnimEvaluateRecord& record) {
  RecordedCalls().push_back(std::string(name_) + ":Evaluate");
  AnimPipelineNode::Evaluate(ctx, record);
}

packer::AnimNodeSource RecorderRecord(const std::string& name, uint8_t outputs, uint8_t inputs) {
  packer::AnimNodeSource node;
  node.name = name;
  node.typeName = kRecorderType;
  // Inputs come first, the reverse of the argument order, to match CreateRecorder: one output and
  // two inputs give {2, 1, 0, 0}.
  node.parameters = {inputs, outputs, 0, 0};
  return node;
}

packer::AnimNodeSource ClockRecord(const std::string& name, float length) {
  packer::AnimNodeSource node;
  node.name = name;
  node.typeName = kClockType;
  node.parameters.resize(4);
  memcpy(node.parameters.data(), &length, sizeof(length));
  return node;
}

packer::AnimNodeSource ConstantPoseRecord(const std::string& name, float value) {
  packer::AnimNodeSource node;
  node.name = name;
  node.typeName = kConstantPoseType;
  node.parameters.resize(4);
  memcpy(node.parameters.data(), &value, sizeof(value));
  return node;
}

// Marks the declaration as kind 1 and stores the value's bit pattern at the start of the payload.
packer::AnimValueDeclSource FloatDecl(uint16_t pinName, float value, uint16_t boundName) {
  packer::AnimValueDeclSource decl;
  decl.pinName = pinName;
  decl.boundName = boundName;
  decl.kind = 1;
  memcpy(&decl.payload[0], &value, sizeof(value));
  return decl;
}

uint32_t WriteOverrideRecord(packer::ByteLayout& out, const std::vector<packer::AnimStateGraphSource>& regular,
                             const std::vector<packer::AnimStateGraphSource>& hosted) {
  // The override record keeps the object data's graph words at its own offsets: write them
  // into a scratch object header, then move the words (and their pointers) across.
  const uint32_t scratch = out.Append(packer::kAnimObjectGraphWordsEnd);
  packer::WriteAnimGraphLists(out, scratch, regular, hosted, nullptr, nullptr);
  const uint32_t record = out.Append(zyn::AnimGraphSet::kOverrideRecordBytes);
  const std::pair<uint32_t, uint32_t> moved[] = {
      {zyn::AnimGraphSet::kObjectRegularCount, zyn::AnimGraphSet::kOverrideRegularCount},
      {zyn::AnimGraphSet::kObjectRegularList, zyn::AnimGraphSet::kOverrideRegularList},
      {zyn::AnimGraphSet::kObjectHostedCount, zyn::AnimGraphSet::kOverrideHostedCount},
      {zyn::AnimGraphSet::kObjectHostedList, zyn::AnimGraphSet::kOverrideHostedList}};
  for (const auto& [from, to] : moved) {
    uint32_t word = 0;
    memcpy(&word, out.bytes.data() + scratch + from, sizeof(word));
    out.Put<uint32_t>(record + to, word);
    // A pointer word is relocated through its entry in this list, so the entry has to follow the
    // word; otherwise relocation would patch the scratch header and leave the record with a bare
    // offset. A word without an entry matches nothing here.
    for (packer::RecordPointer& pointer : out.pointers) {
      if (pointer.offset == scratch + from) pointer.offset = record + to;
    }
  }
  return record;
}

packer::AnimStateGraphSource OneStateGraph(const packer::AnimNodeSource& node, uint16_t outputName) {
  auto group = std::make_shared<packer::AnimGroupSource>();
  group->nodes.push_back(node);
  group->outputs.push_back(FloatDecl(outputName, 0.0f));
  // Reads as source node, source pin, target node, target pin: output 0 of node 0 feeds the
  // group's own pin 0.
  group->links.push_back({0, 0, packer::kAnimGroupPins, 0});
  packer::AnimStateGraphSource graph;
  packer::AnimStateSource state;
  state.name = "only";
  state.kind = 0;
  state.group = group;
  graph.states.push_back(state);
  return graph;
}

}  // namespace test
