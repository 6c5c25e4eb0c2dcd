/*
 * Ties a script value to the object that holds it and answers button questions for that object.
 * The value is one word, the holder's address, set by Attach and cleared by Destroy. Attach also
 * enters the values of listening holders in one process-wide table, which stores the values' own
 * addresses, so a listed value must stay in place until Destroy removes it. The button natives ask
 * the input host only once the holder is found to have the focus.
 */
#include "engine/script/natives/instances/InputValues.h"

#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/core/log/Log.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/NativeArguments.h"

namespace zyn {

namespace {

constexpr uint32_t kMaxInputListeners = 256;
constexpr uint32_t kButtonStateBit2 = 1u << 2;

// The default host has no listeners and gives no focus, so with it no value is listed and the
// button natives all store false.
class NoInput final : public ScriptInputHost {
 public:
  bool IsInputListener(const ScriptObject&) override { return false; }
  bool HoldsInputFocus(const ScriptObject&) override { return false; }
  bool IsButtonDown(uint32_t) override { return false; }
  uint32_t ButtonState(uint32_t) override { return 0; }
  bool WasButtonPressed(uint32_t) override { return false; }
  bool AnyButtonPressed() override { return false; }
};

// Entries 0 to count - 1 are in use, without gaps and in the order they were attached; anything
// beyond count is leftover and must not be read.
struct InputListeners {
  const uint8_t* values[kMaxInputListeners] = {};
  uint32_t count = 0;
};

InputListeners& Listeners() {
  static InputListeners listeners;
  return listeners;
}

void Unlist(const uint8_t* value) {
  InputListeners& listeners = Listeners();
  for (uint32_t i = 0; i < listeners.count; ++i) {
    if (listeners.values[i] != value) continue;
    // Closes the gap and keeps the order: removing index 1 of 4 moves the two entries after it
    // down. For the last entry the length is 0 and nothing moves.
    memmove(&listeners.values[i], &listeners.values[i + 1], (listeners.count - i - 1) * sizeof listeners.values[0]);
    --listeners.count;
    // Stopping at the first match is enough because Attach never lists an address twice.
    return;
  }
}

ScriptObject* HolderOf(const void* value) {
  // The word is turned straight back into a pointer and no pin is taken here, so the holder has to
  // be alive whenever a native uses the value.
  return value != nullptr ? Ptr32<ScriptObject>::FromWord(LoadWord(static_cast<const uint8_t*>(value))).Get() : nullptr;
}

// The action's id: the first word of the value passed by address.
uint32_t ActionOf(uint32_t n, const uint32_t* a) {
  const uint8_t* action = ScriptAddress(WordArgument(n, a, 0));
  // A missing action becomes id 0, and the host is still asked about it.
  return action != nullptr ? LoadWord(action) : 0;
}

bool HasFocus(void* self) {
  ScriptObject* holder = HolderOf(self);
  return holder != nullptr && GetScriptInputHost().HoldsInputFocus(*holder);
}

void SameHolder(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  if (other == nullptr) return;
  const ScriptObject* mine = HolderOf(self);
  StoreBoolResult(result, mine != nullptr && mine == HolderOf(other));
}

void ButtonDown(void* self, uint32_t n, const uint32_t* a, void* result) {
  // The focus test stands first, here and in the natives below, so without focus the host is not
  // asked about buttons and the result is false.
  StoreBoolResult(result, HasFocus(self) && GetScriptInputHost().IsButtonDown(ActionOf(n, a)));
}
void ButtonStateBit(void* self, uint32_t n, const uint32_t* a, void* result) {
  // Looks at bit 2 alone: a state word of 5 (binary 101) gives true, 3 (binary 011) gives false.
  StoreBoolResult(result, HasFocus(self) && (GetScriptInputHost().ButtonState(ActionOf(n, a)) & kButtonStateBit2) != 0);
}
void ButtonPressed(void* self, uint32_t n, const uint32_t* a, void* result) {
  StoreBoolResult(result, HasFocus(self) && GetScriptInputHost().WasButtonPressed(ActionOf(n, a)));
}
void AnyPressed(void* self, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, HasFocus(self) && GetScriptInputHost().AnyButtonPressed());
}

constexpr BuiltNative kInputNatives[] = {
    {0, &SameHolder}, {1, &ButtonDown}, {2, &ButtonStateBit}, {3, &ButtonPressed}, {4, &AnyPressed}};

}  // namespace

ServiceSlot<ScriptInputHost>& ScriptInputHostSlot() {
  static NoInput none;
  static ServiceSlot<ScriptInputHost> slot(none);
  return slot;
}

ScriptInputHost& GetScriptInputHost() { return ScriptInputHostSlot().Get(); }

void InputNativeType::Construct(uint8_t* value, const void*) {
  if (value != nullptr) StoreWord(value, 0);
}

void InputNativeType::Destroy(uint8_t* value) {
  if (value == nullptr) return;
  // Has to happen before the storage goes away, or the table would keep the address of a dead
  // value. For a value that was never listed the search finds nothing and changes nothing.
  Unlist(value);
  StoreWord(value, 0);
}

// A copy names the same holder but is not listed: the table lists the attached value.
void InputNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination != nullptr && source != nullptr && destination != source) StoreWord(destination, LoadWord(source));
}

void InputNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord* method) {
  if (value == nullptr || owner == nullptr) return;
  // The holder is stored before the listing tests, so the natives work even for a value that ends
  // up outside the table.
  StoreWord(value, Ptr32<ScriptObject>(owner).Word());
  // A value attached with a method record, or whose holder does not listen to input, gets its
  // holder but no place in the table.
  if (method != nullptr || !GetScriptInputHost().IsInputListener(*owner)) return;
  InputListeners& listeners = Listeners();
  // Attaching the same value again must not add a second entry, since Unlist takes out only one.
  for (uint32_t i = 0; i < listeners.count; ++i)
    if (listeners.values[i] == value) return;
  if (listeners.count == kMaxInputListeners) {
    Log("[Script] input listeners: all %u places are in use; one is not listed", kMaxInputListeners);
    return;
  }
  listeners.values[listeners.count++] = value;
}

uint32_t CountInputListeners() { return Listeners().count; }

std::span<const BuiltNative> InputNatives() { return kInputNatives; }

}  // namespace zyn
