#include "engine/script/gc/GCObject.h"

#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/gc/LiveAddressSet.h"

namespace zyn {

// A word from a script is taken for an object only when it is one, without reading the
// memory it points at. Never destroyed: objects held by statics die last. A plain pointer,
// as every use is on the main thread, keeps the look-up inline.
LiveAddressSet* gc_detail::g_liveObjects = nullptr;

namespace {

LiveAddressSet& LiveObjects() {
  if (gc_detail::g_liveObjects == nullptr) gc_detail::g_liveObjects = new LiveAddressSet();
  return *gc_detail::g_liveObjects;
}

}  // namespace

GCObject::GCObject() : GCObject(false, false) {}

GCObject::GCObject(bool hasReferences, bool hasFinalizer) {
  LiveObjects().Add(this);
  RealGarbageCollector().Register(this, true, (hasReferences ? gcslot::kHasReferences : 0) |
                                                  (hasFinalizer ? gcslot::kHasFinalizer : 0));
}

GCObject::~GCObject() { LiveObjects().Remove(this); }

void GCObject::SetTraceFlags(bool hasReferences, bool hasFinalizer) {
  RealGarbageCollector().SetTraceFlags(this, hasReferences, hasFinalizer);
}

void GCMark(GCObject* object) { RealGarbageCollector().Mark(object); }

void GCMarkIfMarking(GCObject* object) { RealGarbageCollector().MarkIfMarking(object); }

void ReleaseObject(GCObject* object) { RealGarbageCollector().Release(object); }

void FlushDeferredReleases() { RealGarbageCollector().FlushDeferred(); }

}  // namespace zyn
