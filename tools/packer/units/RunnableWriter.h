#pragma once
// Writes a runnable's section file: where play starts (the level unit and its start
// placement) and the variable and value lists that replace the unit's own.
//
//   packer::RunnableSource start{.unitId = 10, .unitName = "oceanvista"};
//   std::vector<uint8_t> drm = packer::WriteRunnableFile(start);

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/script/VariableListWriter.h"

namespace packer {

struct RunnableSource {
  uint16_t unitId = 0;
  std::string unitName = {};
  uint16_t startIntroId = 0;
  std::optional<VariableListSource> variableList = {};
  std::optional<std::vector<VariableValueSource>> valueList = {};
};

/// The runnable's data with its pointers noted (the root record first).
ByteLayout LayOutRunnable(const RunnableSource& runnable);
/// The bytes of the runnable's section file.
std::vector<uint8_t> WriteRunnableFile(const RunnableSource& runnable);

}  // namespace packer
