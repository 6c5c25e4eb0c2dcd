/*
 * Lays out variable lists in a ByteLayout, parent before children: a record is appended first,
 * then the arrays it refers to, and its references and counts are written at the offsets the
 * appends returned. Both public functions end in AppendValues, which splits one mixed list of
 * values into a global and an owned array. For an empty array only the count is written and no
 * reference is set. The functions return the offset of the list record so that the caller can
 * point at it.
 */
#include "tools/packer/script/VariableListWriter.h"

#include <cstddef>
#include <cstring>

#include "engine/instance/units/UnitVariables.h"

namespace packer {

namespace {

// Values other than floats go out as a signed 32-bit word. A float keeps its bit pattern rather
// than being converted, so 1.0f is stored as 0x3F800000.
void PutValue(ByteLayout& out, uint32_t at, const VariableValueSource& value) {
  if (value.kind == zyn::kVariableFloat) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value.floatValue, sizeof bits);
    out.Put<uint32_t>(at, bits);
  } else {
    out.Put<int32_t>(at, value.intValue);
  }
}

// Appends the global and owned values as two arrays; the four words of the list at `list`
// (globals, count, owned, count) point at them.
void AppendValues(ByteLayout& out, uint32_t list, const std::vector<VariableValueSource>& values) {
  // The pointers refer into `values`, which must stay unchanged until both arrays are written.
  // Source order is kept within each half: owned A, global B, owned C gives one global (B) and two
  // owned values (A, C).
  std::vector<const VariableValueSource*> globals, owned;
  for (const VariableValueSource& value : values) (value.owned ? owned : globals).push_back(&value);
  if (!globals.empty()) {
    const uint32_t array = out.Append(globals.size() * sizeof(zyn::GlobalVariableValue));
    out.Point(list, array);
    for (size_t i = 0; i < globals.size(); ++i) {
      const auto at = static_cast<uint32_t>(array + i * sizeof(zyn::GlobalVariableValue));
      out.Put<uint16_t>(at + offsetof(zyn::GlobalVariableValue, name), globals[i]->name);
      out.Put<int32_t>(at + offsetof(zyn::GlobalVariableValue, kind), globals[i]->kind);
      PutValue(out, at + offsetof(zyn::GlobalVariableValue, value), *globals[i]);
    }
  }
  // Written outside the branch so that an empty array still gets an explicit count of 0. The fixed
  // steps 4, 8 and 12 rely on the four words lying side by side.
  out.Put<uint32_t>(list + 4, static_cast<uint32_t>(globals.size()));
  if (!owned.empty()) {
    const uint32_t array = out.Append(owned.size() * sizeof(zyn::OwnedVariableValue));
    out.Point(list + 8, array);
    for (size_t i = 0; i < owned.size(); ++i) {
      const auto at = static_cast<uint32_t>(array + i * sizeof(zyn::OwnedVariableValue));
      out.Put<uint32_t>(at + offsetof(zyn::OwnedVariableValue, owner), owned[i]->owner);
      out.Put<uint16_t>(at + offsetof(zyn::OwnedVariableValue, name), owned[i]->name);
      out.Put<int32_t>(at + offsetof(zyn::OwnedVariableValue, kind), owned[i]->kind);
      PutValue(out, at + offsetof(zyn::OwnedVariableValue, value), *owned[i]);
    }
  }
  out.Put<uint32_t>(list + 12, static_cast<uint32_t>(owned.size()));
}

}  // namespace

uint32_t AppendVariableList(ByteLayout& out, const VariableListSource& list) {
  const uint32_t at = out.Append(sizeof(zyn::VariableList));
  const std::vector<BarredObjectSource>& barred = list.barredObjects;
  out.Put<uint32_t>(at + offsetof(zyn::VariableList, objectCount), static_cast<uint32_t>(barred.size()));
  if (!barred.empty()) {
    // The whole entry array is reserved before the loop, because the id records appended inside it
    // would otherwise land between entries and break the fixed stride.
    const uint32_t entries = out.Append(barred.size() * sizeof(zyn::VariableObjectEntry));
    out.Point(at + offsetof(zyn::VariableList, objects), entries);
    for (size_t i = 0; i < barred.size(); ++i) {
      const auto entry = static_cast<uint32_t>(entries + i * sizeof(zyn::VariableObjectEntry));
      out.Put<uint16_t>(entry + offsetof(zyn::VariableObjectEntry, objectId), barred[i].objectId);
      // An object without ids gets no VariableObjectIds record, and its reference is not set.
      if (barred[i].ids.empty()) continue;
      const uint32_t ids = out.Append(sizeof(zyn::VariableObjectIds));
      out.Point(entry + offsetof(zyn::VariableObjectEntry, ids), ids);
      out.Point(ids + offsetof(zyn::VariableObjectIds, ids), out.AppendArray(barred[i].ids));
      out.Put<uint32_t>(ids + offsetof(zyn::VariableObjectIds, count), static_cast<uint32_t>(barred[i].ids.size()));
    }
  }
  // The block starts at the `globals` member here, but at the very start of the record in a
  // VariableValueList.
  AppendValues(out, at + offsetof(zyn::VariableList, globals), list.values);
  return at;
}

uint32_t AppendVariableValueList(ByteLayout& out, const std::vector<VariableValueSource>& values) {
  const uint32_t at = out.Append(sizeof(zyn::VariableValueList));
  AppendValues(out, at, values);
  return at;
}

}  // namespace packer
