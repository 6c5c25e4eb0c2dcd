/*
 * Keeps the pass records, the two order lists and the per-type function tables, and drives the
 * sorting and drawing of buckets from them. Registration fills a record and puts its id into an
 * order list; SortPasses and ExecutePasses walk that list and take the passes their mask selects.
 * The two can work on different threads, meeting through the bits of an atomic mask; otherwise
 * ExecutePasses sorts each bucket just before drawing it. No lock guards the table, so passes and
 * types must stay unchanged during either walk. Init comes before everything else, since it writes
 * the end marks those walks stop at.
 */
#include "engine/render/passes/RenderPassTable.h"

#include <new>

#include "engine/render/device/ArenaBytes.h"
#include "engine/render/device/HeldObjectTable.h"
#include "engine/render/device/RenderMode.h"
#include "engine/render/passes/InstancedRenderDrawable.h"
#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderDrawable.h"
#include "engine/render/passes/RenderPassCallback.h"

namespace zyn {

namespace {
// Pass ids are 0 to 31, so -1 can't be mistaken for one and every entry fits an int8_t.
constexpr int8_t kOrderEnd = -1;
/// Per thread: the back ends draw passes on their own threads.
thread_local uint32_t tDrawingPass = RenderPassTable::kNoDrawingPass;
}  // namespace

void DefaultDrawFunction(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous) {
  drawable->Draw(functionSet, previous);
}

bool DefaultCompareFunction(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b) {
  return a->Compare(functionSet, b);
}

void RenderPassTable::Init() {
  for (RenderPass& pass : passes_) pass = RenderPass{};
  // An end mark in the first entry is all an empty list needs; the entries behind it are not read
  // until an insertion has shifted the mark up.
  mainOrder_[0] = ownOrder_[0] = kOrderEnd;
  for (uint32_t& kindMask : kindMasks_) kindMask = 0;
  placementSortMask_ = 0;
  typeMask_ = 0;
  // Points at a real object rather than null because drawing dereferences it without a test. A
  // back end's SetInstancing has to follow Init, which would otherwise undo it.
  instancing_ = &NoRenderInstancing();
  for (uint32_t set = 0; set < kFunctionSetCount; ++set) {
    for (uint32_t type = 0; type < kDrawableTypeCount; ++type) {
      compare_[set][type] = nullptr;
      userWords_[set][type] = 0;
      draw_[set][type] = nullptr;
    }
  }
}

int32_t RenderPassTable::RegisterPass(uint32_t kind, uint32_t order, uint32_t sortMode, uint32_t functionSet,
                                      uint32_t startId) {
  if (kind >= kKindCount || functionSet >= kFunctionSetCount) return -1;
  // The search starts at startId and doesn't wrap to lower ids: with passes 4 and 5 active,
  // startId 4 gives 6, and a startId of 32 or more gives -1.
  for (uint32_t id = startId; id < kPassCount; ++id) {
    RenderPass& pass = passes_[id];
    if (pass.active) continue;
    pass = RenderPass{true, order, sortMode, kind, functionSet, nullptr};
    // The record has to be filled first, as InsertInOrder picks the list from its kind and the
    // place from its order.
    InsertInOrder(id);
    kindMasks_[kind] |= 1u << id;
    if (sortMode == kSortByPlacement) placementSortMask_ |= 1u << id;
    return static_cast<int32_t>(id);
  }
  return -1;
}

void RenderPassTable::UnregisterPass(int32_t passId) {
  if (!IsActive(passId)) return;
  const uint32_t id = static_cast<uint32_t>(passId);
  kindMasks_[passes_[id].kind] &= ~(1u << id);
  placementSortMask_ &= ~(1u << id);
  // RemoveFromOrder still reads the kind from the record, so the record is only marked inactive
  // and its other fields stay until the id is registered again.
  RemoveFromOrder(id);
  passes_[id].active = false;
}

void RenderPassTable::SetPassOrder(int32_t passId, uint32_t order) {
  if (!IsActive(passId)) return;
  const uint32_t id = static_cast<uint32_t>(passId);
  passes_[id].order = order;
  // The list is searched by id, not by order, so the new order may already be in the record here.
  // Setting an unchanged order still moves the pass behind the others of that order.
  RemoveFromOrder(id);
  InsertInOrder(id);
}

IRenderPassCallback* RenderPassTable::SetPassCallbacks(int32_t passId, IRenderPassCallback* callbacks) {
  if (passId < 0 || passId >= int32_t{kPassCount}) return nullptr;
  IRenderPassCallback* previous = passes_[passId].callbacks;
  passes_[passId].callbacks = callbacks;
  return previous;
}

void RenderPassTable::InsertInOrder(uint32_t passId) {
  int8_t* list = passes_[passId].kind == kKindOwnOrder ? ownOrder_ : mainOrder_;
  const uint32_t order = passes_[passId].order;
  uint32_t at = 0;
  // Just before the first pass of greater order, so equal orders keep registration order.
  while (list[at] != kOrderEnd && passes_[list[at]].order <= order) ++at;
  uint32_t end = at;
  while (list[end] != kOrderEnd) ++end;
  // Shifts from the back so that no entry is overwritten before it is copied, and carries the end
  // mark along. With orders 10, 20, 20, 30, a new 20 goes to index 3 and the 30 and the mark move
  // up one. The lists have kPassCount + 1 entries, so 32 passes and the mark fit.
  for (uint32_t i = end + 1; i > at; --i) list[i] = list[i - 1];
  list[at] = static_cast<int8_t>(passId);
}

void RenderPassTable::RemoveFromOrder(uint32_t passId) {
  int8_t* list = passes_[passId].kind == kKindOwnOrder ? ownOrder_ : mainOrder_;
  uint32_t at = 0;
  while (list[at] != kOrderEnd && list[at] != static_cast<int8_t>(passId)) ++at;
  // Closes the gap by copying the end mark down too. For an id that isn't in the list the search
  // stops at the mark and nothing changes.
  for (; list[at] != kOrderEnd; ++at) list[at] = list[at + 1];
}

uint32_t RenderPassTable::RegisterDrawableType() {
  for (uint32_t type = 0; type < kDrawableTypeCount; ++type) {
    if (typeMask_ >> type & 1u) continue;
    typeMask_ |= 1u << type;
    // Every function set is reset, so functions and user words left by an earlier holder of the id
    // don't reach the new type.
    for (uint32_t set = 0; set < kFunctionSetCount; ++set) {
      compare_[set][type] = DefaultCompareFunction;
      userWords_[set][type] = 0;
      draw_[set][type] = DefaultDrawFunction;
    }
    return type;
  }
  return 0;
}

void RenderPassTable::UnregisterDrawableType(uint32_t typeId) {
  // Only frees the id; the functions stay in the tables until the id is handed out again.
  if (typeId < kDrawableTypeCount) typeMask_ &= ~(1u << typeId);
}

void RenderPassTable::SetDrawFunction(uint32_t typeId, uint32_t functionSet, RenderDrawFunction function) {
  if (typeId < kDrawableTypeCount && functionSet < kFunctionSetCount) draw_[functionSet][typeId] = function;
}

RenderDrawFunction RenderPassTable::GetDrawFunction(uint32_t typeId, uint32_t functionSet) const {
  return typeId < kDrawableTypeCount && functionSet < kFunctionSetCount ? draw_[functionSet][typeId] : nullptr;
}

void RenderPassTable::SetCompareFunction(uint32_t typeId, uint32_t functionSet, RenderCompareFunction function) {
  if (typeId < kDrawableTypeCount && functionSet < kFunctionSetCount) compare_[functionSet][typeId] = function;
}

RenderCompareFunction RenderPassTable::GetCompareFunction(uint32_t typeId, uint32_t functionSet) const {
  return typeId < kDrawableTypeCount && functionSet < kFunctionSetCount ? compare_[functionSet][typeId] : nullptr;
}

void RenderPassTable::SetDrawUserData(uint32_t typeId, uint32_t functionSet, uintptr_t word) {
  if (typeId < kDrawableTypeCount && functionSet < kFunctionSetCount) userWords_[functionSet][typeId] = word;
}

uintptr_t RenderPassTable::GetDrawUserData(uint32_t typeId, uint32_t functionSet) const {
  return typeId < kDrawableTypeCount && functionSet < kFunctionSetCount ? userWords_[functionSet][typeId] : 0;
}

RenderCompareFunction RenderPassTable::CompareFor(uint32_t functionSet, uint32_t type) const {
  RenderCompareFunction compare = GetCompareFunction(type, functionSet);
  // Sorting calls through the result without a null test. This covers types that were never
  // registered, whose entries Init left null, and those set to null on purpose.
  return compare != nullptr ? compare : DefaultCompareFunction;
}

PassDrawableLists* RenderPassTable::CreateLists(uint32_t kind, uint32_t mask, LinearArena* arena) {
  if ((mask & GetKindMask(kind)) == 0) return nullptr;
  void* room = TakeArenaBytes(*arena, sizeof(PassDrawableLists));
  if (room == nullptr) return nullptr;
  // Built in arena memory, so the lists are not deleted on their own. When their Init fails, the
  // bytes already taken are not given back here.
  auto* lists = new (room) PassDrawableLists{};
  return lists->Init(this, kind, mask, arena) ? lists : nullptr;
}

bool RenderPassTable::RunsNow(uint32_t passId, uint32_t mask, bool forced) const {
  return (mask >> passId & 1u) != 0 && (forced || passes_[passId].order != kOrderForcedOnly);
}

void RenderPassTable::SortPasses(uint32_t kind, PassDrawableLists* lists, uint32_t mask, bool forced,
                                 std::atomic<uint32_t>* done) {
  for (const int8_t* id = GetOrderList(kind); *id != kOrderEnd; ++id) {
    const auto pass = static_cast<uint32_t>(*id);
    if (!RunsNow(pass, mask, forced)) continue;
    // Kinds 0 and 1 share the main order list, so one walk can meet both. A chain pass visits the
    // lists behind the head and leaves out the head itself; other passes visit just the head.
    PassDrawableLists* each = passes_[pass].kind == kChainKind ? lists->next : lists;
    for (; each != nullptr; each = passes_[pass].kind == kChainKind ? each->next : nullptr) {
      if (!each->HasPass(pass) || each->BucketOf(pass).count == 0) continue;
      SortBucket(each->BucketOf(pass), pass);
      const uint32_t functionSet = passes_[pass].functionSet;
      // Runs are linked after SortBucket because sorting relinks the nodes.
      if (RenderMode == kRenderModeD3D11 && functionSet != kOwnRunsFunctionSet) {
        each->BucketOf(pass).LinkRuns(functionSet, *instancing_);
      }
      // Release: a drawing thread that sees the bit sees the sorted list.
      if (done != nullptr) done->fetch_or(1u << pass, std::memory_order_release);
    }
  }
}

uint32_t RenderPassTable::ExecutePasses(uint32_t kind, PassDrawableLists* lists, CommonRenderDevice* device,
                                        HeldObjectTable* held, uint32_t mask, bool forced, bool wait,
                                        std::atomic<uint32_t>* done) {
  uint32_t executed = 0;
  for (const int8_t* id = GetOrderList(kind); *id != kOrderEnd; ++id) {
    const auto pass = static_cast<uint32_t>(*id);
    if (RunsNow(pass, mask, forced)) {
      PassDrawableLists* each = passes_[pass].kind == kChainKind ? lists->next : lists;
      for (; each != nullptr; each = passes_[pass].kind == kChainKind ? each->next : nullptr) {
        if (!each->HasPass(pass)) continue;
        // The callbacks come from the list, not from the pass record, which lets scenes differ.
        // HasPass is tested first because compactIndex is looked up for passes the list holds.
        IRenderPassCallback* callbacks = each->callbacks[each->compactIndex[pass]];
        PassBucket& bucket = each->BucketOf(pass);
        // A refusal leaves the pass's bit out of `executed` unless another list of the chain ran
        // it. It skips only this list; the held objects are still released below.
        if (callbacks != nullptr && !callbacks->PreRender(device, pass, bucket.count, executed)) continue;
        // An empty bucket still gets both callbacks and counts as executed. It must not reach the
        // wait, since SortPasses sets no bit for an empty bucket and the loop would spin forever.
        // For the same reason the sorting call has to cover every pass that this call runs.
        if (bucket.count != 0) {
          if (wait && done != nullptr) {
            // Acquire pairs with the sorting thread's release of the pass's bit.
            while ((done->load(std::memory_order_acquire) >> pass & 1u) == 0) {
            }
          } else {
            SortBucket(bucket, pass);
          }
          DrawPassBucket(bucket, pass);
        }
        executed |= 1u << pass;
        if (callbacks != nullptr) callbacks->PostRender(device, pass);
      }
    }
    // An unforced walk releases for every pass in the order list, even those it didn't run. A
    // forced one releases just for the passes in its mask, and leaves the final release of all
    // passes to an unforced walk.
    if (held != nullptr && (!forced || (mask >> pass & 1u) != 0)) held->ReleaseForPass(pass);
  }
  if (!forced && held != nullptr) held->ReleaseForPass(HeldObjectTable::kAllPasses);
  return executed;
}

uint32_t RenderPassTable::GetDrawingPass() { return tDrawingPass; }

void RenderPassTable::DrawPassBucket(const PassBucket& bucket, uint32_t passId) const {
  const uint32_t functionSet = passes_[passId].functionSet;
  // A pass that draws passes of its own (forced execution) hands the outer pass back after.
  const uint32_t outer = tDrawingPass;
  tDrawingPass = passId;
  if (RenderMode == kRenderModeD3D11) {
    // Both branches hand over the function set's whole row of draw functions, indexed by drawable
    // type, so one bucket can mix types.
    bucket.DrawInstanced(draw_[functionSet], functionSet, *instancing_);
  } else {
    bucket.Draw(draw_[functionSet], functionSet);
  }
  tDrawingPass = outer;
}

}  // namespace zyn
