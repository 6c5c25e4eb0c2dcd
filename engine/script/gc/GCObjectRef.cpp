/*
 * Moves one strong count from the held object to the new one, marking the newcomer so that a
 * marking cycle keeps it.
 */
#include "engine/script/gc/GCObjectRef.h"

#include "engine/script/gc/IncrementalCollector.h"

namespace zyn {

void GCObjectRef::Assign(GCObject* object) {
  if (object == object_) return;
  IncrementalCollector& collector = RealGarbageCollector();
  if (object_ != nullptr) collector.DropStrong(object_);
  object_ = object;
  if (object_ != nullptr) {
    collector.MarkIfMarking(object_);
    collector.AddStrong(object_);
  }
}

}  // namespace zyn
