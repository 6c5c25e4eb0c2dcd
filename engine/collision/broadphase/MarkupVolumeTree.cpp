/*
 * Indexes boxes in a binary tree so that box queries and segment clips visit only the branches
 * they touch. A volume holds the exact box, its element holds the looser box used by the tree, and
 * a leaf node refers back to the element's item. New and moved volumes wait in one queue, which
 * Update drains either leaf by leaf or through a complete rebuild. Both routes also refresh the
 * overlap lists, whose links come from a fixed pool. Create has to run before volumes can be
 * added, and queries see a new volume only once an Update has given it a leaf.
 */
#include "engine/collision/broadphase/MarkupVolumeTree.h"

#include <algorithm>
#include <utility>

#include "engine/collision/broadphase/DynamicTree.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/time/Clock.h"

namespace zyn {
namespace {

/// How far a fat box reaches beyond the exact one, per side, as a share of the extent.
constexpr float kFatMargin = 0.1f;
/// Partitions tried on successive axes before a build splits off one element.
constexpr int kPartitionAttempts = 3;

// An inverted box, the neutral start for a union: the first box merged in replaces all six limits.
// Free elements are also parked on it.
Aabb EmptyBox() {
  Aabb box;
  box.minimum = vec::Make(kMaxFloat, kMaxFloat, kMaxFloat);
  box.maximum = vec::Make(-kMaxFloat, -kMaxFloat, -kMaxFloat);
  return box;
}

// Exact comparison is intended, since RefitUpwards only asks whether anything changed at all. The
// fourth lane is ignored.
bool SameExtent(const Aabb& a, const Aabb& b) {
  return a.minimum.x == b.minimum.x && a.minimum.y == b.minimum.y && a.minimum.z == b.minimum.z &&
         a.maximum.x == b.maximum.x && a.maximum.y == b.maximum.y && a.maximum.z == b.maximum.z;
}

// Touching faces count as contained, so a volume that moves exactly up to the edge of its fat box
// keeps its leaf.
bool Contains(const Aabb& outer, const Aabb& inner) {
  return outer.minimum.x <= inner.minimum.x && outer.minimum.y <= inner.minimum.y &&
         outer.minimum.z <= inner.minimum.z && inner.maximum.x <= outer.maximum.x &&
         inner.maximum.y <= outer.maximum.y && inner.maximum.z <= outer.maximum.z;
}

// A side running from 0 to 10 gets a margin of 1 and becomes -1 to 11, so the volume can shift by
// up to 1 along it before its leaf must be replaced. A side of zero extent gets no margin, and any
// movement along it leaves the fat box.
Aabb FatBox(const Aabb& exact) {
  const Vector3 margin = vec::Scale(vec::Sub(exact.maximum, exact.minimum), kFatMargin);
  Aabb fat;
  fat.minimum = vec::Sub(exact.minimum, margin);
  fat.maximum = vec::Add(exact.maximum, margin);
  fat.minimum.w = 0.0f;
  fat.maximum.w = 0.0f;
  return fat;
}

/// The longest axis of the box: y only when strictly longer than x, z only when strictly
/// longer than both.
int LongestAxis(const Aabb& box) {
  const Vector3 extent = vec::Sub(box.maximum, box.minimum);
  int axis = extent.y > extent.x ? 1 : 0;
  if (extent.z > std::max(extent.x, extent.y)) axis = 2;
  return axis;
}

/// Moves the elements nearer the box's maximum than its minimum on `axis` to the front;
/// returns how many.
uint32_t PartitionNearMaximum(MarkupElement** elements, uint32_t count, const Aabb& bounds, int axis) {
  const float lo = vec::Lane(bounds.minimum, axis), hi = vec::Lane(bounds.maximum, axis);
  uint32_t first = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const Aabb& box = elements[i]->item.box;
    // With bounds 0 to 10, a box from 6 to 9 is 1 away from the maximum and 6 from the minimum, so
    // it goes to the front. A box from 1 to 4 has distances 6 and 1 and stays behind, as does one
    // at equal distances. Everything before `first` has already passed the test, so the swap
    // brings back only an element that failed it or the element itself.
    if (hi - vec::Lane(box.maximum, axis) < vec::Lane(box.minimum, axis) - lo) std::swap(elements[i], elements[first++]);
  }
  return first;
}

/// The volume of the smallest box holding both, without building it.
inline double UnionVolume(const Aabb& a, const Aabb& b) {
  // Widening before the subtraction keeps the differences and their product in double precision,
  // which matters because FindSibling subtracts such volumes from one another.
  const double x = static_cast<double>(std::max(a.maximum.x, b.maximum.x)) - std::min(a.minimum.x, b.minimum.x);
  const double y = static_cast<double>(std::max(a.maximum.y, b.maximum.y)) - std::min(a.minimum.y, b.minimum.y);
  const double z = static_cast<double>(std::max(a.maximum.z, b.maximum.z)) - std::min(a.minimum.z, b.minimum.z);
  return x * y * z;
}

inline double Volume(const Aabb& box) {
  return (static_cast<double>(box.maximum.x) - box.minimum.x) * (static_cast<double>(box.maximum.y) - box.minimum.y) *
         (static_cast<double>(box.maximum.z) - box.minimum.z);
}

/// A candidate of the sibling search and the growth its ancestors would take.
struct MarkupSiblingCandidate {
  BroadPhaseNode* node;
  // Sum, over the nodes above this one, of the volume each would gain by enclosing the new leaf.
  double inherited;
};

/// The cast walk's view of a markup clip: the exact box's entry, then the query's callback.
bool OfferClipCandidate(float* limit, Vector3* result, const Vector3& start, const Vector3& segment,
                        const void* /*sweepWord*/, const Aabb& /*sweptBox*/, void* owner, void* userWord) {
  const auto* clip = static_cast<const MarkupClipQuery*>(userWord);
  auto* element = static_cast<MarkupElement*>(owner);
  // The element's fat box only brought the walk here. The hit is decided against the exact box,
  // which may be missed even though the fat one was struck.
  if (element->volume == nullptr) return false;
  TreeCastQuery probe{};
  probe.start = start;
  probe.end = vec::Add(start, segment);
  // A negative entry means the segment misses the exact box within the current limit.
  const float entry = CastEntryFraction(probe, element->volume->box, *limit);
  if (entry < 0.0f) return false;
  float fraction = entry;
  if (clip->callback != nullptr && !clip->callback(element, start, segment, &fraction, result, clip->callbackData)) {
    return false;
  }
  // The callback may have changed the fraction, so it is compared with the best so far once more.
  // An equal fraction is accepted and replaces the earlier hit. Lowering the limit afterwards
  // makes later candidates compete with this one.
  if (fraction > *limit) return false;
  *limit = fraction;
  return true;
}

}  // namespace

