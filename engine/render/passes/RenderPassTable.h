#pragma once
// The render device's table of render passes and drawable types. A pass is a numbered stage
// of the frame (0..31) with an order, a sort mode, a kind and a function set; passes run in
// ascending order (equal orders in registration order), each sorting its bucket of drawables
// by its sort mode and drawing it through the per-type functions of its function set, with
// its callbacks around it.
//
//   table.Init();
//   uint32_t type = table.RegisterDrawableType();                  // defaults in every set
//   int32_t pass = table.RegisterPass(0, 0x4000, kSortByDepth, 5, 0);
//   PassDrawableLists* lists = table.CreateLists(0, sceneMask, &arena);
//   lists->Add(drawable, 1u << pass);
//   table.ExecutePasses(0, lists, device, held, lists->mask, false, false, nullptr);
//
// A pass with order kOrderForcedOnly runs only when forced (an ExecuteRenderPassesDrawable).
// Out-of-range ids, kinds and function sets are refused rather than written past the tables.

#include <atomic>
#include <cstdint>

#include "engine/render/passes/RenderPassFunctions.h"

namespace zyn {

class CommonRenderDevice;
class IRenderPassCallback;
class LinearArena;
class RenderInstancing;
struct HeldObjectTable;
struct PassBucket;
struct PassDrawableLists;

/// Calls the drawable's own Draw.
void DefaultDrawFunction(uint32_t functionSet, IRenderDrawable* drawable, IRenderDrawable* previous);
/// Asks `a` whether it may stay before `b`.
bool DefaultCompareFunction(uint32_t functionSet, IRenderDrawable* a, IRenderDrawable* b);

struct RenderPass {
  bool active = false;
  uint32_t order = 0;      ///< ascending; kOrderForcedOnly runs only when forced
  uint32_t sortMode = 0;   ///< kSortByPlacement, kSortByType or anything else for unsorted
  uint32_t kind = 0;       ///< 0, 1 (run over a chain of lists) or 2 (its own order list)
  uint32_t functionSet = 0;
  IRenderPassCallback* callbacks = nullptr;
};

class RenderPassTable {
 public:
  static constexpr uint32_t kPassCount = 32;
  static constexpr uint32_t kKindCount = 3;
  static constexpr uint32_t kKindOwnOrder = 2;  ///< the kind kept in the second order list
  static constexpr uint32_t kChainKind = 1;     ///< the kind whose passes run over a chain of lists
  static constexpr uint32_t kDrawableTypeCount = 16;
  static constexpr uint32_t kFunctionSetCount = 20;
  static constexpr uint32_t kOrderForcedOnly = 0xFFFFFFFF;
  /// Sort modes: by placement masks, depth and order; by placement, type and the type's
  /// compare function; any other value leaves the bucket as added.
  static constexpr uint32_t kSortByPlacement = 0;
  static constexpr uint32_t kSortByType = 1;
  static constexpr uint32_t kUnsorted = 2;

  /// All passes inactive, both order lists empty, all masks 0, the function tables empty,
  /// no instancing.
  void Init();

  /// The first inactive pass id from `startId` up to 31, filled and placed in its order list
  /// just before the first pass of greater order; -1 when none is free (or the kind or
  /// function set is out of range).
  int32_t RegisterPass(uint32_t kind, uint32_t order, uint32_t sortMode, uint32_t functionSet, uint32_t startId);
  /// Clears the pass; an inactive or out-of-range id changes nothing.
  void UnregisterPass(int32_t passId);
  /// Moves an active pass to the place of its new order.
  void SetPassOrder(int32_t passId, uint32_t order);
  /// The pass record (callers check the id).
  const RenderPass& GetPass(uint32_t passId) const { return passes_[passId]; }
  /// Sets a pass's callbacks and returns the previous ones (null for an out-of-range id).
  IRenderPassCallback* SetPassCallbacks(int32_t passId, IRenderPassCallback* callbacks);
  /// True for an id 0..31 whose pass is registered.
  bool IsActive(int32_t passId) const { return passId >= 0 && passId < int32_t{kPassCount} && passes_[passId].active; }
  /// The pass ids of a kind's order list in running order, ended by -1.
  const int8_t* GetOrderList(uint32_t kind) const { return kind == kKindOwnOrder ? ownOrder_ : mainOrder_; }
  /// Bit p set when pass p has the kind (0 for an unknown kind).
  uint32_t GetKindMask(uint32_t kind) const { return kind < kKindCount ? kindMasks_[kind] : 0; }
  /// Bit p set when pass p sorts by placement.
  uint32_t GetPlacementSortMask() const { return placementSortMask_; }

