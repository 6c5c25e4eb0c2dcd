/*
 * Turns SDL's queued events into raw input messages for a sink and serves game controllers as
 * polled pads. PumpSdlInput takes events from the queue and Translate turns each one it knows into
 * at most one message. Controllers bypass that path: SdlPadSource reads their state directly when
 * GetState is called. InitSdlInput must succeed before pumping does anything, and ShutdownSdlInput
 * undoes it; g_started and g_pads hold the state between the two.
 */
#include "platform/window/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/window/PadSource.h"
#include "platform/window/ScanCodes.h"

namespace platform {
namespace {

// How long one motor command lasts; commands are re-sent whenever the speeds change.
constexpr uint32_t kRumbleMilliseconds = 10000;

// A controller keeps its slot until GetState finds it detached, so the pad index stays the same
// while it is plugged in.
class SdlPadSource : public PadSource {
 public:
  bool GetState(int index, PadState* state) override {
    if (index < 0 || index >= kMaxPads) return false;
    // Polls the devices here, so the state is current even if no events were pumped since the last
    // call.
    SDL_GameControllerUpdate();
    Pad& pad = pads_[index];
    // Devices are searched only when the requested slot is empty, but the search may fill other
    // free slots too.
    if (pad.controller == nullptr) OpenNewControllers();
    if (pad.controller == nullptr) return false;
    // Freeing the slot lets a later call open a replacement. Its packet count starts again from 0.
    if (!SDL_GameControllerGetAttached(pad.controller)) {
      Close(pad);
      return false;
    }
    PadState now{};
    static constexpr struct {
      SDL_GameControllerButton button;
      uint16_t bit;
    } kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kPadDpadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kPadDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kPadDpadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kPadDpadRight},
        {SDL_CONTROLLER_BUTTON_START, kPadStart},          {SDL_CONTROLLER_BUTTON_BACK, kPadBack},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, kPadLeftThumb},  {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kPadRightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kPadLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kPadRightShoulder},
        {SDL_CONTROLLER_BUTTON_A, kPadA}, {SDL_CONTROLLER_BUTTON_B, kPadB},
        {SDL_CONTROLLER_BUTTON_X, kPadX}, {SDL_CONTROLLER_BUTTON_Y, kPadY},
    };
    for (const auto& b : kButtons) {
      if (SDL_GameControllerGetButton(pad.controller, b.button)) now.buttons |= b.bit;
    }
    auto axis = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(pad.controller, a); };
    // SDL's stick y grows downwards; pads report up as positive.
    auto up = [](int16_t v) { return int16_t(std::min(32767, -int(v))); };
    // Triggers run from 0 to 32767, and dropping seven bits gives 0..255: 16384 becomes 128. A
    // negative reading counts as 0 so that it can't wrap in the cast.
    now.leftTrigger = uint8_t(std::max<int>(0, axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT)) >> 7);
    now.rightTrigger = uint8_t(std::max<int>(0, axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) >> 7);
    now.leftX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    // Negating -32768 gives 32768, which doesn't fit in 16 bits, so up() caps it at 32767.
    now.leftY = up(axis(SDL_CONTROLLER_AXIS_LEFTY));
    now.rightX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    now.rightY = up(axis(SDL_CONTROLLER_AXIS_RIGHTY));
    // The old packet number is copied first so that the comparison sees only input changes. The
    // number therefore rises by one when something moved and stays put otherwise.
    now.packet = pad.last.packet;
    if (std::memcmp(&now, &pad.last, sizeof(now)) != 0) now.packet = pad.last.packet + 1;
    pad.last = now;
    *state = now;
    return true;
  }

  // Speeds equal to the last ones sent return early without a new command. True means that the
  // slot holds a controller; SDL's own result is not passed on.
  bool SetMotors(int index, uint16_t low, uint16_t high) override {
    if (index < 0 || index >= kMaxPads || pads_[index].controller == nullptr) return false;
    Pad& pad = pads_[index];
    if (low == pad.low && high == pad.high) return true;
    pad.low = low;
    pad.high = high;
    SDL_GameControllerRumble(pad.controller, low, high, kRumbleMilliseconds);
    return true;
  }

  void CloseAll() {
    for (Pad& pad : pads_) Close(pad);
  }

 private:
  // A null controller marks a free slot, whatever the id says.
  struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    PadState last{};
    uint16_t low = 0, high = 0;
  };

  // Resetting the whole slot also clears the stored speeds, so the first SetMotors for the next
  // controller isn't mistaken for a repeat.
  void Close(Pad& pad) {
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    pad = Pad{};
  }

  // Device indices shift as controllers come and go, so open ones are recognised by instance id,
  // which stays fixed while a device is connected.
  void OpenNewControllers() {
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device) {
      if (!SDL_IsGameController(device)) continue;
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
      bool open = false;
      for (const Pad& pad : pads_) open = open || (pad.controller && pad.id == id);
      if (open) continue;
      // The first free slot takes the device; with none free it is passed over. If opening fails,
      // the controller stays null and the slot remains free for the next device.
      for (Pad& pad : pads_) {
        if (pad.controller) continue;
        pad.controller = SDL_GameControllerOpen(device);
        pad.id = id;
        break;
      }
    }
  }

  Pad pads_[kMaxPads];
};

