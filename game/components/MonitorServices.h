#pragma once
// What the monitors ask of the scene, renderer and camera above the gameplay components: the
// view being prepared, the unit's mode word, whether a cinematic plays, render targets and
// scene views, texture and parameter binding on render models, taking over an instance's
// scene drawable, the device's view and the player camera's position. The least services draw
// nothing: render-target creation fails, so every monitor is skipped each frame.
//
//   zyn::MonitorServices& services = zyn::GetMonitorServices();
//   void* target = services.CreateRenderTarget(75, 75, 13);   // null: skip this frame

#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class MonitorDrawable;

/// The view parameters of one off-screen render.
struct MonitorView {
  Matrix camera;             ///< the camera's world matrix
  float fieldOfView = 0.0f;  ///< radians
  float aspect = 1.0f;
  float nearPlane = 1.0f;
  float farPlane = 1000.0f;
  bool clip = false;
  Vector4 clipPlane = {};  ///< (n, -n·P)
};

class MonitorServices {
 public:
  virtual ~MonitorServices() = default;
  /// The scene view being prepared (0: the main view).
  virtual int32_t CurrentViewIndex() = 0;
  /// The owner's stream unit's mode word (0 selects the mirror).
  virtual uint32_t UnitModeWord(Instance& owner) = 0;
  virtual bool CinematicPlaying() = 0;
  /// A render target in the device's default colour format; null when creation fails.
  virtual void* CreateRenderTarget(uint32_t width, uint32_t height, uint32_t flags) = 0;
  virtual void ReleaseRenderTarget(void* target) = 0;
  /// The device's current view parameters.
  virtual MonitorView CurrentView() = 0;
  /// Renders the scene view into the target over a transient depth buffer of its size.
  virtual void RenderView(void* target, const MonitorView& view) = 0;
  virtual void RestoreDefaultTargets() = 0;
  /// Binds the target's texture to the instance's render model (texture slot -1, 0).
  virtual void BindTexture(Instance& instance, void* target) = 0;
  virtual void SetParamVector(Instance& instance, uint32_t index, const Vector4& value) = 0;
  /// The monitor becomes the instance's scene drawable (key 0), its own one deleted.
  virtual void TakeOverDrawable(Instance& instance, MonitorDrawable& monitor) = 0;
  /// The camera position kept by the player's camera component.
  virtual Vector3 CameraPosition(Instance& player) = 0;
};

class LeastMonitorServices final : public MonitorServices {
 public:
  int32_t CurrentViewIndex() override { return 0; }
  uint32_t UnitModeWord(Instance&) override { return 0; }
  bool CinematicPlaying() override { return false; }
  void* CreateRenderTarget(uint32_t, uint32_t, uint32_t) override { return nullptr; }
  void ReleaseRenderTarget(void*) override {}
  MonitorView CurrentView() override;
  void RenderView(void*, const MonitorView&) override {}
  void RestoreDefaultTargets() override {}
  void BindTexture(Instance&, void*) override {}
  void SetParamVector(Instance&, uint32_t, const Vector4&) override {}
  void TakeOverDrawable(Instance&, MonitorDrawable&) override {}
  Vector3 CameraPosition(Instance&) override { return {}; }
};

ServiceSlot<MonitorServices>& MonitorServicesSlot();
inline MonitorServices& GetMonitorServices() { return MonitorServicesSlot().Get(); }

}  // namespace zyn
