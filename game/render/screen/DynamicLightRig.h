#pragma once
// The inspection view of a collected item: one instance shown on its own, lit by three fixed
// lights and turned by the player. Inside the render front's fixed-camera overlay scene the
// rig darkens the screen behind the item with a fading quad, draws the item's model with its
// three lights and the player's rotation, and adds a three-level glow made from downsampled
// copies of the result. It is the game's collectible viewer (Show attaches, Hide detaches,
// SetRotation turns).
//
//   zyn::DynamicLightRig& rig = zyn::DynamicLightRig::Get();   // made on first request
//   rig.Attach(item);  rig.SetEnabled(true);
//   rig.Render();                                               // each frame, overlay scene
//   rig.SetEnabled(false);  rig.Detach(item);
//
// The fade advances by a fixed thirtieth of a second per Render, not by the frame time.

#include <cstdint>

#include "engine/core/math/BlendedFloat.h"
#include "engine/core/math/Vector.h"
#include "game/render/CollectibleViewer.h"

namespace zyn {

class IRenderLight;
class Instance;

/// The rig's records in the general bank's render record (offsets the game's data fixes).
enum DynamicLightRigRecord : uint32_t {
  kRigBackgroundMaterial = 4400,
  kRigCopyMaterial = 4404,
  kRigQuarterDownsampleMaterial = 4408,
  kRigLevelDownsampleMaterial = 4412,
  kRigThresholdMaterial = 4416,
  kRigBlurMaterial = 4420,
  kRigCompositeMaterial = 4424,
  kRigLightDescriptors = 4428,  ///< three 656-byte descriptors
  kRigViewSettings = 6396,      ///< one 120-byte record
};

/// The rig's lights.
inline constexpr uint32_t kRigLightCount = 3;

/// One light of the rig as stored: Euler angles in degrees, a position, then the light
/// settings from the light record's byte 164 onward.
struct RigLightDescriptor {
  static constexpr uint32_t kSettingsOffset = 164;
  static constexpr uint32_t kSettingsBytes = 632;
  float rotationDegrees[3];
  float position[3];
  uint8_t settings[kSettingsBytes];
};
static_assert(sizeof(RigLightDescriptor) == 656);

/// The rig's view settings as stored (the fields the rig reads; the rest is reserved).
struct RigViewSettings {
  static constexpr uint32_t kLevels = 3;
  uint8_t reserved0[20];
  float downsampleLane2;      ///< +20 quarter downsample, c1.z
  float downsampleDivisor;    ///< +24 quarter downsample, c1.w = 1 / value (0 for 0)
  uint8_t reserved28[24];
  uint8_t glowOn;             ///< +52 0: the glow weights count as 0
  uint8_t pad53[3];
  float glowWeights[kLevels];     ///< +56 quarter, eighth, sixteenth
  float blurWidths[kLevels];      ///< +68
  float blurFactors[kLevels];     ///< +80 times the width: the vertical blur
  float thresholds[kLevels][2];   ///< +92 start and end per level
  float register7W;               ///< +116 shader register 7.w during the rig's scene
};
static_assert(sizeof(RigViewSettings) == 120);
static_assert(kRigLightDescriptors + kRigLightCount * sizeof(RigLightDescriptor) <= kRigViewSettings);

class DynamicLightRig final : public CollectibleViewer {
 public:
  static constexpr uint32_t kLightCount = kRigLightCount;
  static constexpr float kFadeSeconds = 0.25f;
  static constexpr float kRenderStep = 1.0f / 30.0f;
  static constexpr float kBackgroundDepth = 3000.0f;
  static constexpr uint32_t kBackgroundPassMask = 0xBEBB;
  /// The instance drawable's flag of an item the rig shows.
  static constexpr uint8_t kRigFlag = 0x80;

  /// The single rig, made (with its three lights) on the first call.
  static DynamicLightRig& Get();
  /// True once Get has made the rig.
  static bool Exists();

  /// Nothing when `on` is the current state; else the fade restarts from 0 when switching on
  /// and blends to 1 (on) or 0 (off) over 0.25 s.
  void SetEnabled(bool on);
  bool IsEnabled() const { return enabled_ != 0; }
  /// Shows the item from yaw and pitch 0, its own drawable shown and flagged.
  void Attach(Instance& instance);
  /// Nothing attached any more (whichever instance is given); the drawable flag cleared and
  /// shown again; an enabled rig fades out.
  void Detach(Instance& instance);
  /// Detach of the attached instance, when there is one.
  void DetachCurrent();
  /// The player's rotation, radians.
  void SetYawPitch(float yaw, float pitch) {
    yaw_ = yaw;
    pitch_ = pitch;
  }
  /// The background, the item and its glow (inside the fixed-camera overlay scene).
  void Render();

  Instance* GetAttached() const { return attached_; }
  float GetYaw() const { return yaw_; }
  float GetPitch() const { return pitch_; }
  const BlendedFloat& GetFade() const { return fade_; }
  /// Renders that drew the rig (switched on), over the process.
  static uint32_t RenderedCount();
  /// The rig lights (null where one could not be made).
  static IRenderLight* GetLight(uint32_t index);

  // The collectible viewer.
  void Show(Instance& subject) override { Attach(subject); }
  void Hide(Instance& subject) override { Detach(subject); }
  void SetRotation(float yaw, float pitch) override { SetYawPitch(yaw, pitch); }
  /// The fixed camera's position and its view direction.
  void GetCameraVectors(Vector3* first, Vector3* second) override;

  /// For tests: a rig of their own, with the lights the process made.
  DynamicLightRig();

 private:
  static void MakeLights();
  void DrawItem();
  void Glow(const RigViewSettings& view);

  uint8_t enabled_ = 0;
  BlendedFloat fade_ = BlendedFloat::At(0.0f);
  Instance* attached_ = nullptr;
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
};

}  // namespace zyn
