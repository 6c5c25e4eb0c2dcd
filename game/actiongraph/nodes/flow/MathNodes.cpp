// Math value, arithmetic, comparison, conversion and vector nodes: constants, absolute value
// and square root, the four operators and a modulo, trigonometry, clamping, comparisons, a
// hysteresis switch, direction and rotation conversions, a spring follower and the vector
// operations. Operator and function codes outside their lists send 0 or false.

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math/Euler.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Scalar.h"
#include "engine/core/math/Vector.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

using nodes::Flag;
using nodes::Read;
using nodes::SendComparison;
using nodes::SendFloat;
using nodes::Written;

namespace mathnodes {

// Each node takes its defaults from a packed data record at fixed byte offsets and binds its
// members to input ports. Activate is then called with a reason (start, input written or frame
// update), reads those members, computes and fires the outputs. Two shared rules, Evaluates and
// SignalRule, decide for many of the nodes whether an activation computes at all; the rest test
// the reason themselves. Apart from the input values, only the hysteresis switch and the spring
// follower carry state between activations, and only the spring acts on frame updates. The table
// at the end ties the node classes to their numeric type ids.
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

/// The start rule: at start, evaluate when the flag is set or one of the inputs in `mask`
/// was written; on input, always.
inline bool Evaluates(const ActionGraphNode& node, uint32_t reason, bool atStart, uint32_t mask) {
  // The mask plays no part here: a write to any input evaluates the node, even one whose bit is
  // not in the mask.
  if (reason == kActivateInputWritten) return true;
  // Bit n of the mask stands for input n, so 0x3 means input 0 or 1. Any other reason, such as a
  // frame update, gives false.
  return reason == kActivateStart && (atStart || (node.writtenInputs & mask) != 0);
}

/// The signal rule: at start when the flag is set or input 0 was written; on input only
/// when input 0 was written.
inline bool SignalRule(const ActionGraphNode& node, uint32_t reason, bool atStart) {
  // This is where it differs from Evaluates: a write to a value input alone returns false, so the
  // new value waits for the signal on input 0.
  if (reason == kActivateInputWritten) return Written(node, 0);
  return reason == kActivateStart && (atStart || Written(node, 0));
}

/// Three floats of the record as a vector member.
inline void ReadVector(const uint8_t* data, uint32_t offset, float* out) {
  // The floats lie 4 bytes apart, so offset 12 reads bytes 12 to 23.
  for (uint32_t i = 0; i < 3; ++i) out[i] = Read<float>(data, offset + 4 * i);
}

/// a - q * b with q the quotient truncated to a 32-bit integer (saturated; NaN gives 0).
inline float Remainder(float a, float b) {
  // Truncation gives the result the sign of a: for a = -7 and b = 3 the quotient is -2.33, q is -2
  // and the result is -7 + 6 = -1. The caller must rule out b = 0 first.
  const float quotient = a / b;
  int32_t q = 0;
  // Converting a float outside the int32 range, or NaN, to an integer is undefined in C++, so
  // these tests must come before the cast. As a float the limit 2147483647 rounds to 2147483648,
  // so the values left for the cast all fit.
  if (quotient >= 2147483647.0f) q = std::numeric_limits<int32_t>::max();
  else if (quotient <= -2147483648.0f) q = std::numeric_limits<int32_t>::min();
  else if (quotient == quotient) q = static_cast<int32_t>(quotient);
  // q goes back to float before the multiplication, so a quotient above 2^24 in size may lose its
  // low digits here.
  return a - static_cast<float>(q) * b;
}

/// An angle wrapped into [0, 2 pi).
inline float WrapPositive(float angle) {
  // fmod keeps the sign of the angle, so negative angles need one more turn added: -1 stays -1
  // here and then becomes about 5.283.
  const float wrapped = std::fmod(angle, kTwoPi);
  return wrapped < 0.0f ? wrapped + kTwoPi : wrapped;
}

}  // namespace mathnodes

using mathnodes::Evaluates;
using mathnodes::SignalRule;

/// Sends a fixed value of one kind on its signal.
template <class T, uint32_t Kind>
class MathSetBase : public ActionGraphNode {
 public:
  // Four bytes of value and the start flag at offset 4. That layout holds only while T is four
  // bytes wide.
  static constexpr uint32_t kDataBytes = 5;
  // BindInput takes no default, unlike BindFloatInput, so value_ must be filled from the record
  // before the port is bound.
  MathSetBase(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), atStart_(Flag(data, 4)) {
    BindSignalInput(0);
    value_ = Read<T>(data, 0);
    BindInput(1, &value_, Kind);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // Input 1 can replace the value at run time, but a write to it alone sends nothing; the next
    // signal on input 0 sends the latest value.
    if (SignalRule(*this, reason, atStart_)) FireOutput(0, &value_, Kind);
  }