// The real clock is the default. Destroy and Create leave this member alone, so a clock set
// through SetClock survives both.
MarkupVolumeTree::MarkupVolumeTree() : clock_(&GetTimeMicroseconds) {}

MarkupVolumeTree::~MarkupVolumeTree() { Destroy(); }

void MarkupVolumeTree::Create(uint32_t volumeCapacity, int32_t linkCapacity) {
  Destroy();
  // The clamp to 0xFFFF leaves 0xFFFE as the highest index, so no element shares its index with
  // the end-of-list mark.
  volumeCapacity_ = std::min<uint32_t>(volumeCapacity, kNoElement);
  linkCapacity_ = std::max(linkCapacity, 0);
  // A binary tree with n leaves has 2n - 1 nodes, so this covers a full tree: 9000 volumes need
  // 17999 nodes and get 18001. AllocNode relies on this headroom.
  nodeCapacity_ = 2 * volumeCapacity_ + 1;
  volumes_ = std::make_unique<MarkupVolume[]>(volumeCapacity_);
  links_ = std::make_unique<MarkupPairLink[]>(static_cast<uint32_t>(linkCapacity_));
  nodes_ = std::make_unique<BroadPhaseNode[]>(nodeCapacity_);
  elements_ = std::make_unique<MarkupElement[]>(volumeCapacity_);
  pairBuffer_ = std::make_unique<BroadPhaseItem*[]>(static_cast<uint32_t>(linkCapacity_));
  buildBuffer_ = std::make_unique<MarkupElement*[]>(volumeCapacity_);
  // The kQueued flag lets a volume into the queue only once, so the queue cannot outgrow the
  // volume capacity.
  moved_.Reserve(volumeCapacity_);
  // Each entry is pushed onto the head of its free list, so counting down leaves index 0 to be
  // handed out first.
  for (uint32_t i = volumeCapacity_; i-- > 0;) {
    volumes_[i] = {};
    volumes_[i].next = freeVolumes_;
    freeVolumes_ = &volumes_[i];
    elements_[i] = {};
    elements_[i].item.box = EmptyBox();
    elements_[i].nextUsed = freeElements_;
    freeElements_ = static_cast<uint16_t>(i);
  }
  for (uint32_t i = static_cast<uint32_t>(linkCapacity_); i-- > 0;) {
    links_[i] = {nullptr, freeLinks_};
    freeLinks_ = &links_[i];
  }
  for (uint32_t i = nodeCapacity_; i-- > 0;) {
    nodes_[i] = {};
    nodes_[i].nextFree = freeNodes_;
    freeNodes_ = &nodes_[i];
  }
}

