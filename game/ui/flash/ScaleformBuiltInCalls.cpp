// The built-in calls every movie may make of the game, and the localisation table they fill.
#include <strings.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/file/Language.h"
#include "engine/file/LocalizedText.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/ScaleformMovie.h"
#include "game/ui/flash/ScaleformMovieInstance.h"

namespace zyn {
namespace {

constexpr float kDefaultBlendTime = 0.0f;
constexpr int32_t kDefaultBlendCurve = 3;
constexpr int32_t kDefaultOverrideSlot = 0;
constexpr uint32_t kButtonTextBytes = 256;
constexpr double kScreenAreaScale = 1.0;  // the profile's screen-area scale answers 1.0

// The arguments of one call: required ones must be there with their kind; optional ones take
// their default when missing, and must have their kind when given.
class CallArgs {
 public:
  // Borrows the argument array without copying it, so it must not outlive the call being handled.
  CallArgs(const flashkit::Value* args, uint32_t count) : args_(args), count_(count) {}
  // A missing argument and one of the wrong kind both answer false, and `out` is then left
  // untouched.
  bool Number(uint32_t i, double* out) const {
    if (i >= count_ || !args_[i].IsNumber()) return false;
    *out = args_[i].GetNumber();
    return true;
  }
  bool String(uint32_t i, const char** out) const {
    if (i >= count_ || !args_[i].IsString()) return false;
    *out = args_[i].GetString();
    return true;
  }
  bool OptionalNumber(uint32_t i, double fallback, double* out) const {
    if (i >= count_) {
      *out = fallback;
      return true;
    }
    return Number(i, out);
  }
  bool Present(uint32_t i) const { return i < count_; }
  // Has no range check; ask Present first.
  const flashkit::Value& At(uint32_t i) const { return args_[i]; }

