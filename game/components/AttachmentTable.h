#pragma once
// The gameplay components' attachment table: which objects are attached to which. An
// instance that leaves its ragdoll has every entry naming it taken out. The gameplay
// components install their table once they keep one; the least table holds no entries.
//
//   zyn::GetAttachmentTable().RemoveEntriesNaming(instance);

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

class AttachmentTable {
 public:
  virtual ~AttachmentTable() = default;
  /// Removes every entry that names the instance.
  virtual void RemoveEntriesNaming(Instance& instance) = 0;
};

ServiceSlot<AttachmentTable>& AttachmentTableSlot();
/// The table in force; never null.
AttachmentTable& GetAttachmentTable();

}  // namespace zyn