 private:
  bool atStart_;
  T value_;
};

// T and Kind must describe the same type, because the port and the output receive only a pointer
// to value_ and the kind.
class AGMathSetNode final : public MathSetBase<float, AGValue::kFloat> {
  using MathSetBase::MathSetBase;
};
class AGMathSetIntNode final : public MathSetBase<int32_t, AGValue::kInt> {
  using MathSetBase::MathSetBase;
};

/// Sends its flags at start and on its signal.
class AGMathSetBitFlags final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  // The record holds only the flags word. There is no start flag, so the send at start cannot be
  // turned off from data.
  AGMathSetBitFlags(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &flags_, Read<uint32_t>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // New flags on input 1 are kept but not sent until input 0 is signalled.
    if (reason == kActivateStart || (reason == kActivateInputWritten && Written(*this, 0)))
      nodes::SendUnsigned(*this, 0, flags_);
  }

 private:
  uint32_t flags_ = 0;
};

/// One float in, one float out by a function, under the start rule.
template <float (*Function)(float)>
class MathUnaryBase : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 5;
  // The function is a template argument, so each derived class is fixed to one function and the
  // record needs only the operand and the start flag.
  MathUnaryBase(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), atStart_(Flag(data, 4)) {
    BindFloatInput(0, &x_, Read<float>(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Evaluates(*this, reason, atStart_, 0x1)) SendFloat(*this, 0, Function(x_));
  }

 private:
  bool atStart_;
  float x_ = 0.0f;
};

namespace mathnodes {
// x stays itself when it is above or equal to 0 (so -0.0 stays -0.0).
inline float Absolute(float x) { return x > 0.0f || x == 0.0f ? x : -x; }
// A negative x gives NaN, which the node sends on as its result.
inline float SquareRoot(float x) { return std::sqrt(x); }
}  // namespace mathnodes

class AGMathAbsNode final : public MathUnaryBase<mathnodes::Absolute> {
  using MathUnaryBase::MathUnaryBase;
};
class AGMathSqrtNode final : public MathUnaryBase<mathnodes::SquareRoot> {
  using MathUnaryBase::MathUnaryBase;
};

/// The four operators and a remainder; a zero divisor gives 0.
class AGMathArithmeticNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 10;
  // Operands at bytes 0 and 4, the operator code at 8 and the start flag at 9. The code is read as
  // signed, so a byte of 255 arrives as -1 and falls to the default case.
  AGMathArithmeticNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), operator_(Read<int8_t>(data, 8)), atStart_(Flag(data, 9)) {
    BindFloatInput(0, &a_, Read<float>(data, 0));
    BindFloatInput(1, &b_, Read<float>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Evaluates(*this, reason, atStart_, 0x3)) return;
    // This is also the answer for an unknown operator code: the node still fires, with 0.
    float result = 0.0f;
    switch (operator_) {
      case 0: result = a_ + b_; break;
      case 1: result = a_ - b_; break;
      case 2: result = a_ * b_; break;
      // The comparison also catches -0.0, so division by zero never produces an infinity or NaN. A
      // NaN divisor is not equal to 0 and does pass through to the result.
      case 3: result = b_ == 0.0f ? 0.0f : a_ / b_; break;
      // Needs the same guard, since Remainder divides by b_ without a test of its own.
      case 4: result = b_ == 0.0f ? 0.0f : mathnodes::Remainder(a_, b_); break;
      default: break;
    }
    SendFloat(*this, 0, result);
  }

 private:
  int8_t operator_;
  bool atStart_;
  float a_ = 0.0f;
  float b_ = 0.0f;
};

