#pragma once
// Reads the text form of a network definition file (tools/ddlgen/README.md gives the
// syntax). An ill-formed file is refused with a message naming the file and its line.
//
//   std::vector<DdlFile> known;           // files read before, for "uses"
//   DdlParseResult result = ParseDdl(text, "NetBirth", known);
//   if (!result.error.empty()) { report(result.error); return; }

#include <string>
#include <string_view>
#include <vector>

#include "tools/ddlgen/DdlModel.h"

namespace vallorn::ddlgen {

struct DdlParseResult {
  DdlFile file;
  std::string error;  // "NetBirth.ddl:4: ..." when the file was refused, else empty
};

/// The scalar types of the definition language.
bool IsScalarType(std::string_view type);
/// "membervector<T>" or "memberlist<T>" of an element: one of the kit's plain element types
/// (int8, uint16, int32, float) or a record of a fixed wire size (the parser checks which).
bool IsContainerType(std::string_view type);
/// One of the kit's plain element types.
bool IsPlainElement(std::string_view element);
/// "qvector<T>" or "qlist<T>" of a number type or of handles: a field or a remote method's
/// parameter, sent as its 32-bit count and elements, with no journal.
bool IsQueueType(std::string_view type);
/// The byte queue, a field or a remote method's parameter: a 16-bit count and the bytes.
inline constexpr const char* kByteQueueType = "qBuffer";
/// A queue or the byte queue: a count and the elements, with no journal.
inline bool IsCountedType(std::string_view type) { return IsQueueType(type) || type == kByteQueueType; }
/// The element type of a container type.
std::string ContainerElement(std::string_view type);

/// Parses one file; `known` holds the files it may use, read before it.
DdlParseResult ParseDdl(std::string_view text, const std::string& fileName, const std::vector<DdlFile>& known);

/// The record named `name` among the file's own declarations and those of the files it
/// uses, or null.
const DdlType* FindRecord(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name);
/// The dataset named `name` among the file's own declarations and those of the files it uses, or null.
const DdlType* FindDataSet(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name);
/// Whether `name` is a type the game supplies, declared by the file or one it uses.
bool IsDeclaredType(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name);
/// The class named `name` among the file's own classes and those of the files it uses, or null.
const DdlClass* FindClass(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name);
/// The file, of this one and those it uses, that declares `name` as a record, dataset, type
/// or class, or null.
const DdlFile* FindDeclaringFile(const DdlFile& file, const std::vector<DdlFile>& known, const std::string& name);
/// The first of the file's own declarations whose class the game supplies (a record or
/// dataset that is not concrete, a type, a class), or empty when the game supplies none.
std::string FirstGameClass(const DdlFile& file);
/// Every class the file sees, in the order its class ids count them: those of the files it
/// uses (each with the classes that file sees, first), then its own, in declaration order.
std::vector<const DdlClass*> SeenClasses(const DdlFile& file, const std::vector<DdlFile>& known);

}  // namespace vallorn::ddlgen
