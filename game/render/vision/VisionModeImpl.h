#pragma once
// The game's vision mode (the interface in VisionMode.h): its state, the two blended levels
// (the screen overlay and the objects' highlight), the targets it highlights, the colour table
// of the overlay and the listeners of the enter and exit events. The slot holds one from the
// start; other game code reads its fields.
//
//   zyn::VisionModeImpl& vision = zyn::VisionModeImpl::Get();
//   if (vision.state == zyn::VisionMode::kActive && vision.mode == zyn::VisionMode::kPulse) ...

#include <cstdint>
#include <memory>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/math/BlendedFloat.h"
#include "game/components/SurvivalInstinctComponent.h"
#include "game/render/vision/VisionColourTable.h"
#include "game/render/vision/VisionColourTexture.h"
#include "game/render/vision/VisionMode.h"

namespace zyn {

class EventListener;

class VisionModeImpl final : public VisionMode {
 public:
  /// Room for every component of both instinct arrays.
  static constexpr uint32_t kMaxTargets = 2 * kSurvivalInstinctCapacity;
  /// The highlight radius of GetHighlightWeight (squared).
  static constexpr float kHighlightRadiusSquared = 1500.0f * 1500.0f;
  /// The speed the vision cue of an entry with targets travels at (units per second).
  static constexpr float kVisionCueSpeed = 2000.0f;
  /// Seconds the hold timer loses per update.
  static constexpr float kHoldTimerStep = 0.0333f;
  /// Seconds the highlight takes to rise.
  static constexpr float kHighlightFadeIn = 0.5f;
  /// HUD elements whose screens hide the mode.
  static constexpr int32_t kBlockingHudElements[2] = {18, 23};

  VisionModeImpl();
  ~VisionModeImpl() override;
  VisionModeImpl(const VisionModeImpl&) = delete;
  VisionModeImpl& operator=(const VisionModeImpl&) = delete;

  /// The game's vision mode, made on first use.
  static VisionModeImpl& Get();

  void Create() override;
  void Enter(Instance* instance, int32_t newMode) override;
  void Exit(Instance* instance) override;
  void ExitImmediately() override;
  void Update() override;
  void Tick(float seconds) override;
  void Reset() override;
  bool IsRunning() const override { return state != kOff; }
  void SetDarkness(bool on) override { darknessMode = on ? 1 : 0; }
  bool GetHighlightWeight(const Vector3& position, float* weight) const override;

  /// A component that became eligible joins the targets: only while active with targets,
  /// enabled and passing its highlight test for `player`.
  void AddTarget(SurvivalInstinctComponent& component);
  /// The instance of target `index`, or null when it has gone.
  Instance* TargetInstance(uint32_t index) const;

  int32_t state = kOff;
  Instance* player = nullptr;
  float holdTimer = 0.0f;
  int32_t mode = kNoMode;
  BlendedFloat highlight = BlendedFloat::At(0.0f);
  BlendedFloat overlay = BlendedFloat::At(0.0f);
  uint32_t colourTable[kVisionColourTableTexels] = {};  ///< the overlay's texels, row 0 first
  VisionColourTexture colourTexture;                     ///< the texels as the overlay's texture 0
  uint8_t overlayActive = 0;
  uint8_t darknessMode = 0;
  InstanceHandle targets[kMaxTargets] = {};
  uint32_t targetCount = 0;
  int32_t hasInstinctTrait = 0;

 private:
  class Listener;

  bool IsRefused(const Instance* instance) const;
  bool AppendTarget(const Instance& instance);
  void RemoveTarget(uint32_t index);
  /// The enabled instinct components of both arrays that pass their test for the viewer join.
  uint32_t CollectTargets(Instance& viewer);
  void AddAsymmetricTargets();
  /// Each target's component (the regular one, else the asymmetric one) takes the step; a
  /// target with neither leaves the list.
  void StepTargetComponents(void (SurvivalInstinctComponent::*step)());
  /// The components of both arrays restart their own fades after a toggle.
  void RestartTargetFades();
  /// The walk of Tick; the count of targets highlighted this frame.
  uint32_t StepTargets(float seconds);
  void DrawOverlay();
  /// Exit, then off at once with the highlight at rest.
  void ForceOff();

  std::unique_ptr<Listener> enterListener_;
  std::unique_ptr<Listener> exitListener_;
};

}  // namespace zyn
