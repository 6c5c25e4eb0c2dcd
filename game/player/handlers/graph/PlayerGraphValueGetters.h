#pragma once
// The getters of the player's local camera values, the scalar parts of her movement goals
// and accelerations, her head room and water depth, the distance to a pushable object, her
// ammunition counts and held-item marker indices, and the markup angles and distances her
// traversal animations blend on. Each receives the variable's context {owner, symbol of the
// name read, controller 0}, switches on the symbol and returns a float; angles are degrees.
//
//   float pitch = zyn::PlayerVars::GetCameraValue(&context);   // "player_camera_worldpitch"

namespace zyn {

namespace PlayerVars {

/// The five camera names of a player on this machine, from her camera view's current and
/// previous states; 0 without a camera component. Written to her network object when she has one.
float GetCameraValue(void* context);
/// The forward, right, up, angle and speed (amount) of a movement group in her frame.
float GetMoveScalar(void* context);
/// The height of the ceiling probe's hit above her; 1e12 without a hit.
float GetCeilingHeight(void* context);
/// Her water depth plus the wave of the water she is in.
float GetWaterDepth(void* context);
/// The pushable probe's hit distance; -1 without a hit or a probe.
float GetDistanceToPushable(void* context);
/// The equipped weapon's ammunition counts and the held item's marker indices.
float GetInventoryValue(void* context);
/// The markup angles and distances (PlayerGraphMarkupGetters.cpp).
float GetMarkupValue(void* context);

}  // namespace PlayerVars

}  // namespace zyn
