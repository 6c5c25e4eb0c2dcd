#pragma once
// The player's per-frame routine (family slot 2): its heartbeat. In a fixed order it opens the
// player's time scope, hands her ballistic velocity to her proxy's body, throttles far or
// hidden replicas in a session, runs a local player's control step, the state control and
// the turn driver, integrates the force table, hands the root motion to the animation and
// advances it, closes the source frame, steps the linked instance, the position history,
// the combat chain, her carried objects and the animation layers, and drains the deferred
// messages into the dispatch.
//
//   zyn::RegisterPlayerFamily();            // puts PlayerFrameUpdate in slot 2
//   zyn::RunPlayerFrame(*player, 1.0f);     // one 30 Hz frame (the family slot's body)

#include <cfloat>
#include <cstdint>

namespace zyn {

class Instance;
class Player;

/// Family slot 2: the routine for the instance's player; nothing without one.
void PlayerFrameUpdate(Instance* instance, void* frameTiming);
/// The routine with the frame step (1.0 = one frame at 30 Hz).
void RunPlayerFrame(Player& player, float frameStep);

/// Her head target of the frame's look step: her weapon aim's locked target while its lock is
/// held; else her forced head look's instance while it lives and lies within the look's
/// distance and angle before her (a forced look whose instance is gone ends); else her third
/// sense's target. Null when none.
Instance* ChooseHeadTarget(Player& player);

/// What the routine has done since the counts were last taken, for the level's log.
struct PlayerFrameCounts {
  uint32_t frames = 0;    ///< routines run
  float distance = 0.0f;  ///< horizontal distance the players moved (single player)
  float highest = -FLT_MAX;  ///< the highest a player's moves took her (single player)
  uint32_t stickFeeds = 0;        ///< stick feeds run
  uint32_t stickCameraFeeds = 0;  ///< of them, feeds whose frame read the player's camera
  uint32_t rootMotionFrames = 0;  ///< frames her animation's root motion moved her
  float rootMotionDistance = 0.0f;  ///< the length of those moves
  uint32_t rootTurnFrames = 0;  ///< frames her animation's root motion turned her
  float rootTurn = 0.0f;        ///< radians of those turns about the vertical
  uint32_t rootBlendSteps = 0;    ///< frames her root blend wrote her bone
  uint32_t pushOutFrames = 0;     ///< frames her proxy's overlap pushed her out
  float pushOutDistance = 0.0f;   ///< the length of those pushes
  uint32_t movingAsked = 0;       ///< times her programs asked whether she moves (native 1.82)
  uint32_t movingAnswers = 0;     ///< of them, answered yes
};
PlayerFrameCounts& GetPlayerFrameCounts();

}  // namespace zyn
