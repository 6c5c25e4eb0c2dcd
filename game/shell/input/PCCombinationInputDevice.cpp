/*
 * Merges the keyboard, the mouse and the active pad into one device with a single numbering.
 * OpenDirectInput opens the pad layer, creates the device and runs the first scan; each later
 * ScanPads replaces the active pad. Window messages reach the raw devices through
 * ForwardInputMessage, and ReadEvents then collects their state, shifts the indexes and passes
 * prompt changes to the UI. Name queries run the other way: ButtonOwner and AxisOwner turn a
 * combined number back into a device and its local number.
 */
#include "game/shell/input/PCCombinationInputDevice.h"

#include <cstdio>
#include <cstring>

#include "engine/core/FatalError.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputClock.h"
#include "game/shell/input/InputMode.h"
#include "game/shell/input/InputUiHooks.h"
#include "game/shell/input/PCXInputDevice.h"
#include "platform/window/PadSource.h"
#include "platform/window/SdlInput.h"

namespace zyn {

namespace {

// Shared with the combination device, which deletes both objects in its destructor and resets
// these pointers.
PCRawKeyBoard* g_keyboard = nullptr;
PCRawMouse* g_mouse = nullptr;
PCCombinationInputDevice* g_combination = nullptr;
// True between OpenDirectInput and CloseDirectInput; ScanPads ends in a fatal error while it is
// false.
bool g_padLayerOpen = false;

bool IsStandardPadIdentifier(const uint8_t identifier[kPadIdentifierSize]) {
  return std::memcmp(identifier + 4, "XInput", 6) == 0;
}

// Copies the bytes because the identifier need not be aligned for a 32-bit read.
uint32_t StandardPadIndex(const uint8_t identifier[kPadIdentifierSize]) {
  uint32_t index;
  std::memcpy(&index, identifier, sizeof(index));
  return index;
}

}  // namespace

// Clears the whole identifier first, so equal indexes give equal bytes and whole identifiers can
// be compared.
void MakeStandardPadIdentifier(uint32_t index, uint8_t out[kPadIdentifierSize]) {
  std::memset(out, 0, kPadIdentifierSize);
  std::memcpy(out, &index, sizeof(index));
  std::memcpy(out + 4, "XInput", 6);
}

// Repeated calls return the same keyboard, so one created early is adopted by the combination
// device instead of duplicated.
PCRawKeyBoard* CreateRawKeyboard() {
  if (g_keyboard == nullptr) g_keyboard = new PCRawKeyBoard();
  return g_keyboard;
}

PCRawMouse* CreateRawMouse() {
  if (g_mouse == nullptr) g_mouse = new PCRawMouse();
  return g_mouse;
}

PCRawKeyBoard* GetRawKeyboard() { return g_keyboard; }
PCRawMouse* GetRawMouse() { return g_mouse; }

// Messages that arrive before the devices exist are dropped; each device filters out the records
// of other kinds itself.
void ForwardInputMessage(uint32_t message, uint64_t wParam, int64_t lParam, const platform::RawInputRecord* record) {
  if (g_keyboard) g_keyboard->OnWindowMessage(message, wParam, lParam, record);
  if (g_mouse) g_mouse->OnWindowMessage(message, wParam, lParam, record);
}

PCCombinationInputDevice::PCCombinationInputDevice()
    : keyboard_(CreateRawKeyboard()), mouse_(CreateRawMouse()) {}

PCCombinationInputDevice::~PCCombinationInputDevice() {
  delete activePad_;
  delete keyboard_;
  delete mouse_;
  if (g_keyboard == keyboard_) g_keyboard = nullptr;
  if (g_mouse == mouse_) g_mouse = nullptr;
}

void PCCombinationInputDevice::SetPreferredPad(const uint8_t* identifier) {
  hasPreferred_ = identifier != nullptr;
  if (identifier) std::memcpy(preferred_, identifier, kPadIdentifierSize);
}

// Destroys the old pad object even when the same pad is still connected, so a pointer from
// GetActivePad must not be kept across a scan.
void PCCombinationInputDevice::ScanPads(bool choosePreferred) {
  delete activePad_;
  activePad_ = nullptr;
  foundCount_ = 0;
  if (!g_padLayerOpen) FatalError("No DirectInput available!\n");

  platform::PadSource* pads = platform::GetPadSource();
  for (uint32_t k = 0; k < uint32_t(platform::kMaxPads); ++k) {
    platform::PadState state;
    // Recording the state here gives CheckXInputChanges its baseline, so a pad already seen by the
    // scan is not reported as new.
    padConnected_[k] = pads->GetState(int(k), &state);
    if (!padConnected_[k]) continue;
    uint8_t identifier[kPadIdentifierSize];
    MakeStandardPadIdentifier(k, identifier);
    // Without a preference the first connected pad wins. With one, only the matching pad is taken
    // here, and the others are just listed.
    if (activePad_ == nullptr && chooseAutomatically_ &&
        (!hasPreferred_ || AreIdsEqual(preferred_, identifier))) {
      activePad_ = new PCXInputDevice(k);
      SetPreferredPad(identifier);
    }
    FoundPad& entry = found_[foundCount_++];
    // Shown numbers start at 1: pad index 0 ends in "- 1".
    std::snprintf(entry.name, sizeof(entry.name), "%s - %d", "", int(k) + 1);
    std::memcpy(entry.identifier, identifier, kPadIdentifierSize);
  }

  // Falls back when the preferred pad is gone. If pad 0 was preferred and only pad 1 is connected,
  // the loop rejects pad 1 and this step activates it and makes it the new preference.
  if (choosePreferred && activePad_ == nullptr && foundCount_ > 0) {
    SetPreferredPad(found_[0].identifier);
    if (IsStandardPadIdentifier(found_[0].identifier)) {
      activePad_ = new PCXInputDevice(StandardPadIndex(found_[0].identifier));
    }
  }
  Input::ReapplyPadDefaults();
  // Ending without a pad forgets the preference, so the next automatic scan may take whichever pad
  // comes first.
  if (activePad_ == nullptr) hasPreferred_ = false;
}

bool PCCombinationInputDevice::CheckXInputChanges() {
  const uint32_t now = InputTimeMs();
  // The first call gets through whatever the clock says. The unsigned difference stays right when
  // the millisecond counter wraps, and a gap of exactly 500 ms still counts as too soon.
  if (padChecked_ && now - lastPadCheck_ <= kPadCheckIntervalMs) return false;
  padChecked_ = true;
  lastPadCheck_ = now;
  bool changed = false;
  for (int k = 0; k < platform::kMaxPads; ++k) {
    platform::PadState state;
    const bool connected = platform::GetPadSource()->GetState(k, &state);
    if (connected != padConnected_[k]) {
      // Updates every slot before returning, so one change is reported once and the caller has to
      // rescan on that result.
      padConnected_[k] = connected;
      changed = true;
    }
  }
  return changed;
}

const char* PCCombinationInputDevice::GetName() { return activePad_ ? activePad_->GetName() : "Unknown"; }

uint32_t PCCombinationInputDevice::GetTimestamp() { return keyboard_ ? keyboard_->GetTimestamp() : InputTimeMs(); }

// Writes zero events for consecutive indexes until count or room runs out: first 8, count 8 and
// room 3 give axes 8, 9 and 10 and return 3.
uint32_t PCCombinationInputDevice::AddZeroEvents(InputEvent* events, uint32_t room, uint32_t kind, uint32_t first,
                                                  uint32_t count) {
  const uint32_t stamp = GetTimestamp();
  uint32_t n = 0;
  for (; n < count && n < room; ++n) events[n] = {kind, first + n, stamp, 0.0f};
  return n;
}

uint32_t PCCombinationInputDevice::ReadEvents(InputEvent* events, uint32_t capacity, bool force) {
  uint32_t n = 0;
  // Moves a part's events into the combined numbering.
  auto shift = [&](uint32_t from, uint32_t buttonBase, uint32_t axisBase, bool silenced) {
    // Touches only the events added since `from`, as earlier ones are already shifted. Mouse
    // button 1 becomes 97 and mouse axis 0 becomes 16.
    for (uint32_t i = from; i < n; ++i) {
      events[i].index += events[i].kind == kInputEventButton ? buttonBase : axisBase;
      if (silenced) events[i].value = 0.0f;
    }
  };
  if (activePad_) {
    n += activePad_->ReadEvents(events, capacity, force);
    shift(0, kPadButtonBase, kPadAxisBase, false);
  } else {
    // Explicit zeros for axes 8 to 15 and buttons 64 to 95 keep a reader from holding on to the
    // last values of a pulled pad.
    n += AddZeroEvents(events + n, capacity - n, kInputEventAxis, kPadAxisBase, 8);
    n += AddZeroEvents(events + n, capacity - n, kInputEventButton, kPadButtonBase, 32);
  }
  if (keyboard_) {
    const uint32_t from = n;
    // A silenced device is still read and its values are zeroed afterwards; for the mouse this
    // keeps movement from piling up until it is heard again.
    n += keyboard_->ReadEvents(events + n, capacity - n, force);
    shift(from, kKeyboardButtonBase, kKeyboardAxisBase, keysSilenced_ != 0);
  }
  if (mouse_) {
    const uint32_t from = n;
    n += mouse_->ReadEvents(events + n, capacity - n, force);
    shift(from, kMouseButtonBase, kMouseAxisBase, mouseSilenced_ != 0);
  } else {
    n += AddZeroEvents(events + n, capacity - n, kInputEventAxis, kMouseAxisBase, 4);
    if (mouseSilenced_) n += AddZeroEvents(events + n, capacity - n, kInputEventButton, kMouseButtonBase, 32);
  }

  InputModeFlags& mode = GetInputMode();
  if (mode.promptRefresh) {
    if (InputUiHooks& ui = GetInputUiHooks(); ui.updatePrompts) ui.updatePrompts(mode.keyboardMouse);
    // Cleared even when no hook is installed, so a hook added later is not told of this change.
    mode.promptRefresh = false;
  }
  return n;
}

void PCCombinationInputDevice::SetStickOptions(int axis, bool deadZone, bool rescale) {
  // Combined axes 8 to 15 become pad axes 0 to 7; other axes are ignored.
  if (activePad_ && axis >= kPadAxisBase && axis <= 15) activePad_->SetStickOptions(axis - kPadAxisBase, deadZone, rescale);
}

// Each range ends at the device's own button count, so the mouse answers for 96 to 104 and the
// keyboard for 128 to 384. `local` is written only when an owner is found.
InputDevice* PCCombinationInputDevice::ButtonOwner(int button, int* local) {
  if (activePad_ && button >= kPadButtonBase && button < kPadButtonBase + activePad_->GetButtonCount()) {
    *local = button - kPadButtonBase;
    return activePad_;
  }
  if (mouse_ && button >= kMouseButtonBase && button < kMouseButtonBase + mouse_->GetButtonCount()) {
    *local = button - kMouseButtonBase;
    return mouse_;
  }
  if (keyboard_ && button >= kKeyboardButtonBase && button < kKeyboardButtonBase + keyboard_->GetButtonCount()) {
    *local = button - kKeyboardButtonBase;
    return keyboard_;
  }
  return nullptr;
}

InputDevice* PCCombinationInputDevice::AxisOwner(int axis, int* local) {
  if (activePad_ && axis >= kPadAxisBase && axis < kPadAxisBase + activePad_->GetAxisCount()) {
    *local = axis - kPadAxisBase;
    return activePad_;
  }
  if (mouse_ && axis >= kMouseAxisBase && axis < kMouseAxisBase + mouse_->GetAxisCount()) {
    *local = axis - kMouseAxisBase;
    return mouse_;
  }
  if (keyboard_ && axis >= kKeyboardAxisBase && axis < kKeyboardAxisBase + keyboard_->GetAxisCount()) {
    *local = axis - kKeyboardAxisBase;
    return keyboard_;
  }
  return nullptr;
}

bool PCCombinationInputDevice::IsPadButton(int button) {
  int local = 0;
  InputDevice* owner = ButtonOwner(button, &local);
  return owner && owner->IsPadButton(local);
}

const char* PCCombinationInputDevice::GetButtonName(int button) {
  int local = 0;
  InputDevice* owner = ButtonOwner(button, &local);
  return owner ? owner->GetButtonName(local) : nullptr;
}

const char* PCCombinationInputDevice::GetAxisName(int axis) {
  int local = 0;
  InputDevice* owner = AxisOwner(axis, &local);
  return owner ? owner->GetAxisName(local) : nullptr;
}

bool OpenDirectInput() {
  if (g_combination) return true;
  platform::InitSdlInput();  // without SDL the pad source simply has no pads
  // Has to be set before the scan below, which checks it.
  g_padLayerOpen = true;
  g_combination = new PCCombinationInputDevice();
  g_combination->ScanPads(false);
  return true;
}

void CloseDirectInput() {
  // The device goes first, so its pad is destroyed while the pad layer is still open.
  delete g_combination;
  g_combination = nullptr;
  if (g_padLayerOpen) platform::ShutdownSdlInput();
  g_padLayerOpen = false;
}

PCCombinationInputDevice* GetCombinationInputDevice() { return g_combination; }

bool CheckXInputChanges() { return g_combination && g_combination->CheckXInputChanges(); }

}  // namespace zyn
