/*
 * Fills the panel with one item's pictures and turns input into picture steps, sounds or closing.
 * OnEnter sends the texts first and then requests the images; the arrival and release callbacks
 * pass each texture on with the word its request carried, so the panel can tell the pictures
 * apart. A mouse click selects a button and then runs through OnButtonDown as a select, so
 * keyboard and mouse share one path. OnExit undoes the entry: it stops the sound and drops the
 * requests.
 */
#include "game/ui/menus/extras/UiMenuStateArtGallery.h"

#include <cstring>

#include "engine/file/LocalizedText.h"
#include "engine/sound/plex/SoundPlex.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/PanelValues.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/UiExtrasServices.h"

namespace zyn {
namespace {

constexpr const char* kArtTargetButtonGrid = "ButtonGrid";
constexpr const char* kUnnamedPicture = "NAME_TO_DO";
constexpr double kGalleryGroup = 0.0;
constexpr int32_t kHorizontalList = 1;
// The panel's word that its full-screen view went on or off.
constexpr const char* kFullscreenCall = "ToggleFullscreen";

}  // namespace

bool UiMenuStateArtGallery::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  // A fresh request object is made on each entry, with this screen as its receiver; OnExit
  // destroys it.
  requests_ = std::make_unique<MenuImageRequests>(*this);
  fullScreen = false;
  listOrientation = kHorizontalList;  // the pictures stand side by side
  // The title, the count, then five values per picture.
  std::vector<flashkit::Value> args = {flashkit::Value(GetLocalizedStringByKey(content.titleText)),
                                       flashkit::Value(static_cast<double>(content.pictures.size())),
                                       flashkit::Value(true)};
  // Each picture appends exactly five values after the three leading ones, so two pictures give 3
  // + 2 * 5 = 13 arguments. One value more or less here would shift all the pictures that follow.
  for (size_t index = 0; index < content.pictures.size(); ++index) {
    args.emplace_back(static_cast<double>(index));
    args.emplace_back(kUnnamedPicture);
    args.emplace_back(0.0);
    args.emplace_back(GetLocalizedStringByKey(content.pictures[index].captionText));
    args.emplace_back(0.0);
  }
  Invoke("SetGalleryContent", nullptr, args.data(), static_cast<uint32_t>(args.size()));
  navItemCount = static_cast<int32_t>(content.pictures.size());
  BuildNavGrid();
  requests_->ReleaseAll();
  // The picture's index travels with the request as its second argument; the image callbacks
  // forward their receiver word to the panel as the picture number.
  for (size_t index = 0; index < content.pictures.size(); ++index)
    requests_->Request(content.pictures[index].image.c_str(), index);
  GetUiExtrasServices().CountExtrasView(ExtrasView::kArtGallery);
  // Without a manager there is no host to localize with, and the key itself becomes the caption.
  const auto caption = [this](const char* key) {
    return flashkit::Value(Manager() != nullptr ? Manager()->Host().LocalizeString(key) : key);
  };
  CallPanel("SetGridButtonCaptions", {caption("Menu_Previous"), caption("Menu_Next"), caption("Menu_CloseLabel")});
  SelectButton(kNext);
  return true;
}

// The button is stored without a range check, so callers pass a value below kGridButtonCount: they
// wrap it or test it first.
void UiMenuStateArtGallery::SelectButton(int32_t button) {
  selectedButton = button;
  CallPanel("SetSelectedGridButton", {flashkit::Value(static_cast<double>(button))});
}

// The comparison is strict: with a lock time of 1500 the screen is locked at 1499 and free at
// 1500.
bool UiMenuStateArtGallery::TransitionLocked() const {
  return Manager() != nullptr && static_cast<double>(Manager()->GetTransitionLockTime()) >
                                     static_cast<double>(Manager()->Host().NowMs());
}

