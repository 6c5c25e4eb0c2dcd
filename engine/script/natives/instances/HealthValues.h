#pragma once
// The health script value: the instance whose health it reads and changes (set when it is
// attached to an instance's script object), as a packed instance word.
//
//   made by registration for the "health" row; natives in HealthValues.cpp

#include <span>

#include "engine/script/natives/BuiltNatives.h"
#include "engine/script/natives/TableNativeType.h"

namespace zyn {

class HealthNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) override;
};

std::span<const BuiltNative> HealthNatives();

}  // namespace zyn
