#pragma once
// The art gallery: the pictures of one concept-art item full size, one at a time, with
// Previous, Next and Close buttons. The concept gallery gives it the item and pushes it. In
// gamepad mode the generic screen moves through the pictures and Accept plays the picture's
// sound; in mouse-and-keyboard mode left and right move between the three buttons and Accept
// acts on the selected one.
//
//   content.titleText = ...; content.pictures = {{"concept_01", caption, sound}, ...};
//   states.PushState(45, 0.0f);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/SoundOwner.h"
#include "game/ui/ImageRegistry.h"
#include "game/ui/menus/MenuImageRequests.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn {

/// A concept-art item as the art gallery shows it.
struct ArtGalleryContent {
  struct Picture {
    std::string image;        ///< the image resource's name
    uint16_t captionText = 0; ///< localized text key
    uint32_t sound = 0;       ///< entry of the global menu sounds played on Accept (0: none)
  };
  uint16_t titleText = 0;
  std::vector<Picture> pictures;
};

class UiMenuStateArtGallery final : public UiMenuStateGeneric, public IImageReceiver {
 public:
  enum GridButton : int32_t { kPrevious, kNext, kClose, kGridButtonCount };
  static constexpr float kPictureLockSeconds = 0.5f;

  using UiMenuStateGeneric::UiMenuStateGeneric;

  bool OnEnter(int32_t from, int32_t to) override;
  bool OnExit(int32_t from, int32_t to) override;
  void OnButtonDown(int32_t code, int32_t value) override;
  void OnButtonRepeat(int32_t code, int32_t value) override;
  void OnMouseEvent(int32_t kind, int32_t index, const char* target) override;
  void OnListboxHighlight(int32_t kind, int32_t index, const char* target) override;
  void OnImageArrived(const MenuImageData& data, uint32_t textureId, uintptr_t receiverWord) override;
  void OnImageReleased(const MenuImageData& data, uintptr_t receiverWord) override;
  /// The panel's "ToggleFullscreen"(on) tells the screen its full-screen view changed.
  void OnPanelCall(const char* name, const flashkit::Value* args, uint32_t count) override;

  ArtGalleryContent content;  ///< set by the concept gallery before the push
  int32_t selectedButton = kNext;
  bool fullScreen = false;    ///< the panel's full-screen view is on
  SoundHandle sound;          ///< the picture's sound while it plays

 private:
  void SelectButton(int32_t button);
  void StopSound();
  bool TransitionLocked() const;

  std::unique_ptr<MenuImageRequests> requests_;
};

}  // namespace zyn
