#pragma once
// The sticky script values (bool, int and float): script members that name one persistent
// variable and bind themselves to the object that holds them. The initialiser record is
// {name symbol id, mode}; mode 1 names a global variable, 2 one keyed by the owner's
// number, anything else one keyed by the owner's identity (and the owner watches it).
//
//   made by registration for the three sticky rows; natives in StickyValues.cpp

#include <cstdint>

#include "engine/script/natives/TableNativeType.h"
#include "engine/script/variables/PersistentVariableStore.h"

namespace zyn {

class StickyNativeType final : public TableNativeType {
 public:
  /// The row's class names the table: "NtStickyBool", "NtStickyInt" or "NtStickyFloat".
  explicit StickyNativeType(uint32_t row);

  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;

  PersistentTable Table() const { return table_; }

 private:
  PersistentTable table_;
};

}  // namespace zyn