// Owned here and non-null exactly while g_started is true.
SdlPadSource* g_pads = nullptr;
bool g_started = false;

// The record lives on this stack frame, so a sink that needs it after the call has to copy it.
void ForwardMouse(RawInputSink* sink, const RawMouseRecord& mouse) {
  RawInputRecord record{};
  record.kind = RawInputRecord::kMouse;
  record.mouse = mouse;
  sink->OnWindowMessage(kMessageRawInput, kRawInputForeground, 0, &record);
}

// Returns 0 for buttons beyond the five known ones, and Translate then sends nothing.
uint16_t MouseButtonFlag(uint8_t button, bool down) {
  switch (button) {
    case SDL_BUTTON_LEFT: return down ? kMouseLeftDown : kMouseLeftUp;
    case SDL_BUTTON_RIGHT: return down ? kMouseRightDown : kMouseRightUp;
    case SDL_BUTTON_MIDDLE: return down ? kMouseMiddleDown : kMouseMiddleUp;
    case SDL_BUTTON_X1: return down ? kMouseExtra1Down : kMouseExtra1Up;
    case SDL_BUTTON_X2: return down ? kMouseExtra2Down : kMouseExtra2Up;
    default: return 0;
  }
}

void Translate(const SDL_Event& event, RawInputSink* sink) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const uint8_t keyIndex = KeyIndexFromSdlScancode(event.key.keysym.scancode);
      // Keys without a set-1 index are dropped, since the sink could not tell them apart.
      if (keyIndex == 0) return;
      const RawInputRecord record = MakeKeyboardRecord(keyIndex, event.type == SDL_KEYUP);
      sink->OnWindowMessage(kMessageRawInput, kRawInputForeground, 0, &record);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const uint16_t flag = MouseButtonFlag(event.button.button, event.type == SDL_MOUSEBUTTONDOWN);
      if (flag) ForwardMouse(sink, RawMouseRecord{0, flag, 0, 0, 0});
      return;
    }
    case SDL_MOUSEWHEEL: {
      int notches = event.wheel.y;
      // With flipped scrolling SDL reports the opposite sign; negating restores the usual
      // direction.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      // Two notches give 240. The clamp keeps large counts within the record's 16 bits: 300
      // notches would be 36000 and become 32767. Purely horizontal scrolling gives 0 and is not
      // forwarded.
      const int delta = std::clamp(notches * 120, -32768, 32767);
      if (delta != 0) ForwardMouse(sink, RawMouseRecord{0, kMouseWheel, int16_t(delta), 0, 0});
      return;
    }
    case SDL_MOUSEMOTION:
      ForwardMouse(sink, RawMouseRecord{0, 0, 0, event.motion.xrel, event.motion.yrel});
      return;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) sink->OnWindowMessage(kMessageActivate, 1, 0, nullptr);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) sink->OnWindowMessage(kMessageActivate, 0, 0, nullptr);
      return;
    default:
      return;
  }
}

}  // namespace

// The dummy driver is tested first, so it counts as headless even with a display set. An empty
// display variable counts as unset.
bool IsHeadless() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::strcmp(driver, "dummy") == 0) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 == nullptr || x11[0] == 0) && (wayland == nullptr || wayland[0] == 0);
}

bool InitSdlInput() {
  if (g_started) return true;
  // SDL reads this variable when its video starts, so it must be set beforehand. Later IsHeadless
  // calls then succeed on their first test.
  if (IsHeadless()) setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) return false;
  g_started = true;
  g_pads = new SdlPadSource();
  if (!IsPadSourceInstalled()) SetPadSource(g_pads);  // a scripted source stays
  return true;
}

void PumpSdlInput(RawInputSink* sink) {
  if (!g_started) return;
  // Quit requests and typed text belong to the window layer: they stay queued for it, or a
  // close (or SIGTERM) arriving between the two pumps would be lost.
  constexpr uint32_t kTakenKinds[][2] = {
      {SDL_FIRSTEVENT, SDL_QUIT - 1}, {SDL_QUIT + 1, SDL_TEXTINPUT - 1}, {SDL_TEXTINPUT + 1, SDL_LASTEVENT}};
  SDL_PumpEvents();
  SDL_Event event;
  // Ranges are emptied one after another, so order holds only within a range. Queued key and focus
  // events reach the sink before mouse events, even if the mouse moved first. A null sink still
  // drains the queue and discards what it takes.
  for (const auto& kinds : kTakenKinds) {
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, kinds[0], kinds[1]) == 1) {
      if (sink) Translate(event, sink);
    }
  }
}

void ShutdownSdlInput() {
  if (!g_started) return;
  // Uninstalled before the delete, so that the pad source never points at a destroyed object. A
  // source installed by someone else is left alone.
  if (GetPadSource() == g_pads) SetPadSource(nullptr);
  g_pads->CloseAll();
  delete g_pads;
  g_pads = nullptr;
  // Controllers must be closed before this. SDL counts subsystem starts, so events keep running if
  // InitVideo started them too.
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
  g_started = false;
}

}  // namespace platform
