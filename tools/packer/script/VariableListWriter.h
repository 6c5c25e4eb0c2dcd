#pragma once
// Writes the variable and value lists units and runnables carry: the objects not born
// automatically (each with its substitutable object ids) and the persistent variable values.
//
//   packer::ByteLayout out;
//   uint32_t list = packer::AppendVariableList(out, {.barredObjects = {{13, {13}}}});

#include <cstdint>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct BarredObjectSource {
  uint16_t objectId = 0;
  std::vector<uint16_t> ids = {};  // the entry's object-id list; empty: none
};

/// A value: kind 0 bool (the low byte), 1 int, 2 float (the bits of `floatValue`).
struct VariableValueSource {
  uint16_t name = 0;
  int32_t kind = 0;
  int32_t intValue = 0;
  float floatValue = 0.0f;
  bool owned = false;
  uint32_t owner = 0;  // owned values only
};

struct VariableListSource {
  std::vector<BarredObjectSource> barredObjects = {};
  std::vector<VariableValueSource> values = {};
};

/// Appends a VariableList; returns its offset.
uint32_t AppendVariableList(ByteLayout& out, const VariableListSource& list);
/// Appends a VariableValueList of the values; returns its offset.
uint32_t AppendVariableValueList(ByteLayout& out, const std::vector<VariableValueSource>& values);

}  // namespace packer
