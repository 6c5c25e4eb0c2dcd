#pragma once
// The in-game frame: the fixed order in which the game updates its world once per frame
// while a level is live. Later steps read what earlier steps wrote in the same frame, so
// the order is a contract. The world state picks the variant of each frame: a normal
// frame runs every game system, a paused frame (world state 2) and a frame held by a menu
// (world state 4) keep only the menus, cameras, saves and views alive, and a
// streaming-only frame (flags A 0x100000, a unit loading behind a cinematic) runs the
// steps that keep streaming and the cinematic going.
//
//   PlayGame, MainMenu, EndNetRound: zyn::RunGameFrame(zyn::GetGameFlowState());
//   loading and front-end waits:     zyn::DrawPlainFrame();  or  zyn::DrawDisplayFrame(reset);

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "game/render/GameRender.h"

namespace zyn {

struct GameFlowState;
class Player;

/// One in-game frame.
void RunGameFrame(GameFlowState& state);
/// The world's part of a normal frame: the restart check, the world clock, the pause
/// buttons, then the game systems or the paused or held frame.
void RunWorldFrame(GameFlowState& state);
/// Every game system of a normal frame, in order.
void UpdateGameSystems(GameFlowState& state);
/// One drawn frame without a world update, keeping loading and the menus going (with
/// reset, the menu layer's reset step first).
void DrawDisplayFrame(bool reset);
/// One plain display frame: its begin and end.
void DrawPlainFrame();

/// The world's streaming step around the players (see RebuildStreamingFocus).
void UpdateStreaming();
/// Rebuilds the streaming focus points from the players that are not remote and hands
/// them to the world.
void RebuildStreamingFocus();
/// Moves every local player by what the instance it is linked to moved since the last
/// pass: before physics only for players whose animation asks for it. Stops at the first
/// player without a live link.
void UpdateLinkedPlayers(uint32_t pass, bool afterPhysics);
/// Makes sure the game render object exists and hands each view in use its camera.
void PrepareViews();
/// The world's view update with the local player's camera state, before and after the
/// camera update.
void UpdateWorldViewsBefore();
void UpdateWorldViewsAfter();
/// The positions of the views in use, at most one per view; until cameras have places of
/// their own each view stands where the world's view update puts the camera: at the local
/// player's instance, or at the origin without one.
uint32_t ActiveViewPositions(Vector3 (&positions)[GameRender::kViewCount]);
/// The frame's cloth pass with the distances from the views in use.
void RunFrameClothPass(float frameScale);
/// Each player's soft body swings one frame (the players' per-frame routine, after animation).
void StepPlayerSoftBodies(float frameScale);
/// The debug freeze of a player (flags A 0x200000, action 310 on device 1).
void UpdatePlayerFreeze(Player& player);

}  // namespace zyn