 private:
  const flashkit::Value* args_;
  uint32_t count_;
};

// Blend time, curve and slot from `first` on, with their defaults.
bool BlendArgs(const CallArgs& a, uint32_t first, float* time, int32_t* curve, int32_t* slot, bool withSlot) {
  // `s` starts at its default because nothing else sets it when withSlot is false. The outputs are
  // written only once every argument has passed. With first = 1 and a single number 0.5 at index
  // 1, the result is time 0.5, curve 3 and slot 0; fractions in curve and slot are cut off, so 2.7
  // becomes 2.
  double t, c, s = kDefaultOverrideSlot;
  if (!a.OptionalNumber(first, kDefaultBlendTime, &t) || !a.OptionalNumber(first + 1, kDefaultBlendCurve, &c)) return false;
  if (withSlot && !a.OptionalNumber(first + 2, kDefaultOverrideSlot, &s)) return false;
  *time = static_cast<float>(t);
  *curve = static_cast<int32_t>(c);
  *slot = static_cast<int32_t>(s);
  return true;
}

}  // namespace

// Branches that need arguments check them all before they call a hook or change the movie, so a
// call refused with false has had no effect. The first four names are compared without regard to
// case and the others exactly: "getlanguage" matches, "playsound" does not match "PlaySound".
bool ScaleformMovieInstance::HandleBuiltInCall(const char* method, const flashkit::Value* args, uint32_t count) {
  if (record_ == nullptr || method == nullptr) return false;
  FlashUiHooks& hooks = GetFlashUiHooks();
  const CallArgs a(args, count);
  double n = 0.0, m = 0.0;
  const char* text = nullptr;

  if (strcasecmp(method, "getButtonString") == 0) {
    if (!a.Number(0, &n)) return false;
    char buffer[kButtonTextBytes];
    hooks.ButtonDisplayText(static_cast<int32_t>(n), buffer, sizeof(buffer));
    SetReturnValue(flashkit::Value(static_cast<const char*>(buffer)));
  } else if (strcasecmp(method, "getLocalizationTable") == 0) {
    if (!a.String(0, &text)) return false;
    SetLocalizationTable(text, RootPath());
  } else if (strcasecmp(method, "GetLanguage") == 0) {
    SetReturnValue(flashkit::Value(static_cast<double>(GetCurrentLanguage())));
  } else if (strcasecmp(method, "getGloballyLocalizedString") == 0) {
    if (!a.String(0, &text)) return false;
    const char* localized = hooks.LocalizeString(text);
    // When the hooks know no text for the key, the movie gets its own key back instead of a null
    // string.
    SetReturnValue(flashkit::Value(localized != nullptr ? localized : text));
  } else if (std::strcmp(method, "PlaySound") == 0) {
    if (!a.Number(0, &n)) return false;
    PlayMovieSound(static_cast<int32_t>(n));
  } else if (std::strcmp(method, "StopSound") == 0) {
    if (!a.Number(0, &n)) return false;
    StopMovieSound(static_cast<int32_t>(n));
  } else if (std::strcmp(method, "BlockLevelLoad") == 0) {
    hooks.SetLevelLoadBlocked(true);
  } else if (std::strcmp(method, "UnblockLevelLoad") == 0) {
    hooks.SetLevelLoadBlocked(false);
  } else if (std::strcmp(method, "RequestStateTransition") == 0) {
    hooks.RequestStateTransition();
  } else if (std::strcmp(method, "GetMenuStateID") == 0) {
    if (!a.String(0, &text)) return false;
    SetReturnValue(flashkit::Value(static_cast<double>(hooks.FindMenuStateId(text))));
  } else if (std::strcmp(method, "IsMultiplayerEnabled") == 0) {
    SetReturnValue(flashkit::Value(true));
  } else if (std::strcmp(method, "SetSkillSelection") == 0) {
    if (!a.Number(0, &n) || !a.Number(1, &m)) return false;
    // Both numbers are passed on raised by one, so a movie's 0 and 2 reach the hooks as 1 and 3.
    hooks.SetSkillSelection(static_cast<int32_t>(n) + 1, static_cast<int32_t>(m) + 1);
  } else if (std::strcmp(method, "SetColorCorrection") == 0) {
    float time;
    int32_t curve, slot;
    if (!a.String(0, &text) || !BlendArgs(a, 1, &time, &curve, &slot, true)) return false;
    hooks.SetColorCorrection(text, time, curve, slot);
  } else if (std::strcmp(method, "ReleaseColorCorrection") == 0) {
    float time;
    int32_t curve, slot;
    if (!BlendArgs(a, 0, &time, &curve, &slot, true)) return false;
    hooks.ReleaseColorCorrection(time, curve, slot);
  } else if (std::strcmp(method, "SetBlurVignette") == 0) {
    double c;
    float time;
    int32_t curve, slot;
    // The three numbers are required and fill indexes 0 to 2, so the optional time, curve and slot
    // start at 3.
    if (!a.Number(0, &n) || !a.Number(1, &m) || !a.Number(2, &c) || !BlendArgs(a, 3, &time, &curve, &slot, true))
      return false;
    hooks.SetBlurVignette(static_cast<float>(n), static_cast<float>(m), static_cast<float>(c), time, curve, slot);
  } else if (std::strcmp(method, "ReleaseBlurVignette") == 0) {
    float time;
    int32_t curve, slot;
    if (!BlendArgs(a, 0, &time, &curve, &slot, true)) return false;
    hooks.ReleaseBlurVignette(time, curve, slot);
  } else if (std::strcmp(method, "ApplyGraphicsOverride") == 0) {
    float time;
    int32_t curve, slot;
    // This override has no slot: a third optional argument is neither read nor checked for its
    // kind, and `slot` is filled but not passed on.
    if (!a.String(0, &text) || !BlendArgs(a, 1, &time, &curve, &slot, false)) return false;
    hooks.ApplyGraphicsOverride(text, time, curve);
  } else if (std::strcmp(method, "initDirectAccess") == 0) {
    // A missing object is a kind mismatch, as every missing required argument is.
    if (!a.Present(0)) return false;
    SetDirectAccess(a.At(0));
  } else if (std::strcmp(method, "isSD") == 0) {
    SetReturnValue(flashkit::Value(false));
  } else if (std::strcmp(method, "GetScreenInfo") == 0) {
    // A movie with this flag set gets no SetScreenInfo call, though its request still answers
    // true.
    if (hasApplyAspect_) return true;
    // The lower bound of 1 on height and width keeps the aspect division below from dividing by
    // zero. A height of 720 at 16:9 gives a width of 1280.
    const double height = std::max(hooks.BackBufferHeight(), 1);
    const double width = std::max(std::ceil(hooks.DisplayAspectRatio() * static_cast<float>(height)), 1.0f);
    // Half of what the area scale leaves out becomes the margin on one side: a scale of 0.9 would
    // give f = 0.95 and margins of 5%. The present 1.0 gives f = 1, so both margins sent below are
    // 0.
    const double f = 1.0 - (1.0 - kScreenAreaScale) * 0.5;
    const double movieWidth = movie_->Definition()->GetWidth();
    // The last value is the vertical margin, taken from the movie width divided by the screen's
    // aspect: a 1280-wide movie on a 1280 by 720 screen counts as 720 high before the factor 1 -
    // f.
    const flashkit::Value info[5] = {flashkit::Value(width), flashkit::Value(height), flashkit::Value(f),
                                     flashkit::Value(movieWidth * (1.0 - f)),
                                     flashkit::Value(movieWidth / (width / height) * (1.0 - f))};
    // The answer reaches the movie through this call back into it, not as a return value.
    Invoke("_root.SetScreenInfo", nullptr, info, 5, "");
  }
  return true;
}

// Needs a non-null record_, which HandleBuiltInCall has tested before it calls this.
void ScaleformMovieInstance::SetLocalizationTable(const char* path, const char* prefix) {
  // A null table counts as empty whatever its count says. The array is then still set to size 0.
  const uint32_t n = record_->localization.Word() != 0 ? record_->localizationCount : 0;
  std::vector<flashkit::Value> pairs(2 * static_cast<size_t>(n));
  for (uint32_t i = 0; i < n; ++i) {
    const ScaleformLocalizationEntry& entry = record_->localization.Get()[i];
    // Keys and texts alternate in one flat array: entry i has its key at 2 * i and its text at 2 *
    // i + 1, so three entries fill six elements.
    pairs[2 * i].SetString(entry.key.Word() != 0 ? entry.key.Get() : "");
    pairs[2 * i + 1].SetString(GetLocalizedString(entry.stringIndex));
  }
  char full[kMaxJoinedPath + 1];
  JoinScaleformPath(full, prefix, path);
  // The size is set before the values are written from index 0, so the array already has room for
  // all 2 * n of them.
  SetVariableArraySize(full, 2 * n, "");
  SetVariableArray(full, 0, pairs.data(), 2 * n, "");
}

}  // namespace zyn
