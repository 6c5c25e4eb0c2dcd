/*
 * Drives the HUD's ammo counter by writing weapon, ammo and warning values into the clips of a
 * Flash movie. Bind looks the clips up, Show decides whether the ammo part is up, and Update
 * pushes the current values. Most writes are skipped when the value equals the one last written,
 * so the element's memory has to match the movie: call Reset before binding a fresh one. Show and
 * Flash only start their timers; nothing here counts them down.
 */
#include "game/ui/hud/AmmoCounterElement.h"

#include <cstdio>
#include <cstring>

#include "game/ui/hud/HudAimCounters.h"
#include "game/ui/hud/HudElementMovie.h"

namespace zyn {
namespace {

using flashkit::Value;

// Bind stores the clip of path i in clips_[i], and the rest of the code indexes clips_ by Clip.
// The table must therefore keep the order of that enum and have kClipCount entries.
constexpr const char* kClipPaths[] = {
    "_root.ac_mc",
    "_root.ac_mc.weapon_info_mc",
    "_root.ac_mc.weapon_info_mc.ammo_icons_mc",
    "_root.ac_mc.weapon_info_mc.ammo_total",
    "_root.ac_mc.weapon_info_mc.clip_counter_mc.clip_counter_empty_mc",
    "_root.ac_mc.weapon_info_mc.clip_counter_mc.clip_counter_full_mc",
    "_root.ac_mc.grenade_icon_mc",
    "_root.ac_mc.flashbang_icon_mc",
    "_root.ac_mc.alt_fire_ammo_count_mc",
    "_root.ac_mc.alt_fire_ammo_count_mc.secondary_ammo_count",
    "_root.ac_mc.alt_fire_icon_mg_mc",
    "_root.ac_mc.alt_fire_icon_hg_mc",
    "_root.ac_mc.alt_fire_icon_sg_mc",
    "_root.ac_mc.alt_fire_icon_bow_mc",
    "_root.ac_mc.health_warning_mc",
    "_root.ac_mc.light_leak_mc",
};

constexpr int32_t kShown = 100;
constexpr int32_t kHidden = 0;
constexpr int32_t kDimmedIcon = 35;
constexpr int32_t kGrenadeKind = 1;
// Means no secondary weapon at all, unlike 0, which is one that has run out.
constexpr int32_t kNoSecondary = -1;
constexpr uint32_t kFirstFrame = 1;
// Enough for the longest 32-bit number, "-2147483648", which takes 12 bytes with its terminator.
constexpr uint32_t kNumberTextBytes = 16;

/// When a weapon row shows its alternate-fire icon.
enum class AltFireIcon : uint8_t { kNever, kBow, kShotgun, kMachinegun, kHandgunOffline, kHandgunAlways,
                                   kHandgunTrait };

// `label` is the frame label for the weapon picture, while `iconFrame` is a frame number in the
// separate ammo icon clip. Several weapons can share a label and differ only by icon.
struct WeaponRow {
  const char* name;
  const char* label;
  uint32_t iconFrame;
  AltFireIcon altFire;
};

// Searched by exact name, so the order of rows is free but names must stay unique: the search does
// not stop at the first match, and a later duplicate would win.
constexpr WeaponRow kWeaponRows[] = {
    {"arrow_normal", "bow", 1, AltFireIcon::kBow},
    {"arrow_fire", "bow", 2, AltFireIcon::kBow},
    {"arrow_rope", "bow", 3, AltFireIcon::kNever},
    {"arrow_explosive", "bow", 4, AltFireIcon::kBow},
    {"arrow_napalm", "bow", 5, AltFireIcon::kBow},
    {"shotgun", "shotgun", 1, AltFireIcon::kShotgun},
    {"shotgun_choke", "shotgun", 2, AltFireIcon::kShotgun},
    {"shotgun_incendiary", "shotgun", 3, AltFireIcon::kShotgun},
    {"machinegun", "machinegun", 1, AltFireIcon::kMachinegun},
    {"machinegun_ext_mag", "machine_ext_mag", 1, AltFireIcon::kMachinegun},
    {"machinegun_grenade", "grenade_launcher", 2, AltFireIcon::kNever},
    {"machinegun_flashbang", "flashbang", 3, AltFireIcon::kNever},
    {"machinegun_silenced", "machinegun", 4, AltFireIcon::kMachinegun},
    {"handgun", "handgun", 1, AltFireIcon::kHandgunOffline},
    {"handgun_burst", "handgun_burst", 2, AltFireIcon::kHandgunAlways},
    {"handgun_silenced", "handgun", 3, AltFireIcon::kHandgunTrait},
    {"grenade_frag", "mp_explosives", 1, AltFireIcon::kNever},
    {"grenade_flash", "mp_explosives", 2, AltFireIcon::kNever},
    {"grenade_smoke", "mp_explosives", 3, AltFireIcon::kNever},
    {"grenade_fire", "mp_explosives", 4, AltFireIcon::kNever},
    {"fake_ammo", "mp_explosives", 5, AltFireIcon::kNever},
    {"landmine", "mp_explosives", 6, AltFireIcon::kNever},
    {"dynamite", "mp_explosives", 7, AltFireIcon::kNever},
    {"flare", "shotgun", 3, AltFireIcon::kNever},
};

// True for a clip that was never bound as well as for one the movie holds as null.
bool IsNull(const Value& clip) { return clip.IsUndefined() || clip.GetKind() == Value::kNull; }

// A missing clip is skipped silently, so a movie without some of the clips still gets the other
// values.
void SetMember(const Value& clip, const char* name, const Value& value) {
  if (!IsNull(clip)) clip.SetMember(name, value);
}

void SetNumberText(const Value& clip, int32_t number) {
  char text[kNumberTextBytes];
  std::snprintf(text, sizeof text, "%d", number);
  SetMember(clip, "text", Value(text));
}

// Compares whole names: "machinegun_grenade" does not match, since there the launcher itself is
// the selected weapon.
bool IsMachinegunWithSecondary(const char* name) {
  return std::strcmp(name, "machinegun") == 0 || std::strcmp(name, "machinegun_silenced") == 0;
}

}  // namespace

// Forgets the movie and everything written to it. The last-written values go back to their "not
// shown" marks, so the next Update writes them in full.
void AmmoCounterElement::Reset() {
  movie_ = nullptr;
  for (Value& clip : clips_) clip.SetUndefined();
  loadFailed = false;
  ammoShown = false;
  ammoDirty = false;
  displayTimer = 0.0f;
  flashTimer = 0.0f;
  keepShown = kKeepShownReset;
  lastClipSize_ = lastRoundsInClip_ = lastAmmoCount_ = lastTotalColour_ = kNotShown;
  lastTotalVisible_ = kVisibleNotShown;
  lastClipColour_ = lastIconAlpha_ = lastSecondaryCount_ = lastGrenadeAlpha_ = lastFlashbangAlpha_ = kNotShown;
  std::memset(ammoName_, 0, sizeof ammoName_);
}

void AmmoCounterElement::Bind(HudElementMovie* movie) {
  movie_ = movie;
  for (uint32_t i = 0; i < kClipCount; ++i) {
    // Without a movie the clips become undefined, which turns the guarded writes into no-ops. The
    // last-written values are left as they are.
    if (movie != nullptr)
      movie->Find(kClipPaths[i], &clips_[i]);
    else
      clips_[i].SetUndefined();
  }
}

void AmmoCounterElement::WriteIfChanged(int32_t* last, int32_t value, Clip clip, const char* member) {
  // Skips are counted only here; the comparisons written out in Update do not add to the counter.
  if (*last == value) {
    ++GetHudAimCounters().writesSkipped;
    return;
  }
  *last = value;
  SetMember(clips_[clip], member, Value(static_cast<double>(value)));
}

// Redraws what depends on the weapon's name: picture, ammo icon and alternate-fire icon. Update
// calls it only when the name changes or ammoDirty is set, so new alternate-fire facts for the
// same weapon show at the next such redraw.
void AmmoCounterElement::UpdateWeaponPart(const AmmoCounterValues& values, const AmmoCounterFacts& facts) {
  ammoDirty = false;
  // All alternate-fire clips are hidden first, so the switch below only has to show the right one
  // and no icon stays from the previous weapon.
  for (Clip clip : {kAltFireBow, kAltFireShotgun, kAltFireMachinegun, kAltFireHandgun, kAltFireCount})
    SetMember(clips_[clip], "_alpha", Value(static_cast<double>(kHidden)));
  const WeaponRow* row = nullptr;
  for (const WeaponRow& candidate : kWeaponRows)
    if (std::strcmp(candidate.name, values.name) == 0) row = &candidate;
  if (row == nullptr) {
    // An unknown weapon gets the picture's first frame; the ammo icon stays on the frame it had.
    clips_[kWeaponPicture].GotoAndStop(kFirstFrame);
  } else {
    clips_[kWeaponPicture].GotoAndStop(row->label);
    clips_[kAmmoIcon].GotoAndStop(row->iconFrame);
    const bool offline = !facts.online;
    const Value shown(static_cast<double>(kShown));
    // The bow, shotgun, machinegun and plain handgun icons appear offline only. The burst
    // handgun's needs no condition, and the silenced handgun's depends on its fact alone, online
    // too.
    switch (row->altFire) {
      case AltFireIcon::kNever: break;
      case AltFireIcon::kBow:
        if (offline && facts.bowAltFire) SetMember(clips_[kAltFireBow], "_alpha", shown);
        break;
      case AltFireIcon::kShotgun:
        if (offline && facts.shotgunAltFire) SetMember(clips_[kAltFireShotgun], "_alpha", shown);
        break;
      case AltFireIcon::kMachinegun:
        // A count of 0 still shows the icon and the number; only -1 keeps them hidden.
        if (offline && values.secondaryCount != kNoSecondary) {
          SetMember(clips_[kAltFireMachinegun], "_alpha", shown);
          SetMember(clips_[kAltFireCount], "_alpha", shown);
        }
        break;
      case AltFireIcon::kHandgunOffline:
        if (offline && facts.handgunAltFire) SetMember(clips_[kAltFireHandgun], "_alpha", shown);
        break;
      case AltFireIcon::kHandgunAlways: SetMember(clips_[kAltFireHandgun], "_alpha", shown); break;
      case AltFireIcon::kHandgunTrait:
        if (facts.handgunAltFire) SetMember(clips_[kAltFireHandgun], "_alpha", shown);
        break;
    }
  }
  // Clears the whole buffer first, so the copy, which stops one byte short of the capacity, always
  // ends in a terminator.
  std::memset(ammoName_, 0, sizeof ammoName_);
  std::strncpy(ammoName_, values.name, kNameCapacity - 1);
}

void AmmoCounterElement::Update(const AmmoCounterValues& valuesIn, const AmmoCounterFacts& facts) {
  if (movie_ == nullptr) return;
  ++GetHudAimCounters().ammoUpdates;
  // Works on a copy so that a null name can become an empty one, which the string comparisons
  // below need.
  AmmoCounterValues values = valuesIn;
  if (values.name == nullptr) values.name = "";
  // Compares only as many characters as ammoName_ stores; otherwise an overlong name would look
  // new on every call. While the ammo part is hidden the change stays pending, because ammoName_
  // is not updated.
  if (ammoShown && (ammoDirty || std::strncmp(values.name, ammoName_, kNameCapacity - 1) != 0))
    UpdateWeaponPart(values, facts);

  // The numbers, clip frames and colours down to the clip colour are kept current even while the
  // ammo part is hidden.
  if (values.ammoCount != lastAmmoCount_) {
    SetNumberText(clips_[kTotal], values.ammoCount);
    lastAmmoCount_ = values.ammoCount;
  }
  if (values.clipSize != lastClipSize_) {
    // Frames count from 1, so an empty value needs frame 1: a clip size of 6 goes to frame 7.
    clips_[kClipEmpty].GotoAndStop(static_cast<uint32_t>(values.clipSize + 1));
    lastClipSize_ = values.clipSize;
  }
  if (values.roundsInClip != lastRoundsInClip_) {
    clips_[kClipFull].GotoAndStop(static_cast<uint32_t>(values.roundsInClip + 1));
    lastRoundsInClip_ = values.roundsInClip;
  }
  // The limit itself counts as low: with lowAmmo at 10, a count of 10 gets the low colour and 11
  // the full one.
  const int32_t totalColour = static_cast<int32_t>(values.ammoCount > values.lowAmmo ? kFullColour : kLowTotalColour);
  WriteIfChanged(&lastTotalColour_, totalColour, kTotal, "textColor");
  const int32_t clipColour = static_cast<int32_t>(values.roundsInClip > values.lowClip ? kFullColour : kLowClipColour);
  if (clipColour != lastClipColour_) {
    const Value arg(static_cast<double>(clipColour));
    // The clip colour is set through a function of the movie rather than a member of a clip, so it
    // cannot go through WriteIfChanged.
    movie_->Invoke("SetClipColor", &arg, 1);
    lastClipColour_ = clipColour;
  }

  if (ammoShown) {
    // The icon is dimmed, not hidden, when no ammo is left.
    WriteIfChanged(&lastIconAlpha_, values.ammoCount != 0 ? kShown : kDimmedIcon, kAmmoIcon, "_alpha");
    // Rope arrows show no total. The comparison is done by hand because this member takes a
    // boolean, not a number.
    const uint8_t totalVisible = std::strcmp(values.name, "arrow_rope") != 0 ? 1 : 0;
    if (totalVisible != lastTotalVisible_) {
      SetMember(clips_[kTotal], "_visible", Value(totalVisible != 0));
      lastTotalVisible_ = totalVisible;
    }
    // These defaults clear the secondary display for other weapons. A machinegun with 3 rounds of
    // kind 1 gives the text "3", grenade alpha 100 and flashbang alpha 0; any other kind swaps the
    // two alphas.
    int32_t count = 0, grenadeAlpha = kHidden, flashbangAlpha = kHidden;
    if (IsMachinegunWithSecondary(values.name) && values.secondaryCount != kNoSecondary) {
      count = values.secondaryCount;
      const bool grenades = values.secondaryKind == kGrenadeKind;
      grenadeAlpha = grenades ? kShown : kHidden;
      flashbangAlpha = grenades ? kHidden : kShown;
    }
    if (count != lastSecondaryCount_) {
      SetNumberText(clips_[kSecondaryCount], count);
      lastSecondaryCount_ = count;
    }
    WriteIfChanged(&lastGrenadeAlpha_, grenadeAlpha, kGrenadeIcon, "_alpha");
    WriteIfChanged(&lastFlashbangAlpha_, flashbangAlpha, kFlashbangIcon, "_alpha");
  }

  // Left alone while the flash timer runs. Otherwise the frame is set on every update without a
  // comparison: the first frame for a warning, "rested" for none.
  if (!IsNull(clips_[kHealthWarning]) && !(flashTimer > 0.0f)) {
    if (facts.healthWarning)
      clips_[kHealthWarning].GotoAndStop(kFirstFrame);
    else
      clips_[kHealthWarning].GotoAndStop("rested");
  }
}

void AmmoCounterElement::OnLoaded(bool online) {
  if (!IsNull(clips_[kRoot])) clips_[kRoot].GotoAndPlay("bow");
  // Offline the warning clip is hidden as a whole, whatever frame Update puts it on.
  if (!online) SetMember(clips_[kHealthWarning], "_visible", Value(false));
}

void AmmoCounterElement::Show(bool show, bool online) {
  // Showing an ammo part that is already up must not restart its animation, so that case only
  // renews the timer below.
  if (!IsNull(clips_[kRoot]) && (!ammoShown || !show)) {
    if (show) {
      clips_[kRoot].GotoAndPlay("show_ammo");
      // Marking it dirty makes the next Update redraw the weapon part even if the weapon is the
      // same as before.
      ammoShown = ammoDirty = true;
    } else if (online) {
      HideAmmoPart();
      ammoShown = false;
    }
  }
  if (show) displayTimer = kDisplaySeconds;
}

// Plays the animation only; ammoShown is left for the caller to clear, as Show does.
void AmmoCounterElement::HideAmmoPart() {
  if (!IsNull(clips_[kRoot])) clips_[kRoot].GotoAndPlay("hide_ammo");
  if (!IsNull(clips_[kHealthWarning])) clips_[kHealthWarning].GotoAndStop(kFirstFrame);
}

void AmmoCounterElement::Flash() {
  // Starts even when the light-leak clip is missing, and a positive timer holds Update off the
  // health warning.
  flashTimer = kFlashSeconds;
  if (!IsNull(clips_[kLightLeak])) clips_[kLightLeak].GotoAndPlay("flash_play");
}

}  // namespace zyn
