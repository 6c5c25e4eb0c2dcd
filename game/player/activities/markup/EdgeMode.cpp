/*
 * Both handlers go through one helper that writes the flag on the context's owner, and a context
 * without an owner leaves it unwritten.
 */
#include "game/player/activities/markup/EdgeMode.h"

#include "game/player/activities/ActivityAccess.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace edge_mode {
constexpr const char* kEdgeMode = "move_edgemode";

void Store(const StateControl* ctx, bool on) {
  if (ctx->owner != nullptr) activity::SetOwnerBool(*ctx->owner, kEdgeMode, on);
}
}  // namespace edge_mode

void MoveEdgeMode_Enter(StateControl* ctx) { edge_mode::Store(ctx, true); }
void MoveEdgeMode_Exit(StateControl* ctx) { edge_mode::Store(ctx, false); }

}  // namespace zyn
