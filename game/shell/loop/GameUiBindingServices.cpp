// The key-binding screen's answers: the input service's remapping device, the raw keyboard
// and mouse with their names, and the raw devices' next-input hook carried to the screen.
#include "engine/core/statics/Service.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputRemapDevice.h"
#include "game/shell/input/NextInputReceiver.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/input/PCRawKeyBoard.h"
#include "game/shell/input/PCRawMouse.h"
#include "game/shell/loop/GameUiServices.h"
#include "game/ui/menus/options/UiBindingServices.h"

namespace zyn {
namespace {

// Combination-device codes: mouse buttons from 96, keys from 128.
constexpr int32_t kFirstMouseCode = 96;
constexpr int32_t kFirstKeyCode = 128;

// Hands the raw devices' next input to the screen's receiver and tells them whether it was
// taken, so each device drops the hook once the screen has its key.
class NextInputForwarder final : public IPCNextInputReceiver {
 public:
  bool OnNextInput(int code) override { return screen != nullptr && screen->ReceiveNextInput(code); }
  UiNextInputReceiver* screen = nullptr;
};

class GameUiBindings final : public UiBindingServices {
 public:
  int32_t BoundCodes(int32_t action, uint16_t out[kSlotsPerAction]) override {
    InputRemapDevice* remap = Input::GetRemapDevice();
    if (remap == nullptr) return 0;
    InputRemapDevice::ButtonBinding bound[kBindingsPerButton];
    const int count = remap->GetBindings(action, bound);
    for (int i = 0; i < count; ++i) out[i] = bound[i].source;
    return count;
  }
  void RemoveBinding(int32_t action, int32_t code) override {
    if (InputRemapDevice* remap = Input::GetRemapDevice()) remap->RemoveBinding(action, code);
  }
  void AddBinding(int32_t action, int32_t code) override {
    if (InputRemapDevice* remap = Input::GetRemapDevice()) remap->AddBinding(action, code, false);
  }
  void ResetToDefaults() override {
    if (InputRemapDevice* remap = Input::GetRemapDevice()) {
      remap->ResetBindings();
      remap->ApplyDefaults(true, true, true);
    }
  }
  void SaveBindings() override {
    if (InputRemapDevice* remap = Input::GetRemapDevice()) remap->SaveBindings(kControlsKeyPath);
  }
  const char* CodeName(int32_t code) override {
    if (code >= kFirstKeyCode) {
      PCRawKeyBoard* keyboard = GetRawKeyboard();
      return keyboard != nullptr ? keyboard->GetButtonName(code - kFirstKeyCode) : nullptr;
    }
    if (code < kFirstMouseCode) return nullptr;
    PCRawMouse* mouse = GetRawMouse();
    return mouse != nullptr ? mouse->GetButtonName(code - kFirstMouseCode) : nullptr;
  }
  void SetNextInputReceiver(UiNextInputReceiver* receiver) override {
    forwarder_.screen = receiver;
    IPCNextInputReceiver* hook = receiver != nullptr ? &forwarder_ : nullptr;
    if (PCRawKeyBoard* keyboard = GetRawKeyboard()) keyboard->SetNextInputReceiver(hook);
    if (PCRawMouse* mouse = GetRawMouse()) mouse->SetNextInputReceiver(hook);
  }

 private:
  NextInputForwarder forwarder_;
};

}  // namespace

UiBindingServices& GetGameUiBindingServices() {
  static GameUiBindings services;
  return services;
}

}  // namespace zyn
