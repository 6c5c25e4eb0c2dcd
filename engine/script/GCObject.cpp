#include "engine/script/GCObject.h"

#include "engine/script/IncrementalCollector.h"
#include "engine/script/LiveAddressSet.h"

namespace zyn {
namespace {

// Every collectable object alive, by address: a word from a script is taken for one only
// when it is one, without reading the memory it points at.
LiveAddressSet& LiveObjects() {
  static auto* live = new LiveAddressSet();
  return *live;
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
