/*
 * Tests whether a portal joins its cells and relights the owner when opening or closing changes
 * that.
 */
#include "engine/scene/cells/ScenePortal.h"

#include "engine/scene/cells/SceneCell.h"

namespace zyn {

bool ScenePortal::JoinsActiveCells() const { return JoinsCells() && ownerCell->IsActive() && targetCell->IsActive(); }

void ScenePortal::SetOpen(bool on) {
  const bool wasJoining = JoinsCells();
  open = on ? 1 : 0;
  // Closing relights even when a cell is inactive.
  if (wasJoining ? JoinsCells() : !JoinsActiveCells()) return;
  ownerCell->RelightThroughPortal(*this);
}

}  // namespace zyn
