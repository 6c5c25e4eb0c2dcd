/*
 * Lets a whole set of passes run from inside another pass's draw. The constructor only stores its
 * pointers, so the device, held table and lists must still be alive when Draw is called.
 */
#include "engine/render/passes/ExecuteRenderPassesDrawable.h"

#include "engine/render/passes/PassDrawableLists.h"
#include "engine/render/passes/RenderPassTable.h"

namespace zyn {

ExecuteRenderPassesDrawable::ExecuteRenderPassesDrawable(CommonRenderDevice* device, HeldObjectTable* held,
                                                         PassDrawableLists* lists, uint32_t passMask, float sort)
    : device_(device), held_(held), lists_(lists), passMask_(passMask) {
  sortValue = sort;
}

void ExecuteRenderPassesDrawable::Draw(uint32_t /*functionSet*/, IRenderDrawable* /*previous*/) {
  if (lists_ == nullptr) return;
  // Both masks must name a pass for it to run: 0b0110 with 0b0011 leaves only pass 1.
  lists_->table->ExecutePasses(lists_->kind, lists_, device_, held_, lists_->mask & passMask_, true, false, nullptr);
}

}  // namespace zyn
