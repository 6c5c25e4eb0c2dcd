#pragma once
// The probes of two small activities. Entry 253 casts along her ground normal (four times her
// object data's probe length, the second length while her health link is injured) and clears
// her ground-blocked byte while the ray meets a movable body (a body hit on a record of type
// 3); leaving sets it again. Entry 338 casts from her wall-probe bone along entry 566's
// vertical direction for entry 623's length; a hit on a water volume above its surface is cast
// on from one unit past it, and the last cast's outcome is the byte condition 174 reads
// (cleared on leaving).
//
//   records: {338, nullptr, nullptr, &WallProbe_Exit, &WallProbe_Update, ...}

namespace zyn {

class StateControl;

void GroundProbe_Update(StateControl* ctx);  // 253 Enter and Update
void GroundProbe_Exit(StateControl* ctx);
void WallProbe_Update(StateControl* ctx);    // 338 Update
void WallProbe_Exit(StateControl* ctx);

}  // namespace zyn
