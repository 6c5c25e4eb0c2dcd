#include "engine/script/GCObject.h"

#include "engine/script/IncrementalCollector.h"
#include "engine/script/LiveAddressSet.h"

namespace zyn {
namespace {

// Every collectable object alive, by address: a word from a script is taken for one only
// when it is one, without reading the memory it points at. Made on first use and never
// destroyed (objects held by statics die last); a plain pointer, as every use is on the
// main thread, keeps the accessor inline.
LiveAddressSet* g_liveObjects = nullptr;
LiveAddressSet& LiveObjects() {
  if (g_liveObjects == nullptr) g_liveObjects = new LiveAddressSet();
  return *g_liveObjects;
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

GCObject* LiveGCObjectAt(const void* place) {
  return place != nullptr && LiveObjects().Contains(place) ? static_cast<GCObject*>(const_cast<void*>(place)) : nullptr;
}

void GCMark(GCObject* object) { RealGarbageCollector().Mark(object); }

void GCMarkIfMarking(GCObject* object) { RealGarbageCollector().MarkIfMarking(object); }

void ReleaseObject(GCObject* object) { RealGarbageCollector().Release(object); }

void FlushDeferredReleases() { RealGarbageCollector().FlushDeferred(); }

}  // namespace zyn
