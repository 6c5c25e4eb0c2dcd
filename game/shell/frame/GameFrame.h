#pragma once
// The in-game frame as the top-level states call it, and the plain frame (one drawn
// frame without a world update). The least form keeps the frame's order for what exists
// so far: input, the world's step (world clock, the pause manager, the level logic), the
// object loader, the frame timing, the frame counter and the benchmark tick.
//
//   PlayGame, MainMenu, EndNetRound: zyn::RunGameFrame(zyn::GetGameFlowState());
//   loading and front-end waits:     zyn::DrawPlainFrame();

namespace zyn {

struct GameFlowState;

/// One in-game frame.
void RunGameFrame(GameFlowState& state);
/// One drawn frame without a world update.
void DrawPlainFrame();

}  // namespace zyn
