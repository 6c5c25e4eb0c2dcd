/*
 * Keeps the boxes of collision entries, finds which of them overlap, and answers box queries and
 * segment casts. Entries marked flat sit in a dense array and the others in a dynamic tree, while
 * each entry's handle holds the box it last reported. Adding or moving an entry does no tree work
 * beyond queueing its handle in moved_. Update then rebuilds the tree or reinserts the moved
 * items, and records overlapping pairs in the handles' partner lists. Until then, box queries read
 * queued entries from their handles. Nothing here takes a lock, so changes and Update must not run
 * beside each other or beside queries.
 */
#include "engine/collision/broadphase/BroadPhase.h"

#include <cmath>
#include <initializer_list>

#include "engine/collision/broadphase/BroadPhaseOwners.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/FatalError.h"
#include "engine/core/jobs/JobHarness.h"
#include "engine/core/log/Log.h"

namespace zyn {
namespace {

/// Partner nodes per handle.
constexpr uint32_t kPartnersPerHandle = 4;
/// A box whose volume exceeds the new one's this many times is refitted.
constexpr double kShrinkRatio = 5.0;
/// Margins, as fractions of the box's size or of the velocity.
constexpr float kSizeMargin = 0.2f;
constexpr float kVelocityMargin = 1.5f;
constexpr float kJointMargin = 0.4f;

// AddEntry stores the entry as the owner of dynamic and flat items, which is what makes this cast
// right for them. A freed slot gives null.
CollisionGeomEntry* EntryOf(const BroadPhaseItem* item) { return static_cast<CollisionGeomEntry*>(item->owner); }

// Touching faces count as inside, so a box lies inside itself.
bool Inside(const Aabb& inner, const Aabb& outer) {
  return !AnyComponentLess(outer.minimum, inner.minimum) && !AnyComponentLess(inner.maximum, outer.maximum);
}

// Brings a margin sum that overflowed to infinity back to the largest finite value, so that tree
// boxes keep finite bounds.
float ClampFinite(float value) { return vec::FMax(-kMaxFloat, vec::FMin(kMaxFloat, value)); }

Vector3 ClampFinite(const Vector3& v) { return {ClampFinite(v.x), ClampFinite(v.y), ClampFinite(v.z), v.w}; }

}  // namespace

ServiceSlot<BroadPhaseOwners>& BroadPhaseOwnersSlot() {
  // Declared before the slot because the slot is built from it; statics are destroyed in reverse
  // order, so it also outlives the slot.
  static BodilessOwners least;
  static ServiceSlot<BroadPhaseOwners> slot(least);
  return slot;
}

// staticNodes_ is sized from staticNodeCapacity_, so the class must declare the capacity first.
// moved_ has one place per handle, which is enough because kQueued lets a handle into the list
// only once.
BroadPhase::BroadPhase(const BroadPhaseSettings& settings)
    : settings_(settings),
      staticItems_(std::make_unique<BroadPhaseItem[]>(settings.staticItems)),
      staticNodeCapacity_(StaticNodeCapacity(settings.staticItems)),
      staticNodes_(std::make_unique<BroadPhaseNode[]>(staticNodeCapacity_)),
      dynamicItems_(std::make_unique<BroadPhaseItem[]>(settings.dynamicEntries)),
      freeDynamic_(std::make_unique<BroadPhaseItem*[]>(settings.dynamicEntries)),
      rebuildItems_(std::make_unique<BroadPhaseItem*[]>(settings.dynamicEntries)),
      tree_(2 * settings.dynamicEntries + 1),
      flatItems_(std::make_unique<BroadPhaseItem[]>(settings.flatEntries)),
      handles_(std::make_unique<BroadPhaseHandle[]>(settings.dynamicEntries + settings.flatEntries)),
      moved_(std::make_unique<BroadPhaseHandle*[]>(settings.dynamicEntries + settings.flatEntries)) {
  // A build job's pointer scratch lives on a worker's stack.
  if (settings.staticItems > kMaxStaticItems || StaticTreeJobScratch(settings.staticItems) > kMaxJobStackScratch ||
      settings.dynamicEntries + settings.flatEntries > 0xffff) {
    FatalError("Broad phase of %u static items and %u + %u entries is beyond its limits (%u static items)\n",
               settings.staticItems, settings.dynamicEntries, settings.flatEntries, kMaxStaticItems);
  }
  Reset();
}

BroadPhase::~BroadPhase() = default;

void BroadPhase::Reset() {
  for (uint32_t i = 0; i < settings_.staticItems; ++i) staticItems_[i] = {};
  for (uint32_t i = 0; i < staticNodeCapacity_; ++i) staticNodes_[i] = {};
  staticCount_ = staticAdded_ = 0;
  staticDirty_ = false;
  for (uint32_t i = 0; i < settings_.dynamicEntries; ++i) {
    dynamicItems_[i] = {};
    // Filled in reverse because AddEntry takes from the end: with three entries the stack holds
    // items 2, 1, 0 and item 0 is handed out first.
    freeDynamic_[i] = &dynamicItems_[settings_.dynamicEntries - 1 - i];
  }
  freeDynamicCount_ = settings_.dynamicEntries;
  tree_.Clear();
  treeCount_ = 0;
  for (uint32_t i = 0; i < settings_.flatEntries; ++i) flatItems_[i] = {};
  flatCount_ = 0;
  const uint32_t handleCount = settings_.dynamicEntries + settings_.flatEntries;
  freeHandles_ = nullptr;
  // Linking from the last handle to the first leaves handle 0 at the head of the free list.
  for (uint32_t i = handleCount; i-- > 0;) {
    handles_[i] = {};
    handles_[i].nextFree = freeHandles_;
    freeHandles_ = &handles_[i];
  }
  handlesInUse_ = 0;
  // Comes after the handles are cleared, since it puts every partner node back on the free list,
  // including those the handles were using.
  FreeAllPartners();
  movedCount_ = 0;
  rebuildNow_ = false;
}

// ---- Entries ------------------------------------------------------------------------------

BroadPhaseHandle* BroadPhase::AddEntry(CollisionGeomEntry& entry, const Aabb& box, uint32_t flags) {
  // Returns null when the handles or the items of the entry's kind are used up. These tests come
  // before any count or list changes, so a refusal leaves everything as it was. The entry must not
  // be registered already, or its earlier handle would be lost.
  if (freeHandles_ == nullptr) return nullptr;
  BroadPhaseItem* item;
  if (entry.flat != 0) {
    if (flatCount_ == settings_.flatEntries) return nullptr;
    item = &flatItems_[flatCount_++];
    item->Init(box, &entry, (entry.flags & CollisionGeomEntry::kDynamicPairs) == 0, 0);
  } else {
    if (freeDynamicCount_ == 0) return nullptr;
    item = freeDynamic_[--freeDynamicCount_];
    item->Init(box, &entry, true, 0);
    // Must follow Init, which sets the user word to 0. Items that share a non-zero word are not
    // paired with each other.
    if (velocityMargins) item->box.SetUserWord(GetBroadPhaseOwners().GetPairWord(entry));
  }
  BroadPhaseHandle* handle = freeHandles_;
  // The free list has to move on before the handle is cleared, which wipes nextFree.
  freeHandles_ = handle->nextFree;
  ++handlesInUse_;
  *handle = {};
  handle->item = item;
  handle->box = box;
  handle->flags = flags | BroadPhaseHandle::kQueued | BroadPhaseHandle::kRegistered;
  entry.handle = handle;
  // A new dynamic item is not in the tree yet; until the next Update, queries and casts find it
  // through this list.
  moved_[movedCount_++] = handle;
  return handle;
}

void BroadPhase::Unqueue(BroadPhaseHandle* handle) {
  // Spares handles that are not queued the linear search below.
  if ((handle->flags & BroadPhaseHandle::kQueued) == 0) return;
  handle->flags &= ~BroadPhaseHandle::kQueued;
  for (uint32_t i = 0; i < movedCount_; ++i) {
    if (moved_[i] != handle) continue;
    // The last handle fills the gap, so removal does not keep the queue's order.
    moved_[i] = moved_[--movedCount_];
    return;
  }
}

void BroadPhase::RemoveEntry(CollisionGeomEntry& entry) {
  BroadPhaseHandle* handle = entry.handle;
  if (handle == nullptr) return;
  BroadPhaseItem* item = handle->item;
  // The handle must leave the queue before it is cleared, or Update would follow its null item.
  Unqueue(handle);
  if (entry.flat != 0) {
    // The last flat item fills the hole, which keeps the array dense. With three items, removing
    // slot 0 moves slot 2 there and leaves a count of 2.
    BroadPhaseItem& last = flatItems_[--flatCount_];
    if (&last != item) {
      *item = last;
      // After the copy, this slot's owner is the entry that moved, and its handle must be pointed
      // at the new place.
      EntryOf(item)->handle->item = item;
    }
    last = {};
  } else {
    // Must run while the handle still has its list: other handles would otherwise keep partners
    // that point to a freed one.
    ClearPartners(handle);
    // An entry added and removed between two updates was never inserted, so neither the tree nor
    // its count changes.
    if (item->node != nullptr) {
      tree_.Remove(item);
      --treeCount_;
    }
    *item = {};
    freeDynamic_[freeDynamicCount_++] = item;
  }
  *handle = {};
  handle->nextFree = freeHandles_;
  freeHandles_ = handle;
  --handlesInUse_;
  entry.handle = nullptr;
}

void BroadPhase::UpdateEntry(BroadPhaseHandle* handle, const Aabb& box) {
  handle->box = box;
  // A handle already queued needs nothing more, because Update reads the newest box from it.
  if ((handle->flags & BroadPhaseHandle::kQueued) != 0) return;
  const Aabb& current = handle->item->box;
  // The item keeps its box while the new one lies inside and is not much smaller. With a new
  // volume of 1, a tree box of volume 4 stays, but one of volume 6 is queued for refitting.
  if (Inside(box, current) && BoxVolume(current) <= kShrinkRatio * BoxVolume(box)) return;
  handle->flags |= BroadPhaseHandle::kQueued;
  moved_[movedCount_++] = handle;
}

// Sets kPairs and kActive in one of three ways and leaves kFresh alone: pairs off but active, both
// off, or both on.
void BroadPhase::RefreshItemFlags(BroadPhaseItem* item, bool checkOwner) {
  constexpr uint16_t kBoth = BroadPhaseItem::kPairs | BroadPhaseItem::kActive;
  const CollisionGeomEntry& entry = *EntryOf(item);
  if ((entry.flags & CollisionGeomEntry::kDynamicPairs) == 0) {
    item->flags = static_cast<uint16_t>((item->flags & ~BroadPhaseItem::kPairs) | BroadPhaseItem::kActive);
  } else if (checkOwner && GetBroadPhaseOwners().CollisionOff(entry)) {
    item->flags = static_cast<uint16_t>(item->flags & ~kBoth);
  } else {
    item->flags |= kBoth;
  }
}

uint32_t BroadPhase::QueryBox(const Aabb& box, CollisionGeomEntry** out, uint32_t capacity) const {
  struct Collect {
    CollisionGeomEntry** out;
    uint32_t capacity;
    uint32_t count;
  } collect{out, capacity, 0};
  // Queued items are answered from the box their entry reported, not their stale tree box.
  const TreeVisitor visitor{[](void* context, BroadPhaseItem* item, BroadPhaseItem*) {
                              auto* c = static_cast<Collect*>(context);
                              CollisionGeomEntry* entry = EntryOf(item);
                              if (entry == nullptr || (entry->handle->flags & BroadPhaseHandle::kQueued) != 0) return;
                              // The walk goes on after the array is full, so the room has to be
                              // checked for each item.
                              if (c->count < c->capacity) c->out[c->count++] = entry;
                            },
                            &collect};
  // The walk gets no array of its own because the visitor must filter the items and turn them into
  // entries. It compares tree boxes, which may be fattened, so an entry can be returned although
  // its reported box misses.
  TreeQueryBox(tree_.Root(), nullptr, 0, box, visitor);
  for (uint32_t i = 0; i < movedCount_ && collect.count < capacity; ++i) {
    const BroadPhaseHandle* handle = moved_[i];
    CollisionGeomEntry* entry = EntryOf(handle->item);
    // Flat entries are left to the next loop, which goes over all of them; taking them here too
    // would list a queued one twice.
    if (entry->flat == 0 && handle->box.Overlaps(box)) out[collect.count++] = entry;
  }
  for (uint32_t i = 0; i < flatCount_ && collect.count < capacity; ++i) {
    CollisionGeomEntry* entry = EntryOf(&flatItems_[i]);
    if (entry->handle->box.Overlaps(box)) out[collect.count++] = entry;
  }
  return collect.count;
}

bool BroadPhase::CastSegment(TreeCastQuery* query) const {
  // Each source keeps its best; the nearest source wins, earlier sources on ties.
  TreeCastQuery best = *query;
  best.bestFraction = kMaxFloat;
  best.bestOwner = nullptr;
  auto take = [&best](const TreeCastQuery& source) {
    // The strict comparison is what lets the earlier source keep a tie.
    if (source.bestOwner != nullptr && (best.bestOwner == nullptr || source.bestFraction < best.bestFraction)) {
      best.bestFraction = source.bestFraction;
      best.bestOwner = source.bestOwner;
      best.hitPoint = source.hitPoint;
      best.result = source.result;
    }
  };
  // The flat items and those waiting for the tree are tested against one probe.
  const CastProbe probe(*query);
  // The copies differ from the query only in their outputs, so the one probe fits them all.
  TreeCastQuery flat = *query;
  flat.bestFraction = kMaxFloat;
  flat.bestOwner = nullptr;
  float limit = query->maxFraction;
  for (uint32_t i = 0; i < flatCount_; ++i) {
    limit = OfferCastCandidate(&flat, probe, EntryOf(&flatItems_[i])->handle->box, flatItems_[i].owner, limit);
  }
  take(flat);
  TreeCastQuery waiting = *query;
  waiting.bestFraction = kMaxFloat;
  waiting.bestOwner = nullptr;
  // Each source starts again from the full range; a near flat hit does not shorten this search or
  // the tree's.
  limit = query->maxFraction;
  for (uint32_t i = 0; i < movedCount_; ++i) {
    const BroadPhaseHandle* handle = moved_[i];
    if (EntryOf(handle->item)->flat == 0) {
      // A moved entry still in the tree can be offered twice, here with its reported box and in
      // the tree walk with its old one. The callback has to allow for that.
      limit = OfferCastCandidate(&waiting, probe, handle->box, handle->item->owner, limit);
    }
  }
  take(waiting);
  TreeCastQuery tree = *query;
  TreeCast(tree_.Root(), &tree);
  if (tree.truncated) Log("Broad phase cast stopped at its stack's limit\n");
  take(tree);
  query->bestFraction = best.bestFraction;
  query->bestOwner = best.bestOwner;
  query->hitPoint = best.hitPoint;
  query->result = best.result;
  query->truncated = tree.truncated;
  return best.bestOwner != nullptr;
}

// ---- The step -----------------------------------------------------------------------------

void BroadPhase::Update() {
  if (staticDirty_) BuildStaticTree();
  if (freeDynamicCount_ < settings_.dynamicEntries || movedCount_ > 0) UpdateDynamic();
  // Both ways of updating have cleared kQueued on these handles by now. A flag left set would stop
  // UpdateEntry from ever queueing that handle again.
  movedCount_ = 0;
}

void BroadPhase::UpdateDynamic() {
  // An empty tree is always rebuilt. Otherwise the moves must exceed kIncrementalMoves and reach
  // half the tree: for 100 items in the tree, 50 moves are enough by the second test and 49 are
  // not.
  const bool full = rebuildNow_ || treeCount_ == 0 ||
                    (movedCount_ > kIncrementalMoves && 2 * movedCount_ >= treeCount_);
  if (full) {
    RebuildDynamic();
  } else {
    UpdateIncrementally();
  }
}

void BroadPhase::RebuildDynamic() {
  rebuildNow_ = false;
  ++fullRebuilds_;
  for (uint32_t i = 0; i < movedCount_; ++i) {
    BroadPhaseHandle* handle = moved_[i];
    // A rebuild uses the reported boxes without margins, unlike the incremental path, so an entry
    // that then moves out of its box is queued at once.
    handle->item->box.Assign(handle->box.minimum, handle->box.maximum);
    handle->flags &= ~BroadPhaseHandle::kQueued;
  }
  movedCount_ = 0;
  const uint32_t handleCount = settings_.dynamicEntries + settings_.flatEntries;
  // The list heads go first, because the next call frees all partner nodes together and a head
  // left behind would point into the free list.
  for (uint32_t i = 0; i < handleCount; ++i) handles_[i].partners = nullptr;
  FreeAllPartners();
  uint32_t count = 0;
  for (uint32_t i = 0; i < settings_.dynamicEntries; ++i) {
    BroadPhaseItem& item = dynamicItems_[i];
    item.node = nullptr;
    // Freed slots have no owner; every other dynamic item goes in, whether it moved or not.
    if (item.owner != nullptr) rebuildItems_[count++] = &item;
  }
  tree_.Rebuild(rebuildItems_.get(), count);
  treeCount_ = count;
  // No output array is given: each pair goes straight to RecordPair through OnTreePair.
  const TreeWalk walk = TreeSelfPairs(tree_.Root(), nullptr, 0, TreeVisitor{&OnTreePair, this});
  if (walk.truncated) Log("Broad phase pair search stopped at its stack's limit\n");
}

Aabb BroadPhase::FattenedBox(const BroadPhaseHandle& handle) const {
  const Vector3 size = vec::Sub(handle.box.maximum, handle.box.minimum);
  Vector3 margin = vec::Scale(size, kSizeMargin);
  if (velocityMargins) {
    const EntryMotion motion = GetBroadPhaseOwners().GetMotion(*EntryOf(handle.item));
    if (motion.hasBody && !perStepMargins) {
      // With velocity margins on but per-step margins off, an entry with a body gets its exact
      // box; one without a body keeps the size margin.
      margin = {};
    } else if (motion.hasBody) {
      // The absolute velocity widens both sides, whatever the direction. Size 2 and velocity -4 on
      // an axis give 0.4 + 6 = 6.4 on each side, and a joint adds 0.8 more.
      margin = vec::Add(margin, vec::Scale(vec::Abs(motion.linearVelocity), kVelocityMargin));
      if (motion.jointMargin) margin = vec::Add(margin, vec::Scale(size, kJointMargin));
    }
  }
  Aabb box;
  box.minimum = ClampFinite(vec::Sub(handle.box.minimum, margin));
  box.maximum = ClampFinite(vec::Add(handle.box.maximum, margin));
  return box;
}

// Works in two passes: all moved items leave the tree before any is put back. If A and B both
// moved, A's search cannot meet B's old place, and B's search then finds A, so the pair is
// recorded once.
void BroadPhase::UpdateIncrementally() {
  for (uint32_t i = 0; i < movedCount_; ++i) {
    BroadPhaseHandle* handle = moved_[i];
    BroadPhaseItem* item = handle->item;
    if (item->owner == nullptr) continue;
    if (EntryOf(item)->flat != 0) {
      // Flat items take their exact box and never enter the tree.
      item->box.Assign(handle->box.minimum, handle->box.maximum);
      continue;
    }
    const Aabb fattened = FattenedBox(*handle);
    item->box.Assign(fattened.minimum, fattened.maximum);
    if (item->node != nullptr) {
      ClearPartners(handle);
      tree_.Remove(item);
      --treeCount_;
    }
  }
  for (uint32_t i = 0; i < movedCount_; ++i) {
    BroadPhaseHandle* handle = moved_[i];
    handle->flags &= ~BroadPhaseHandle::kQueued;
    BroadPhaseItem* item = handle->item;
    if (item->owner == nullptr || EntryOf(item)->flat != 0 || item->node != nullptr) continue;
    tree_.Insert(item);
    ++treeCount_;
    // An item without kPairs still goes into the tree, where queries and casts can find it, but
    // looks for no partners.
    if ((item->flags & BroadPhaseItem::kPairs) == 0) continue;
    struct Search {
      BroadPhase* self;
      BroadPhaseItem* item;
    } search{this, item};
    const TreeVisitor visitor{[](void* context, BroadPhaseItem* other, BroadPhaseItem*) {
                                auto* s = static_cast<Search*>(context);
                                // The item is already in the tree, so its own search finds it as
                                // well.
                                if (other == s->item || (other->flags & BroadPhaseItem::kPairs) == 0) return;
                                const uint32_t word = s->item->box.UserWord();
                                if (word != 0 && word == other->box.UserWord()) return;
                                s->self->RecordPair(s->item, other);
                              },
                              &search};
    // The search uses the item's tree box with its margins, so partners are recorded before the
    // reported boxes touch.
    const TreeWalk walk = TreeQueryBox(tree_.Root(), nullptr, 0, item->box, visitor);
    if (walk.truncated) Log("Broad phase partner search stopped at its stack's limit\n");
  }
}

void BroadPhase::OnTreePair(void* context, BroadPhaseItem* first, BroadPhaseItem* second) {
  static_cast<BroadPhase*>(context)->RecordPair(first, second);
}

// Each side is recorded by its own item's freshness, so one handle may list the other without
// being listed in return. Both entries must have kDynamicPairs.
void BroadPhase::RecordPair(BroadPhaseItem* first, BroadPhaseItem* second) {
  const CollisionGeomEntry* a = EntryOf(first);
  const CollisionGeomEntry* b = EntryOf(second);
  if (a == b || (a->flags & b->flags & CollisionGeomEntry::kDynamicPairs) == 0) return;
  if ((first->flags & BroadPhaseItem::kFresh) != 0) AddPartner(a->handle, b->handle);
  if ((second->flags & BroadPhaseItem::kFresh) != 0) AddPartner(b->handle, a->handle);
}

void BroadPhase::AddPartner(BroadPhaseHandle* to, BroadPhaseHandle* other) {
  // A pair left out would be a contact never made: bodies in a dense pile would fall through
  // what they rest on. A crowd beyond the nodes so far gets another block.
  if (freePartners_ == nullptr) AddPartnerBlock();
  // Nodes move from the free list to the front of the handle's list. Duplicates are not looked
  // for; the searches have to report a pair only once.
  BroadPhasePartner* node = freePartners_;
  freePartners_ = node->next;
  node->other = other;
  node->next = to->partners;
  to->partners = node;
}

uint32_t BroadPhase::PartnersPerBlock() const {
  // Every block has this length, which FreePartnerBlock relies on. With 100 dynamic and 28 flat
  // entries it is 4 * 128 = 512 nodes.
  return kPartnersPerHandle * (settings_.dynamicEntries + settings_.flatEntries);
}

void BroadPhase::AddPartnerBlock() {
  // Each block is its own allocation, so adding one leaves the nodes already in use where they
  // are.
  partnerBlocks_.push_back(std::make_unique<BroadPhasePartner[]>(PartnersPerBlock()));
  FreePartnerBlock(partnerBlocks_.back().get());
}

void BroadPhase::FreePartnerBlock(BroadPhasePartner* block) {
  // Going backwards puts the block's first node at the head, with the earlier free list behind its
  // last.
  for (uint32_t i = PartnersPerBlock(); i-- > 0;) {
    block[i] = {nullptr, freePartners_};
    freePartners_ = &block[i];
  }
}

void BroadPhase::FreeAllPartners() {
  // The old list must be dropped first: its nodes are linked in again below, and keeping it as the
  // tail would close the list into a ring.
  freePartners_ = nullptr;
  if (partnerBlocks_.empty()) {
    AddPartnerBlock();
    return;
  }
  for (size_t b = partnerBlocks_.size(); b-- > 0;) FreePartnerBlock(partnerBlocks_[b].get());
}

void BroadPhase::ClearPartners(BroadPhaseHandle* handle) {
  while (BroadPhasePartner* node = handle->partners) {
    handle->partners = node->next;
    // The other side's record of this handle goes too.
    for (BroadPhasePartner** link = &node->other->partners; *link != nullptr; link = &(*link)->next) {
      // The other side may hold no such record, as RecordPair adds each direction separately; the
      // loop then ends without a change.
      if ((*link)->other != handle) continue;
      BroadPhasePartner* back = *link;
      *link = back->next;
      back->next = freePartners_;
      freePartners_ = back;
      break;
    }
    node->next = freePartners_;
    freePartners_ = node;
  }
}

// Moves every stored box by the same delta: items, handles, tree nodes and static data. Item and
// handle boxes have to move together, or UpdateEntry would compare boxes from two different
// origins. Partner lists hold no positions and stay as they are.
void BroadPhase::ShiftOrigin(const Vector3& delta) {
  auto shift = [&delta](Aabb* box) { box->Assign(vec::Add(box->minimum, delta), vec::Add(box->maximum, delta)); };
  for (uint32_t i = 0; i < settings_.dynamicEntries; ++i) {
    if (dynamicItems_[i].owner != nullptr) shift(&dynamicItems_[i].box);
  }
  for (uint32_t i = 0; i < settings_.dynamicEntries + settings_.flatEntries; ++i) {
    // Free handles are passed over; kRegistered is set by AddEntry and wiped when the handle is
    // cleared.
    if ((handles_[i].flags & BroadPhaseHandle::kRegistered) != 0) shift(&handles_[i].box);
  }
  tree_.Shift(delta);
  for (uint32_t i = 0; i < flatCount_; ++i) shift(&flatItems_[i].box);
  for (uint32_t i = 0; i < staticCount_; ++i) {
    if (staticItems_[i].owner != nullptr) shift(&staticItems_[i].box);
  }
  if (staticCount_ > 0) {
    for (uint32_t i = 0; i < staticNodeCapacity_; ++i) {
      BroadPhaseNode& node = staticNodes_[i];
      // A node with neither an item nor a child A counts as unused, and its box is left alone.
      if (node.item != nullptr || node.childA != nullptr) shift(&node.box);
    }
  }
}

// ---- The entry side's view ----------------------------------------------------------------

BroadPhaseHandle* BroadPhase::Insert(CollisionGeomEntry& entry, const Aabb& bounds, uint32_t handleFlags) {
  return AddEntry(entry, bounds, handleFlags);
}

void BroadPhase::Remove(BroadPhaseHandle* handle) {
  // Accepts null and a handle already cleared by an earlier removal, whose item is null.
  if (handle == nullptr || handle->item == nullptr) return;
  RemoveEntry(*EntryOf(handle->item));
}

void BroadPhase::Move(BroadPhaseHandle* handle, const Aabb& bounds) { UpdateEntry(handle, bounds); }

uint32_t BroadPhase::QueryShapes(const Aabb& box, CollisionGeomEntry** out, uint32_t capacity) {
  return QueryBox(box, out, capacity);
}

}  // namespace zyn