/// Trigonometry in radians; at start only when asked.
class AGMathTrigNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 10;
  AGMathTrigNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), function_(Read<int8_t>(data, 8)), atStart_(Flag(data, 9)) {
    BindFloatInput(0, &a_, Read<float>(data, 0));
    BindFloatInput(1, &b_, Read<float>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // Stricter than Evaluates at start: an input already written by then does not count, only the
    // flag does. After that a write to either input recomputes, even a write to b_ when the chosen
    // function reads only a_.
    if (reason != kActivateInputWritten && !(reason == kActivateStart && atStart_)) return;
    float result = 0.0f;
    switch (function_) {
      case 0: result = Sin(a_); break;
      case 1: result = Cos(a_); break;
      case 2: result = std::tan(a_); break;
      case 3: result = SafeAsin(a_); break;
      case 4: result = SafeAcos(a_); break;
      case 5: result = std::atan(a_); break;
      // Input 0 is the x part and input 1 the y part: a_ = 0 and b_ = 1 give pi / 2. This is the
      // only function that reads b_.
      case 6: result = std::atan2(b_, a_); break;
      default: break;
    }
    SendFloat(*this, 0, result);
  }

 private:
  int8_t function_;
  bool atStart_;
  float a_ = 0.0f;
  float b_ = 0.0f;
};

/// Clamps a value (integer or float mode) on its signal.
class AGMathClampNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  // The mode word is read once, here, because it sets the kind of the three value ports as well as
  // the branch Activate takes. It cannot change later.
  AGMathClampNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 1), integer_(Read<uint32_t>(data, 0) != 0) {
    BindSignalInput(0);
    for (uint32_t i = 0; i < 3; ++i) {
      // The words are copied as raw bits; whether they mean int or float depends on integer_
      // alone.
      words_[i] = Read<uint32_t>(data, 4 + 4 * i);
      BindInput(1 + i, &words_[i], integer_ ? AGValue::kInt : AGValue::kFloat);
    }
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // Nothing is sent at start, and writing the value or a bound only stores it until input 0 is
    // signalled.
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    if (integer_) {
      // memcpy reinterprets the stored bits without breaking the aliasing rules, which a pointer
      // cast to int32_t or float could do.
      int32_t v[3];
      memcpy(v, words_, sizeof v);
      // The maximum is applied first and the minimum last, so the minimum wins if the bounds
      // cross: value 5 with minimum 10 and maximum 0 gives 10.
      const int32_t result = std::max(std::min(v[0], v[2]), v[1]);
      nodes::SendInt(*this, 0, result);
    } else {
      float v[3];
      memcpy(v, words_, sizeof v);
      // Here the order is reversed and the maximum wins: the same 5, 10 and 0 give 0. With ordered
      // bounds both modes agree, for instance 12 in 0 to 10 gives 10. A NaN value passes through
      // unchanged, because both comparisons with it are false.
      SendFloat(*this, 0, std::min(std::max(v[0], v[1]), v[2]));
    }
  }

 private:
  bool integer_;
  uint32_t words_[3] = {};  // value, minimum, maximum: int or float words
};

/// Compares two numbers of one kind by an operator; unknown operators and NaN are false.
template <class T, uint32_t Kind>
class MathComparisonBase : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 10;
  // The operands are read before binding because BindInput has no default argument. Both default
  // to a kind of T, so T must be four bytes wide to fit offsets 0 and 4.
  MathComparisonBase(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3), operator_(Read<int8_t>(data, 8)), atStart_(Flag(data, 9)) {
    a_ = Read<T>(data, 0);
    b_ = Read<T>(data, 4);
    BindInput(0, &a_, Kind);
    BindInput(1, &b_, Kind);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Evaluates(*this, reason, atStart_, 0x3)) return;
    bool result = false;
    switch (operator_) {
      case 0: result = a_ < b_; break;
      case 1: result = a_ > b_; break;
      // Exact equality, for floats too. To accept a small difference, use mode 0 of
      // AGMathComparisonInRangeNode.
      case 2: result = a_ == b_; break;
      case 3: result = a_ <= b_; break;
      case 4: result = a_ >= b_; break;
      default: break;
    }
    SendComparison(*this, result);
  }

 private:
  int8_t operator_;
  bool atStart_;
  T a_;
  T b_;
};

class AGMathComparisonNode final : public MathComparisonBase<float, AGValue::kFloat> {
  using MathComparisonBase::MathComparisonBase;
};
// Comparing as integers keeps large values apart: 16777217 and 16777216 differ here but would be
// equal once converted to float.
class AGMathIntComparisonNode final : public MathComparisonBase<int32_t, AGValue::kInt> {
  using MathComparisonBase::MathComparisonBase;
};