  /// The lowest free type id with the default functions in every function set; 0 (changing
  /// nothing) when all sixteen are taken.
  uint32_t RegisterDrawableType();
  void UnregisterDrawableType(uint32_t typeId);
  uint32_t GetDrawableTypeMask() const { return typeMask_; }
  void SetDrawFunction(uint32_t typeId, uint32_t functionSet, RenderDrawFunction function);
  RenderDrawFunction GetDrawFunction(uint32_t typeId, uint32_t functionSet) const;
  void SetCompareFunction(uint32_t typeId, uint32_t functionSet, RenderCompareFunction function);
  RenderCompareFunction GetCompareFunction(uint32_t typeId, uint32_t functionSet) const;
  void SetDrawUserData(uint32_t typeId, uint32_t functionSet, uintptr_t word);
  uintptr_t GetDrawUserData(uint32_t typeId, uint32_t functionSet) const;

  /// Pass lists for the kind's passes of `mask` from `arena`; null when the mask holds no
  /// pass of the kind or the arena is full.
  PassDrawableLists* CreateLists(uint32_t kind, uint32_t mask, LinearArena* arena);
  /// Sorts the non-empty buckets of the kind's passes in `mask` ahead of drawing, setting each
  /// sorted pass's bit in `done` (when given) once its bucket is ready.
  void SortPasses(uint32_t kind, PassDrawableLists* lists, uint32_t mask, bool forced, std::atomic<uint32_t>* done);
  /// Runs the kind's passes of `mask` in order: callbacks, sort (or, with `wait`, wait for the
  /// pass's bit in `done`), draw; then finishes the objects `held` keeps for each pass.
  /// Returns the mask of passes executed.
  uint32_t ExecutePasses(uint32_t kind, PassDrawableLists* lists, CommonRenderDevice* device, HeldObjectTable* held,
                         uint32_t mask, bool forced, bool wait, std::atomic<uint32_t>* done);
  /// Sorts one bucket by the pass's sort mode.
  void SortBucket(PassBucket& bucket, uint32_t passId) const;
  /// Draws one bucket with its pass's function set; in Direct3D 11 mode instanced
  /// (PassBucket::DrawInstanced).
  void DrawPassBucket(const PassBucket& bucket, uint32_t passId) const;
  /// The pass whose bucket this thread is drawing (kNoDrawingPass outside a bucket): draw
  /// functions that passes share through one function set tell the passes apart by it.
  static uint32_t GetDrawingPass();
  static constexpr uint32_t kNoDrawingPass = kPassCount;

  /// The back end's instancing (not owned; NoRenderInstancing until a back end sets its own).
  /// In Direct3D 11 mode SortPasses links each sorted bucket's runs through it, except for
  /// function set 2, whose runs are linked as its pass draws.
  void SetInstancing(RenderInstancing& instancing) { instancing_ = &instancing; }
  RenderInstancing& GetInstancing() const { return *instancing_; }

 private:
  void InsertInOrder(uint32_t passId);
  void RemoveFromOrder(uint32_t passId);
  bool RunsNow(uint32_t passId, uint32_t mask, bool forced) const;
  /// The compare function of a type and set, the default where none is set.
  RenderCompareFunction CompareFor(uint32_t functionSet, uint32_t type) const;

  RenderPass passes_[kPassCount];
  int8_t mainOrder_[kPassCount + 1];
  int8_t ownOrder_[kPassCount + 1];
  uint32_t kindMasks_[kKindCount];
  uint32_t placementSortMask_;
  uint32_t typeMask_;
  RenderCompareFunction compare_[kFunctionSetCount][kDrawableTypeCount];
  uintptr_t userWords_[kFunctionSetCount][kDrawableTypeCount];
  RenderDrawFunction draw_[kFunctionSetCount][kDrawableTypeCount];
  RenderInstancing* instancing_;
};

}  // namespace zyn
