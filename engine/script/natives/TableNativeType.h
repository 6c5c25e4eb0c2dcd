#pragma once
// The descriptor of a native type whose engine side is not built yet: its registered
// package, name, size, alignment and attach flag; values are zeroed words copied as words;
// an object base creates plain script objects; its natives are the unimplemented thunks,
// except the shared equality native, which is real.
//
//   RCObjectRef<NativeScriptType> clock(zyn::NewTableNativeType(0));

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/script/types/NativeScriptType.h"

namespace zyn {

struct NativeTypeRow;

class TableNativeType : public NativeScriptType {
 public:
  explicit TableNativeType(uint32_t row);

  bool Bind(ScriptType* type) override;
  /// Object bases: a core object with its expansion (the nearest base built so far).
  ScriptObject* CreateObject(ScriptType* type) override;
  void DestroyExpansion(void* expansion) override;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  uint32_t GetValueSize() const override;

  const NativeTypeRow& Row() const;

 private:
  bool IsOwnType(const TypeRecord& record) const;
  uint32_t row_;
};

/// Positions: values link into the live-position list; copies take x, y and z only.
class PositionNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  /// A heap position holding the argument's point (the origin without one), live until
  /// DeleteValue; null when the heap has no room.
  void* NewValue(const void* argument) override;
  void DeleteValue(void* value) override;
};

/// A descriptor of the table's row from the game heap; start-up stops when the heap cannot
/// supply one.
TableNativeType* NewTableNativeType(uint32_t row);

/// Makes the descriptor of a row (from the game heap, as NewTableNativeType does).
using NativeDescriptorFactory = TableNativeType* (*)(uint32_t row);
/// Descriptors of value types built above the script layer, installed by the game before
/// the types are registered; null removes the class's factory.
void InstallNativeDescriptor(const char* className, NativeDescriptorFactory make);

/// Game-heap room for a descriptor of the row; start-up stops when the heap cannot supply it.
void* DescriptorBlock(uint32_t row, size_t size);
/// A descriptor of class D for the row, from the game heap.
template <class D>
TableNativeType* NewHeapDescriptor(uint32_t row) {
  return ::new (DescriptorBlock(row, sizeof(D))) D(row);
}

/// The equality native shared by several identifier types: whether the value's first word
/// equals the argument value's (a bool; no argument leaves the result as it is).
void FirstWordEqualsNative(void* self, uint32_t argumentCount, const uint32_t* arguments, void* result);

}  // namespace zyn
