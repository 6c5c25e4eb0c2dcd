#pragma once
// The per-frame draw of a world indicator: the tracked point projected through the player's
// view, players' indicators lifted above their heads, the edge arrow turned and stretched for a
// target off the screen, the clip placed on the stage, the objective's distance text, and the
// visibility rules (objects by range, trait and line of sight; friends unless an effect hides
// them; enemies by range, effect overrides and line of sight), each member and frame written
// only when its value changed and each line of sight cast at most once in 100 ms.
//
//   IndicatorFrame frame{view, target, stage, now};
//   zyn::DrawIndicator(indicator, frame, rules, scene);

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "game/ui/hud/HudIndicator.h"
#include "game/ui/hud/HudIndicatorMath.h"

namespace zyn {

/// The player's current view.
struct HudIndicatorView {
  Matrix view;     ///< world to camera (row vectors)
  float fov;       ///< vertical, radians
  float aspect;
  Vector3 camera;  ///< the camera's position
};

/// What the frame knows of the tracked object and the two players' effects.
struct IndicatorTarget {
  Vector3 point;               ///< the tracked point (its anchor resolved), w 1
  float playerDistance = 0.0f; ///< from the player's instance to the tracked instance
  bool ownPlayer = false;      ///< the tracked instance is the movie's own player
  bool stationary = false;     ///< an icon indicator's "isStationary"
  float health = 1.0f;         ///< a tracked player's health fraction
  bool barHidingState = false; ///< an enemy in a state that hides her health bar
  bool aiming = false;         ///< the movie's player aims (her aim volume below counts)
  AimVolume aim;               ///< from her camera, by the global UI information's aim values
  bool mineSet = false, theirsSet = false;  ///< the two players have network handles
  bool hasMine = false, hasTheirs = false;  ///< effect-flag entries of those handles
  uint32_t mineFlags = 0, theirsFlags = 0;
  // What the match's rules read of the two players (the multiplayer game's answers).
  int32_t gameMode = -1;
  bool designated = false;      ///< her network player, unblocked, designates the tracked player
  bool extendedTrait = false;   ///< she has the extended marker trait
  bool carrier = false;         ///< she or the tracked player carries an objective item
  bool mineReferenced = false;  ///< the game rules reference her (the queen of the free-for-all)
  bool theirsReferenced = false;
  bool queenShown = false;      ///< the queen of game mode 12 is shown to her team
};

/// The global UI information's ranges and traits the rules read.
struct IndicatorRules {
  float objectRange = 0.0f;
  float enemyRange = 0.0f;
  float alternateEnemyRange = 0.0f;
  bool useAlternateRange = false;
  float extendedRange = 0.0f;  ///< for the enemy her network player designates
  bool useExtendedRange = false;
  float freeForAllRange = 0.0f;  ///< of a reviving player in the free-for-all
};

/// The game modes whose rules change who is shown.
enum IndicatorGameMode : int32_t { kGameModeRescue = 6, kGameModeFreeForAll = 11, kGameModeQueen = 12 };

/// What the draw asks of the game.
class IndicatorScene {
 public:
  virtual ~IndicatorScene() = default;
  /// A line from the camera to the point that hits nothing but the tracked instance.
  virtual bool LineClear(const Vector3& from, const Vector3& to, InstanceHandle ignore) = 0;
  /// The player has the object-indicator trait.
  virtual bool HasObjectTrait() = 0;
  /// The indicator's fade state changes (SetIndicatorFadeState: its tween, its fixed point).
  virtual void SetFadeState(HudIndicator& indicator, int32_t state) = 0;
};

/// A point of the HUD frame (512 x 448 units about the screen's centre) and whether it lies in
/// front of the camera and inside the screen.
struct HudFramePoint {
  float x = 0.0f, y = 0.0f;
  bool inFront = false, inside = false;
};

struct IndicatorFrame {
  HudIndicatorView view;
  IndicatorTarget target;
  IndicatorStage stage;  ///< its clip size filled from "_root.indicator_mc"
  uint64_t nowMs = 0;
};

/// What the HUD's line-of-sight rays stop at.
inline constexpr uint32_t kIndicatorSightMask = 0xCF241983u;
/// Milliseconds between two line-of-sight rays of one indicator.
inline constexpr uint64_t kIndicatorSightIntervalMs = 100;
/// The depth a point nearer than this (or behind the camera) is projected at.
inline constexpr float kIndicatorNearestDepth = 16.0f;

/// The normalised screen point of a world point (0-1 on the screen), players lifted as the
/// draw does.
void ProjectIndicator(const HudIndicatorView& view, const Vector3& point, bool player, bool ownPlayer, float* sx, float* sy);

/// A world point in the HUD frame of the view (its depth clamped as the draw's is).
HudFramePoint ProjectToHudFrame(const HudIndicatorView& view, const Vector3& point);

/// Draws one indicator for the frame (nothing for a hidden one).
void DrawIndicator(HudIndicator& indicator, const IndicatorFrame& frame, const IndicatorRules& rules, IndicatorScene& scene);

}  // namespace zyn
