#pragma once
// The game's render front: nine views (0 full screen, 1-4 quarters, 5-6 halves side by side,
// 7-8 halves one above the other), each set up from its camera every frame and drawn into
// scenes of the render device, then the overlay scenes. An active view 0 hides the split
// views. Outside a view the current view index is kNoView.
//
//   zyn::GameRenderFront& render = zyn::GameRenderFront::Get();
//   render.Update(frameTime, seconds);        // once per frame, before drawing
//   render.Render();                          // views, then overlays
//   float far = render.GetFarPlane(-1);       // the view being drawn

#include <cstdint>
#include <memory>

#include "engine/render/device/RenderEventCallback.h"
#include "game/render/GameRender.h"
#include "game/render/GlobalViewRecords.h"
#include "game/render/GameRenderView.h"
#include "game/render/world/ReflectionPlaneState.h"

namespace zyn {

class CameraComponent;
class JobChain;
class CommonRenderDevice;
class IRenderSurface;
class IScene;
class Player;
struct FogBlock;

/// What the front rendered since it was made.
struct GameRenderTotals {
  uint64_t frames = 0;      ///< device frames begun
  uint64_t views = 0;       ///< views rendered
  uint64_t scenes = 0;      ///< scenes begun, the overlay scenes too
  uint64_t worldDraws = 0;  ///< views whose camera drew the world
  uint64_t depthPostProcessDrawables = 0;   ///< in the views' depth post-process passes
  uint64_t colourPostProcessDrawables = 0;  ///< in the views' colour post-process passes
  uint64_t overrideLayers = 0;              ///< active override layers of the views rendered
  uint64_t fogContributions = 0;            ///< lighting zones' fog added to the views
  uint64_t reflectionPasses = 0;            ///< reflection scenes drawn
  uint64_t reflectiveSurfaces = 0;          ///< surfaces those passes reflected
};

class GameRenderFront final : public GameRender, public IRenderEventCallback {
 public:
  /// The current view index outside a view's part of the frame.
  static constexpr int32_t kNoView = 10;
  /// The field of view of the side-by-side halves and of the stacked halves.
  static constexpr float kSideBySideFieldOfView = 1.134464f;
  static constexpr float kStackedFieldOfView = 0.9599311f;
  /// The registers each scene begins with: its view matrix's first three columns as rows,
  /// and the depth terms of its projection's inverse.
  static constexpr uint32_t kViewColumnsRegister = 11;
  static constexpr uint32_t kViewColumnsCount = 3;
  static constexpr uint32_t kInverseProjectionRegister = 15;
  static_assert(kViewColumnsRegister + kViewColumnsCount <= kInverseProjectionRegister);
  /// Shader constant register of the lighting scale and the scale drawn views use.
  static constexpr uint32_t kLightScaleRegister = 10;
  static constexpr float kViewLightScale = 3.0f;

  /// The one object, made on first use.
  static GameRenderFront& Get();

  GameRenderFront();
  /// Leaves the process's device's render events when that device still holds it.
  ~GameRenderFront() override;

  // The game render object's operations.
  void Update(float frameTime, float secondValue) override;
  /// Render; returns the number of renders so far.
  int32_t DrawViews() override;
  void OnLevelStart() override {}
  void LevelReset() override { ResetViewEffects(); }
  void SetUpFrame() override {}
  bool IsViewInUse(int view) const override;
  uint32_t FrameSlot() const override { return 0; }
  float CurrentFieldOfView() const override;
  void ResetSplitViews() override;
  void EnableView(int32_t view, const ViewRect& viewport) override;
  void DeactivateView(int32_t view) override;
  ViewRect GetViewport(int32_t view) const override { return ViewAt(view).viewport; }
  float GetNearPlane(int32_t view) const override { return ViewAt(view).params.nearPlane; }
  bool ProjectToView(Vector3* out, const Vector3& point, int32_t view, bool unitRange) const override;
  bool IsPointInView(int32_t view, const Vector3& point, float radius) const override;
  GameView GetView(int32_t view) const override;
  GameRenderView* FindViewRecord(int32_t view) override;

