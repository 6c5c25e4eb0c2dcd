#pragma once
// The threat broadcast of the player's controller 0 (entry 264): tells nearby non-player
// characters, by the named event "threatenNpc", that she threatens them, once when the state
// starts and then every entry-315 frames measured from the previous due time.
//
//   Running(264, &ThreatenNpc_Enter, &ThreatenNpc_Enter, nullptr, &ThreatenNpc_Update)

#include <cstdint>


namespace zyn {

class Instance;
class StateControl;

/// What the broadcast keeps in the work area.
struct ThreatenNpcState {
  uint32_t threatTime;  ///< game ms of the last broadcast's due time
};

/// Enter and Continue: a broadcast now.
void ThreatenNpc_Enter(StateControl* ctx);
/// Update: a broadcast at each due time.
void ThreatenNpc_Update(StateControl* ctx);

}  // namespace zyn
