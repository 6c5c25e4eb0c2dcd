/*
 * Turns variable assignments from text lines into stored records. ReadAssignment parses one line
 * into an AssignmentSource, LayOutAssignments appends the records and their names to a ByteLayout,
 * and PutAssignments fills in the count and pointer that lead to them.
 */
#include "tools/packer/script/VariableAssignmentWriter.h"

#include <cstddef>

#include "tools/packer/script/SourceLines.h"

namespace packer {

namespace {

/// The scopes a variable lives in (global to instance-owned).
constexpr int32_t kLastScope = 3;

}  // namespace

// "door 2 int 5" gives scope 2 and integer 5. Anything left after the value fails the line, and
// out is written only once all of it is accepted.
bool ReadAssignment(std::istringstream& in, AssignmentSource* out) {
  AssignmentSource assignment;
  std::string kind;
  bool read = static_cast<bool>(in >> assignment.name) && Read(in, &assignment.scope, 0, kLastScope) && (in >> kind);
  if (read && kind == "bool") {
    read = Read(in, &assignment.value.byte, 0, 1);
    assignment.kind = zyn::VariableAssignment::kBool;
  } else if (read && kind == "int") {
    read = Read(in, &assignment.value.integer, INT32_MIN, INT32_MAX);
    assignment.kind = zyn::VariableAssignment::kInt;
  } else if (read && kind == "float") {
    read = ReadFloat(in, &assignment.value.real);
    assignment.kind = zyn::VariableAssignment::kFloat;
  } else {
    read = false;
  }
  if (!read || !AtEnd(in)) return false;
  *out = assignment;
  return true;
}

uint32_t LayOutAssignments(ByteLayout& out, const std::vector<AssignmentSource>& assignments) {
  using zyn::StoredVariableAssignment;
  if (assignments.empty()) return 0;
  // The records are reserved as one block before the names are appended, so record i stays at
  // records + i * the record size.
  const uint32_t records = out.Append(assignments.size() * sizeof(StoredVariableAssignment));
  for (size_t i = 0; i < assignments.size(); ++i) {
    const AssignmentSource& source = assignments[i];
    const auto record = static_cast<uint32_t>(records + i * sizeof(StoredVariableAssignment));
    out.Put<int32_t>(record + offsetof(StoredVariableAssignment, scope), source.scope);
    out.Put<int32_t>(record + offsetof(StoredVariableAssignment, kind), source.kind);
    out.Put<zyn::VariableRecordValue>(record + offsetof(StoredVariableAssignment, value), source.value);
    out.Point(record + offsetof(StoredVariableAssignment, name), out.AppendText(source.name));
  }
  return records;
}

void PutAssignments(ByteLayout& out, uint32_t count, uint32_t pointer, const std::vector<AssignmentSource>& list) {
  out.Put<uint32_t>(count, static_cast<uint32_t>(list.size()));
  if (list.empty()) {
    // An empty list gets a zero pointer and appends nothing.
    out.Put<uint32_t>(pointer, 0);
    return;
  }
  out.Point(pointer, LayOutAssignments(out, list));
}

}  // namespace packer
