/*
 * Owns a tree's flattened nodes and the reference slots of its leaf records, in arrays that share
 * one node index. Build picks the placements whose records have a box, has the tree laid out and
 * passes the nodes to CopyNodes, which attaches the records. SetLodTree has to follow, as it needs
 * the leaf placements and CopyNodes starts from fresh slots. Teardown takes two steps: Release
 * gives back the render references, the destructor the owner references.
 */
#include "engine/render/world/ImfTree.h"

#include <cstring>

#include "engine/render/world/ImfFrameSteps.h"
#include "engine/render/world/ImfTreeBuild.h"
#include "engine/render/world/ImfTreeInstance.h"

namespace zyn {
namespace {

constexpr uint32_t kNoPlacement = 0xFFFFFFFFu;
uint32_t g_liveTrees = 0;
uint32_t g_builtTrees = 0;

}  // namespace

IMFTree::IMFTree(BoundsCallback boundsCallback, void* user) : boundsUser_(user), boundsCallback_(boundsCallback) {
  ++g_liveTrees;
}

IMFTree::~IMFTree() {
  ClearSlots();
  SetLodTree(nullptr);
  --g_liveTrees;
}

uint32_t IMFTree::LiveCount() { return g_liveTrees; }
uint32_t IMFTree::BuiltCount() { return g_builtTrees; }

void IMFTree::Release() {
  // The slots keep their record pointers here, since the destructor still needs them to give back
  // the owner references.
  for (IMFRefSlot& slot : slots_)
    if (slot.record != nullptr) slot.record->ReleaseRender();
  QueueRelease();
}

IRenderTerrainInstance* IMFTree::CreateTreeInstance(CommonRenderDevice* device) {
  // Where the frame steps run, walks wait for their scene's end and levelled records are
  // drawn instanced; elsewhere the walk runs at once.
  const bool defer = device != nullptr && device == ImfFrameStepsDevice();
  return new IMFTreeInstance(this, defer ? &DeferImfWalk : nullptr, device);
}

void IMFTree::ClearSlots() {
  // Release already dropped the render references: only the owner ones are left.
  for (IMFRefSlot& slot : slots_) {
    IMFRecord* record = slot.record;
    // Init forgets the record without releasing it; Clear would take off a second render
    // reference, one that another slot may hold.
    slot.Init();
    if (record != nullptr) record->ReleaseOwner();
  }
  slots_.clear();
}

bool IMFTree::Build(const IMFPlacement* placements, uint32_t placementCount, const uint32_t* selected,
                    uint32_t count) {
  std::vector<IMFBuild::Item> items;
  items.reserve(count);
  // Indices past the placements are skipped, and a null array leaves no items, which makes
  // BuildTree fail before any member has changed.
  for (uint32_t i = 0; i < count && placements != nullptr && selected != nullptr; ++i) {
    if (selected[i] >= placementCount) continue;
    IMFRecord* record = placements[selected[i]].record;
    IMFBuild::Item item = {};
    // A record without a box cannot be culled or placed in the tree: it is left out.
    if (record == nullptr || !record->ComputeBounds(&item.box, &item.bounds)) continue;
    for (int a = 0; a < 3; ++a) item.centre[a] = (item.bounds.minimum[a] + item.bounds.maximum[a]) * 0.5f;
    item.record = record;
    item.index = selected[i];
    items.push_back(item);
  }
  IMFBuild::FlatTree flat;
  if (!IMFBuild::BuildTree(items, &flat)) return false;
  std::vector<IMFRecord*> records(flat.nodes.size(), nullptr);
  leafPlacements_.assign(flat.nodes.size(), kNoPlacement);
  for (size_t n = 0; n < flat.nodes.size(); ++n) {
    if (flat.leafItems[n] == IMFBuild::FlatTree::kNoItem) continue;
    // leafItems counts in items, where skipped placements leave no gap: with 4 and 9 selected and
    // 4 without a box, item 0 is placement 9.
    records[n] = items[flat.leafItems[n]].record;
    leafPlacements_[n] = items[flat.leafItems[n]].index;
  }
  // CopyNodes resets leafPlacements_, so the mapping is saved across the call.
  const std::vector<uint32_t> placementsOfLeaves = leafPlacements_;
  CopyNodes(flat.nodes.data(), records.data(), static_cast<uint32_t>(flat.nodes.size()));
  leafPlacements_ = placementsOfLeaves;
  ++g_builtTrees;
  return true;
}

void IMFTree::CopyNodes(const TerrainNode* nodes, IMFRecord* const* records, uint32_t count) {
  for (IMFRefSlot& slot : slots_) slot.Clear();
  slots_.assign(count, IMFRefSlot{});
  nodes_.assign(nodes, nodes + count);
  leafRecords_.assign(records, records + count);
  leafPlacements_.assign(count, kNoPlacement);
  for (uint32_t n = 0; n < count; ++n) {
    slots_[n].Init();
    IMFRecord* record = leafRecords_[n];
    if (record == nullptr || !IMFBuild::IsLeafNode(nodes_[n])) continue;
    slots_[n].Attach(record);
    // The pointer holds because slots_ already has its full size. A record selected twice has
    // references from both slots but points at the later one.
    record->slot = &slots_[n];
  }
}

void IMFTree::SetLodTree(std::unique_ptr<IMFLodTree> tree) {
  lodTree_ = std::move(tree);
  for (size_t n = 0; n < slots_.size(); ++n) {
    const uint32_t placement = n < leafPlacements_.size() ? leafPlacements_[n] : kNoPlacement;
    // Nodes given straight to CopyNodes have no placement, so their slots get no weight.
    slots_[n].weightIndex = lodTree_ != nullptr && placement != kNoPlacement ? lodTree_->NodeOfPlacement(placement)
                                                                            : IMFRefSlot::kNoWeight;
  }
}

bool IMFTree::GetBounds(IMFBounds* out) const {
  if (boundsCallback_ != nullptr) {
    boundsCallback_(boundsUser_, out);
    return true;
  }
  if (nodes_.empty()) {
    *out = IMFBounds{};
    return false;
  }
  BoxToBounds(nodes_.front().box, out);
  return true;
}

void IMFTree::ShiftNodes(const Vector4& offset) {
  // Just the culling boxes move; the records' matrices and the callback's bounds stay as they are.
  for (TerrainNode& node : nodes_) {
    // The centre's fourth word packs the node's sizes: only x, y and z move.
    node.box.centre.x += offset.x;
    node.box.centre.y += offset.y;
    node.box.centre.z += offset.z;
  }
}

}  // namespace zyn
