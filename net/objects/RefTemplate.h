#pragma once
// A counted reference to a duplicated object: its handle, the object once resolved through
// the store, and its kind. A system reference counts in both of the object's counters, a
// user reference in the total only. The typed form checks the object's class.
//
//   Corvane::RefTemplate<> ref(handle);                 // a system reference, resolved now
//   if (ref.Get() != nullptr) ...
//   Corvane::RefTemplate<Station> station(handle);
//   if (Station* s = station.GetTyped()) ...           // null, with 0xE003000C, for another class

#include <cstdint>

#include "net/kit/objects/DOHandle.h"

namespace Corvane {

class DuplicatedObject;

class DORef {
 public:
  static constexpr uint8_t kUser = 0;
  static constexpr uint8_t kSystem = 1;

  DORef() = default;
  /// A system reference to the object of the handle (none when it is not resident).
  explicit DORef(DOHandle handle, uint8_t kind = kSystem);
  /// A reference to the object itself.
  explicit DORef(DuplicatedObject* object, uint8_t kind = kSystem);
  DORef(const DORef& other);
  DORef& operator=(const DORef& other);
  DORef& operator=(DOHandle handle);
  DORef& operator=(DuplicatedObject* object);
  ~DORef() { Release(); }

  DuplicatedObject* Get() const { return object_; }
  DOHandle GetHandle() const { return handle_; }
  uint8_t GetKind() const { return kind_; }
  /// Changes the kind: only the object's system count follows.
  void SetKind(uint8_t kind);
  /// Drops the object and the handle.
  void Release();
  /// Drops the object and keeps the handle, as a reference to an object not resident.
  void LetGoOfObject();
  /// True when the object is set and is of the class (or derives from it); otherwise
  /// records 0xE003000C (wrong class) or 0xA0030004 (empty).
  bool IsValid(uint32_t classId) const;

 private:
  void Take(DuplicatedObject* object);

  DuplicatedObject* object_ = nullptr;
  DOHandle handle_;
  uint8_t kind_ = kSystem;
};

/// The typed reference; T names its class through T::StaticClassId().
template <class T = DuplicatedObject>
class RefTemplate : public DORef {
 public:
  using DORef::DORef;
  using DORef::operator=;
  bool IsValid() const { return DORef::IsValid(T::StaticClassId()); }
  /// The object as T, or null (with the error of IsValid).
  T* GetTyped() const { return IsValid() ? static_cast<T*>(Get()) : nullptr; }
  T* operator->() const { return GetTyped(); }
};

}  // namespace Corvane
