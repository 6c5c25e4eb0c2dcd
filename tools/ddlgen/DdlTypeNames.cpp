/*
 * Turns the type names of a definition file into the C++ text the generator emits: class names,
 * read, write and skip calls, and header paths. Most methods sort a type the same way, testing for
 * scalar, queue and container and taking what is left for a record that Find looks up. Nothing is
 * cached; the answers come from the parsed file and the known files, which are held by reference
 * and must outlive this object. Find's result is mostly dereferenced at once, so names must
 * already be resolved.
 */
#include "tools/ddlgen/DdlTypeNames.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "tools/ddlgen/DdlParser.h"

namespace vallorn::ddlgen {
namespace {

struct Scalar {
  const char* member;
  uint32_t wireBytes;  // 0: variable (strings)
};

// Built on the first call and shared afterwards. Lookups use at(), which throws for a missing key,
// so each name that IsScalarType or IsPlainElement accepts needs a row here.
const std::map<std::string, Scalar>& Scalars() {
  static const std::map<std::string, Scalar> types = {
      {"bool", {"bool", 1}},          {"byte", {"uint8_t", 1}},       {"int8", {"int8_t", 1}},
      {"int16", {"int16_t", 2}},      {"uint16", {"uint16_t", 2}},    {"int32", {"int32_t", 4}},
      {"uint32", {"uint32_t", 4}},    {"float", {"float", 4}},        {"uint64", {"uint64_t", 8}},
      {"dohandle", {"DOHandle", 4}}, {"string", {"String", 0}}};
  return types;
}

}  // namespace

// The kind is part of the match, so a dataset never answers a search for a record of the same
// name. The returned pointer aims into the file's own list of types and holds only while that list
// is unchanged; its type is null when nothing matches.
DdlPlace DdlTypeNames::Find(const std::string& name, DdlKind kind) const {
  for (const DdlType& type : file_.types)
    if (type.kind == kind && type.name == name) return {&type, file_.name};
  for (const DdlFile& other : known_)
    for (const DdlType& type : other.types)
      if (type.kind == kind && type.name == name) return {&type, other.name};
  return {};
}

// For example, "qlist<uint16>" gives "std::list<uint16_t>" and "membervector<int32>" gives
// "MemberVector<int32_t>".
std::string DdlTypeNames::MemberType(const std::string& type) const {
  if (IsScalarType(type)) return Scalars().at(type).member;
  if (type == kByteQueueType) return "BufferField";
  if (IsQueueType(type)) {
    const bool list = type.rfind("qlist<", 0) == 0;
    return std::string(list ? "std::list<" : "std::vector<") + Scalars().at(ContainerElement(type)).member + ">";
  }
  if (IsContainerType(type)) {
    const bool list = type.rfind("memberlist<", 0) == 0;
    const std::string element = ContainerElement(type);
    // Find comes last because its result is dereferenced at once: only an element that is neither
    // plain nor supplied by the game is looked up as a record.
    const std::string elementType =
        IsPlainElement(element) ? std::string(Scalars().at(element).member)
        : IsDeclared(element)   ? kGameNamespace + element
                                : "DDLClassMetaType<" + UsedClass(*Find(element, DdlKind::kRecord).type) + ">";
    return std::string(list ? "MemberList<" : "MemberVector<") + elementType + ">";
  }
  return UsedClass(*Find(type, DdlKind::kRecord).type);
}

bool DdlTypeNames::IsDeclared(const std::string& name) const {
  if (file_.DeclaresType(name)) return true;
  return std::any_of(known_.begin(), known_.end(), [&](const DdlFile& other) { return other.DeclaresType(name); });
}

std::string DdlTypeNames::CallType(const std::string& type) const {
  return type == kByteQueueType ? "qBuffer" : MemberType(type);
}

std::string DdlTypeNames::UsedClass(const DdlType& type) {
  return type.HasProperty("concrete") ? "Corvane::" + type.name : kGameNamespace + type.name;
}

std::string DdlTypeNames::MemberClass(const DdlType& type) {
  return IsExtrapolated(type) ? "EDataSetTemplate<" + UsedClass(type) + ">" : UsedClass(type);
}

bool DdlTypeNames::IsExtrapolated(const DdlType& type) { return type.HasProperty("extrapolation_filter"); }

std::string DdlTypeNames::BaseName(const DdlType& type) {
  return (type.kind == DdlKind::kRecord ? "_DDL_" : "_DS_") + type.name;
}

// Sorts a copy, so the declaration order in the model stays as it was. The comparison is by
// character code: "Zeta" goes before "alpha". Writing and reading code must both follow this
// order, since values are matched by position.
std::vector<DdlField> DdlTypeNames::WireOrder(const DdlType& type) {
  std::vector<DdlField> fields = type.fields;
  if (type.kind == DdlKind::kDataSet)
    std::sort(fields.begin(), fields.end(), [](const DdlField& a, const DdlField& b) { return a.name < b.name; });
  return fields;
}

// The value, stream and `full` are pasted in as source text, so `full` may be any expression valid
// in the emitted code. Only containers use it: "membervector<int32>" with "m_x", "out" and "true"
// gives "m_x.Write(out, true)".
std::string DdlTypeNames::WriteCall(const std::string& type, const std::string& value, const std::string& stream,
                                    const std::string& full) const {
  if (IsScalarType(type) || IsCountedType(type)) return "FieldWire::Write(" + stream + ", " + value + ")";
  if (IsContainerType(type)) return value + ".Write(" + stream + ", " + full + ")";
  return value + ".Write(" + stream + ")";
}

std::string DdlTypeNames::ReadCall(const std::string& type, const std::string& value, const std::string& stream) const {
  if (IsScalarType(type) || IsCountedType(type)) return "FieldWire::Read(" + stream + ", " + value + ")";
  return value + ".Read(" + stream + ")";
}

// The two numbers are the byte widths of the count and of one element, so "qvector<uint16>" ends
// in ", 4, 2)".
std::string DdlTypeNames::QueueSkipCall(const std::string& type, const std::string& stream) {
  if (type == kByteQueueType) return "FieldWire::SkipQueue(" + stream + ", 2, 1)";
  return "FieldWire::SkipQueue(" + stream + ", 4, " + std::to_string(Scalars().at(ContainerElement(type)).wireBytes) +
         ")";
}

// Descends through record fields, so a record must not contain itself, directly or through others.
// Strings do not count as containers here.
bool DdlTypeNames::HoldsContainers(const DdlType& type) const {
  return std::any_of(type.fields.begin(), type.fields.end(), [&](const DdlField& field) {
    if (IsContainerType(field.type) || IsCountedType(field.type)) return true;
    if (IsScalarType(field.type)) return false;
    return HoldsContainers(*Find(field.type, DdlKind::kRecord).type);
  });
}

uint32_t DdlTypeNames::FixedWireBytes(const std::string& type) const {
  if (IsScalarType(type)) return Scalars().at(type).wireBytes;
  if (IsContainerType(type) || IsCountedType(type)) return 0;
  uint32_t total = 0;
  for (const DdlField& field : Find(type, DdlKind::kRecord).type->fields) {
    const uint32_t bytes = FixedWireBytes(field.type);
    // One varying field makes the whole record varying, so the partial sum is dropped.
    if (bytes == 0) return 0;
    // An arrayLength of 0 marks a single value and counts once. A uint16 followed by an int32
    // array of 3 gives 2 + 12 = 14.
    total += bytes * std::max<uint32_t>(field.arrayLength, 1);
  }
  return total;
}

// When no file declares the name, the folder of the current file is used.
std::string DdlTypeNames::GameHeader(const std::string& name) const {
  const DdlFile* declaring = FindDeclaringFile(file_, known_, name);
  return (declaring == nullptr ? file_ : *declaring).gameFolder + "/" + name + ".h";
}

std::string DdlTypeNames::HeaderOf(const std::string& type) const {
  if (IsContainerType(type)) {
    const std::string element = ContainerElement(type);
    if (IsDeclared(element)) return GameHeader(element);
    return IsPlainElement(element) ? "" : HeaderOf(element);
  }
  if (IsScalarType(type)) return "";
  if (type == kByteQueueType) return "game/net/wire/BufferField.h";
  if (IsQueueType(type)) return type.rfind("qlist<", 0) == 0 ? "<list>" : "<vector>";
  // Unlike MemberType, this also accepts a dataset's name; a record of the same name wins.
  DdlPlace place = Find(type, DdlKind::kRecord);
  if (place.type == nullptr) place = Find(type, DdlKind::kDataSet);
  if (!place.type->HasProperty("concrete")) return GameHeader(type);
  // The generated header is named after the declaring file, not the type: a concrete record from
  // NetBirth gives "game/net/generated/NetBirth_DDL.h".
  return std::string(kGeneratedFolder) + place.fileName + "_DDL.h";
}

std::string DdlTypeNames::CamelCase(const std::string& words) {
  std::string name;
  bool upper = true;
  for (char c : words) {
    // Underscores are dropped and only raise the next letter, so leading or doubled ones add
    // nothing: "_a__b" becomes "AB".
    if (c == '_') {
      upper = true;
      continue;
    }
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    upper = false;
  }
  return name;
}

}  // namespace vallorn::ddlgen
