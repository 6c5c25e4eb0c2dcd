#include "engine/script/GCObject.h"

#include "engine/script/GarbageCollectorImpl.h"

namespace zyn {

GCObject::GCObject() { RealGarbageCollector().Register(this, true); }

void GCObject::SetTraceFlags(bool hasReferences, bool hasFinalizer) {
  RealGarbageCollector().SetTraceFlags(this, hasReferences, hasFinalizer);
}

void GCMark(GCObject* object) { RealGarbageCollector().Mark(object); }

void GCMarkIfMarking(GCObject* object) { RealGarbageCollector().MarkIfMarking(object); }

void ReleaseObject(GCObject* object) { RealGarbageCollector().Release(object); }

void FlushDeferredReleases() { RealGarbageCollector().FlushDeferred(); }

}  // namespace zyn
