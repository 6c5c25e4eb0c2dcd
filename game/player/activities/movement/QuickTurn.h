#pragma once
// The quick turn (entry 172 of controller 0): the fast half turn, usually toward a target
// behind her. The handlers only work out the turn's yaw and pitch and publish them for the
// animation graph ("quickturn_yawangle", "quickturn_pitchangle", "qt_inTurn"), with the
// events "quickturn_180", "quickturn_180_onTarget" and "quickturn_end".

namespace zyn {

class StateControl;

void QuickTurn_Enter(StateControl* ctx);
void QuickTurn_Update(StateControl* ctx);
void QuickTurn_Exit(StateControl* ctx);

}  // namespace zyn
