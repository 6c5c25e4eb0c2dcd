#pragma once
// Variable owners for tests: every instance gets its own variable table on first use, so
// instance variables can be set and read without the instance system's tables.
//
//   test::InstanceVariableTables owners;
//   zyn::ScopedService<zyn::VariableOwners> use{zyn::VariableOwnersSlot(), owners};

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "engine/core/variables/VariableTable.h"
#include "engine/instance/Instance.h"

namespace test {

class InstanceVariableTables final : public zyn::VariableOwners {
 public:
  void OwnerWordsOf(const zyn::Instance& instance, uint32_t words[2]) const override {
    words[0] = instance.handle.slotIndex;
    words[1] = instance.handle.uniqueId;
  }
  zyn::VariableTable* FindTable(const uint32_t words[2], bool create) const override {
    const auto key = std::make_pair(words[0], words[1]);
    auto found = tables.find(key);
    if (found != tables.end()) return found->second.get();
    if (!create) return nullptr;
    return tables.emplace(key, std::make_unique<zyn::VariableTable>()).first->second.get();
  }
  mutable std::map<std::pair<uint32_t, uint32_t>, std::unique_ptr<zyn::VariableTable>> tables;
};

}  // namespace test
