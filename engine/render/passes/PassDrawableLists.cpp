/*
 * Collects a scene's drawables into one linked list per pass and draws those lists. Init must
 * succeed before anything is added, because it sizes the bucket array and fills the index that Add
 * and MergeFrom use to reach a bucket. Nodes and buckets come from the arena and are not freed
 * here, so the lists are usable only as long as that memory is. Drawing walks a bucket in its
 * current order and leaves the list itself unchanged.
 */
#include "engine/render/passes/PassDrawableLists.h"

#include <bit>
#include <new>
#include <typeinfo>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/passes/InstancedRenderDrawable.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/passes/RenderPassTable.h"

namespace zyn {

bool IsSameDrawableClass(const IRenderDrawable* a, const IRenderDrawable* b) { return typeid(*a) == typeid(*b); }

bool PassBucket::Append(IRenderDrawable* drawable) {
  // Also true for a new bucket, so the first append takes the first chunk. After a failure
  // spareCount is 0 again and the list is unchanged, so a later append simply tries again.
  if (spareCount == 0) {
    spare = static_cast<PassNode*>(TakeArenaBytes(*arena, sizeof(PassNode) * kNodesPerChunk));
    spareCount = kNodesPerChunk;
    if (spare == nullptr) {
      // Near the arena's end: one node at a time for what is left.
      spare = static_cast<PassNode*>(TakeArenaBytes(*arena, sizeof(PassNode)));
      spareCount = spare != nullptr ? 1 : 0;
    }
    if (spare == nullptr) return false;
  }
  PassNode* node = spare++;
  --spareCount;
  node->next = nullptr;
  node->drawable = drawable;
  if (tail != nullptr) {
    tail->next = node;
  } else {
    head = node;
  }
  tail = node;
  ++count;
  return true;
}

void PassBucket::Draw(const RenderDrawFunction* drawRow, uint32_t functionSet) const {
  DrawEach(drawRow, functionSet, nullptr);
}

void PassBucket::DrawInstanced(const RenderDrawFunction* drawRow, uint32_t functionSet,
                               RenderInstancing& instancing) const {
  // The other function sets rely on an earlier LinkRuns call; without one, their run fields stay 0
  // and every count is 1.
  if (functionSet == kOwnRunsFunctionSet) LinkRuns(functionSet, instancing);
  DrawEach(drawRow, functionSet, &instancing);
}

void PassBucket::DrawEach(const RenderDrawFunction* drawRow, uint32_t functionSet, RenderInstancing* instancing) const {
  IRenderDrawable* last = nullptr;
  for (const PassNode* node = head; node != nullptr; node = node->next) {
    IRenderDrawable* drawable = node->drawable;
    // Looks only at the drawable just before this one: in a sequence A, B, A of two classes, no
    // draw gets a previous.
    IRenderDrawable* previous =
        last != nullptr && last->type == drawable->type && IsSameDrawableClass(last, drawable) ? last : nullptr;
    if (instancing != nullptr) {
      // A zero marks a later member of a run, for which the count set by the first member stays in
      // force.
      const uint32_t count = InstanceCountFor(drawable, functionSet);
      if (count != 0) instancing->SetInstanceCount(count);
    }
    RenderDrawFunction draw = drawable->type < RenderPassTable::kDrawableTypeCount ? drawRow[drawable->type] : nullptr;
    // A type nobody registered draws itself rather than through an empty table entry.
    (draw != nullptr ? draw : DefaultDrawFunction)(functionSet, drawable, previous);
    last = drawable;
  }
}

bool PassDrawableLists::Init(RenderPassTable* passTable, uint32_t listKind, uint32_t requestedMask,
                             LinearArena* arena) {
  table = passTable;
  kind = listKind;
  // Passes outside the kind are dropped here, so a caller may request more than the kind has.
  mask = requestedMask & passTable->GetKindMask(listKind);
  next = nullptr;
  uint32_t index = 0;
  for (uint32_t pass = 0; pass < kPassCount; ++pass) {
    // Counts the held passes below this one. With mask 0b10110, passes 1, 2 and 4 get buckets 0, 1
    // and 2. Pass 3 also reads 2 although it is not held, so HasPass must be checked before
    // BucketOf.
    compactIndex[pass] = static_cast<uint8_t>(index);
    if (HasPass(pass)) ++index;
  }
  const uint32_t count = static_cast<uint32_t>(std::popcount(mask));
  buckets = static_cast<PassBucket*>(TakeArenaBytes(*arena, sizeof(PassBucket) * count));
  callbacks = static_cast<IRenderPassCallback**>(TakeArenaBytes(*arena, sizeof(IRenderPassCallback*) * count));
  // An empty mask needs no storage, so null arrays are accepted for it.
  if (count != 0 && (buckets == nullptr || callbacks == nullptr)) return false;
  for (uint32_t pass = 0; pass < kPassCount; ++pass) {
    if (!HasPass(pass)) continue;
    // Constructed in place, which gives the arena bytes their empty-list defaults before the arena
    // is set.
    PassBucket* bucket = new (&buckets[compactIndex[pass]]) PassBucket{};
    bucket->arena = arena;
    callbacks[compactIndex[pass]] = passTable->GetPass(pass).callbacks;
  }
  return true;
}

uint32_t PassDrawableLists::Add(IRenderDrawable* drawable, uint32_t passMask) {
  // Restricting to the held mask is what makes the BucketOf call below valid.
  for (uint32_t passes = passMask & mask; passes != 0;) {
    // Takes the highest set bit: 0b10010 has 27 leading zeros, giving pass 4, and then pass 1.
    const uint32_t pass = 31u - static_cast<uint32_t>(std::countl_zero(passes));
    passes &= ~(1u << pass);
    BucketOf(pass).Append(drawable);
  }
  return passMask;
}

void PassDrawableLists::InsertAfter(PassDrawableLists* other) {
  // The old successor must be read before other is relinked, or the rest of the chain would be
  // lost.
  next = other->next;
  other->next = this;
}

void PassDrawableLists::MergeFrom(PassDrawableLists* other) {
  for (uint32_t passes = mask & other->mask; passes != 0;) {
    const uint32_t pass = static_cast<uint32_t>(std::countr_zero(passes));
    passes &= passes - 1;
    PassBucket& into = BucketOf(pass);
    PassBucket& from = other->BucketOf(pass);
    // An empty source would overwrite the tail with null, and merging a bucket into itself would
    // link the list into a loop.
    if (from.head == nullptr || &from == &into) continue;
    if (into.tail != nullptr) {
      // Splices the whole list in constant time without copying nodes, so the nodes still lie in
      // the other bucket's arena memory.
      into.tail->next = from.head;
    } else {
      into.head = from.head;
    }
    into.tail = from.tail;
    into.count += from.count;
    // The source must let go of the moved nodes, or both buckets would draw them. It keeps its
    // unused spare nodes and can be appended to again.
    from.head = from.tail = nullptr;
    from.count = 0;
  }
}

}  // namespace zyn