/// Within a tolerance of another value, or within a range; sends the deviation too.
class AGMathComparisonInRangeNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 14;
  // The node starts without ports and gains them only for a known mode. In mode 0 the inputs are
  // value, reference and tolerance; in mode 1 they are value, lower bound and upper bound.
  AGMathComparisonInRangeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 0), mode_(Read<int8_t>(data, 12)), always_(Flag(data, 13)) {
    if (mode_ != 0 && mode_ != 1) return;  // no ports
    // The ports must exist before they are bound, so a failed resize ends the constructor here.
    if (!ResizePorts(3, 4)) return;
    for (uint32_t i = 0; i < 3; ++i) BindFloatInput(i, &v_[i], Read<float>(data, 4 * i));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // A node with an unknown mode has no inputs, and this test keeps it from sending anything.
    if ((reason != kActivateStart && reason != kActivateInputWritten) || inputCount == 0) return;
    // Unless always_ is set, this holds at start as well as on input. Mode 0 reacts to the value
    // or the reference, mode 1 only to the value; a new tolerance or bound alone waits for the
    // next such write.
    if (!always_ && (writtenInputs & (mode_ == 0 ? 0x3u : 0x1u)) == 0) return;
    bool result = true;
    float deviation = 0.0f;
    if (mode_ == 0) {
      deviation = v_[0] - v_[1];
      // The test is strict: 5 against 4.5 with tolerance 0.5 is not within it, and a tolerance of
      // 0 rejects even equal values. In range mode, by contrast, both bounds belong to the range.
      result = v_[2] > std::fabs(deviation);
    } else if (v_[0] < v_[1]) {
      result = false;
      // The deviation is measured from the bound that was crossed, and its sign tells the side:
      // for a range of 2 to 6, a value of 1 sends -1, 8 sends +2 and 4 sends 0.
      deviation = v_[0] - v_[1];
    } else if (v_[0] > v_[2]) {
      result = false;
      deviation = v_[0] - v_[2];
    }
    SendComparison(*this, result);
    SendFloat(*this, 3, deviation);
  }

 private:
  int8_t mode_;
  bool always_;
  float v_[3] = {};
};

/// Compares two angles by their signed difference wrapped into (-pi, pi].
class AGMathComparisonAngleNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  // Inputs 0 and 1 are the angles in radians; input 2 is a tolerance that only operator 3 reads.
  // With no start flag in the record, the node always evaluates at start.
  AGMathComparisonAngleNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 4), operator_(Read<int8_t>(data, 12)) {
    for (uint32_t i = 0; i < 3; ++i) BindFloatInput(i, &v_[i], Read<float>(data, 4 * i));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    // Both angles are first brought into a single turn, so their difference is less than about one
    // turn in size and one correction below is enough. For 0.1 and 6.2 the difference is -6.1, and
    // adding a turn gives about 0.183, the short way round.
    float d = mathnodes::WrapPositive(v_[0]) - mathnodes::WrapPositive(v_[1]);
    // Exactly pi is left alone while exactly -pi becomes pi, so half a turn has one sign whichever
    // angle is larger.
    if (d > mathnodes::kPi) d -= mathnodes::kTwoPi;
    else if (d <= -mathnodes::kPi) d += mathnodes::kTwoPi;
    bool result = false;
    // These codes are not those of MathComparisonBase: 3 means within the tolerance here, not less
    // than or equal.
    switch (operator_) {
      case 0: result = d < 0.0f; break;
      case 1: result = d > 0.0f; break;
      case 2: result = d == 0.0f; break;
      case 3: result = std::fabs(d) < v_[2]; break;
      default: break;
    }
    SendComparison(*this, result);
    SendFloat(*this, 3, d);
  }

 private:
  int8_t operator_;
  float v_[3] = {};
};

/// A two-threshold switch: goes high above the upper threshold, low below the lower one.
class AGMathHysteresis final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  // Input 0 is the value, input 1 the upper threshold and input 2 the lower one.
  AGMathHysteresis(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 3) {
    for (uint32_t i = 0; i < 3; ++i) BindFloatInput(i, &v_[i], Read<float>(data, 4 * i));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    const float value = v_[0];
    // The first activation only settles the state and sends nothing. A value between the
    // thresholds counts as low. With upper 10 and lower 5, the values 7, 11, 7, 4 give: low
    // silently, then true and output 1, then nothing, then false and output 2.
    if (state_ == kUndecided) {
      state_ = value > v_[1] ? kHigh : kLow;
    } else if (state_ == kLow && value > v_[1]) {
      // The state changes before the outputs fire, so an activation reached through them would
      // already see the new state and not repeat the transition.
      state_ = kHigh;
      nodes::SendBool(*this, 0, true);
      nodes::Signal(*this, 1);
    } else if (state_ == kHigh && value < v_[2]) {
      state_ = kLow;
      nodes::SendBool(*this, 0, false);
      nodes::Signal(*this, 2);
    }
  }

 private:
  // Holds only until the first activation; no later step returns to it.
  static constexpr int32_t kUndecided = 0;
  static constexpr int32_t kHigh = 1;
  static constexpr int32_t kLow = -1;
  float v_[3] = {};
  int32_t state_ = kUndecided;
};

