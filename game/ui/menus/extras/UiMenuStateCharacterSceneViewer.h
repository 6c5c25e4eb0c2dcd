#pragma once
// The close-up of one gallery character. The gallery posts the model-view camera event before
// it pushes this screen, so the camera work is the event's handlers'; the screen counts the
// view, shows a rotation hint to mouse users and stops the sound it holds on Accept, the page
// buttons and leaving.

#include <cstdint>

#include "engine/sound/SoundOwner.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

class UiMenuStateCharacterSceneViewer final : public UiMenuStateGeneric {
 public:
  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;

  /// The sound that plays while the viewer shows (whoever starts it fills the handle); it may
  /// be empty or gone.
  SoundHandle sound;

 private:
  void StopSound();
};

}  // namespace zyn
