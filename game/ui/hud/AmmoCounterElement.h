#pragma once
// The ammunition counter movie's state on a HUD player: what it last showed of the weapon in
// hand (weapon picture, ammunition icon, clip counters, total and its colour, secondary
// ammunition), so each update writes only what changed, and its display objects.
//
//   counter.Bind(&movie);
//   counter.ammoShown = true;
//   counter.Update({"shotgun", 4, 12, 1, 3, 6, -1, -1}, facts);

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

class HudElementMovie;

/// The weapon in hand as the counter shows it.
struct AmmoCounterValues {
  const char* name;
  int32_t roundsInClip;
  int32_t ammoCount;
  int32_t lowClip;
  int32_t lowAmmo;
  int32_t clipSize;
  int32_t secondaryKind;   ///< 1: grenades, else flashbangs
  int32_t secondaryCount;  ///< -1: no alternate ammunition
};

/// What the counter needs to know of the game and the player.
struct AmmoCounterFacts {
  bool online = false;
  bool bowAltFire = false;      ///< the bow's alternate-fire upgrade
  bool shotgunAltFire = false;  ///< the shotgun's first alternate-fire upgrade
  bool handgunAltFire = false;
  /// The health warning shows (no character, injured, or lacking the character's trait).
  bool healthWarning = false;
};

class AmmoCounterElement {
 public:
  static constexpr uint32_t kNameCapacity = 64;
  static constexpr int32_t kNotShown = -2;
  static constexpr uint8_t kVisibleNotShown = 254;
  static constexpr uint8_t kKeepShownReset = 255;
  static constexpr uint32_t kFullColour = 0xFFFFFF;
  static constexpr uint32_t kLowTotalColour = 0xEE0000;
  static constexpr uint32_t kLowClipColour = 0xFF1010;
  static constexpr float kDisplaySeconds = 1.0f;
  static constexpr float kFlashSeconds = 2.0f;

  AmmoCounterElement() { Reset(); }

  void Reset();
  void Bind(HudElementMovie* movie);
  HudElementMovie* Movie() const { return movie_; }
  void Update(const AmmoCounterValues& values, const AmmoCounterFacts& facts);
  /// A new movie: the counter plays its "bow" part; offline the health warning is hidden.
  void OnLoaded(bool online);
  /// Show plays "show_ammo" (unless shown), marking the weapon part for a redraw, and sets the
  /// display timer to 1 s; hide, online and while shown, takes the ammunition part away.
  void Show(bool show, bool online);
  /// "hide_ammo", the health warning stopped on its first frame (what is shown is not forgotten).
  void HideAmmoPart();
  /// The light leak plays "flash_play" and the flash timer runs 2 s.
  void Flash();
  const char* AmmoName() const { return ammoName_; }

  bool loadFailed = false;
  bool ammoShown = false;
  bool ammoDirty = false;
  float displayTimer = 0.0f;
  float flashTimer = 0.0f;  ///< while above 0 the health warning is left alone
  uint8_t keepShown = kKeepShownReset;

 private:
  enum Clip : uint32_t { kRoot, kWeaponPicture, kAmmoIcon, kTotal, kClipEmpty, kClipFull, kGrenadeIcon,
                         kFlashbangIcon, kAltFireCount, kSecondaryCount, kAltFireMachinegun, kAltFireHandgun,
                         kAltFireShotgun, kAltFireBow, kHealthWarning, kLightLeak, kClipCount };

  void UpdateWeaponPart(const AmmoCounterValues& values, const AmmoCounterFacts& facts);
  /// Writes the member when the value differs from the remembered one.
  void WriteIfChanged(int32_t* last, int32_t value, Clip clip, const char* member);

  HudElementMovie* movie_ = nullptr;
  flashkit::Value clips_[kClipCount];
  int32_t lastClipSize_ = kNotShown;
  int32_t lastRoundsInClip_ = kNotShown;
  int32_t lastAmmoCount_ = kNotShown;
  int32_t lastTotalColour_ = kNotShown;
  uint8_t lastTotalVisible_ = kVisibleNotShown;
  int32_t lastClipColour_ = kNotShown;
  int32_t lastIconAlpha_ = kNotShown;
  int32_t lastSecondaryCount_ = kNotShown;
  int32_t lastGrenadeAlpha_ = kNotShown;
  int32_t lastFlashbangAlpha_ = kNotShown;
  char ammoName_[kNameCapacity] = {};
};

}  // namespace zyn
