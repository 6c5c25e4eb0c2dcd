#pragma once
// The two script containers: the dynamic array (value kind 7) and the map from text keys to
// values (kind 8). Both are collectable objects whose element (value) type is fixed when
// they are made; an untyped one (kind 0) takes the type of the first container assigned
// to it. Elements follow the value rules of ScriptValue.h and live in game-heap storage
// the interpreter reaches directly; an array whose storage fits a few words keeps it inside
// itself (most arrays made and dropped in a method never hold more), so it costs one block.
//
//   ScriptDynArrayImpl* names = ScriptDynArrayImpl::Create(&stringType);
//   names->PushBack(reinterpret_cast<const uint8_t*>(&textWord));   // a copy of the text
//   ScriptMapImpl* scores = ScriptMapImpl::Create(&intType);
//   StoreWord(scores->FindOrAdd("ada"), 3);
//
// The collector frees them when unreachable; Finalize destroys their contents first.

#include <cstdint>

#include "engine/script/gc/GCObject.h"
#include "engine/script/types/ScriptRecords.h"

namespace zyn {

class RCObject;

class ScriptDynArrayImpl final : public GCObject {
 public:
  /// An empty array of the element type (null: untyped).
  static ScriptDynArrayImpl* Create(const TypeDescriptor* elementType);
  /// A new array holding copies of the source's elements (capacity = count).
  static ScriptDynArrayImpl* Copy(const ScriptDynArrayImpl& source);
  ~ScriptDynArrayImpl() override;

  void Mark() override;
  /// Destroys the elements and frees the storage (Clear).
  void Finalize() override { Clear(); }
  const char* GetTypeName() const override { return "ScriptDynArrayImpl"; }

  /// Makes room for exactly n elements when n is at least the capacity.
  void Reserve(uint32_t n);
  /// Destroys the elements from n on, or default-constructs new ones up to n.
  void Resize(uint32_t n);
  /// Appends a copy of the value at `value` (which may be one of the array's own elements).
  void PushBack(const uint8_t* value);
  /// Assigns the value to the element, first growing the array to hold the index.
  void SetAt(uint32_t index, const uint8_t* value);
  /// Removes the element for 0 <= index < count; later elements move down.
  void RemoveAt(int32_t index);
  /// Destroys the last element, when there is one.
  void Pop();
  /// Destroys every element and frees the storage.
  void Clear();
  /// Takes copies of the source's elements (see the type rules in the header comment);
  /// nothing for itself or a source of another element type.
  void Assign(const ScriptDynArrayImpl& source);

  /// The address of element i (i < Count()).
  uint8_t* At(uint32_t i) const { return storage_ + i * elementSize_; }
  uint32_t Count() const { return count_; }
  uint32_t Capacity() const { return capacity_; }
  uint32_t ElementSize() const { return elementSize_; }
  const TypeDescriptor& ElementType() const { return elementType_; }
  /// Holds a counted owner, released with the array.
  void SetOwner(RCObject* owner);

 private:
  explicit ScriptDynArrayImpl(const TypeDescriptor& elementType);
  void SetType(const TypeDescriptor& elementType);
  void CopyIn(const ScriptDynArrayImpl& source);
  uint32_t GrownCapacity() const;
  bool InStorage(const uint8_t* value) const;
  /// Storage for n elements that is not the current storage: the inline room when it fits.
  uint8_t* NewStorage(uint32_t n);
  void FreeStorage();

  TypeDescriptor elementType_;
  uint32_t elementSize_ = 0;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
  uint8_t* storage_ = nullptr;  // null, inline_, or a game-heap block
  RCObject* owner_ = nullptr;
  // Storage of up to this many bytes (elements plus the one spare byte every storage has).
  static constexpr uint32_t kInlineBytes = 16;
  alignas(8) uint8_t inline_[kInlineBytes];
};

class ScriptMapImpl final : public GCObject {
 public:
  /// An empty map of the value type (null: untyped).
  static ScriptMapImpl* Create(const TypeDescriptor* valueType);
  /// A new map holding copies of the source's entries.
  static ScriptMapImpl* Copy(const ScriptMapImpl& source);
  ~ScriptMapImpl() override;

  void Mark() override;
  /// Destroys every value and frees the value blocks and keys (Clear).
  void Finalize() override { Clear(); }
  const char* GetTypeName() const override { return "ScriptMapImpl"; }

  /// The value of a key (case-sensitive), or null.
  uint8_t* Find(const char* key) const;
  /// The value of a key, added default-constructed at its sorted place when absent.
  uint8_t* FindOrAdd(const char* key);
  /// The value of a key; when absent, added at its sorted place and built from a stored
  /// initial-value word of the value type.
  uint8_t* Insert(const char* key, uint32_t initialValue);
  /// The value at a position of the key order, or null outside 0 to count - 1.
  uint8_t* At(int32_t position) const;
  /// The key at a position of the key order, or null outside it.
  const char* KeyAt(int32_t position) const;
  /// Removes a key and its value; nothing when absent.
  void Erase(const char* key);
  /// Destroys every value and frees the value blocks and keys.
  void Clear();
  /// Takes copies of the source's entries; nothing for itself or another value type.
  void Assign(const ScriptMapImpl& source);

  uint32_t Count() const { return count_; }
  uint32_t ValueSize() const { return valueSize_; }
  const TypeDescriptor& ValueType() const { return valueType_; }

 private:
  struct Entry {
    char* key;       // owned copy
    uint8_t* value;  // block of the value size
  };

  explicit ScriptMapImpl(const TypeDescriptor& valueType);
  void SetType(const TypeDescriptor& valueType);
  uint32_t LowerBound(const char* key) const;
  uint8_t* InsertAt(uint32_t position, const char* key);
  void CopyIn(const ScriptMapImpl& source);

  TypeDescriptor valueType_;
  uint32_t valueSize_ = 0;
  Entry* entries_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace zyn
