#pragma once
// Base of the kit objects that several layers hold (buffers, packets, jobs, end points):
// a 16-bit count, 1 after construction; the last Release deletes the object.
//
//   buffer->AddRef();   // handing it to another holder
//   buffer->Release();  // each holder once

#include <cstdint>

#include "net/kit/memory/RootObject.h"

namespace Corvane {

class RefCountedObject : public RootObject {
 public:
  RefCountedObject() = default;
  RefCountedObject(const RefCountedObject&) : RootObject() {}  // a copy has its own count
  RefCountedObject& operator=(const RefCountedObject&) { return *this; }

  /// Adds a reference; returns the object.
  virtual RefCountedObject* AddRef();
  /// Drops a reference and returns the count left; the last one deletes the object and
  /// answers 0.
  virtual uint32_t Release();
  /// The references held now.
  uint16_t GetRefCount() const { return refCount_; }

 private:
  // Changed under the kit-wide reference lock (inert while the kit is single-threaded).
  uint16_t refCount_ = 1;
};

}  // namespace Corvane