// Every list head and counter is reset together with the pools, so no pointer into freed memory
// remains in the tree. With a capacity of 0 the first test in AddVolume (0 >= 0) refuses at once.
// Calling this twice is harmless.
void MarkupVolumeTree::Destroy() {
  root_ = nullptr;
  usedElements_ = freeElements_ = kNoElement;
  treeCount_ = pendingCount_ = sensorCount_ = 0;
  volumes_.reset();
  links_.reset();
  nodes_.reset();
  elements_.reset();
  pairBuffer_.reset();
  buildBuffer_.reset();
  freeVolumes_ = nullptr;
  freeLinks_ = nullptr;
  freeNodes_ = nullptr;
  moved_ = Array<MarkupVolume*>();
  volumeCapacity_ = nodeCapacity_ = 0;
  linkCapacity_ = 0;
}

MarkupVolume* MarkupVolumeTree::AddVolume(uint32_t key, const Aabb& box, uint32_t creatorFlags) {
  // Pending volumes count towards the capacity as well, because each of them will need a leaf
  // later.
  if (treeCount_ + pendingCount_ >= volumeCapacity_ || freeVolumes_ == nullptr || freeElements_ == kNoElement) {
    return nullptr;
  }
  MarkupElement* element = &elements_[freeElements_];
  freeElements_ = element->nextUsed;
  // The used list is doubly linked, which lets UnlinkUsed take an element out without searching.
  element->nextUsed = usedElements_;
  element->prevUsed = kNoElement;
  if (usedElements_ != kNoElement) elements_[usedElements_].prevUsed = IndexOf(element);
  usedElements_ = IndexOf(element);

  MarkupVolume* volume = freeVolumes_;
  freeVolumes_ = volume->next;
  element->item.Init(box, element, true, 0);
  element->item.flags |= BroadPhaseItem::kActive;
  element->volume = volume;
  element->value = 0;
  // New volumes start as sensors, hence the matching increment of sensorCount_ below.
  // SetRecordPairs keeps flag and counter in step afterwards.
  element->elementFlags = MarkupElement::kQueryOnInsert | MarkupElement::kCreated | MarkupElement::kRecordPairs;
  ++pendingCount_;
  ++sensorCount_;

  volume->element = element;
  volume->next = nullptr;
  volume->pairs = nullptr;
  volume->box = box;
  volume->key = key;
  // Only the creator's two low bits survive the mask: creatorFlags 0x9 gives 0x1, and the stored
  // value becomes 0xD with kQueued and kInUse added.
  volume->flags = (creatorFlags & MarkupVolume::kCreatorMask) | MarkupVolume::kQueued | MarkupVolume::kInUse;
  moved_.PushBack(volume);
  return volume;
}

