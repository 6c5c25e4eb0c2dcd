#pragma once
// The preparation for a traversal markup that runs before a state's own activities: the
// attach pre-enter (entry 25, and the Exit of 26) fills a grab link that is not live from her
// grab candidates where entry 122 asks, publishes how far the grab link's point lies above
// her, runs the attach set-up that the state's attach mode names, and stamps a newly
// found target; the Update of entry 247 tilts her proxy by the ground slope.
//
//   records: {25, ..., &AttachMode_PreEnter, &AttachMode_PreEnter}

#include <cstdint>

namespace zyn {

class StateControl;

/// An attach set-up: the state control and whether the mode came from entry 133.
using AttachSetup = void (*)(StateControl* ctx, bool modeFrom133);

/// The set-up of an attach mode; null for a mode without one (every mode not in the table,
/// and the table's modes whose set-ups are not built yet).
AttachSetup FindAttachSetup(int32_t mode);

void AttachMode_PreEnter(StateControl* ctx);  // 25 PreEnter, PreContinue
void AttachMode_Exit26(StateControl* ctx);    // 26 Exit
void ProxyAlign_Update(StateControl* ctx);    // 247
/// The tilt of entry 555's mode 615: the proxy's stored angles with the ground slope added to x.
void ProxyAlign_TiltToGround(StateControl* ctx);

}  // namespace zyn
