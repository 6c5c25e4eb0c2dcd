#pragma once
// What one network definition file declares, as the generator reads it: value records and
// datasets with their fields in declaration order, duplicated-object classes with their
// datasets, remote methods and actions, their properties, and the files whose
// declarations they use.

#include <cstdint>
#include <string>
#include <vector>

namespace vallorn::ddlgen {

struct DdlField {
  std::string type;  // a scalar type of the language, or a record's name
  std::string name;
  uint32_t arrayLength = 0;  // 0: not an array
  int line = 0;
};

enum class DdlKind { kRecord, kDataSet };

struct DdlType {
  DdlKind kind = DdlKind::kRecord;
  std::string name;
  std::vector<std::string> properties;  // in the order the file lists them
  std::vector<DdlField> fields;         // in declaration order
  int line = 0;

  bool HasProperty(const std::string& property) const;
};

/// A remote method ("RMC_" name) or an action, with its parameters in wire order.
struct DdlMethod {
  std::string name;
  std::vector<DdlField> parameters;  // in declaration order
  std::string returnType;            // empty: no result (actions never have one)
  bool stub = true;                  // false: the game never calls it, no caller-side stub
  bool passesCall = false;           // the game method also takes the call (its origin ...)
  int line = 0;
};

/// A dataset member of a class: the dataset's type and the member's name.
struct DdlMember {
  std::string type;
  std::string name;
  int line = 0;
};

/// A class of duplicated objects over another one of the game's or over the kit's RootDO.
struct DdlClass {
  static constexpr const char* kKitRoot = "RootDO";

  std::string name;
  std::string base;                     // kKitRoot or a class of this file or a used one
  std::vector<std::string> properties;  // in the order the file lists them
  std::vector<DdlMember> datasets;      // in declaration order
  std::vector<DdlMethod> rmcs;          // in declaration order
  std::vector<DdlMethod> actions;       // in declaration order
  int line = 0;

  bool HasProperty(const std::string& property) const;
};

struct DdlFile {
  std::string name;                // the file's name without its extension
  std::vector<std::string> uses;   // files whose declarations this one uses
  /// Where the game supplies the classes over this file's non-concrete records and
  /// datasets, its types and its classes, as code includes them ("game/net/objects");
  /// empty when the file names none.
  std::string gameFolder;
  std::vector<DdlType> types;      // in declaration order
  std::vector<DdlClass> classes;   // in declaration order
  /// Types the game supplies with their writer and reader (container elements only).
  std::vector<std::string> declaredTypes;
  /// Container types listed with `instance`, checked to name types that exist.
  std::vector<std::string> instances;

  bool DeclaresType(const std::string& name) const;
};

}  // namespace vallorn::ddlgen
