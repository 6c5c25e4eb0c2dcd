/*
 * Drives the reticle movie through member writes on clips found in Bind and calls to functions on
 * its root. Update compares type, spread, hover, head shot and opacity with what was last sent,
 * and a new type makes the others count as changed too. The charge calls keep no such memory and
 * go out each time. Skipped sends are tallied in the shared aim counters.
 */
#include "game/ui/hud/ReticleElement.h"

#include <cstring>

#include "game/ui/hud/HudAimCounters.h"
#include "game/ui/hud/HudElementMovie.h"

namespace zyn {
namespace {

using flashkit::Value;

// Indexed by ReticleElement's Clip enum, so the order must match it; moving one path alone would
// bind the wrong clip.
constexpr const char* kReticleClipPaths[] = {
    "_root.r_mc",
    "_root.r_mc.alt_fire_mc",
    "_root.r_mc.alt_fire_2_mc",
    "_root.r_mc.headshot_mc",
    "_root.r_mc.reticule_surround",
    "_root.r_mc.reticule_surround_bg",
    "_root.r_mc.shoot_thru_mc",
    "_global",
};
/// Spread units per frame of the spread clips.
constexpr float kSpreadFrameScale = 0.2f;
constexpr double kAlphaShown = 100.0;
constexpr double kAlphaHidden = 0.0;
constexpr float kPercent = 100.0f;

void SetClipNumber(const Value& clip, const char* name, double value) {
  // Reset, and Bind without a movie, leave the clips undefined, and SetMember must not be reached
  // with those.
  if (clip.IsUndefined() || clip.GetKind() == Value::kNull) return;
  clip.SetMember(name, Value(value));
}

void InvokeNumber(HudElementMovie* movie, const char* path, double number) {
  const Value arg(number);
  movie->Invoke(path, &arg, 1);
}

}  // namespace

void ReticleElement::Reset() {
  movie_ = nullptr;
  for (Value& clip : clips_) clip.SetUndefined();
  std::memset(type_, 0, sizeof type_);
  lastSpread_ = kNoSpread;
  lastHover_ = kNoValue;
  lastHeadShot_ = kNoValue;
  lastOpacity_ = 1.0f;
  for (float& value : chargeState) value = 0.0f;
  charged = false;
  chargeShown = false;
  overchargeStart = 0.0f;
}

// The last-sent values are not cleared here. Reset clears them but drops movie_ as well, so it has
// to run before Bind when a new movie is to get a full frame.
void ReticleElement::Bind(HudElementMovie* movie) {
  movie_ = movie;
  for (uint32_t i = 0; i < kClipCount; ++i) {
    if (movie != nullptr)
      movie->Find(kReticleClipPaths[i], &clips_[i]);
    else
      clips_[i].SetUndefined();
  }
}

void ReticleElement::Update(const ReticleFrame& frame, bool online, const ReticleShootThrough& traits) {
  if (movie_ == nullptr) return;
  HudAimCounters& counters = GetHudAimCounters();
  ++counters.reticleFrames;
  const char* type = frame.type != nullptr ? frame.type : "";
  bool changed = false;
  // At most 63 characters are compared and kept, so names that differ only after that count as the
  // same type. After Reset type_ is empty, and a null or empty type is then no change.
  if (std::strncmp(type, type_, kTypeCapacity - 1) != 0) {
    std::memset(type_, 0, sizeof type_);
    // The buffer was just zeroed and the copy stops one short of its size, so type_ stays
    // terminated however long the name is.
    std::strncpy(type_, type, kTypeCapacity - 1);
    const Value arg(type_);
    movie_->Invoke("_root.ReticleType", &arg, 1);
    changed = true;
  } else {
    ++counters.writesSkipped;
  }
  if (changed || frame.spread != lastSpread_) {
    lastSpread_ = frame.spread;
    // A negative spread is remembered but not converted, since floats of -1 and below have no
    // defined uint32_t value.
    if (frame.spread >= 0.0f) {
      // The fraction is cut off: a spread of 12 gives 2.4 and so frame 2.
      const uint32_t spreadFrame = static_cast<uint32_t>(frame.spread * kSpreadFrameScale);
      for (Clip clip : {kAltFire, kAltFire2, kSurround, kSurroundBackground}) clips_[clip].GotoAndStop(spreadFrame);
    }
  } else {
    ++counters.writesSkipped;
  }
  if (changed || frame.hover != lastHover_) {
    lastHover_ = frame.hover;
    InvokeNumber(movie_, "_root.ReticleHover", frame.hover);
  } else {
    ++counters.writesSkipped;
  }
  const int32_t headShot = frame.headShot ? 1 : 0;
  if (changed || headShot != lastHeadShot_) {
    lastHeadShot_ = headShot;
    SetClipNumber(clips_[kHeadShot], "_alpha", frame.headShot ? kAlphaShown : kAlphaHidden);
  } else {
    ++counters.writesSkipped;
  }
  // Offline an opacity change alone is not drawn.
  if (changed || (online && frame.opacity != lastOpacity_)) {
    lastOpacity_ = frame.opacity;
    SetClipNumber(clips_[kRoot], "_alpha", frame.opacity * kPercent);
  } else {
    ++counters.writesSkipped;
  }
  // A charged shot keeps its shoot-through clip until the type changes.
  if (changed || !charged) {
    bool shown = false;
    // Types other than these two leave shown false, which hides the clip.
    if (std::strcmp(type_, "bow") == 0) shown = traits.bow;
    if (std::strcmp(type_, "handgun") == 0) shown = traits.handgun;
    SetClipNumber(clips_[kShootThrough], "_alpha", shown ? kAlphaShown : kAlphaHidden);
  } else {
    ++counters.writesSkipped;
  }
}

void ReticleElement::SetCharge(float charge) {
  if (movie_ != nullptr) InvokeNumber(movie_, "_root.ReticuleCharge", charge);
}

void ReticleElement::StartCharge(float seconds) {
  SetCharge(seconds);
  // Update moves the surround's frame but does not write its alpha, so later frames do not undo
  // this.
  SetClipNumber(clips_[kSurround], "_alpha", kAlphaHidden);
  chargeShown = true;
}

void ReticleElement::SetOvercharge(float a, float b) {
  if (movie_ == nullptr) return;
  const Value args[] = {Value(static_cast<double>(a)), Value(static_cast<double>(b))};
  movie_->Invoke("_root.ReticuleOvercharge", args, 2);
}

void ReticleElement::OnLoaded() {
  const flashkit::Value& root = clips_[kRoot];
  if (!root.IsUndefined() && root.GetKind() != flashkit::Value::kNull) root.GotoAndPlay("machinegun");
}

void ReticleElement::ReleaseCharge() {
  if (movie_ != nullptr) movie_->Invoke("_root.ReticuleReleaseCharge", nullptr, 0);
}

void ReticleElement::ShowHitFeedback() {
  if (movie_ != nullptr) movie_->Invoke("_root.ReticuleHitFeedback", nullptr, 0);
}

void ReticleElement::UpdateAltFireState(int32_t itemType, const AltFireTraits& traits) {
  if (movie_ == nullptr) return;
  const char* member = nullptr;
  int32_t state = 0;
  switch (itemType) {
    case kShotgun:
      member = "shotgun_alt_fire_state";
      state = traits.shotgun1 ? 1 : (traits.shotgun2 ? 2 : 0);
      break;
    case kMachinegun:
      member = "machinegun_alt_fire_state";
      // With both levels held the second wins and gives 2, while for the shotgun above the first
      // wins and gives 1.
      state = traits.machinegun2 ? 2 : (traits.machinegun1 ? 1 : 0);
      break;
    case kHandgun:
      member = "handgun_alt_fire_state";
      state = traits.handgun ? 1 : 0;
      break;
    case kBow:
      member = "bow_alt_fire_state";
      state = traits.bow ? 1 : 0;
      break;
    // Returning here keeps a null member name from reaching the write below.
    default: return;
  }
  SetClipNumber(clips_[kGlobals], member, state);
}

}  // namespace zyn
