#pragma once
// The reticle movie's state on a HUD player: the type, spread, hover, head-shot and opacity
// last sent, so a steady reticle costs no call and no member write, the aim code's charge
// values, and the reticle's display objects. Unbound (no movie) every operation does nothing.
//
//   reticle.Bind(&movie);
//   reticle.Update({"bow", 12.0f, 0, 1.0f, false}, online, traits);
//   reticle.Reset();   // when the reticle goes

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

class HudElementMovie;

/// One frame's reticle as the aim code asks for it.
struct ReticleFrame {
  const char* type;
  float spread;  ///< negative: the spread clips stay where they are
  int32_t hover;
  float opacity;
  bool headShot;
};

/// The player's shoot-through upgrades the reticle shows.
struct ReticleShootThrough {
  bool bow = false;
  bool handgun = false;
};

/// The player's alternate-fire upgrades, by level.
struct AltFireTraits {
  bool machinegun1 = false, machinegun2 = false;
  bool bow = false;
  bool shotgun1 = false, shotgun2 = false;
  bool handgun = false;
};

class ReticleElement {
 public:
  static constexpr uint32_t kTypeCapacity = 64;
  static constexpr float kNoSpread = -1.0f;
  static constexpr int32_t kNoValue = -1;
  /// Item types of the weapons that have alternate fire.
  enum ItemType : int32_t { kShotgun = 0, kMachinegun = 1, kHandgun = 2, kBow = 14 };

  ReticleElement() { Reset(); }

  /// Releases every held display object and returns to the values nothing was sent yet.
  void Reset();
  /// Takes the reticle movie and looks its display objects up.
  void Bind(HudElementMovie* movie);
  HudElementMovie* Movie() const { return movie_; }

  void Update(const ReticleFrame& frame, bool online, const ReticleShootThrough& traits);
  void SetCharge(float charge);
  /// A held shot starts charging: "_root.ReticuleCharge" with its charge time and the
  /// surround hidden; the charge shows until released.
  void StartCharge(float seconds);
  void SetOvercharge(float a, float b);
  /// A new movie: its root plays the "machinegun" reticle until a type is sent.
  void OnLoaded();
  void ReleaseCharge();
  void ShowHitFeedback();
  /// The alternate-fire state of the weapon of the item type in the reticle's globals.
  void UpdateAltFireState(int32_t itemType, const AltFireTraits& traits);

  const char* Type() const { return type_; }
  float LastSpread() const { return lastSpread_; }
  int32_t LastHover() const { return lastHover_; }
  int32_t LastHeadShot() const { return lastHeadShot_; }
  float LastOpacity() const { return lastOpacity_; }

  // the aim code's state
  float chargeState[4] = {};  ///< spread, spread target and charge values
  bool charged = false;       ///< a held shot reached its charge time
  bool chargeShown = false;   ///< the reticle plays a held shot's charge
  float overchargeStart = 0.0f;  ///< the held milliseconds the overcharge began at (0: none)

 private:
  enum Clip : uint32_t { kRoot, kAltFire, kAltFire2, kHeadShot, kSurround, kSurroundBackground, kShootThrough,
                         kGlobals, kClipCount };

  HudElementMovie* movie_ = nullptr;
  char type_[kTypeCapacity] = {};
  float lastSpread_ = kNoSpread;
  int32_t lastHover_ = kNoValue;
  int32_t lastHeadShot_ = kNoValue;
  float lastOpacity_ = 1.0f;
  flashkit::Value clips_[kClipCount];
};

}  // namespace zyn
