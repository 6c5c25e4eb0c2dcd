#pragma once
// The script "any" value: an action-graph port value as scripts hold it, in six words of
// script memory (kind, three payload words, a counted string, a spare word). Scripts test
// the kind first and then read the payload as the kind says; the natives read it as asked,
// whatever the kind. Copies share the string by counting; a new value is the bool false.
//
//   ScriptPortValue& value = zyn::PortValueAt(bytes);
//   const char* text = zyn::PortValueText(value);   // "" without a string

#include <cstddef>
#include <cstdint>

#include "engine/script/natives/TableNativeType.h"
#include "engine/script/natives/events/ScriptEventValues.h"

namespace zyn {

class AGRCString;

struct ScriptPortValue {
  uint32_t kind = kPortValueBool;
  uint32_t words[3] = {0, 0, 0};
  uint32_t stringWord = 0;  ///< the counted string's 32-bit address, 0 without one
  uint32_t spare = 0;
};
static_assert(sizeof(ScriptPortValue) <= kScriptPortValueBytes, "a port value fits the script value");
static_assert(offsetof(ScriptPortValue, words) == 4 && offsetof(ScriptPortValue, stringWord) == 16 &&
                  offsetof(ScriptPortValue, spare) == 20,
              "the port value's words as scripts hold them");

ScriptPortValue& PortValueAt(uint8_t* value);
const ScriptPortValue& PortValueAt(const uint8_t* value);
/// The value's string, or null.
AGRCString* PortValueString(const ScriptPortValue& value);
/// The string's text; "" without a string or without text.
const char* PortValueText(const ScriptPortValue& value);

/// "any" values: constructed as the bool false (the initialiser is not read), assigned with
/// the string counted, destroyed with the string released.
class AnyNativeType final : public TableNativeType {
 public:
  using TableNativeType::TableNativeType;
  void Construct(uint8_t* value, const void* initialValue) override;
  void Destroy(uint8_t* value) override;
  void Assign(uint8_t* destination, const uint8_t* source) override;
};

}  // namespace zyn
