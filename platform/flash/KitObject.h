#pragma once
// The base of the kit's counted objects (loaders, movie definitions, views, states and the
// host's implementations of the kit's interfaces), allocated from the kit heap. A new object
// holds one reference, owned by its maker; `Ptr` holds one more while it points at it.
//
//   flashkit::Ptr<flashkit::MovieDef> def = loader.CreateMovie("file://menus\\pause");
//   view = def->CreateInstance(params);          // the caller owns the returned reference
//   view->Release();                             // deleted at zero

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/flash/KitMemory.h"

namespace flashkit {

class RefCounted {
 public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  void AddRef() { ++refCount_; }
  /// Drops one reference; deletes the object at zero.
  void Release() {
    if (--refCount_ == 0) delete this;
  }
  int32_t RefCount() const { return refCount_; }

  static void* operator new(size_t size) { return HeapAlloc(size); }
  static void operator delete(void* block) { HeapFree(block); }

 protected:
  virtual ~RefCounted() = default;

 private:
  int32_t refCount_ = 1;
};

/// Holds one reference of a counted object while it points at it.
template <class T>
class Ptr {
 public:
  Ptr() = default;
  /// Takes over the reference the caller holds (a new object's or a returned one).
  static Ptr Adopt(T* object) {
    Ptr p;
    p.object_ = object;
    return p;
  }
  /// Adds a reference of its own.
  Ptr(T* object) : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  Ptr(const Ptr& other) : Ptr(other.object_) {}
  Ptr(Ptr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Ptr& operator=(Ptr other) {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Ptr() {
    if (object_ != nullptr) object_->Release();
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

}  // namespace flashkit
