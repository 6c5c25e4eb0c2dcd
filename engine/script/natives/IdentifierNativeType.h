#pragma once
// Identifier value types: one identifier in the value's first word (first byte for menu
// slots) that scripts store, copy and compare. Each type has its own construction default
// and copy rule; none has anything to destroy.
//
//   IdentifierNativeType* descriptor = ...;   // made by registration for the identifier rows

#include <cstdint>

#include "engine/script/natives/TableNativeType.h"

namespace zyn {

struct IdentifierRules {
  enum Default : uint8_t { kLeave, kZero, kMinusOne };
  enum Copy : uint8_t { kCopyWord, kCopyByte, kCopyHalf, kCopyNothing };  // kCopyHalf: 16 bits widened to the word
  const char* className;
  Default withoutInitial;
  Copy construct;  // from an initial value
  Copy assign;
};

class IdentifierNativeType final : public TableNativeType {
 public:
  IdentifierNativeType(uint32_t row, const IdentifierRules& rules) : TableNativeType(row), rules_(rules) {}
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t*) override {}
  void Assign(uint8_t* destination, const uint8_t* source) override;

 private:
  const IdentifierRules& rules_;
};

/// The rules of an identifier row, or null when the row is not one.
const IdentifierRules* IdentifierRulesOf(const char* className);

}  // namespace zyn
