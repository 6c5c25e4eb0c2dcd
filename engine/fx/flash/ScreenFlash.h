#pragma once
// The screen flash pass: once a frame, after the camera is final, each live screen flash is
// weighed by its time envelope, its distance from the camera, its distance from the screen's
// centre and how long it has been hidden behind geometry; a flash left with some strength
// draws its full-screen quad and asks for its overlay, and the overlay requests then go to
// the render device.
//
//   zyn::UpdateCameras();
//   zyn::FinishScreenFlashes(camera.OutputState());

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

struct CameraState;
struct FlashEffect;

struct ScreenFlash {
  /// The envelope's full strength in its integer steps.
  static constexpr int32_t kEnvelopeSteps = 4096;
  /// The occlusion fade moves this far per 30 Hz frame.
  static constexpr float kOcclusionFadePerFrame = 0.25f;
  /// Screen falloff: the vertical axis is scaled by 512 / 448, and a radius of 1 reaches
  /// this far from the centre.
  static constexpr float kScreenAspectWidth = 512.0f;
  static constexpr float kScreenAspectHeight = 448.0f;
  static constexpr float kScreenRadiusUnit = 0.65f;

  /// The envelope at the flash's running time: 0 to 1.
  static float Envelope(const FlashEffect& flash);
  /// Weighs the flash seen from the camera and draws what is left of it; `position`
  /// replaces the anchor's position for the distance falloff when given.
  static void Evaluate(FlashEffect& flash, const CameraState& camera, const Vector3* position);
  /// The flash's quad with its alpha scaled by the strength (at most 255), additive when the
  /// flash says so.
  static void DrawQuad(const FlashEffect& flash, uint32_t blendFlags, float strength);
};

/// What the flash pass did over the run, for the benchmark's log.
struct ScreenFlashCounters {
  uint64_t evaluated = 0;
  uint64_t quads = 0;
  uint64_t overlays = 0;
};
ScreenFlashCounters& GetScreenFlashCounters();
/// "[Effects] flashes ...": the flashes weighed, the quads drawn and the overlays applied.
void LogScreenFlashSummary();

/// The flash pass: evaluates every live flash with a live anchor on the global effect list,
/// then applies the frame's overlay requests.
void FinishScreenFlashes(const CameraState& camera);

}  // namespace zyn
