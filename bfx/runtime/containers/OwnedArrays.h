#pragma once
// An array of arrays it owns, each made on the middleware memory: destroying it frees each
// inner array's buffer and the inner array, then its own buffer.
//
//   bfx::OwnedArrays<uint32_t> samples(bfx::kCategorySystem);
//   samples.Add(bfx::kCategorySystem).Push(12);

#include <cstdint>
#include <new>

#include "bfx/runtime/containers/Array.h"
#include "bfx/runtime/memory/MemoryObject.h"

namespace bfx {

template <typename T>
class OwnedArrays {
 public:
  /// The outer buffer is made in `category`.
  explicit OwnedArrays(uint8_t category) : arrays_(category) {}
  ~OwnedArrays() {
    for (Array<T>* inner : arrays_) {
      inner->~Array();
      FreeToSystem(inner);
    }
    arrays_.ClearAndFree();
  }
  OwnedArrays(const OwnedArrays&) = delete;
  OwnedArrays& operator=(const OwnedArrays&) = delete;

  /// Appends a new empty array whose buffer is made in `category`; this owns it from here on.
  Array<T>& Add(uint8_t category) {
    Array<T>* inner = new (AllocFromSystem(sizeof(Array<T>), arrays_.GetCategory())) Array<T>(category);
    arrays_.Push(inner);
    return *inner;
  }

  int32_t Count() const { return arrays_.Count(); }
  Array<T>& operator[](int32_t index) { return *arrays_[index]; }
  const Array<T>& operator[](int32_t index) const { return *arrays_[index]; }

 private:
  Array<Array<T>*> arrays_;
};

}  // namespace bfx
