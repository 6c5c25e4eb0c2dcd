// Sorting one pass's bucket: a stable bottom-up merge of runs of one, two, four ... nodes
// kept on a small stack, always taking from the earlier run while it may stay before the
// later one, so drawables that compare equal keep the order they were added in.

#include <typeinfo>

#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/passes/RenderPassTable.h"

namespace zyn {

namespace {

// Runs of 2^i nodes; 2^32 nodes would exhaust any arena long before the stack.
constexpr uint32_t kRunStackDepth = 32;

/// Whether `x` may stay before `y`: the placement bits of function set `bit`, then depth
/// (larger sort value first) and ascending order.
struct PlacementOrder {
  uint32_t bit;

  // Decides by the first-placement and last-placement bits; -1 when they do not.
  int ByPlacement(const PassSortKey* x, const PassSortKey* y) const {
    const bool xFirst = (x->maskA >> bit & 1u) != 0;
    if (xFirst != ((y->maskA >> bit & 1u) != 0)) return xFirst ? 1 : 0;
    const bool xLast = (x->maskB >> bit & 1u) != 0;
    if (xLast != ((y->maskB >> bit & 1u) != 0)) return xLast ? 0 : 1;
    return -1;
  }
  static bool ByDepth(const PassSortKey* x, const PassSortKey* y) {
    if (x->sortValue != y->sortValue) return x->sortValue > y->sortValue;
    return x->order <= y->order;
  }
};

struct ByPlacementThenDepth : PlacementOrder {
  bool operator()(const PassNode* a, const PassNode* b) const {
    const int placed = ByPlacement(&a->key, &b->key);
    return placed >= 0 ? placed == 1 : ByDepth(&a->key, &b->key);
  }
};

struct ByPlacementThenType : PlacementOrder {
  uint32_t functionSet;
  RenderCompareFunction compare[RenderPassTable::kDrawableTypeCount];

  bool operator()(const PassNode* a, const PassNode* b) const {
    const PassSortKey* x = &a->key;
    const PassSortKey* y = &b->key;
    const int placed = ByPlacement(x, y);
    if (placed >= 0) return placed == 1;
    if ((x->maskA & x->maskB & y->maskA & y->maskB) >> bit & 1u) return ByDepth(x, y);
    if (x->type != y->type) return x->type < y->type;
    return WithinType(a->drawable, b->drawable);
  }
  // Two drawables of one type: by class for type 0, else by the type's compare function.
  bool WithinType(IRenderDrawable* x, IRenderDrawable* y) const {
    if (x->type == 0 && !IsSameDrawableClass(x, y)) {
      // Any fixed order between classes serves.
      return typeid(*x).before(typeid(*y));
    }
    return x->type < RenderPassTable::kDrawableTypeCount ? compare[x->type](functionSet, x, y)
                                                         : DefaultCompareFunction(functionSet, x, y);
  }
};

template <typename Before>
PassNode* Merge(PassNode* earlier, PassNode* later, const Before& before) {
  PassNode head{nullptr, nullptr, {}};
  PassNode* tail = &head;
  while (earlier != nullptr && later != nullptr) {
    if (before(earlier, later)) {
      tail->next = earlier;
      earlier = earlier->next;
    } else {
      tail->next = later;
      later = later->next;
    }
    tail = tail->next;
  }
  tail->next = earlier != nullptr ? earlier : later;
  return head.next;
}

template <typename Before>
void MergeSort(PassBucket& bucket, const Before& before) {
  for (PassNode* node = bucket.head; node != nullptr; node = node->next) {
    const IRenderDrawable* d = node->drawable;
    node->key = {d->sortValue, d->type, d->order, d->maskA, d->maskB};
  }
  PassNode* runs[kRunStackDepth] = {};
  PassNode* node = bucket.head;
  while (node != nullptr) {
    PassNode* run = node;
    node = node->next;
    run->next = nullptr;
    uint32_t level = 0;
    // Runs on the stack are earlier in the list than the new one.
    for (; level < kRunStackDepth - 1 && runs[level] != nullptr; ++level) {
      run = Merge(runs[level], run, before);
      runs[level] = nullptr;
    }
    runs[level] = runs[level] != nullptr ? Merge(runs[level], run, before) : run;
  }
  PassNode* sorted = nullptr;
  for (PassNode* run : runs) {
    if (run != nullptr) sorted = sorted != nullptr ? Merge(run, sorted, before) : run;
  }
  bucket.head = sorted;
  PassNode* last = sorted;
  while (last != nullptr && last->next != nullptr) last = last->next;
  bucket.tail = last;
}

}  // namespace

void RenderPassTable::SortBucket(PassBucket& bucket, uint32_t passId) const {
  if (bucket.head == nullptr) return;
  const RenderPass& pass = passes_[passId];
  if (pass.sortMode == kSortByPlacement) {
    MergeSort(bucket, ByPlacementThenDepth{{0}});
  } else if (pass.sortMode == kSortByType) {
    ByPlacementThenType before{{pass.functionSet % 32}, pass.functionSet, {}};
    for (uint32_t type = 0; type < kDrawableTypeCount; ++type) before.compare[type] = CompareFor(pass.functionSet, type);
    MergeSort(bucket, before);
  }
}

}  // namespace zyn
