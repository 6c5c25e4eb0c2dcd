#pragma once
// Small activities of controller 0 that share nothing but their size: the press-time record
// of entry 187, which stamps the game clock every frame her press-recording control is down
// and starts afresh when the state is entered or left.
//
//   records: {187, &PressRecord_Clear, nullptr, &PressRecord_Clear, &PressRecord_Update, ...}

namespace zyn {

class StateControl;

void PressRecord_Update(StateControl* ctx);  // 187 Update
void PressRecord_Clear(StateControl* ctx);   // 187 Enter and Exit

}  // namespace zyn
