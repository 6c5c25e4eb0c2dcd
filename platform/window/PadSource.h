#pragma once
// The game pads below the input code: up to four pads that report a packet-numbered
// state and take two motor speeds. The SDL layer serves game controllers through it;
// tests install a scripted source.
//
//   platform::PadState state;
//   if (platform::GetPadSource()->GetState(0, &state)) Use(state.buttons);

#include <cstdint>

namespace platform {

constexpr int kMaxPads = 4;

/// Button bits of PadState::buttons.
enum PadButton : uint16_t {
  kPadDpadUp = 0x1, kPadDpadDown = 0x2, kPadDpadLeft = 0x4, kPadDpadRight = 0x8,
  kPadStart = 0x10, kPadBack = 0x20, kPadLeftThumb = 0x40, kPadRightThumb = 0x80,
  kPadLeftShoulder = 0x100, kPadRightShoulder = 0x200,
  kPadA = 0x1000, kPadB = 0x2000, kPadX = 0x4000, kPadY = 0x8000,
};

struct PadState {
  uint32_t packet;          ///< changes whenever the state changes
  uint16_t buttons;         ///< PadButton bits
  uint8_t leftTrigger;      ///< 0..255
  uint8_t rightTrigger;
  int16_t leftX, leftY;     ///< -32768..32767, up positive
  int16_t rightX, rightY;
};

class PadSource {
 public:
  virtual ~PadSource() = default;
  /// The state of pad `index` (0..3); false when it is not connected.
  virtual bool GetState(int index, PadState* state) = 0;
  /// Motor speeds 0..65535 for pad `index`; false when it is not connected.
  virtual bool SetMotors(int index, uint16_t low, uint16_t high) = 0;
};

/// The installed pad source (a source without pads until one is installed).
PadSource* GetPadSource();
/// Installs a source (null restores the one without pads); the caller keeps ownership.
void SetPadSource(PadSource* source);
/// True when a source other than the one without pads is installed.
bool IsPadSourceInstalled();

}  // namespace platform