void UiMenuStateArtGallery::OnButtonDown(int32_t code, int32_t value) {
  const bool gamepad = GetUiExtrasServices().IsGamepadMode();
  // Code 293 has no case in the switch below, so it reaches the generic screen in gamepad mode and
  // does nothing else.
  const bool handled = code == kMenuCodeBack || code == kMenuCodeLeft || code == kMenuCodeRight ||
                       code == kMenuCodeSelect || code == 293;
  if (!handled) return;
  // In gamepad mode the generic screen acts first, so selectedIndex is up to date below. In button
  // mode it is left out, because left and right must move between the buttons instead of the
  // pictures.
  if (gamepad) UiMenuStateGeneric::OnButtonDown(code, value);
  if (Manager() == nullptr) return;
  switch (code) {
    case kMenuCodeBack:
      // Back undoes one level at a time: in full screen it only switches that off and tells the
      // panel, and the next Back pops the screen.
      if (fullScreen) {
        fullScreen = false;
  listOrientation = kHorizontalList;  // the pictures stand side by side
        CallPanelByPath("ToggleFullscreen", {flashkit::Value(false)});
      } else {
        Manager()->PopState(true, 0.0f);
      }
      return;
    case kMenuCodeLeft:
    case kMenuCodeRight:
      if (gamepad) {
        // The generic call above has already handled the move; only the lock against the next step
        // is left to set.
        Manager()->LockTransitionInput(kPictureLockSeconds);
      } else {
        const int32_t step = code == kMenuCodeLeft ? -1 : 1;
        PlayMenuSound(kMenuSoundMove);
        // Adding the count keeps the sum from going negative, as % would keep the sign: left from
        // kPrevious gives (0 - 1 + 3) % 3 = 2, kClose, and right from kClose gives (2 + 1 + 3) % 3
        // = 0, kPrevious.
        SelectButton((selectedButton + step + kGridButtonCount) % kGridButtonCount);
      }
      return;
    case kMenuCodeSelect:
      if (gamepad) {
        // The old sound stops before its handle is handed out again, while it can still be
        // reached. On a picture with sound 0, Accept therefore just silences the last one.
        StopSound();
        if (selectedIndex >= 0 && static_cast<size_t>(selectedIndex) < content.pictures.size() &&
            content.pictures[selectedIndex].sound != 0)
          Manager()->Host().StartMenuSound(content.pictures[selectedIndex].sound, &sound);
      } else if (selectedButton == kClose) {
        // Close behaves exactly like Back, so in full screen it first leaves that view. It returns
        // before the picture lock below is set.
        OnButtonDown(kMenuCodeBack, value);
        return;
      } else {
        // Previous and Next move the picture as the generic screen does.
        UiMenuStateGeneric::OnButtonDown(selectedButton == kPrevious ? kMenuCodeLeft : kMenuCodeRight, value);
      }
      Manager()->LockTransitionInput(kPictureLockSeconds);
      return;
    default: return;
  }
}

void UiMenuStateArtGallery::OnButtonRepeat(int32_t code, int32_t value) {
  // Held keys repeat only in gamepad mode; each accepted repeat renews the picture lock.
  if (!GetUiExtrasServices().IsGamepadMode() || (code != kMenuCodeLeftRepeat && code != kMenuCodeRightRepeat)) return;
  UiMenuStateGeneric::OnButtonRepeat(code, value);
  if (Manager() != nullptr) Manager()->LockTransitionInput(kPictureLockSeconds);
}

void UiMenuStateArtGallery::OnMouseEvent(int32_t /*kind*/, int32_t index, const char* target) {
  if (!IsPanelTarget(target, kArtTargetButtonGrid) || index < 0 || index >= kGridButtonCount) return;
  // Close is exempt from the lock, so the screen can be left while a picture change is still
  // running.
  if (index != kClose && TransitionLocked()) return;  // one step per lock
  SelectButton(index);
  OnButtonDown(kMenuCodeSelect, 0);
}

void UiMenuStateArtGallery::OnListboxHighlight(int32_t /*kind*/, int32_t index, const char* target) {
  // Hovering over the button already selected is ignored, which keeps the move sound to real
  // changes.
  if (!IsPanelTarget(target, kArtTargetButtonGrid) || index < 0 || index >= kGridButtonCount ||
      index == selectedButton)
    return;
  PlayMenuSound(kMenuSoundMove);
  SelectButton(index);
}

void UiMenuStateArtGallery::OnImageArrived(const MenuImageData& /*data*/, uint32_t textureId, uintptr_t receiverWord) {
  CallPanelByPath("onImageLoadedResourceLoaded", {flashkit::Value(kGalleryGroup),
                                                 flashkit::Value(static_cast<double>(receiverWord)),
                                                 flashkit::Value(static_cast<double>(textureId))});
}

void UiMenuStateArtGallery::OnImageReleased(const MenuImageData& /*data*/, uintptr_t receiverWord) {
  CallPanelByPath("onImageLoadedResourceReleased",
                  {flashkit::Value(kGalleryGroup), flashkit::Value(static_cast<double>(receiverWord))});
}

void UiMenuStateArtGallery::OnPanelCall(const char* name, const flashkit::Value* args, uint32_t count) {
  // The count is tested before args[0] is read. Only the flag is updated, so that Back knows which
  // level to undo; nothing is sent back to the panel.
  if (name != nullptr && std::strcmp(name, kFullscreenCall) == 0 && count > 0 && args[0].IsBoolean())
    fullScreen = args[0].GetBool();
}

void UiMenuStateArtGallery::StopSound() {
  if (SoundOwner* playing = sound.Get()) playing->Stop(kSoundStopNormal);
}

bool UiMenuStateArtGallery::OnExit(int32_t from, int32_t to) {
  StopSound();
  // Images are released before the generic exit, so release callbacks made here come while the
  // base screen is still entered. The null test covers an exit without a completed entry.
  if (requests_ != nullptr) requests_->ReleaseAll();
  requests_.reset();
  return UiMenuStateGeneric::OnExit(from, to);
}

}  // namespace zyn