/// Euler angles that turn the forward axis (-Y) to a direction, with a roll.
class AGMathDirToRotation final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  AGMathDirToRotation(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindVectorInput(0, direction_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
    BindFloatInput(1, &roll_, Read<float>(data, 12));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    Vector3 d = {direction_[0], direction_[1], direction_[2], 0.0f};
    // A direction of almost no length has no heading or pitch, so nothing is sent and no angles
    // are made up.
    if (d.IsNearZero()) return;
    d.NormalizeOrZero();
    Matrix m;
    m.SetIdentity();
    // Roll comes first because the forward axis lies on Y: turning about Y leaves that axis in
    // place, and pitch and heading then aim it. Changing the order of the three rotations would
    // change the result.
    m.RotateY(Sin(roll_), Cos(roll_));
    if (d.z != 0.0f) {
      // The angle comes from the height against the horizontal length: a direction of (0, 0, 1)
      // gives -pi / 2. When z is 0 the pitch would be 0, so the rotation is skipped.
      const float pitch = std::atan2(-d.z, std::sqrt(d.x * d.x + d.y * d.y));
      m.RotateX(Sin(pitch), Cos(pitch));
    }
    // A direction straight up or down has no heading, so none is applied.
    if (d.x != 0.0f || d.y != 0.0f) {
      // Measured from -Y, so (0, -1, 0) gives 0 and (1, 0, 0) gives pi / 2.
      const float heading = std::atan2(d.x, -d.y);
      m.RotateZ(Sin(heading), Cos(heading));
    }
    Euler angles;
    angles.FromMatrix(m);
    const float out[3] = {angles.x, angles.y, angles.z};
    FireVectorOutput(0, out);
  }

 private:
  float direction_[3] = {};
  float roll_ = 0.0f;
};

/// The forward axis (-Y) turned by Euler angles; a 0 on its second output.
class AGMathRotationToDir final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGMathRotationToDir(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 2) {
    BindVectorInput(0, angles_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    Matrix m;
    m.FromEuler(Euler{angles_[0], angles_[1], angles_[2], kEulerOrderDefault});
    // Uses the same forward axis as AGMathDirToRotation, so the two must change together. Angles
    // of zero give (0, -1, 0).
    const Vector3 forward = TransformVector(Vector3{0.0f, -1.0f, 0.0f, 0.0f}, m);
    const float out[3] = {forward.x, forward.y, forward.z};
    FireVectorOutput(0, out);
    SendFloat(*this, 1, 0.0f);
  }

 private:
  float angles_[3] = {};
};

/// A debug parabola: the debug-draw service of this build draws nothing, so the node keeps
/// its ports and draws nothing either.
class AGMathDrawParabola final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 76;
  AGMathDrawParabola(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 1) {
    BindSignalInput(0);
    BindSignalInput(1);
    for (uint32_t i = 0; i < 4; ++i) {
      float* v = vectors_[i];
      // The four vectors follow one another from byte 8 to byte 55; the rest of the record is not
      // read here.
      BindVectorInput(2 + i, v, Read<float>(data, 8 + 12 * i), Read<float>(data, 12 + 12 * i),
                      Read<float>(data, 16 + 12 * i));
    }
  }
  void Activate(uint32_t, uintptr_t) override {}

 private:
  float vectors_[4][3] = {};
};

