#pragma once
// The end of a seize for one character: the detach activity (entry 345) straightens a
// ground-aligned character once its side's time has come, keeps an offline pair's active move
// id current, and on leaving marks the session detached, drops the character onto the ground,
// sends its side's outcome event, deals the loser's defeat damage and credits or alerts the
// winner. StraightenInstance turns a tilted character upright.
//
//   zyn::StraightenInstance(character, 3.0f);   // at most 3 degrees of pitch and roll a frame

#include <cstdint>

namespace zyn {

class Instance;
class StateControl;

/// Entry of the shared set.
inline constexpr int16_t kEntrySeizeDetach = 345;

/// Moves the character's pitch and roll towards 0 by at most `rate` degrees per 30 Hz frame
/// (rate 0: at once), keeping its heading; nothing when it is upright.
void StraightenInstance(Instance* character, float rate);

// Handlers of the shared set.
void Seize_Detach_Update(StateControl* ctx);
void Seize_Detach_Exit(StateControl* ctx);

}  // namespace zyn
