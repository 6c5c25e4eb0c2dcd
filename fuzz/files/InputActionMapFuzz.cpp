// Input action maps of the general bank: a map that passes its check drives a player's
// evaluator for a few frames of scripted input, as the game does, within its bytes.
// Input: 4 bytes of button and axis values for the frames, then the map.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/shell/input/InputActionMap.h"
#include "game/shell/input/PlayerInput.h"
#include "tests/game/shell/input/InputTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > 0xFFFFFFFFu) return 0;
  const std::vector<uint8_t> bytes(data + 4, data + size);  // the map's own block, as the bank holds it
  const zyn::InputActionMap map{bytes.data(), static_cast<uint32_t>(bytes.size())};
  if (zyn::ValidateInputActionMap(map) != nullptr) return 0;
  inputtest::ManualClock clock;
  inputtest::ScriptedInputDevice device{32, 4};
  zyn::PlayerInput input(&device);
  input.SetActionMap(map, 0);
  input.Reset();
  for (int frame = 0; frame < 4; ++frame) {
    device.Button(data[frame] % 32, (data[frame] & 0x80) != 0 ? 1.0f : 0.0f);
    device.Axis(data[frame] % 4, static_cast<float>(static_cast<int8_t>(data[frame])) / 127.0f);
    clock.Advance(33 * (1 + data[frame] % 8));
    input.Update();
  }
  return 0;
}