void MarkupVolumeTree::RemoveVolume(MarkupVolume* volume) {
  // Removal clears kInUse, so removing the same volume again before its slot is reused does
  // nothing.
  if (volume == nullptr || (volume->flags & MarkupVolume::kInUse) == 0) return;
  // Must come before the leaf is removed and the element is reset: finding the sensors that list
  // this volume takes its leaf, its fat box and its element.
  ReleasePairs(volume);
  // A queued volume must leave the queue, because ProcessQueued and FullRebuild follow
  // volume->element, which is cleared below.
  if ((volume->flags & MarkupVolume::kQueued) != 0) {
    MarkupVolume** place = std::find(moved_.begin(), moved_.end(), volume);
    if (place != moved_.end()) moved_.Erase(place, place + 1);
  }
  MarkupElement* element = volume->element;
  // A volume is counted either as in the tree or as pending, and having a leaf tells which counter
  // to lower.
  if (element->Leaf() != nullptr) {
    RemoveLeaf(element->Leaf());
    --treeCount_;
  } else {
    --pendingCount_;
  }
  if ((element->elementFlags & MarkupElement::kRecordPairs) != 0) --sensorCount_;
  UnlinkUsed(element);
  element->item.box = EmptyBox();
  element->item.node = nullptr;
  element->volume = nullptr;
  element->elementFlags = 0;
  element->nextUsed = freeElements_;
  freeElements_ = IndexOf(element);

  volume->flags = 0;
  volume->element = nullptr;
  volume->next = freeVolumes_;
  freeVolumes_ = volume;
}

// Changes only the flag and the counter. Links already recorded are left as they are, and no
// overlap query is run here.
void MarkupVolumeTree::SetRecordPairs(MarkupVolume* volume, bool record) {
  MarkupElement* element = volume->element;
  const bool recording = (element->elementFlags & MarkupElement::kRecordPairs) != 0;
  // Returning when nothing changes keeps sensorCount_ exact and guarantees that the toggle below
  // flips the bit in the wanted direction.
  if (recording == record) return;
  element->elementFlags ^= MarkupElement::kRecordPairs;
  if (record) {
    ++sensorCount_;
  } else {
    --sensorCount_;
  }
}

void MarkupVolumeTree::QueueMoved(MarkupVolume* volume, const Aabb& box) {
  // The box is stored even when the volume is already queued, so several moves between updates
  // cost one re-insertion, done with the latest box. The element's fat box stays at its old place
  // until then.
  volume->box = box;
  if ((volume->flags & MarkupVolume::kQueued) != 0) return;
  volume->flags |= MarkupVolume::kQueued;
  moved_.PushBack(volume);
}

// With no volume in use the tree count is 0, and Update would go through a rebuild and chain the
// whole node pool again for nothing.
void MarkupVolumeTree::UpdateIfUsed() {
  if (usedElements_ != kNoElement) Update();
}

void MarkupVolumeTree::Update() {
  const uint32_t queued = moved_.Count();
  // An empty tree is filled by a rebuild whatever the queue length. Otherwise both limits must be
  // met: 8001 queued volumes rebuild a tree of 9000 (16002 >= 9000) but not one of 20000.
  if (treeCount_ == 0 || (queued > kRebuildQueueThreshold && 2 * static_cast<uint64_t>(queued) >= treeCount_)) {
    FullRebuild();
    return;
  }
  const uint64_t start = clock_();
  uint32_t taken = 0;
  // The clock is read before each volume, so the last one started may run past the budget.
  while (taken < moved_.Count() && clock_() - start <= kUpdateBudgetMicroseconds) {
    ProcessQueued(moved_[taken++]);
  }
  // Only the processed front is removed. The rest stay flagged as queued and go first in the next
  // Update.
  moved_.Erase(moved_.begin(), moved_.begin() + taken);
}

