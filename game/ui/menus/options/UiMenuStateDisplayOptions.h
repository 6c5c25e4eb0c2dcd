#pragma once
// The display options: one row per picture or text setting of the profile, left and right
// changing the highlighted row's value at once. The safe-frame row shows the menu manager's
// frame movie (95) while it is in use. The language row is only offered in the front end,
// with the language pictures; a language chosen and not yet switched to asks for the
// warning "OptionsMenu_LanguagesWarning" before the screen is left.
//
//   rows: 0 brightness, 1 safe frame, 2 text language, 3 subtitles, 4 the profile's display
//         switch, 5 contrast
//   296 / 297: the control options / the third option tab (through the warning when pending)

#include <cstdint>

#include "engine/core/callbacks/Callback.h"
#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/options/UiMenuStateOptionsParent.h"

namespace zyn {

class IScaleformMovieInstance;

class UiMenuStateDisplayOptions final : public UiMenuStateOptionsParent, public IImageReceiver {
 public:
  enum Row : int32_t { kBrightness, kSafeFrame, kLanguage, kSubtitles, kDisplaySwitch, kContrast };
  /// The menu manager's movie that frames the safe area.
  static constexpr int32_t kSafeFrameMovie = 95;

  UiMenuStateDisplayOptions(int32_t id, int32_t movieNumber, const char* panelClip);
  /// Closes the frame movie and lets the language pictures go.
  ~UiMenuStateDisplayOptions() override;

  bool OnEnter(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void PlayMenuSound(int32_t kind) override;

  /// A language picture arrived: "onImageLoadedResourceLoaded"(its table index, its texture)
  /// while the screen is current and has its panel.
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  /// A language picture went: "onImageLoadedResourceReleased"(its table index).
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;

  /// The answer of the language warning (non-zero: switch to the chosen language).
  void OnLanguageAnswer(int answer, int user);

  /// The frame movie while it is open (null otherwise).
  IScaleformMovieInstance* SafeFrameMovie() const { return safeFrameMovie_; }

  bool languageChanged = false;
  bool languageHidden = false;
  int32_t pendingTarget = -1;  ///< where the language warning leads (-1 back)

 private:
  /// The row's answer to a press (step -1, +1, or 0 for up, down and accept).
  void HandleRow(int32_t code, int32_t step);
  /// A slider press: the value moved by `step` increments, held to its range, stored and shown.
  void StepBrightness(int32_t step);
  void StepSafeFrame(int32_t step);
  void StepContrast(int32_t step);
  void ToggleSubtitles();
  void ShowSubtitles();
  void ToggleDisplaySwitch();
  /// Row 2 while the language is hidden: up lands on row 1, down on row 3.
  void SkipHiddenLanguage(bool up);
  /// The language shown on entry: the profile's when chosen and installed, else the current.
  void ShowLanguage();
  /// A tab switch or back: through the language warning when a choice is pending.
  void LeaveFor(int32_t target);
  void ShowLanguageWarning(int32_t target);
  void OpenSafeFrameMovie();
  void CloseSafeFrameMovie();
  /// The profile holds a language other than the current one.
  static bool LanguagePending();

  MenuImageRequests images_;
  Callback2P<UiMenuStateDisplayOptions, void, int, int> languageCallback_;
  IScaleformMovieInstance* safeFrameMovie_ = nullptr;
};

}  // namespace zyn
