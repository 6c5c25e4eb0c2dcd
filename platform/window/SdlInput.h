#pragma once
// Keyboard, mouse and game controllers through SDL: events become the window layer's raw
// input records (keys by set-1 scan code), controllers serve as the pad source.
//
//   platform::InitSdlInput();                  // dummy video driver when headless
//   each frame:  platform::PumpSdlInput(&sink);  // sink.OnWindowMessage(...) per record
//   platform::ShutdownSdlInput();

#include <cstdint>

#include "platform/window/RawInput.h"

namespace platform {

/// Receives the messages the window forwards to the input devices.
class RawInputSink {
 public:
  virtual ~RawInputSink() = default;
  /// One message: kMessageActivate (wParam 0 inactive) or kMessageRawInput with a record.
  virtual void OnWindowMessage(uint32_t message, uint64_t wParam, int64_t lParam, const RawInputRecord* record) = 0;
};

/// True when neither DISPLAY nor WAYLAND_DISPLAY is set, or SDL_VIDEODRIVER is "dummy".
bool IsHeadless();
/// Starts SDL's events and game controllers (the dummy video driver when headless) and
/// installs the controller pad source unless another is installed; false when SDL could
/// not start (no pads then).
bool InitSdlInput();
/// Drains SDL's queue into the sink.
void PumpSdlInput(RawInputSink* sink);
/// Closes the controllers and restores the pad source without pads.
void ShutdownSdlInput();

}  // namespace platform