void MarkupVolumeTree::ProcessQueued(MarkupVolume* volume) {
  volume->flags &= ~MarkupVolume::kQueued;
  MarkupElement* element = volume->element;
  BroadPhaseNode* leaf = element->Leaf();
  // The first visit ends the pending state; treeCount_ takes the volume over further down.
  if (leaf == nullptr) --pendingCount_;
  // Key 0 (segment 0 of pool record 0) is an ordinary volume here.
  if (leaf != nullptr && Contains(element->item.box, volume->box)) return;
  if (leaf != nullptr) {
    // The pairs go first, while the leaf and the old fat box still exist, since ReleasePairs
    // searches with them.
    ReleasePairs(volume);
    RemoveLeaf(leaf);
    --treeCount_;
  }
  const Aabb fat = FatBox(volume->box);
  element->item.box.Assign(fat.minimum, fat.maximum);
  BroadPhaseNode* node = AllocNode();
  node->box = element->item.box;
  node->box.SetUserWord(0);
  node->item = &element->item;
  element->item.node = node;
  ++treeCount_;
  // The leaf is inserted before the query below, so the walk meets the new leaf itself, which is
  // why the loop skips `element`.
  InsertLeaf(node);
  // Pairs land only on sensors: with none about, the query would find nothing to record.
  if ((element->elementFlags & MarkupElement::kQueryOnInsert) == 0 || sensorCount_ == 0) return;
  const TreeWalk found = TreeQueryBox(root_, pairBuffer_.get(), static_cast<uint32_t>(linkCapacity_),
                                      element->item.box, {});
  for (uint32_t i = 0; i < found.count; ++i) {
    MarkupElement* other = ElementOf(pairBuffer_[i]);
    if (other != element) RecordPairs(element, other);
  }
}

void MarkupVolumeTree::FullRebuild() {
  // Every used element receives a leaf in this pass, so the pending volumes move over to the tree
  // count in one step.
  treeCount_ += pendingCount_;
  pendingCount_ = 0;
  ReleaseAllPairs();
  for (MarkupVolume* volume : moved_) {
    // Queued volumes enter the rebuilt tree with their exact box and no margin, so the next move
    // that leaves this box re-inserts them with a fat one. Volumes that were not queued keep the
    // box they had.
    volume->element->item.box.Assign(volume->box.minimum, volume->box.maximum);
    volume->flags &= ~MarkupVolume::kQueued;
  }
  moved_.Clear();

  // All nodes are taken back at once instead of leaf by leaf. The elements' old node pointers need
  // no clearing, because Build overwrites them for every used element.
  root_ = nullptr;
  freeNodes_ = nullptr;
  for (uint32_t i = nodeCapacity_; i-- > 0;) {
    nodes_[i].nextFree = freeNodes_;
    freeNodes_ = &nodes_[i];
  }
  uint32_t count = 0;
  for (uint16_t i = usedElements_; i != kNoElement; i = elements_[i].nextUsed) buildBuffer_[count++] = &elements_[i];
  if (count > 0) {
    root_ = Build(buildBuffer_.get(), count);
    root_->parent = nullptr;
  }

  // Each pair occupies two neighbouring slots, (0, 1), (2, 3) and so on. The loop condition leaves
  // out a last item without a partner.
  const TreeWalk pairs = TreeSelfPairs(root_, pairBuffer_.get(), static_cast<uint32_t>(linkCapacity_), {});
  for (uint32_t i = 0; i + 1 < pairs.count; i += 2) {
    MarkupElement* a = ElementOf(pairBuffer_[i]);
    MarkupElement* b = ElementOf(pairBuffer_[i + 1]);
    if (a != b) RecordPairs(a, b);
  }
}

void MarkupVolumeTree::RecordPairs(MarkupElement* a, MarkupElement* b) {
  MarkupVolume* va = a->volume;
  MarkupVolume* vb = b->volume;
  if (va == nullptr || vb == nullptr || va->element == nullptr || vb->element == nullptr) return;
  // The tree reports overlaps of its own boxes, which may include margins. Only volumes whose
  // exact boxes overlap are paired.
  if (!va->box.Overlaps(vb->box)) return;
  // Links are one-way: each sensor lists the other side. Two sensors therefore use two links, a
  // sensor and a plain volume use one, and two plain volumes use none.
  if ((a->elementFlags & MarkupElement::kRecordPairs) != 0) AddPair(va, vb);
  if ((b->elementFlags & MarkupElement::kRecordPairs) != 0) AddPair(vb, va);
}

