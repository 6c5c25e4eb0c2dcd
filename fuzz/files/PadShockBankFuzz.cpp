// The pad-shock bank reader ("padshocklib.tfb"): a bank that passes its checks must answer
// every lookup, and play, mix and end its effects, within its bytes and in bounded time.
#include <cstdint>
#include <initializer_list>

#include "engine/padshock/PadShock.h"

namespace {

// Two variable-speed motors, as a pad has; keeps the last values.
class FuzzMotors final : public zyn::PadShockMotors {
 public:
  int GetMotorCount() override { return 2; }
  int GetMotorKind(int motor) override { return motor == 0 ? zyn::kPadMotorVariable : zyn::kPadMotorOnOff; }
  void SetMotorValue(int motor, float value) override { values[motor & 1] = value; }
  void SendMotorValues() override {}
  float values[2] = {0.0f, 0.0f};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* error = nullptr;
  zyn::PadShockBank* bank = zyn::PadShock::AddBank(data, size, true, &error);
  if (bank == nullptr) return 0;
  zyn::PadShockPlayer& player = *zyn::PadShock::GetPlayer(0);
  FuzzMotors motors;
  player.BindDevice(&motors);
  for (const char* name : {"a", "explosion_big", "", "zzzz"}) {
    const uint32_t id = zyn::PadShock::Play(0, name, nullptr);
    player.SetRunning(id);
    player.SetRate(id, name[0] == 'z' ? 3e38f : 1.5f);
  }
  player.SetDirectRow(0.2f, 0.1f, 0.5f, 1.0f, nullptr);
  for (float dt : {0.0f, 0.1f, 0.5f, 2.0f, 1e6f}) player.Update(dt);
  player.StopAll(true);
  player.Update(0.25f);
  const float sum = motors.values[0] + motors.values[1];
  zyn::PadShock::Reset();
  return sum == 12345.678f ? 1 : 0;
}
