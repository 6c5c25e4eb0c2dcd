#pragma once
// The balance beam's turn blend and landing. Entry 7 turns her body toward where the stick
// points (blend inputs of layer 0 with the beam's slope), turning her round on the beam when
// the stick points back past a right angle with the turn at its limit; attach kind 625 lands
// her on a beam markup: the attach frame on the segment under her, the hang side by her
// facing, her end pose at the landing point and her momentum kept along the beam.
//
//   zyn::Balance_BeamHeading(*zyn::GetBalanceState(ctx), ctx, true);  // entry 7 Enter
//   if (zyn::AttachSetup setup = zyn::FindAttachSetup(625)) setup(ctx, false);

namespace zyn {

class StateControl;
struct BalanceState;

/// Entry 7's beam step (`enter` on Enter): the state control's goal heading and the lean
/// estimate, the turn-around, and layer 0's turn, slope and mirror by its motion mode.
void Balance_BeamHeading(BalanceState& b, StateControl* ctx, bool enter);
/// Entry 7 Enter (BalanceState::Reseed, then the beam step with the enter flag) and Update.
void Balance_BeamHeading_Enter(StateControl* ctx);
void Balance_BeamHeading_Update(StateControl* ctx);

/// Attach kind 625: the landing on a beam (a markup with any of the flags 0xB010000) from the
/// candidate, or from her attach point on her current target; nothing but the target
/// acquisition without a beam markup.
void SetUpBeamLanding(StateControl* ctx, bool modeFrom133);

}  // namespace zyn