/// A spring-mass-damper follower of a float or vector target, stepped every frame.
class AGMathSpringMassDamper final : public ActionGraphNode {
 public:
  // Three floats and the start flag. Reset value and target have no default in the record; they
  // come only through their inputs.
  static constexpr uint32_t kDataBytes = 13;
  // One thirtieth of a second, the step length for a frame multiplier of 1.
  static constexpr float kSecondsPerFrameStep = 0.033333335f;
  AGMathSpringMassDamper(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 1), startAtCreation_(Flag(data, 12)) {
    BindVariantInput(0, &reset_);
    BindVariantInput(1, &target_);
    BindSignalInput(2);
    BindSignalInput(3);
    BindFloatInput(4, &mass_, Read<float>(data, 0));
    BindFloatInput(5, &frequency_, Read<float>(data, 4));
    BindFloatInput(6, &damping_, Read<float>(data, 8));
  }
  // position_ is a value the node keeps for itself and may hold a counted string taken from
  // reset_, so it has to be released with the node.
  ~AGMathSpringMassDamper() override { position_.Release(); }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      // The start only puts the follower at its reset value; the first output comes from the first
      // update that steps.
      Reset();
      if (startAtCreation_) StartUpdates();
    } else if (reason == kActivateInputWritten) {
      // The order matters when several inputs are written together: the reset is done first, and a
      // stop overrides a start.
      if (Written(*this, 0)) Reset();
      if (Written(*this, 2)) StartUpdates();
      if (Written(*this, 3)) StopUpdates();
    } else if (reason == kActivateUpdate) {
      Step();
    }
  }

 private:
  void Reset() {
    // Velocity is cleared along with the position, so the follower sets off from rest and does not
    // carry on with its old motion.
    for (float& v : velocity_) v = 0.0f;
    position_.Assign(reset_);
  }
  void Step() {
    // The reset value, not the target, decides whether one float or three components are
    // simulated.
    const uint32_t kind = reset_.kind;
    // Any other kind, or a mass that is zero, negative or NaN, skips the frame without sending.
    // The mass test also protects the division below.
    if ((kind != AGValue::kFloat && kind != AGValue::kVector) || !(mass_ > 0.0f)) return;
    const uint32_t lanes = kind == AGValue::kFloat ? 1 : 3;
    const float dt = nodes::FrameMultiplier(false) * kSecondsPerFrameStep;
    const float w = frequency_;
    for (uint32_t i = 0; i < lanes; ++i) {
      // If the stored position is of another kind than the reset value, its contents mean nothing
      // here and the motion starts from 0.
      const float x = position_.kind == kind ? position_.AsFloat(i) : 0.0f;
      const float t = target_.AsFloat(i);
      // Damping force plus spring force, divided by mass. With mass 1, a damping of 1 is critical:
      // it settles without overshoot in the continuous equation. Larger masses need more damping
      // for the same effect.
      const float a = (-(damping_ * 2.0f * w) * velocity_[i] - w * w * (x - t)) / mass_;
      // Velocity is advanced first and the new one moves the position. From rest at 0 with target
      // 1, frequency 2, damping 1, mass 1 and a step of 1/30, a is 4, the velocity becomes 0.133
      // and the position about 0.0067.
      velocity_[i] += a * dt;
      next_[i] = x + velocity_[i] * dt + 0.5f * a * dt * dt;
    }
    // A string held from an earlier reset value must be let go before the value is turned into a
    // number.
    AssignCounted(position_.string, nullptr);
    position_.kind = kind;
    // The lanes beyond the active ones are set to 0, so a float leaves no old vector components
    // behind.
    for (uint32_t i = 0; i < 3; ++i) position_.SetFloat(i, i < lanes ? next_[i] : 0.0f);
    nodes::SendValue(*this, 0, position_);
  }

  bool startAtCreation_;
  AGValue reset_;
  AGValue target_;
  float mass_ = 0.0f;
  float frequency_ = 0.0f;
  float damping_ = 0.0f;
  AGValue position_;
  float velocity_[3] = {};
  // Working space for Step; nothing in it is carried to the next frame.
  float next_[3] = {};
};

/// What the vector nodes share: up to two vector-or-float inputs under the start rule.
class VectorNodeBase : public ActionGraphNode {
 protected:
  // The start mask should have a bit for each input that may trigger the node at start, such as
  // 0x7 for three inputs.
  VectorNodeBase(ActionGraphInstance& graph, int32_t typeId, uint32_t inputs, uint32_t outputs, bool atStart,
                 uint32_t startMask)
      : ActionGraphNode(graph, typeId, inputs, outputs), atStart_(atStart), startMask_(startMask) {}
  // The namespace must be named: inside the class, Evaluates finds this one-argument member first
  // and hides the free function.
  bool Evaluates(uint32_t reason) const { return mathnodes::Evaluates(*this, reason, atStart_, startMask_); }

  // Derived classes bind these to their ports as whole vectors or as separate floats, so their
  // meaning depends on the node.
  float a_[3] = {};
  float b_[3] = {};

 private:
  bool atStart_;
  uint32_t startMask_;
};

