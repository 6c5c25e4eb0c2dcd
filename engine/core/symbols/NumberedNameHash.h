#pragma once
// The numbered form of name keys: the key of a name followed by a decimal number, as events
// numbered at run time are named ("ObjTrans_48").
//
//   zyn::NameHash key = zyn::NumberedNameHash("event", "ObjTrans_", 48);

#include <cstdint>
#include <cstdio>

#include "engine/core/hash/NameHash.h"

namespace zyn {

/// Longest text the name and its number make; a longer one is cut.
inline constexpr size_t kNumberedNameLength = 511;

/// The key of (scope, name followed by the number in decimal).
inline NameHash NumberedNameHash(const char* scope, const char* name, int32_t number) {
  char text[kNumberedNameLength + 1];
  snprintf(text, sizeof text, "%s%d", name != nullptr ? name : "", number);
  return NameHash(scope, text);
}

/// An existing key, or the key of an empty name (the default key) when none is given.
constexpr NameHash KeyOrDefault(const NameHash* key, const char* scope) { return key != nullptr ? *key : NameHash(scope, ""); }

}  // namespace zyn
