#pragma once
// What the emitted code calls the declarations of one definition file and those it uses:
// the C++ types of fields and parameters, the classes the code uses for records and
// datasets, the calls that write and read each wire form, and where each is declared.
//
//   DdlTypeNames names(file, known);
//   names.MemberType(field.type);                  // "MemberVector<int32_t>", "::zyn::NetVector3"
//   names.WriteCall(field.type, "m_x", "out", true);  // "FieldWire::Write(out, m_x)"

#include <string>
#include <vector>

#include "tools/ddlgen/DdlModel.h"

namespace vallorn::ddlgen {

/// Where the generated sources live, as the game's code includes them.
inline constexpr const char* kGeneratedFolder = "game/net/generated/";
/// The namespace of the game's classes over non-concrete generated ones; each lives in the
/// game folder its definition file names.
inline constexpr const char* kGameNamespace = "::zyn::";

/// A record or dataset and the file that declares it.
struct DdlPlace {
  const DdlType* type = nullptr;
  std::string fileName;
};

class DdlTypeNames {
 public:
  DdlTypeNames(const DdlFile& file, const std::vector<DdlFile>& known) : file_(file), known_(known) {}

  /// The record or dataset of that name, in this file first, then in any file read.
  DdlPlace Find(const std::string& name, DdlKind kind) const;
  /// The C++ type of a field, parameter or result type.
  std::string MemberType(const std::string& type) const;
  /// The C++ type of a remote method's parameter: a field's, but the kit's own qBuffer, the
  /// block the call appends, for the byte queue.
  std::string CallType(const std::string& type) const;
  /// The class the code uses for a record or dataset: the concrete generated one, or the
  /// game's class over the generated base.
  static std::string UsedClass(const DdlType& type);
  /// The class a dataset member has: the used class, an extrapolated one in its wrapper
  /// (its models and state byte, game/net/extrapolation/EDataSetTemplate.h).
  static std::string MemberClass(const DdlType& type);
  static bool IsExtrapolated(const DdlType& type);
  /// A type the game supplies (`type NAME`), in the file or any known one.
  bool IsDeclared(const std::string& name) const;
  /// `_DDL_R` or `_DS_D`.
  static std::string BaseName(const DdlType& type);
  /// Records keep their declaration order; datasets go in ASCII order of field names.
  static std::vector<DdlField> WireOrder(const DdlType& type);
  /// The call that writes the value of the type into the stream; a container is written
  /// whole when `full` names true, else as that expression says.
  std::string WriteCall(const std::string& type, const std::string& value, const std::string& stream,
                        const std::string& full) const;
  std::string ReadCall(const std::string& type, const std::string& value, const std::string& stream) const;
  /// The call that moves past a queue or byte-queue field and answers false for a count
  /// the message cannot hold.
  static std::string QueueSkipCall(const std::string& type, const std::string& stream);
  /// Whether a container or (byte) queue, whose counts the reader checks, is among the fields, or
  /// among those of its record fields.
  bool HoldsContainers(const DdlType& type) const;
  /// The bytes a value of the type always takes on the wire; 0 when that varies (strings,
  /// containers, records holding one).
  uint32_t FixedWireBytes(const std::string& type) const;
  /// "FOLDER/NAME.h": the header of the game's class NAME, in the game folder of the file
  /// (this one or one it uses) that declares NAME.
  std::string GameHeader(const std::string& name) const;
  /// The header that declares the type's class for code that uses it (empty for scalars
  /// and containers of them; a container of records needs its record's): the game's header
  /// for a non-concrete one, else the generated one.
  std::string HeaderOf(const std::string& type) const;
  /// "upon_request_filter" -> "UponRequestFilter".
  static std::string CamelCase(const std::string& words);

 private:
  const DdlFile& file_;
  const std::vector<DdlFile>& known_;
};

}  // namespace vallorn::ddlgen