namespace mathnodes {
// The vector formulas: dot and length add the last two products first.
inline float Dot(const float* a, const float* b) { return a[0] * b[0] + (a[1] * b[1] + a[2] * b[2]); }
// The components are squared on the way, so one above about 1.8e19 overflows and gives an infinite
// length.
inline float Magnitude(const float* v) { return std::sqrt(Dot(v, v)); }
}  // namespace mathnodes

/// Three floats make a vector.
class AGToVecNode final : public VectorNodeBase {
 public:
  static constexpr uint32_t kDataBytes = 13;
  AGToVecNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : VectorNodeBase(graph, typeId, 3, 1, Flag(data, 12), 0x7) {
    for (uint32_t i = 0; i < 3; ++i) BindFloatInput(i, &a_[i], Read<float>(data, 4 * i));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // A write to any one component sends the whole vector, with the other two at their latest
    // values.
    if (Evaluates(reason)) FireVectorOutput(0, a_);
  }
};

/// A vector's three floats, x first.
class AGFromVecNode final : public VectorNodeBase {
 public:
  static constexpr uint32_t kDataBytes = 13;
  AGFromVecNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : VectorNodeBase(graph, typeId, 1, 3, Flag(data, 12), 0x1) {
    BindVectorInput(0, a_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Evaluates(reason)) return;
    // The outputs fire one after another, so whatever the x output sets off may run before y and z
    // are sent.
    for (uint32_t i = 0; i < 3; ++i) SendFloat(*this, i, a_[i]);
  }
};

/// Two vectors in, one vector or float out by an operation.
class VectorPairNode : public VectorNodeBase {
 public:
  static constexpr uint32_t kDataBytes = 25;
  enum Operation { kAdd, kSubtract, kDot, kCross };
  // The operation comes from the derived class, not from the record, so all four nodes share one
  // layout: two vectors and the start flag at byte 24.
  VectorPairNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, Operation operation)
      : VectorNodeBase(graph, typeId, 2, 1, Flag(data, 24), 0x3), operation_(operation) {
    mathnodes::ReadVector(data, 0, a_);
    mathnodes::ReadVector(data, 12, b_);
    // The arrays already hold the record's values and serve both as storage and as the defaults
    // passed in.
    BindVectorInput(0, a_, a_[0], a_[1], a_[2]);
    BindVectorInput(1, b_, b_[0], b_[1], b_[2]);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Evaluates(reason)) return;
    float out[3] = {};
    switch (operation_) {
      case kAdd:
        for (int i = 0; i < 3; ++i) out[i] = a_[i] + b_[i];
        break;
      case kSubtract:
        // Input 1 is taken from input 0, so the order of the inputs matters.
        for (int i = 0; i < 3; ++i) out[i] = a_[i] - b_[i];
        break;
      case kCross:
        // Right-handed order: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). Swapping the inputs flips
        // the sign.
        out[0] = a_[1] * b_[2] - a_[2] * b_[1];
        out[1] = a_[2] * b_[0] - a_[0] * b_[2];
        out[2] = a_[0] * b_[1] - a_[1] * b_[0];
        break;
      case kDot:
        SendFloat(*this, 0, mathnodes::Dot(a_, b_));
        // Returns early because the dot product has already gone out as a float; falling through
        // would also fire a zero vector on the same output.
        return;
    }
    FireVectorOutput(0, out);
  }

 private:
  Operation operation_;
};

// Supplies the same three-argument constructor as the other registered nodes, which VectorPairNode
// lacks, and fixes the operation.
class AGAddVecNode final : public VectorPairNode {
 public:
  AGAddVecNode(ActionGraphInstance& g, int32_t t, const uint8_t* d) : VectorPairNode(g, t, d, kAdd) {}
};
class AGSubtractVecNode final : public VectorPairNode {
 public:
  AGSubtractVecNode(ActionGraphInstance& g, int32_t t, const uint8_t* d) : VectorPairNode(g, t, d, kSubtract) {}
};
class AGDotProductNode final : public VectorPairNode {
 public:
  AGDotProductNode(ActionGraphInstance& g, int32_t t, const uint8_t* d) : VectorPairNode(g, t, d, kDot) {}
};
class AGCrossProductNode final : public VectorPairNode {
 public:
  AGCrossProductNode(ActionGraphInstance& g, int32_t t, const uint8_t* d) : VectorPairNode(g, t, d, kCross) {}
};

