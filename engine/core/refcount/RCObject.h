#pragma once
// The base of reference-counted engine objects.
//
//   class Symbol : public zyn::RCObject { ... };
//   Symbol* symbol = new Symbol;   // count 0
//   symbol->AddRef();              // 1
//   ...
//   symbol->Release();             // 0: DeleteThis deletes it
//
// The count is 16 bits; raising it past 65535 or lowering it below 0 is fatal rather
// than wrapping into a premature delete. Weak references (WeakRef.h) see the object
// through a proxy whose target the destructor clears. Counts and proxies are changed
// on the main thread only.

#include <cstdint>

namespace zyn {

class RCObject {
 public:
  RCObject() = default;
  /// A copy is a new object: it starts with no references and no proxy.
  RCObject(const RCObject&) {}
  RCObject& operator=(const RCObject&) { return *this; }
  /// Clears the target of the object's weak-reference proxy, if it has one.
  virtual ~RCObject();
  /// Deletes the object; called when the count reaches 0.
  virtual void DeleteThis();

  /// Adds one reference; fatal when the count would pass 65535.
  void AddRef();
  /// Drops one reference and calls DeleteThis when none is left; fatal at count 0.
  void Release();
  /// Drops one reference without deleting; returns the references left; fatal at count 0.
  uint16_t RemoveRef();
  /// The number of references.
  uint16_t GetRefCount() const { return refCount_; }
  /// The index of the object's weak-reference proxy, 0 when it has none.
  uint16_t GetWeakProxyIndex() const { return weakProxyIndex_; }

 private:
  friend class WeakRef;
  uint16_t refCount_ = 0;
  uint16_t weakProxyIndex_ = 0;
};

/// An owning pointer to an RCObject that holds one reference while it points at it.
///   zyn::RCObjectRef<Symbol> held(symbol);  // +1
///   held = other;                           // +1 on other first, then -1 on symbol
template <class T>
class RCObjectRef {
 public:
  RCObjectRef() = default;
  explicit RCObjectRef(T* object) { Assign(object); }
  RCObjectRef(const RCObjectRef& other) { Assign(other.object_); }
  RCObjectRef& operator=(const RCObjectRef& other) {
    Assign(other.object_);
    return *this;
  }
  RCObjectRef& operator=(T* object) {
    Assign(object);
    return *this;
  }
  ~RCObjectRef() { Assign(nullptr); }

  /// Points at object: its count rises first, then the old object's drops (deleting it
  /// at 0), so assigning the object already held is safe.
  void Assign(T* object) {
    if (object != nullptr) object->AddRef();
    T* old = object_;
    object_ = object;
    if (old != nullptr) old->Release();
  }
  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

}  // namespace zyn
