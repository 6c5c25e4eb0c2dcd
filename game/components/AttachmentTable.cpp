/*
 * Keeps the attachment table in a service slot that starts with a table ignoring removals, so
 * callers need no check of their own.
 */
#include "game/components/AttachmentTable.h"

namespace zyn {

namespace {

class LeastAttachmentTable final : public AttachmentTable {
 public:
  void RemoveEntriesNaming(Instance&) override {}
};

}  // namespace

ServiceSlot<AttachmentTable>& AttachmentTableSlot() {
  static LeastAttachmentTable least;
  static ServiceSlot<AttachmentTable> slot(least);
  return slot;
}

AttachmentTable& GetAttachmentTable() { return AttachmentTableSlot().Get(); }

}  // namespace zyn