void MarkupVolumeTree::AddPair(MarkupVolume* a, MarkupVolume* b) {
  // When the link pool is used up the pair goes unrecorded; nothing is allocated and no older link
  // is given up.
  if (freeLinks_ == nullptr) return;
  for (MarkupPairLink* link = a->pairs; link != nullptr; link = link->next) {
    if (link->other == b) return;
  }
  MarkupPairLink* link = freeLinks_;
  freeLinks_ = link->next;
  link->other = b;
  link->next = a->pairs;
  a->pairs = link;
}

void MarkupVolumeTree::DropLink(MarkupVolume* from, const MarkupVolume* to) {
  // Walking the address of each link pointer lets the head and the later links be unhooked in the
  // same way. One match is enough, because AddPair refuses duplicates.
  for (MarkupPairLink** place = &from->pairs; *place != nullptr; place = &(*place)->next) {
    if ((*place)->other != to) continue;
    MarkupPairLink* dropped = *place;
    *place = dropped->next;
    dropped->next = freeLinks_;
    freeLinks_ = dropped;
    return;
  }
}

void MarkupVolumeTree::ReleasePairs(MarkupVolume* volume) {
  while (MarkupPairLink* link = volume->pairs) {
    // The partner's link back is dropped first, while `link` still names the partner. DropLink
    // works on the partner's list, so this link and its `next` stay intact.
    DropLink(link->other, volume);
    volume->pairs = link->next;
    link->next = freeLinks_;
    freeLinks_ = link;
  }
  // A volume that keeps no list may still be listed by sensors. They were paired while both
  // exact boxes overlapped inside their fat boxes, and a sensor re-inserted since has dropped
  // its list, so the sensors listing it are among those its fat box still overlaps.
  MarkupElement* element = volume->element;
  if ((element->elementFlags & MarkupElement::kRecordPairs) != 0 || element->Leaf() == nullptr || sensorCount_ == 0) {
    return;
  }
  struct Context {
    MarkupVolumeTree* tree;
    MarkupVolume* volume;
  } context{this, volume};
  // The callback captures nothing and receives the tree and the volume through `context`. It
  // changes pair lists only, so the nodes being walked stay as they are.
  TreeVisitor visitor;
  visitor.context = &context;
  visitor.callback = [](void* raw, BroadPhaseItem* item, BroadPhaseItem*) {
    auto* c = static_cast<Context*>(raw);
    MarkupElement* other = ElementOf(item);
    if (other->volume != c->volume && (other->elementFlags & MarkupElement::kRecordPairs) != 0) {
      c->tree->DropLink(other->volume, c->volume);
    }
  };
  // No output buffer is passed, so the visitor does all the work and the number of hits is not
  // bound by the pair buffer.
  TreeQueryBox(root_, nullptr, 0, element->item.box, visitor);
}

void MarkupVolumeTree::ReleaseAllPairs() {
  // Every pair link hangs off a used element's volume, so the used list reaches them all
  // without a walk stack.
  for (uint16_t i = usedElements_; i != kNoElement; i = elements_[i].nextUsed) {
    MarkupVolume* volume = elements_[i].volume;
    while (MarkupPairLink* link = volume->pairs) {
      volume->pairs = link->next;
      link->next = freeLinks_;
      freeLinks_ = link;
    }
  }
}

// There is no test for an empty pool: callers depend on the node capacity covering every leaf and
// inner node. The free pointer is read before the node is wiped.
BroadPhaseNode* MarkupVolumeTree::AllocNode() {
  BroadPhaseNode* node = freeNodes_;
  freeNodes_ = node->nextFree;
  *node = {};
  return node;
}

// The node is wiped before it is chained, since clearing it afterwards would erase nextFree and
// cut the free list.
void MarkupVolumeTree::FreeNode(BroadPhaseNode* node) {
  *node = {};
  node->nextFree = freeNodes_;
  freeNodes_ = node;
}

