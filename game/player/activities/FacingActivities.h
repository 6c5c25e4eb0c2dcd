#pragma once
// The facing activities of controller 0: the head twist toward the stick (entry 23), the aim
// twist toward the stick or the reaction orientation with her spine controllers (entry 24), and
// the reaction orientation toward her combat target (PreEnter of entry 159).

namespace zyn {

class StateControl;

void HeadTwist_Enter(StateControl* ctx);
void HeadTwist_Update(StateControl* ctx);
void HeadTwist_Exit(StateControl* ctx);
void AimTwist_Enter(StateControl* ctx);
void AimTwist_Update(StateControl* ctx);
void AimTwist_Exit(StateControl* ctx);
void ReactionOrientation_PreEnter(StateControl* ctx);

}  // namespace zyn
