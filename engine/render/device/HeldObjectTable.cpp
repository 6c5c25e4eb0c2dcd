#include "engine/render/device/HeldObjectTable.h"

namespace zyn {

void HeldObjectTable::ReleaseForPass(uint32_t passId) {
  for (uint32_t i = 0; i < count; ++i) {
    Entry& entry = entries[i];
    if (entry.object == nullptr || (passId != kAllPasses && entry.passId != passId)) continue;
    HeldObject* object = entry.object;
    entry.object = nullptr;  // cleared first, so a Finish that looks at the table sees it gone
    object->Finish();
  }
}

}  // namespace zyn