// Builds the subtree top-down over a range of the array, which it reorders in place, and returns
// its root. The caller sets that root's parent. The count must be at least 1.
BroadPhaseNode* MarkupVolumeTree::Build(MarkupElement** elements, uint32_t count) {
  BroadPhaseNode* node = AllocNode();
  if (count == 1) {
    node->box = elements[0]->item.box;
    node->box.SetUserWord(0);
    node->item = &elements[0]->item;
    elements[0]->item.node = node;
    return node;
  }
  Aabb bounds = EmptyBox();
  for (uint32_t i = 0; i < count; ++i) bounds = UnionBox(bounds, elements[i]->item.box);
  node->box = bounds;
  int axis = LongestAxis(bounds);
  uint32_t first = 0;
  for (int attempt = 0; attempt < kPartitionAttempts; ++attempt) {
    first = PartitionNearMaximum(elements, count, bounds, axis);
    // Splits that leave a side empty, or only one element at the back, are rejected and the next
    // axis is tried. If all three fail, `first` is 1: four elements that keep dividing 3 to 1 are
    // split into one and three. Both halves are thus non-empty and the recursion ends.
    if (first != 0 && first != count - 1 && first != count) break;
    axis = (axis + 1) % 3;
    first = 1;
  }
  node->childA = Build(elements, first);
  node->childB = Build(elements + first, count - first);
  node->childA->parent = node;
  node->childB->parent = node;
  return node;
}

// Branch-and-bound search for the node whose pairing with the new box adds the least volume. A
// candidate costs the volume of the joint box plus the growth of all its ancestors. The tree must
// not be empty, as the root is the first candidate.
BroadPhaseNode* MarkupVolumeTree::FindSibling(const Aabb& box) const {
  const double leafVolume = Volume(box);
  BroadPhaseNode* best = root_;
  double bestCost = UnionVolume(box, root_->box);
  MarkupSiblingCandidate stack[kTreeStackDepth];
  uint32_t size = 0;
  stack[size++] = {root_, 0.0};
  while (size > 0) {
    const MarkupSiblingCandidate candidate = stack[--size];
    // The best may have improved since this candidate was pushed.
    if (leafVolume + candidate.inherited >= bestCost) continue;
    const double direct = UnionVolume(box, candidate.node->box);
    const double cost = direct + candidate.inherited;
    if (cost < bestCost) {
      bestCost = cost;
      best = candidate.node;
    }
    if (candidate.node->IsLeaf()) continue;
    // Adds this node's own growth to what its ancestors gain. If the root has volume 8 and joins
    // the new box at 12, its children inherit 4; a new box of volume 1 then gives a bound of 5,
    // below 12, so the search descends.
    const double inherited = cost - Volume(candidate.node->box);
    if (leafVolume + inherited >= bestCost) continue;
    // The child that would grow least is popped first, so a good best is found early and
    // prunes the rest. A deeper tree than the stack holds keeps the best found so far.
    BroadPhaseNode* first = candidate.node->childA;
    BroadPhaseNode* second = candidate.node->childB;
    if (UnionVolume(box, first->box) - Volume(first->box) < UnionVolume(box, second->box) - Volume(second->box)) {
      std::swap(first, second);
    }
    for (BroadPhaseNode* child : {first, second}) {
      if (size < kTreeStackDepth) stack[size++] = {child, inherited};
    }
  }
  return best;
}

// Places the leaf by putting a new inner node where the chosen sibling stood, with the sibling and
// the leaf as its children. Every inner node thus keeps exactly two children.
void MarkupVolumeTree::InsertLeaf(BroadPhaseNode* leaf) {
  if (root_ == nullptr) {
    root_ = leaf;
    leaf->parent = nullptr;
    return;
  }
  BroadPhaseNode* sibling = FindSibling(leaf->box);
  BroadPhaseNode* oldParent = sibling->parent;
  BroadPhaseNode* parent = AllocNode();
  parent->parent = oldParent;
  parent->box = UnionBox(leaf->box, sibling->box);
  parent->childA = sibling;
  parent->childB = leaf;
  sibling->parent = parent;
  leaf->parent = parent;
  if (oldParent == nullptr) {
    root_ = parent;
    return;
  }
  (oldParent->childA == sibling ? oldParent->childA : oldParent->childB) = parent;
  // The new parent already has its box, so refitting starts one level above it.
  RefitUpwards(oldParent);
}

