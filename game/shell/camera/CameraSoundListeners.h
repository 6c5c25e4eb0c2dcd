#pragma once
// The views' sound listeners as the cameras keep them: the camera layer makes one per view,
// attaches the view's players to it (the listener follows them), moves it to the view's
// camera every frame and destroys it with the view. Sounds are heard by the listener of the
// first player's view, else by view 0's.
//
//   zyn::InstallCameraSoundListeners();   // with the game's sound services: both seams at once
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/camera/CameraHostServices.h"
#include "engine/sound/voice/SoundListener.h"

namespace zyn {

class CameraSoundListeners final : public CameraViewListeners, public SoundViewListeners {
 public:
  /// A listener for the view, reset from the global sound data.
  void* Create(uint32_t viewKey) override;
  /// The listener follows the instance.
  void Attach(void* listener, InstanceHandle instance) override;
  /// Advances its weight fades by this frame's step, then takes the camera's frame (rows
  /// right, -up, forward) and position.
  void Move(void* listener, const Matrix& transform) override;
  void Destroy(void* listener) override;

  SoundListener* ViewListener(uint32_t view) override;
  SoundListener* ActiveListener() override;
  /// Each player's view listener is reset and follows its player again.
  void ResetPlayerListeners() override;

 private:
  struct ViewEntry {
    uint32_t view;
    std::unique_ptr<SoundListener> listener;
  };
  std::vector<ViewEntry> views_;
};

/// Puts one CameraSoundListeners in force behind both the camera's and the sound layer's seam.
void InstallCameraSoundListeners();

}  // namespace zyn
