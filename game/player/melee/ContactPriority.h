#pragma once
// The contact priority a state raises on its character's physics proxy and gives back: an
// activity keeps the proxy body's priority and asks for a new one as a pending value; the
// owner's per-frame step applies it.
//
//   ctx->savedContactPriority = proxy->contactPriority;       // an activity's Enter
//   ctx->pendingContactPriority = ctx->savedContactPriority + 2;
//   zyn::ApplyPendingContactPriority(ctx);                    // the owner's update, every frame

#include <cstdint>

namespace zyn {

class StateControl;

/// A pending priority that restores the saved one.
inline constexpr int32_t kRestoreContactPriority = -1;

/// When a priority is pending: the owner's proxy body takes it (the saved one for -1) and the
/// pending value becomes 0. Nothing without an owner or a proxy component.
void ApplyPendingContactPriority(StateControl* ctx);

}  // namespace zyn