  // The device's render events: only a scene's beginning is of use to the front.
  void OnFrameBegin(float) override {}
  void OnFrameEnd() override {}
  /// Registers 11-13 = the scene's view matrix columns 0-2, register 15 = the diagonal and
  /// the (2, 3) element of its projection's inverse (kept when the projection is singular).
  void OnRenderEvent(IRenderScene* scene) override;
  void OnSceneEnd(IRenderScene*) override {}
  /// The handle the device returned when the front registered with it (kNoHandle before).
  int32_t RenderEventHandle() const { return renderEventHandle_; }

  /// The chain of the jobs the frame's rendering hands to the workers, made on first use;
  /// the frame waits for all of them before the device ends it.
  JobChain& FrameJobChain();

  /// Every view to its start: inactive but view 0, lighting cleared, then set up.
  void InitViews();
  /// Camera effects applied again and the views' overrides reset.
  void ResetViewEffects();
  /// Lets go of every view's screen effects and the targets they keep, before the device goes.
  void ReleaseScreenEffects();
  /// Sets the views up, renders each active one and then the overlays.
  void Render();

  /// The view record (negative: the current view; 9 or more: view 0).
  GameRenderView& GetViewRecord(int32_t view) { return views_[ViewIndex(view)]; }
  const GameRenderView& ViewAt(int32_t view) const { return views_[ViewIndex(view)]; }
  float GetFarPlane(int32_t view) const { return ViewAt(view).params.farPlane; }
  void SetFarPlane(int32_t view, float value) { GetViewRecord(view).params.farPlane = value; }
  float GetAspectRatio(int32_t view) const { return ViewAt(view).params.aspectRatio; }
  float GetFieldOfView(int32_t view) const { return ViewAt(view).params.fieldOfView; }
  const CameraState& GetCameraSettings(int32_t view) const { return ViewAt(view).cameraSettings; }
  /// The current view's camera settings while it has a camera; null otherwise.
  const CameraState* GetCurrentCameraSettings() const;
  /// The current view's camera; outside a view the camera of key 0.
  CameraComponent* GetCurrentCamera();
  int32_t CurrentViewIndex() const { return current_; }
  float FrameTime() const { return frameTime_; }
  const GameRenderTotals& GetTotals() const { return totals_; }

  /// The view (0-8) draws and view 0 stops drawing; other indices are ignored.
  void ActivateView(int32_t view);
  /// Negative: the current view; 9 or more: the default camera's, without offset.
  float ComputeFieldOfView(int32_t view, bool useDefault) const;
  /// The display's aspect ratio shaped by the view's layout plus its offset.
  float ComputeAspectRatio(int32_t view) const;
  // The views' lighting environment (GameRenderLighting.cpp). A view index below 0 is the
  // current view, 9 or more view 0; what a setter changes goes to the device at once only
  // for the current view, and for every view when it is made current.

  /// The clear colour = rgba x exposure; alpha unscaled, or 0 with the view's clear-alpha-off.
  void SetClearColour(int32_t view, const Vector4& rgba);
  /// Colours 0..255.
  void SetAmbientColour(int32_t view, const Vector4& rgba);
  void SetSkyColour(int32_t view, const Vector4& rgba);
  /// Nine rgb vectors, four floats each.
  void SetAmbientCoefficients(int32_t view, const Vector4 (&values)[GameRenderView::kAmbientCoefficientCount]);
  /// Exposure multiplies the clear colour; the current view's depth parameters take it with b, c.
  void SetExposure(int32_t view, float exposure, float b, float c);
  /// The light colour (0..255) and the two light vectors.
  void SetLightVectors(int32_t view, const Vector4& colour, const Vector4& a, const Vector4& b);
  /// The fog range record (rgb 0..255); it ends no nearer than the first fog half's b.
  void SetFogRange(int32_t view, uint32_t mode, const Vector4& rgb, float start, float end);
  /// One lighting zone's fog at its weight (the weights of a frame sum to 1).
  void AddFogContribution(int32_t view, const FogBlock& fog, float weight, const Vector3& origin);
  /// The ambient colour mixed with the ambient override layers, to the device.
  void UploadAmbient(const GameRenderView& view);
  /// The sky colour mixed with the layers' sky colours, to register 10's x, y and z.
  void UploadSky(const GameRenderView& view);
  void UploadAmbientCoefficients(const GameRenderView& view);
  /// The camera's stream unit's light to registers 5 (direction) and 6 (colour); nothing
  /// when the camera's unit is not loaded.
  void UploadLightDirection(const GameRenderView& view);
  /// Normalises the view's fog, mixes the NLHFog layers in and hands it to the current scene
  /// and registers 7 and 9.
  void ApplyFog(GameRenderView& view);
  /// Renders the world for a secondary view (a monitor) into the target (null: the back
  /// buffer): a scene of the parameters, its visibility computed and drawn.
  void RenderViewToTarget(const GameViewParams& params, IRenderSurface* target);

