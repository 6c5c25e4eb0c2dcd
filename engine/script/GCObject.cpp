#include "engine/script/GCObject.h"

#include <cstring>

#include "engine/script/IncrementalCollector.h"

namespace zyn {

GCObject::GCObject() { RealGarbageCollector().Register(this, true); }

void GCObject::SetTraceFlags(bool hasReferences, bool hasFinalizer) {
  RealGarbageCollector().SetTraceFlags(this, hasReferences, hasFinalizer);
}

GCObject* LiveGCObjectAt(const void* place) {
  // The object layout puts the vtable pointer first and tableWord_ right after it.
  uint32_t tableWord;
  memcpy(&tableWord, static_cast<const uint8_t*>(place) + sizeof(void*), sizeof tableWord);
  GCObject* object = RealGarbageCollector().SlotObject(tableWord >> 1);
  return object == place ? object : nullptr;
}

void GCMark(GCObject* object) { RealGarbageCollector().Mark(object); }

void GCMarkIfMarking(GCObject* object) { RealGarbageCollector().MarkIfMarking(object); }

void ReleaseObject(GCObject* object) { RealGarbageCollector().Release(object); }

void FlushDeferredReleases() { RealGarbageCollector().FlushDeferred(); }

}  // namespace zyn
