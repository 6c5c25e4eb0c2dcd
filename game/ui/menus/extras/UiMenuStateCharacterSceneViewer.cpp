/*
 * A thin layer over the generic screen: entry counts the view and may show a hint, while input and
 * exit silence the sound that others put in the handle.
 */
#include "game/ui/menus/extras/UiMenuStateCharacterSceneViewer.h"

#include "engine/sound/plex/SoundPlex.h"
#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "game/ui/menus/extras/ExtrasStateIds.h"
#include "game/ui/menus/extras/UiExtrasServices.h"

namespace zyn {
namespace {

constexpr const char* kRotationHintKey = "ExtraMenu_CameraControl";

}  // namespace

bool UiMenuStateCharacterSceneViewer::OnEnter(int32_t from, int32_t to) {
  if (!UiMenuStateGeneric::OnEnter(from, to)) return false;
  GetUiExtrasServices().CountExtrasView(ExtrasView::kSceneViewer);
  // Without a raw mouse or a manager the panel gets no hint call at all.
  if (GetUiExtrasServices().HasRawMouse() && Manager() != nullptr)
    CallPanel("SetCameraRotationHintForPC", {flashkit::Value(Manager()->Host().LocalizeString(kRotationHintKey))});
  return true;
}

void UiMenuStateCharacterSceneViewer::OnButtonDown(int32_t code, int32_t value) {
  UiMenuStateGeneric::OnButtonDown(code, value);
  if (code == kMenuCodeBack) {
    // Back does not stop the sound itself; OnExit does that when the screen is left.
    if (Manager() != nullptr) Manager()->PopState(true, 0.0f);
  } else if (code == kMenuCodeSelect || code == kMenuCodePreviousPage || code == kMenuCodeNextPage) {
    StopSound();
  }
}

bool UiMenuStateCharacterSceneViewer::OnExit(int32_t from, int32_t to) {
  StopSound();
  return UiMenuStateGeneric::OnExit(from, to);
}

void UiMenuStateCharacterSceneViewer::StopSound() {
  // An empty handle makes this a no-op, so stopping on Accept and again on exit does no harm.
  if (SoundOwner* playing = sound.Get()) playing->Stop(kSoundStopNormal);
}

}  // namespace zyn
