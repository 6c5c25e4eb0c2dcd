/*
 * Draws one placed tree by walking its preorder node array and sending each visible leaf's record
 * to the record drawer or the instanced list. Draw fills a context in the device's frame memory,
 * then the veto callback decides whether Walk runs at once or the context is queued on a
 * process-wide walk list. A deferred run queues its walks first, then takes the list with
 * TakeDeferredImfWalks and hands it to WalkDeferred. Walk and DrawLeaf read the context's light
 * words and weights, and the free functions turn a node's words into light masks, light lists and
 * finished draw arguments.
 */
#include "engine/render/world/ImfTreeInstance.h"

#include <algorithm>
#include <new>

#include "engine/render/device/CommonRenderDevice.h"
#include "engine/render/models/CommonRenderModelInstance.h"
#include "engine/render/scene/CommonScene.h"
#include "engine/render/world/ImfTree.h"
#include "engine/render/world/ImfTreeBuild.h"
#include "engine/render/world/InstancedDrawList.h"

namespace zyn {
namespace {

constexpr uint32_t kFrameMemoryTag = 0;
constexpr uint32_t kMaskBits = 64;
constexpr uint32_t kWordMask = (1u << IMFDrawContext::kWordLights) - 1;
// With 12 lights in the first word this is 0x0FFF, which keeps the flag bits 12 and 13 from being
// read as lights.
constexpr uint32_t kFirstWordMask = (1u << IMFDrawContext::kFirstWordLights) - 1;
constexpr uint32_t kFourBits = 0xF;
/// The distance factor the tree's weights take beside the process-wide one.
constexpr float kSceneDistanceFactor = 1.0f;

// Raised by the constructor and lowered by the destructor, so an instance whose release is only
// queued still counts.
uint32_t g_liveInstances = 0;

// A singly linked queue that owns nothing: its nodes are in frame memory and are never freed here.
// Head and tail are both null when it is empty.
struct DeferredWalks {
  IMFWalkNode* head = nullptr;
  IMFWalkNode* tail = nullptr;
};

DeferredWalks& Walks() {
  static DeferredWalks walks;
  return walks;
}

// Null words stay null, which callers take as fully visible with every light. The index is widened
// to size_t before the multiplication so that it can't wrap at 32 bits.
const uint16_t* WordsOf(const IMFDrawContext& context, uint32_t node) {
  return context.nodeWords != nullptr ? context.nodeWords + size_t{node} * IMFDrawContext::kNodeWords : nullptr;
}

// Light 70, for example, lands in masks[1] at bit 6. Two masks hold 128 bits, so the index must
// stay below that.
void SetBit(uint64_t masks[2], uint32_t light) { masks[light / kMaskBits] |= uint64_t{1} << (light % kMaskBits); }

}  // namespace

// Both masks are cleared first, so the caller may pass uninitialised storage. Lights past
// kImfMaxLights are ignored.
void BuildLightMasks(const uint16_t* nodeWords, uint32_t node, uint32_t lightCount, uint64_t masks[2]) {
  masks[0] = masks[1] = 0;
  lightCount = std::min(lightCount, kImfMaxLights);
  if (nodeWords == nullptr) {
    for (uint32_t light = 0; light < lightCount; ++light) SetBit(masks, light);
    return;
  }
  const uint16_t* words = nodeWords + size_t{node} * IMFDrawContext::kNodeWords;
  for (uint32_t light = 0; light < lightCount; ++light) {
    bool set = false;
    if (light < IMFDrawContext::kFirstWordLights) {
      set = (words[0] & kFirstWordMask) >> light & 1u;
    } else {
      const uint32_t rest = light - IMFDrawContext::kFirstWordLights;
      // Light 30 gives rest 18, so it is read from word 2, bit 2.
      set = (words[1 + rest / IMFDrawContext::kWordLights] & kWordMask) >> (rest % IMFDrawContext::kWordLights) & 1u;
    }
    if (set) SetBit(masks, light);
  }
}

// Keeps the lights' order and packs them without gaps. The out array needs room for as many lights
// as have their bits set, at most kImfMaxLights.
uint32_t GatherLights(IRenderLight* const* lights, uint32_t lightCount, const uint64_t masks[2], IRenderLight** out) {
  uint32_t count = 0;
  lightCount = std::min(lightCount, kImfMaxLights);
  for (uint32_t light = 0; light < lightCount; ++light)
    if ((masks[light / kMaskBits] >> (light % kMaskBits) & 1u) != 0) out[count++] = lights[light];
  return count;
}

// Compares by pointer, so merging {B, C} into {A, B} gives {A, B, C} and returns 3. Once the array
// is full the remaining lights are dropped silently.
uint32_t MergeLights(IRenderLight** merged, uint32_t count, IRenderLight* const* lights, uint32_t lightCount) {
  for (uint32_t i = 0; i < lightCount && count < kImfMaxLights; ++i) {
    if (std::find(merged, merged + count, lights[i]) == merged + count) merged[count++] = lights[i];
  }
  return count;
}

// The tests that can reject the record come before any write, so on false both lightStore and out
// are untouched. On true, out points into lightStore and at the record, and both must outlive its
// use.
bool PrepareImfRecordDraw(const IMFRecord& record, const IMFDrawContext& context, uint32_t node, float weight,
                          IRenderLight** lightStore, IMFRecordDraw* out) {
  if (!record.CanDraw()) return false;
  const uint16_t* words = WordsOf(context, node);
  const bool bit13 = words != nullptr && (words[0] & IMFDrawContext::kBit13) != 0;
  uint8_t fourBit = words != nullptr ? static_cast<uint8_t>(words[1] >> IMFDrawContext::kFourBitShift & kFourBits) : 0;
  // Only records with flag a may draw on a bit 13 node or carry the node's four-bit value; for the
  // others that value is forced to zero.
  if ((record.flags & IMFRecord::kFlagA) == 0) {
    if (bit13) return false;
    fourBit = 0;
  }
  if (context.shadowView != 0 && (record.flags & IMFRecord::kFlagB) == 0) return false;
  uint64_t masks[2];
  BuildLightMasks(context.nodeWords, node, context.lightCount, masks);
  const uint32_t lightCount = GatherLights(context.lights, context.lightCount, masks, lightStore);
  // Records of flagged slots cast shadows for the lights that reach them.
  const bool shadows = record.slot != nullptr && record.slot->flag != 0;
  *out = IMFRecordDraw{};
  out->record = &record;
  out->model = record.model;
  out->scene = context.scene;
  // The record's matrix is relative to the tree, so it is combined with the instance's matrix held
  // in the context.
  MatrixMultiply(&out->world, context.world, record.world);
  out->lights = lightStore;
  out->lightCount = lightCount;
  out->shadowLights = shadows ? lightStore : nullptr;
  out->shadowLightCount = shadows ? lightCount : 0;
  out->weight = weight;
  out->bit13 = bit13;
  out->fourBitValue = fourBit;
  out->deferred = context.deferred != 0;
  return true;
}

void DrawImfRecord(const IMFRecord& record, const IMFDrawContext& context, uint32_t node, float weight) {
  // The draw's light pointers refer to this stack array and are valid only until this function
  // returns.
  IRenderLight* lights[kImfMaxLights];
  IMFRecordDraw draw;
  if (PrepareImfRecordDraw(record, context, node, weight, lights, &draw)) GetImfRecordDrawer().DrawRecord(draw);
}

// Matches the veto callback: false tells Draw that the walk is queued, true that it must run now.
bool DeferImfWalk(IMFTreeInstance* instance, IMFDrawContext* context, void* device) {
  auto* renderDevice = static_cast<CommonRenderDevice*>(device);
  void* memory = renderDevice != nullptr ? renderDevice->AllocFrame(sizeof(IMFWalkNode), kFrameMemoryTag) : nullptr;
  // Without room for the walk's node the walk runs at once rather than being lost.
  if (memory == nullptr) return true;
  RequeueDeferredImfWalk(new (memory) IMFWalkNode{context, instance, nullptr});
  return false;
}

// Clears the walk's next pointer, so code that goes through a taken list must read next before
// requeueing a node.
void RequeueDeferredImfWalk(IMFWalkNode* walk) {
  DeferredWalks& walks = Walks();
  walk->next = nullptr;
  (walks.tail != nullptr ? walks.tail->next : walks.head) = walk;
  walks.tail = walk;
}

IMFWalkNode* TakeDeferredImfWalks() {
  DeferredWalks& walks = Walks();
  IMFWalkNode* list = walks.head;
  // Head and tail are reset together; a tail left behind would make the next queued walk join the
  // list just handed out.
  walks = DeferredWalks{};
  return list;
}

IMFTreeInstance::IMFTreeInstance(IMFTree* tree, VetoCallback veto, CommonRenderDevice* device)
    : tree_(tree), veto_(veto), device_(device) {
  world_.SetIdentity();
  ++g_liveInstances;
}

IMFTreeInstance::~IMFTreeInstance() { --g_liveInstances; }

uint32_t IMFTreeInstance::LiveCount() { return g_liveInstances; }

void IMFTreeInstance::Release() { QueueRelease(); }

IRenderTerrain* IMFTreeInstance::GetTerrain() const { return tree_; }

void IMFTreeInstance::SetMatrix(const Matrix* matrix) {
  if (matrix != nullptr) {
    world_ = *matrix;
  } else {
    world_.SetIdentity();
  }
}

// A rotation can turn a local minimum into a maximum, so all eight corners are transformed rather
// than just the two extremes.
bool IMFTreeInstance::GetBounds(IMFBounds* out) const {
  IMFBounds local;
  if (tree_ == nullptr || !tree_->GetBounds(&local)) {
    *out = IMFBounds{};
    return false;
  }
  // The eight corners through the matrix, bounded again.
  for (int a = 0; a < 3; ++a) {
    // The range starts inverted, so the first corner replaces both ends.
    out->minimum[a] = 3.4028235e38f;
    out->maximum[a] = -3.4028235e38f;
  }
  for (uint32_t corner = 0; corner < 8; ++corner) {
    // Each bit of the corner number picks one axis: corner 5 (binary 101) takes maximum x, minimum
    // y and maximum z.
    const Vector3 local3 = {(corner & 1u) != 0 ? local.maximum[0] : local.minimum[0],
                            (corner & 2u) != 0 ? local.maximum[1] : local.minimum[1],
                            (corner & 4u) != 0 ? local.maximum[2] : local.minimum[2], 1.0f};
    const Vector3 placed = TransformPoint(local3, world_);
    const float lanes[3] = {placed.x, placed.y, placed.z};
    for (int a = 0; a < 3; ++a) {
      out->minimum[a] = std::min(out->minimum[a], lanes[a]);
      out->maximum[a] = std::max(out->maximum[a], lanes[a]);
    }
  }
  return true;
}

// The node is identified by its address, which must lie inside this tree's node array. Null, an
// address out of range, or a leaf without a drawable record captures nothing.
void IMFTreeInstance::CaptureNode(CapturedModel* model, const void* node) {
  if (tree_ == nullptr || node == nullptr || tree_->GetNodeCount() == 0) return;
  const auto* first = tree_->Nodes();
  const auto* at = static_cast<const TerrainNode*>(node);
  if (at < first || at >= first + tree_->GetNodeCount()) return;
  const IMFRecord* record = tree_->LeafRecord(static_cast<uint32_t>(at - first));
  if (record == nullptr || !record->CanDraw()) return;
  Matrix world;
  MatrixMultiply(&world, world_, record->world);
  record->model->Capture(model, world);
}

void IMFTreeInstance::Draw(const TerrainDrawArgs& args) {
  const auto* lights = reinterpret_cast<IRenderLight* const*>(args.words[TerrainDrawArgs::kLightsArg]);
  const auto count = static_cast<uint32_t>(args.words[TerrainDrawArgs::kLightCountArg]);
  const auto* words = reinterpret_cast<const uint16_t*>(args.words[TerrainDrawArgs::kNodeLightMasksArg]);
  // A null light pointer forces the count to zero, whatever count the arguments carry.
  Draw(lights, lights != nullptr ? count : 0, nullptr, words, false);
}

void IMFTreeInstance::Draw(IRenderLight* const* lights, uint32_t lightCount, const void* /*unused*/,
                           const uint16_t* nodeWords, bool testAll) {
  if (tree_ == nullptr || !tree_->IsEnabled() || device_ == nullptr || tree_->GetNodeCount() == 0) return;
  void* memory = device_->AllocFrame(sizeof(IMFDrawContext), kFrameMemoryTag);
  // The level tree is the tree's current one: the tree may be given another after this
  // instance was made.
  const IMFLodTree* lodTree = tree_->GetLodTree();
  // The count is kept in the context so that Walk can tell whether the weights still fit the level
  // tree of that moment.
  const uint32_t weightCount = lodTree != nullptr ? lodTree->GetCount() : 0;
  float* weights = weightCount != 0 ? static_cast<float*>(device_->AllocFrame(
                                          weightCount * static_cast<uint32_t>(sizeof(float)), kFrameMemoryTag))
                                    : nullptr;
  // If either allocation fails, this draw is skipped whole.
  if (memory == nullptr || (weightCount != 0 && weights == nullptr)) return;
  auto* context = new (memory) IMFDrawContext{};
  context->world = world_;
  // Set before the callback runs, because a queued context is walked later with this value. It is
  // cleared below only when the walk runs at once.
  context->deferred = 1;
  context->frameIndex = device_->GetFrameIndex();
  context->scene = device_->GetCurrentScene();
  context->camera = {0.0f, 0.0f, 0.0f, 0.0f};
  if (context->scene != nullptr) context->scene->GetCameraPosition(&context->camera);
  // A scene of another type, or none, gives null here and so counts as no shadow view.
  const auto* common = dynamic_cast<const CommonScene*>(context->scene);
  context->shadowView = common != nullptr && (common->GetFlags() & IMFDrawContext::kShadowViewSceneFlag) != 0;
  context->lightCount = lights != nullptr ? std::min(lightCount, kImfMaxLights) : 0;
  std::copy_n(lights, context->lightCount, context->lights);
  context->nodeWords = nodeWords;
  context->testAll = testAll ? 1 : 0;
  context->weights = weights;
  context->weightCount = weightCount;
  context->instance = this;
  // The context must be complete by now, since the callback may store its address and return
  // false.
  if (veto_ != nullptr && !veto_(this, context, device_)) return;
  context->deferred = 0;
  Walk(context);
}

void IMFTreeInstance::WalkDeferred(IMFWalkNode* list) {
  // The next pointer is read after the walk, so the nodes' frame memory must last until the whole
  // list is done.
  for (IMFWalkNode* walk = list; walk != nullptr; walk = walk->next) walk->instance->Walk(walk->context);
}

void IMFTreeInstance::Walk(IMFDrawContext* context) {
  // Stays set after the walk, so GetCurrentContext names the last context walked, which lives no
  // longer than its frame memory.
  current_ = context;
  const IMFLodTree* lodTree = tree_->GetLodTree();
  // A level tree given to the tree after the draw took its weights' room does not fit them:
  // the walk then draws without weights.
  if (lodTree == nullptr || lodTree->GetCount() != context->weightCount) context->weights = nullptr;
  if (context->weights != nullptr) {
    const Vector3 place = world_.GetTranslation();
    const Vector4 offset = {context->camera.x - place.x, context->camera.y - place.y, context->camera.z - place.z,
                            0.0f};
    lodTree->ComputeWeights(offset, kSceneDistanceFactor, context->weights);
  }
  const TerrainNode* nodes = tree_->Nodes();
  const uint32_t count = tree_->GetNodeCount();
  for (uint32_t node = 0; node < count;) {
    const uint16_t* words = WordsOf(*context, node);
    const bool fullyVisible = words == nullptr || (words[0] & IMFDrawContext::kFullyVisibleBit) != 0;
    // With testAll set, even fully visible nodes go through the light test below.
    if (fullyVisible && context->testAll == 0) {
      if (IMFBuild::IsLeafNode(nodes[node])) DrawLeaf(*context, node);
      ++node;
      continue;
    }
    // Tested: a node no light reaches takes its subtree with it.
    uint64_t masks[2];
    BuildLightMasks(context->nodeWords, node, context->lightCount, masks);
    // An inner node's bits must cover every light of its subtree, or lit descendants are lost.
    // With no lights, every tested node is skipped.
    if ((masks[0] | masks[1]) == 0) {
      // A node 4 with subtree size 3 continues at 7. The minimum of 1 keeps the loop moving if a
      // size is zero.
      node += std::max<uint32_t>(nodes[node].SubtreeSize(), 1);
      continue;
    }
    // Tested leaves need a flagged slot as well as a light, unlike the leaves on the fully visible
    // path.
    if (IMFBuild::IsLeafNode(nodes[node]) && tree_->Slot(node).flag != 0) DrawLeaf(*context, node);
    ++node;
  }
}

void IMFTreeInstance::DrawLeaf(IMFDrawContext& context, uint32_t node) {
  const IMFRefSlot& slot = tree_->Slot(node);
  IMFRecord* record = slot.record;
  if (record == nullptr || !record->CanDraw()) return;
  float weight = 1.0f;
  // A negative or out of range index, or missing weights, leaves the weight at 1, so the record is
  // drawn in full.
  if (slot.weightIndex >= 0 && static_cast<uint32_t>(slot.weightIndex) < context.weightCount &&
      context.weights != nullptr)
    weight = context.weights[slot.weightIndex];
  // A zero weight means this level is not shown, so nothing is drawn or queued.
  if (weight == 0.0f) return;
  const CommonRenderModel* model = record->model->GetModel();
  if (model != nullptr && model->GetLevelCount() > 1 && context.deferred != 0) {
    // The list receives the context's address, which is why the context is in frame memory and not
    // on the stack.
    GetInstancedDrawList().Add(record, &context, node, weight);
    return;
  }
  DrawImfRecord(*record, context, node, weight);
}

}  // namespace zyn
