#pragma once
// Safe looks at a JSON tree read from a service: a member of the wrong kind reads as
// absent, so readers never take a text for an object or the other way round.
//
//   Feldra::ZString name = Feldra::TextMember(element, "Name");     // null when absent
//   if (const Feldra::ZJsonObject* d = Feldra::ObjectMember(document, "d")) ...

#include "online/feldra/net/ZJsonValue.h"

namespace Feldra {

/// The value's object, or null when the value is absent or no object.
inline const ZJsonObject* AsObject(const ZJsonValue* value) {
  return value && value->kind == ZJsonValue::kObject ? value->object : nullptr;
}
/// True for a value that is an array (its items may be of any kind).
inline bool IsArray(const ZJsonValue* value) { return value && value->kind == ZJsonValue::kArray; }
/// True for a value that is a text (quoted or bare).
inline bool IsText(const ZJsonValue* value) { return value && value->kind == ZJsonValue::kText; }

/// The member's object, or null.
inline const ZJsonObject* ObjectMember(const ZJsonObject& object, const char* name) {
  return AsObject(object.Get(name));
}
/// The member's text, or the null string when it is absent or no text.
inline ZString TextMember(const ZJsonObject& object, const char* name) {
  const ZJsonValue* value = object.Get(name);
  return IsText(value) ? value->text : ZString();
}
/// The member's value when it is an array, else null.
inline const ZJsonValue* ArrayMember(const ZJsonObject& object, const char* name) {
  const ZJsonValue* value = object.Get(name);
  return IsArray(value) ? value : nullptr;
}

}  // namespace Feldra
