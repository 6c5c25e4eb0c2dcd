#pragma once
// The base of every garbage-collected object: script objects, execution contexts,
// sequences and script containers. Construction registers the object in a slot of the
// collector's table; engine code keeps an object alive with a GCObjectRef, script memory
// with traced stores, and everything else is found by tracing from those roots.
//
//   class Box : public zyn::GCObject {
//     Box() { SetTraceFlags(true, false); }            // has references, no finalizer
//     void Mark() override { zyn::GCMark(content); }    // every object it references
//     zyn::GCObject* content = nullptr;                 // written with zyn::TracedStore
//   };
//
// Objects are destroyed by the collector (delete) or by ReleaseObject; never delete one
// yourself. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/script/gc/LiveAddressSet.h"
#include "engine/script/gc/ScriptHeap.h"

namespace zyn {

class GCObject {
 public:
  /// Registers the object with the real collector (never a fake in force), marked when a
  /// cycle is marking.
  GCObject();
  virtual ~GCObject();
  GCObject(const GCObject&) = delete;
  GCObject& operator=(const GCObject&) = delete;
  /// Every collectable object lives in the game heap: scripts hold its address in a word.
  static void* operator new(size_t size) { return ScriptAlloc(size); }
  static void operator delete(void* block) { ScriptFree(block); }

  /// Marks (GCMark) every collectable object this object references.
  virtual void Mark() {}
  /// Runs once before an unreachable object is freed, when its finalizer flag is set.
  virtual void Finalize() {}
  /// A constant class-name text.
  virtual const char* GetTypeName() const { return "EmptySymbol"; }
  /// What ReleaseObject runs first: a script object resets, an execution context stops.
  virtual void StopForRelease() {}

  /// The object's slot in the collector's table.
  uint32_t TableIndex() const { return tableWord_ >> 1; }
  /// True while the current cycle has marked the object.
  bool IsMarked() const { return (tableWord_ & 1) != 0; }

 protected:
  /// GCObject() with the trace flags of SetTraceFlags set from the start.
  GCObject(bool hasReferences, bool hasFinalizer);
  /// Whether the collector calls Mark when it scans the object, and Finalize before it frees it.
  void SetTraceFlags(bool hasReferences, bool hasFinalizer);

 private:
  friend class GarbageCollectorTable;
  uint32_t tableWord_ = 0;  // slot index * 2, plus the mark bit
};

namespace gc_detail {
/// Every collectable object alive, by address; made with the first object, never destroyed.
extern LiveAddressSet* g_liveObjects;
}  // namespace gc_detail

/// The collectable object alive at `place`, or null when none is (any address may be asked:
/// the answer comes from the set of live objects, not from the memory there). Inline: the
/// interpreter asks it of every object word it is handed.
inline GCObject* LiveGCObjectAt(const void* place) {
  const LiveAddressSet* live = gc_detail::g_liveObjects;
  return live != nullptr && live->Contains(place) ? static_cast<GCObject*>(const_cast<void*>(place)) : nullptr;
}

/// Marks a reachable object during a cycle: null and marked objects are ignored.
void GCMark(GCObject* object);
/// Marks the object when a cycle is marking (the write barrier of traced stores and refs).
void GCMarkIfMarking(GCObject* object);
/// Stores an object reference held in script memory; marks it while a cycle is marking.
template <class T>
inline void TracedStore(T*& destination, T* object) {
  destination = object;
  GCMarkIfMarking(object);
}

/// Drops an object at once: StopForRelease, then FreeNow, or, while a script runs, a
/// pinned entry that FlushDeferredReleases frees at the next safe point. The caller holds
/// no GCObjectRef to it any more (the reference would outlive the object).
void ReleaseObject(GCObject* object);
/// Frees the objects whose release was deferred (nothing while a script runs).
void FlushDeferredReleases();

}  // namespace zyn