/// A vector times a float.
class AGScaleVecNode final : public VectorNodeBase {
 public:
  static constexpr uint32_t kDataBytes = 17;
  AGScaleVecNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : VectorNodeBase(graph, typeId, 2, 1, Flag(data, 16), 0x3) {
    BindVectorInput(0, a_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
    // The factor is a single float kept in the first element of b_; the other two elements take no
    // part.
    BindFloatInput(1, &b_[0], Read<float>(data, 12));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Evaluates(reason)) return;
    const float out[3] = {a_[0] * b_[0], a_[1] * b_[0], a_[2] * b_[0]};
    FireVectorOutput(0, out);
  }
};

/// A vector's length; or its length, then the vector scaled by the engine's fast
/// reciprocal square root (unchanged when it cannot be normalised).
class VectorLengthNode : public VectorNodeBase {
 public:
  static constexpr uint32_t kDataBytes = 13;
  // The flag also decides the ports: without it the length is output 0, with it the vector is
  // output 0 and the length moves to output 1.
  VectorLengthNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, bool normalize)
      : VectorNodeBase(graph, typeId, 1, normalize ? 2 : 1, Flag(data, 12), 0x1), normalize_(normalize) {
    BindVectorInput(0, a_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Evaluates(reason)) return;
    const float length = mathnodes::Magnitude(a_);
    if (!normalize_) {
      SendFloat(*this, 0, length);
      return;
    }
    // The length is that of the input vector and goes out before the scaled one: (3, 0, 4) sends
    // 5, then about (0.6, 0, 0.8).
    SendFloat(*this, 1, length);
    Vector3 v = {a_[0], a_[1], a_[2], 0.0f};
    if (v.IsNormalizable()) v.Normalize();
    const float out[3] = {v.x, v.y, v.z};
    FireVectorOutput(0, out);
  }

 private:
  bool normalize_;
};

class AGMagnitudeVecNode final : public VectorLengthNode {
 public:
  AGMagnitudeVecNode(ActionGraphInstance& g, int32_t t, const uint8_t* d) : VectorLengthNode(g, t, d, false) {}
};
class AGNormalizeVecNode final : public VectorLengthNode {
 public:
  AGNormalizeVecNode(ActionGraphInstance& g, int32_t t, const uint8_t* d) : VectorLengthNode(g, t, d, true) {}
};

/// Sends a fixed vector on its signal (and at start when asked).
class AGSetVecNode final : public VectorNodeBase {
 public:
  static constexpr uint32_t kDataBytes = 13;
  AGSetVecNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : VectorNodeBase(graph, typeId, 2, 1, Flag(data, 12), 0x1) {
    BindSignalInput(0);
    BindVectorInput(1, a_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // Needed because Evaluates accepts a write to any input; without it, a new vector on input 1
    // would be sent at once and not wait for the signal.
    if (reason == kActivateInputWritten && !Written(*this, 0)) return;
    if (Evaluates(reason)) FireVectorOutput(0, a_);
  }
};

namespace mathnodes {

using nodes::Add;

// Filling this array calls Add for each listed class during static initialisation, pairing it with
// its type id. A new node class needs an entry here, and an id must stay with its class, since the
// record layout depends on the class.
const int32_t kRegistered[] = {
    Add<AGMathSetNode>(235),          Add<AGMathSetIntNode>(236),        Add<AGMathSetBitFlags>(234),
    Add<AGMathAbsNode>(217),          Add<AGMathSqrtNode>(218),          Add<AGMathArithmeticNode>(219),
    Add<AGMathTrigNode>(237),         Add<AGMathClampNode>(221),         Add<AGMathComparisonNode>(224),
    Add<AGMathIntComparisonNode>(223), Add<AGMathComparisonInRangeNode>(225), Add<AGMathComparisonAngleNode>(222),
    Add<AGMathHysteresis>(226),       Add<AGMathDirToRotation>(227),     Add<AGMathRotationToDir>(233),
    Add<AGMathDrawParabola>(52),      Add<AGMathSpringMassDamper>(239),  Add<AGToVecNode>(541),
    Add<AGFromVecNode>(542),          Add<AGAddVecNode>(533),            Add<AGSubtractVecNode>(540),
    Add<AGScaleVecNode>(538),         Add<AGDotProductNode>(535),        Add<AGCrossProductNode>(534),
    Add<AGMagnitudeVecNode>(536),     Add<AGNormalizeVecNode>(537),      Add<AGSetVecNode>(539),
};

}  // namespace mathnodes

}  // namespace zyn
