#pragma once
// The vibration motors the pad-shock player drives: the pad's device as the input module
// adapts it. Motor kinds: 1 on/off, 2 variable speed, anything else no usable motor.
//
//   player.BindDevice(&motors);   // each frame while the device is present
//   player.Update(dt);            // sets each motor's value, then sends them

namespace zyn {

/// Kind of an on/off motor.
constexpr int kPadMotorOnOff = 1;
/// Kind of a variable-speed motor.
constexpr int kPadMotorVariable = 2;

class PadShockMotors {
 public:
  virtual ~PadShockMotors() = default;
  /// Number of motors.
  virtual int GetMotorCount() = 0;
  /// Kind of a motor (kPadMotorOnOff, kPadMotorVariable, or another value for none).
  virtual int GetMotorKind(int motor) = 0;
  /// Stores a motor's value in 0..1 for the next send.
  virtual void SetMotorValue(int motor, float value) = 0;
  /// Sends the stored values to the motors.
  virtual void SendMotorValues() = 0;
};

}  // namespace zyn
