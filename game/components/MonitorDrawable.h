#pragma once
// A drawable that shows a live picture rendered off screen into a small texture. A unit view
// (mode 0) looks from the owner's stream unit's origin and is shown on the owner's own model;
// a mirror (mode 1) reflects the main camera in the plane of four segments of a mirror instance
// and is shown on a parameter target's model, fading with the player's distance from the plane.
// Fragment command 1033 creates one; the scene's update puts it on the frame's draw list and
// the game's render set-up renders the list once per frame before the main view.
//
//   zyn::CreateMonitorDrawableFragment(screen, command);   // object data, command 1033
//   monitor->Draw(world, frame);                             // the scene updates it
//   zyn::MonitorDrawable::RenderAll(player);                 // once per frame
//
// Main thread only. Render targets are released one maintenance after their monitor goes.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/events/EventManager.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/drawing/InstanceDrawable.h"

namespace zyn {

struct MonitorView;

/// The record of fragment command 1033 (offsets from the command's start).
struct MonitorCommand {
  static constexpr size_t kSize = 52;
  uint8_t noReflection;      ///< +20
  uint16_t mirrorIntroId;    ///< +22
  uint16_t targetIntroId;    ///< +24 the parameter target
  uint32_t commandWord;      ///< +32
  float strength;            ///< +36 reflection strength
  float fadeStart;           ///< +40
  float fadeEnd;             ///< +44
  float fieldOfViewDegrees;  ///< +48 of the unit view
};

/// Reads the record; false with a reason when it is shorter than the command.
bool ReadMonitorCommand(std::span<const std::byte> bytes, MonitorCommand* out, const char** why);

class MonitorDrawable : public InstanceDrawable {
 public:
  static constexpr int32_t kUnitView = 0;
  static constexpr int32_t kMirror = 1;
  /// The off-screen picture's size and render-target flags, and the depth buffer's flags.
  static constexpr uint32_t kTargetSize = 75;
  static constexpr uint32_t kTargetFlags = 13;
  static constexpr uint32_t kDepthFlags = 0x18;

  /// Set up from `owner` as its drawable would be, with the command's values.
  MonitorDrawable(Instance& owner, int32_t monitorMode, const MonitorCommand& command);
  /// Leaves the lists; its render target waits for the next maintenance.
  ~MonitorDrawable() override;

  /// The scene's update: a unit view draws with the previous frame's matrix (the first draw
  /// with this one); the matrix is kept and the monitor joins the frame's draw list. Nothing
  /// while a secondary view is prepared.
  void Draw(const Matrix& world, const DrawFrame& frame) override;

  /// Joins the draw list once.
  static void AddToDrawList(MonitorDrawable* monitor);
  /// Renders the frame's draw list (after the maintenance) and empties it.
  static void RenderAll(Instance* player);
  /// Lets the current unit-view monitor render while a cinematic plays (scripts: core native 31).
  static void SetShowDuringCinematics(bool show);
  /// Empties the lists, clears the current unit-view monitor and the flag (game start).
  static void ResetGlobals();
  /// Monitors alive, and those on the frame's draw list.
  static uint32_t Count();
  static uint32_t DrawListCount();
  /// The monitor at `index` of the all-monitors list, or null beyond it.
  static MonitorDrawable* At(uint32_t index);
  /// The fade of a mirror whose plane lies `distance` from the player.
  static float Fade(float distance, float fadeStart, float fadeEnd);
  /// The reflected view and the texture matrix of a mirror plane (n, d).
  static void BuildMirrorView(Matrix* view, Matrix* texture, const Vector4& plane, const MonitorView& params);

  uint8_t noReflection = 0;
  void* renderTarget = nullptr;
  InstanceHandle parameterTarget = {};
  InstanceHandle mirror = {};
  InstanceHandle ownerHandle = {};
  int32_t mode = kUnitView;
  uint32_t commandWord = 0;
  MonitorCommand command = {};
  Matrix previousFrameMatrix = {};
  bool hasPreviousFrame = false;

 private:
  void Render(Instance* player);
  bool GetUnitViewMatrix(Matrix* out) const;
  bool GetMirrorPlane(Vector3* normal, Vector3* point, Matrix* view);
  void SetMirrorParams(const Matrix& texture, const Vector3& camera, const Matrix& player, const Vector3& point,
                       const Vector3& normal);
  static void Maintain();
};

/// The handler of fragment command 1033: applies the model fragment and makes the monitor.
void CreateMonitorDrawableFragment(Instance& instance, const void* command);

/// Sets parameter vector `index` of a render model to (x, y, z, w); the material-parameter
/// action node calls it.
void SetModelParamVector(RenderModelInstance& model, uint32_t index, float x, float y, float z, float w);

}  // namespace zyn
