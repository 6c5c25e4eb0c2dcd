#pragma once
// What one network definition file declares, as the generator reads it: value records and
// datasets with their fields in declaration order, their properties, and the files whose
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

struct DdlFile {
  std::string name;                // the file's name without its extension
  std::vector<std::string> uses;   // files whose records this one uses
  std::vector<DdlType> types;      // in declaration order
};

}  // namespace vallorn::ddlgen
