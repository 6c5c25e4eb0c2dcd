#pragma once
// A strong reference from engine code to a garbage-collected object: while held, the
// object is a root of every collection. Assigning goes through the collector's write
// barrier, so an object stored while a cycle marks is not lost; dropping the last strong
// reference while a cycle runs makes another cycle follow it.
//
//   zyn::GCObjectRef script(new MyScriptObject);   // alive while held
//   script.Assign(nullptr);                        // the next collection may free it
//
// Main thread only.

#include "engine/script/gc/GCObject.h"

namespace zyn {

class GCObjectRef {
 public:
  GCObjectRef() = default;
  /// Holds `object` (null: nothing).
  explicit GCObjectRef(GCObject* object) { Assign(object); }
  GCObjectRef(const GCObjectRef& other) { Assign(other.object_); }
  GCObjectRef& operator=(const GCObjectRef& other) {
    Assign(other.object_);
    return *this;
  }
  /// Drops the reference.
  ~GCObjectRef() { Assign(nullptr); }

  /// Holds `object` instead of the current one; nothing when they are the same.
  void Assign(GCObject* object);
  /// The object held, or null.
  GCObject* Get() const { return object_; }

 private:
  GCObject* object_ = nullptr;
};

}  // namespace zyn