// The parent would be left with one child, so the sibling moves up into its place and both the
// leaf and the parent return to the pool. Clearing the item's node marks the element as having no
// leaf.
void MarkupVolumeTree::RemoveLeaf(BroadPhaseNode* leaf) {
  leaf->item->node = nullptr;
  BroadPhaseNode* parent = leaf->parent;
  if (parent == nullptr) {
    root_ = nullptr;
    FreeNode(leaf);
    return;
  }
  BroadPhaseNode* sibling = parent->childA == leaf ? parent->childB : parent->childA;
  BroadPhaseNode* grand = parent->parent;
  sibling->parent = grand;
  if (grand == nullptr) {
    root_ = sibling;
  } else {
    (grand->childA == parent ? grand->childA : grand->childB) = sibling;
    // The grandparent may shrink now, so its box is recomputed after the sibling has been
    // attached.
    RefitUpwards(grand);
  }
  FreeNode(parent);
  FreeNode(leaf);
}

void MarkupVolumeTree::RefitUpwards(BroadPhaseNode* node) {
  for (; node != nullptr; node = node->parent) {
    const Aabb refit = UnionBox(node->childA->box, node->childB->box);
    // Boxes further up depend on this one only, so an unchanged box means that they are still
    // right.
    if (SameExtent(refit, node->box)) return;
    node->box = refit;
  }
}

// Leaves element->nextUsed as it was; RemoveVolume then reuses that field to chain the element
// into the free list.
void MarkupVolumeTree::UnlinkUsed(MarkupElement* element) {
  if (element->prevUsed != kNoElement) {
    elements_[element->prevUsed].nextUsed = element->nextUsed;
  } else {
    usedElements_ = element->nextUsed;
  }
  if (element->nextUsed != kNoElement) elements_[element->nextUsed].prevUsed = element->prevUsed;
  element->prevUsed = kNoElement;
}

bool MarkupVolumeTree::ClipSegment(MarkupClipQuery* query) const {
  TreeCastQuery cast{};
  cast.start = query->start;
  cast.end = query->end;
  cast.maxFraction = 1.0f;
  cast.callback = &OfferClipCandidate;
  cast.userWord = query;
  // Fraction and element are set to the no-hit values before the walk. After a miss hitPoint and
  // hitData keep what the caller had in them.
  query->fraction = 1.0f;
  query->hitElement = nullptr;
  if (root_ == nullptr || !TreeCast(root_, &cast)) return false;
  query->fraction = cast.bestFraction;
  query->hitData = cast.result;
  const Vector3 segment = vec::Sub(query->end, query->start);
  // The fraction is relative to the whole segment: from x = 2 to x = 10, a fraction of 0.25 gives
  // x = 4.
  query->hitPoint = vec::Add(query->start, vec::Scale(segment, cast.bestFraction));
  query->hitElement = static_cast<MarkupElement*>(cast.bestOwner);
  return true;
}

TreeWalk MarkupVolumeTree::QueryBox(const Aabb& box, BroadPhaseItem** out, uint32_t capacity,
                                    const TreeVisitor& visitor) const {
  // Matches are made on the tree's boxes, so a caller that needs exact overlap must test the
  // volume's own box. Volumes still without a leaf are not found.
  return TreeQueryBox(root_, out, capacity, box, visitor);
}

void MarkupVolumeTree::ShiftOrigin(const Vector3& offset) {
  // Rebuilt from x, y and z, so whatever the caller has in the fourth lane is not used.
  const Vector3 delta = vec::Make(offset.x, offset.y, offset.z);
  auto shift = [&delta](Aabb* box) { box->Assign(vec::Add(box->minimum, delta), vec::Add(box->maximum, delta)); };
  // The fat and exact boxes must move together, because ProcessQueued compares them to decide
  // whether a leaf can stay. Queued volumes are in the used list too, so their waiting boxes are
  // shifted as well. Pair lists stay valid, since all volumes move by the same offset.
  for (uint16_t i = usedElements_; i != kNoElement; i = elements_[i].nextUsed) {
    shift(&elements_[i].item.box);
    shift(&elements_[i].volume->box);
  }
  // Free nodes are overwritten when taken, so shifting the whole pool is the same as
  // shifting the nodes reached from the root.
  for (uint32_t i = 0; i < nodeCapacity_; ++i) shift(&nodes_[i].box);
}

}  // namespace zyn