  /// The first player drawn in the current view; null outside a view or when none is.
  Player* GetCurrentPlayer() const;
  /// Unless the debug view is on, the current view becomes each player's in turn (the first
  /// player's for one who shares it), so the view's text after it is the last player's.
  void SelectPlayerViews();

  /// The world's camera record: from the camera settings of the view whose scene began last.
  const WorldCameraRecord& GetWorldCamera() const { return worldCamera_; }
  /// The reflection-plane record, made with the front (view none, no planes, flags clear);
  /// each view's scene points it at its view.
  const ReflectionPlaneState& GetReflection() const { return reflection_; }
  /// The record reflective surfaces register in while the world draws.
  ReflectionPlaneState& Reflection() { return reflection_; }
  /// The projection of the view finished last.
  const Matrix& GetGlobalProjection() const { return globalProjection_; }
  /// The scene draw-mask set the front chose last (-1 before any view) and its masks.
  int32_t GetSceneDrawMaskSet() const { return drawMaskSet_; }
  /// Chooses one of the three mask sets and gives its masks to the scene's light and draw
  /// filters; another index changes nothing.
  void SetSceneDrawMasks(int32_t set);

  /// The view's level-of-detail scale (at most 1), and the process-wide factor for it.
  /// The LOD scale override layers are mixed in; those faded out go inactive.
  float ComputeLodScale(int32_t view);

 private:
  int32_t ViewIndex(int32_t view) const;
  // True when the index names the view being rendered.
  bool IsCurrentView(int32_t view) const;
  void SetupViews();
  // Registers the front's render events with the device unless it already holds them.
  void RegisterRenderEvents(CommonRenderDevice& device);
  void SetCurrentView(int32_t view);
  // Opens a scene of the parameters; the caller ends it when this returns true.
  bool BeginParamsScene(CommonRenderDevice& device, const GameViewParams& params, uint32_t flags = 0,
                        IRenderSurface* colourTarget = nullptr, IRenderSurface* depthTarget = nullptr);
  // The reflection pass of the view's registered plane (none: global texture 0 unbound).
  void RenderReflection(CommonRenderDevice& device, GameRenderView& view);
  bool BeginViewScene(CommonRenderDevice& device, const GameRenderView& view);
  // The world's camera record from a view's camera settings.
  void SetWorldCameraFromSettings(const GameRenderView& view);
  void FinishView(CommonRenderDevice& device, GameRenderView& view, bool sceneOpen);
  void CountPostProcessDrawables(const CommonRenderDevice& device);
  void RenderOverlays(CommonRenderDevice& device);

  GameRenderView views_[kViewCount];
  int32_t current_ = kNoView;
  float frameTime_ = 0.0f;
  // The game frame hands its length as the second value; the device's clock runs on it.
  float frameSeconds_ = 0.0f;
  int32_t renders_ = 0;
  GameRenderTotals totals_;
  WorldCameraRecord worldCamera_;
  Matrix globalProjection_;
  ReflectionPlaneState reflection_;
  int32_t drawMaskSet_ = -1;
  int32_t renderEventHandle_ = kNoHandle;
  std::unique_ptr<JobChain> frameJobs_;
};

}  // namespace zyn
