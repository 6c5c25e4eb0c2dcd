// Counter, random and noise nodes: a bounded up-down counter, the running average, minimum
// and maximum of the latest values, random numbers from the program's two shared generators
// (the 64-bit gameplay stream and the 32-bit linear congruential one), a weighted choice, a
// random subset of outputs, a random disc point and Perlin noise.

#include <cmath>
#include <limits>

#include "engine/core/log/Log.h"
#include "engine/core/random/Random.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

using nodes::Flag;
using nodes::Read;
using nodes::SendFloat;
using nodes::Written;

namespace counternodes {

/// Redraws of a node that must not repeat its last draw: a range that can give only one
/// answer would redraw for ever, so the last draw is used after this many.
constexpr int32_t kMostRedraws = 64;

}  // namespace counternodes

/// A float counter between a minimum and a maximum, stepped, wrapped or clamped.
class AGMathUpDownCounter final : public ActionGraphNode {
 public:
  // The last flag sits at +34, so 35 bytes cover every read. The wrap flag takes one byte at +28,
  // and the constructor reads nothing from +29 to +31.
  static constexpr uint32_t kDataBytes = 35;
  AGMathUpDownCounter(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 11, 4),
        hold_(Flag(data, 32)),
        sendAtStart_(Flag(data, 33)),
        sendAfterReset_(Flag(data, 34)) {
    // Binding happens in the constructor body, after the members' own zero initializers have run,
    // so those zeros can't overwrite anything a bind stores.
    BindFloatInput(0, &start_, Read<float>(data, 0));
    BindFloatInput(1, &minimum_, Read<float>(data, 4));
    BindFloatInput(2, &maximum_, Read<float>(data, 8));
    BindSignalInput(3);
    BindSignalInput(4);
    BindUnsignedInput(5, &upTimes_, Read<uint32_t>(data, 12));
    BindUnsignedInput(6, &downTimes_, Read<uint32_t>(data, 16));
    BindFloatInput(7, &add_, Read<float>(data, 20));
    BindFloatInput(8, &subtract_, Read<float>(data, 24));
    BindBoolInput(9, &wrap_, Flag(data, 28));
    BindSignalInput(10);
  }
  // A reset is handled before the steps, so a step written in the same activation counts from the
  // start value: with a start of 0, reset and input 3 together give 1. Inputs 0, 1, 2 and 9 have
  // no branch here, so a new start, limit or wrap setting shows only at the next step or reset.
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      value_ = start_;
      if (sendAtStart_) Send();
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 10)) {
      value_ = start_;
      if (sendAfterReset_) Send();
    }
    // Each step input in turn; holding at a limit ends the activation.
    if (Written(*this, 3) && !Steps(true, 1)) return;
    if (Written(*this, 4) && !Steps(false, 1)) return;
    // Writing the count is itself the trigger: 5 written here makes five steps at once.
    if (Written(*this, 5) && !Steps(true, upTimes_)) return;
    if (Written(*this, 6) && !Steps(false, downTimes_)) return;
    if (Written(*this, 7) && !AddAmount(true, add_)) return;
    if (Written(*this, 8)) AddAmount(false, subtract_);
  }

 private:
  // The exact float comparison works because clamping assigns the limit itself. A value that lies
  // beyond the limit isn't held.
  bool Held(bool up) const { return hold_ && value_ == (up ? maximum_ : minimum_); }
  // A step of one, `times` times; false when held.
  bool Steps(bool up, uint32_t times) {
    // Held is tested once, before the first step. A held counter sends nothing at all, not even
    // its unchanged value.
    if (Held(up)) return false;
    for (uint32_t i = 0; i < times; ++i) {
      if (up) {
        value_ += 1.0f;
        // Output 2 fires only when a step lands exactly on the limit. With a maximum of 10, 9
        // steps to 10 and fires; the next step makes 11, which becomes the minimum when wrapping
        // or 10 again when clamping, without firing. From 9.5 the step passes 10 and doesn't fire
        // either.
        if (value_ == maximum_) nodes::Signal(*this, 2);
        else if (value_ > maximum_) value_ = wrap_ != 0 ? minimum_ : maximum_;
      } else {
        value_ -= 1.0f;
        if (value_ == minimum_) nodes::Signal(*this, 2);
        else if (value_ < minimum_) value_ = wrap_ != 0 ? maximum_ : minimum_;
      }
    }
    // The value goes out once, after the whole run of steps, so any limit signals come before it.
    // A run of zero steps still sends.
    SendChanged();
    return true;
  }
  bool AddAmount(bool up, float amount) {
    if (Held(up)) return false;
    value_ += up ? amount : -amount;
    // This test comes before the value is brought back into range, since a wrapped value would no
    // longer show that a limit was passed. Unlike Steps, it fires on passing a limit as well as on
    // reaching it, and looks at both limits whatever the direction.
    if (value_ >= maximum_ || value_ <= minimum_) nodes::Signal(*this, 2);
    const float span = maximum_ - minimum_;
    // Wrapping keeps the overshoot, where Steps restarts exactly at the other limit. In a range of
    // 0 to 10, 8 plus 5 is 13, which wraps to 0 + 3 = 3; 2 minus 5 is -3, which wraps to 10 - 3 =
    // 7. Without wrapping the results are 10 and 0.
    if (value_ > maximum_) value_ = wrap_ != 0 ? minimum_ + std::fmod(value_ - maximum_, span) : maximum_;
    else if (value_ < minimum_) value_ = wrap_ != 0 ? maximum_ - std::fmod(minimum_ - value_, span) : minimum_;
    SendChanged();
    return true;
  }
  void Send() {
    SendFloat(*this, 0, value_);
    // Output 3 is the position within the range: 7 between 5 and 10 gives 0.4. Equal limits would
    // divide by zero, so they give 0.
    SendFloat(*this, 3, maximum_ == minimum_ ? 0.0f : (value_ - minimum_) / (maximum_ - minimum_));
  }
  // Signal 1 marks a step or an added amount. The start and reset paths call Send directly, so
  // they send values without it.
  void SendChanged() {
    Send();
    nodes::Signal(*this, 1);
  }

  bool hold_;
  bool sendAtStart_;
  bool sendAfterReset_;
  float start_ = 0.0f;
  float minimum_ = 0.0f;
  float maximum_ = 0.0f;
  uint32_t upTimes_ = 0;
  uint32_t downTimes_ = 0;
  float add_ = 0.0f;
  float subtract_ = 0.0f;
  uint8_t wrap_ = 0;
  // The running count, kept between activations. Only start, reset and the step methods change it.
  float value_ = 0.0f;
};

/// A random float in a range and its rounded integer, optionally never the same integer twice.
class AGMathRandomNumber final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 10;
  AGMathRandomNumber(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2), atStart_(Flag(data, 8)), noRepeat_(Flag(data, 9)) {
    BindSignalInput(0);
    BindFloatInput(1, &minimum_, Read<float>(data, 0));
    BindFloatInput(2, &maximum_, Read<float>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    // The start draw also sets last_, so with noRepeat_ the first signalled draw already avoids
    // the integer sent at start.
    if (!(reason == kActivateStart && atStart_) && !(reason == kActivateInputWritten && Written(*this, 0))) return;
    float x = 0.0f;
    int32_t n = 0;
    // Only the rounded integer is compared, so two different floats that round alike count as a
    // repeat. With a range of 1 to 1 every redraw gives 1 again, and the last of the 64 is sent.
    for (int32_t draw = 0; draw < counternodes::kMostRedraws; ++draw) {
      x = GlobalRandom().NextFloatInRange(minimum_, maximum_);
      n = Rounded(x);
      if (!noRepeat_ || n != last_) break;
    }
    last_ = n;
    SendFloat(*this, 0, x);
    nodes::SendInt(*this, 1, n);
  }

 private:
  // x + 0.5 truncated toward zero, saturated to 32 bits (NaN: 0).
  static int32_t Rounded(float x) {
    const float shifted = x + 0.5f;
    // NaN has to be caught first: it fails both limit tests below and would reach the cast, which
    // is undefined for it.
    if (!(shifted == shifted)) return 0;
    // As a float this limit is 2147483648, one more than the largest int32, so whatever passes the
    // test fits the cast.
    if (shifted >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    if (shifted <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(shifted);
  }

  bool atStart_;
  bool noRepeat_;
  float minimum_ = 0.0f;
  float maximum_ = 0.0f;
  // Starts at a value that ordinary ranges don't produce, so the first draw isn't taken for a
  // repeat.
  int32_t last_ = std::numeric_limits<int32_t>::max();
};

/// A weighted choice among N outputs by a roll of 0..100.
class AGRandomChanceNode final : public ActionGraphNode {
 public:
  // Covers the fixed part only. The weights follow from +12, and their length depends on the
  // count, so the constructor checks them separately.
  static constexpr uint32_t kDataBytes = 12;
  /// Inputs are the N weights and two more: the written-input mask tells 32 apart.
  static constexpr int32_t kMostChoices = 30;
  AGRandomChanceNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 0) {
    const int32_t count = Read<int32_t>(data, 0);
    // The range test must come first: a negative count cast to 64 bits would become a huge length.
    if (count < 0 || count > kMostChoices || !nodes::TailFits(graph, data + 12, uint64_t(count) * 4)) {
      Log("Action graph: a chance node with %d choices (at most %d, whole in its data) gets no ports", count,
          kMostChoices);
      return;
    }
    choices_ = static_cast<uint32_t>(count);
    // Inputs are the signal, the no-repeat flag and N weights. Outputs are the roll at 0, one for
    // each choice at 1 to N, the roll again at N + 1 for when nothing is picked, and the picked
    // number at N + 2.
    if (!ResizePorts(choices_ + 2, choices_ + 3)) return;
    BindSignalInput(0);
    BindBoolInput(1, &noRepeat_, Flag(data, 8));
    for (uint32_t i = 0; i < choices_; ++i) BindFloatInput(2 + i, &weights_[i], Read<float>(data, 12 + 4 * i));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0) || inputCount == 0) return;
    float roll = 0.0f;
    float sum = 0.0f;
    uint32_t picked = 0;
    for (int32_t draw = 0; draw < counternodes::kMostRedraws; ++draw) {
      roll = GlobalRandom().NextFloatInRange(0.0f, 100.0f);
      picked = 0;
      sum = 0.0f;
      // Weights are added up until the running sum reaches the roll. With weights 20 and 30, a
      // roll of 45 passes 20 and stops at 50, picking choice 2; a roll of 70 picks nothing.
      // Weights are thus percentages, and a total below 100 leaves a chance of no pick.
      for (uint32_t i = 0; i < choices_ && picked == 0; ++i) {
        sum += weights_[i];
        if (sum >= roll) picked = i + 1;
      }
      // A roll that picks nothing is accepted at once; only a repeated choice is rolled again.
      if (picked == 0 || noRepeat_ == 0 || static_cast<int32_t>(picked) != previous_) break;
    }
    if (picked == 0) {
      SendFloat(*this, choices_ + 1, roll);
      nodes::SendInt(*this, choices_ + 2, 0);
      // No pick clears the memory, so the next roll may give any choice, including the one before
      // this.
      previous_ = -1;
      return;
    }
    previous_ = static_cast<int32_t>(picked);
    // The chosen output carries the running sum up to and including its weight, not the weight
    // alone: 50 in the case of weights 20 and 30 with choice 2.
    SendFloat(*this, picked, sum);
    nodes::SendInt(*this, choices_ + 2, static_cast<int32_t>(picked));
    SendFloat(*this, 0, roll);
  }

 private:
  uint32_t choices_ = 0;
  uint8_t noRepeat_ = 0;
  int32_t previous_ = -1;
  float weights_[kMostChoices] = {};
};

/// Fires K distinct outputs of N, drawn from the gameplay stream.
class AGRandomTriggerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  static constexpr int32_t kMostOutputs = 16;
  AGRandomTriggerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 0), count_(Read<int32_t>(data, 0)) {
    // Beyond sixteen outputs the node does nothing, so it keeps none.
    if (count_ >= 0 && count_ <= kMostOutputs) ResizePorts(2, static_cast<uint32_t>(count_));
    BindSignalInput(0);
    BindUnsignedInput(1, &picks_, Read<uint32_t>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0) || count_ < 0 || count_ > kMostOutputs) return;
    const auto n = static_cast<uint32_t>(count_);
    // Asking for all outputs or more needs no draw. It also keeps the modulo below from reaching
    // zero, since i stays under n.
    if (picks_ >= n) {
      for (uint32_t o = 0; o < n; ++o) nodes::SendBool(*this, o, true);
      return;
    }
    // One bit for each output already fired in this activation, which keeps the picks distinct.
    uint32_t chosen = 0;
    for (uint32_t i = 0; i < picks_; ++i) {
      // The draw is a position among the outputs still free, so no redraw is needed. With four
      // outputs and output 1 taken, r = 1 skips output 0, passes over 1 and fires output 2.
      uint32_t r = GlobalRandom().Next() % (n - i);
      for (uint32_t o = 0; o < n; ++o) {
        if ((chosen & (1u << o)) != 0) continue;
        if (r-- == 0) {
          chosen |= 1u << o;
          nodes::SendBool(*this, o, true);
          break;
        }
      }
    }
  }

 private:
  int32_t count_;
  uint32_t picks_ = 0;
};

/// The average, minimum and maximum of the latest N values (float or int).
class AGMathAverageWithPrevValuesNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  /// The longest history taken from data (a larger count is refused, not allocated).
  static constexpr uint32_t kMostHistory = 65536;
  AGMathAverageWithPrevValuesNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3),
        mode_(Read<int32_t>(data, 8)),
        prefill_(Flag(data, 16)),
        prefillWord_(Read<uint32_t>(data, 20)) {
    const uint32_t length = Read<uint32_t>(data, 12);
    // An unknown mode leaves history_ null, which Activate tests before it uses length_ as a
    // divisor.
    if (mode_ != kFloatMode && mode_ != kIntMode) return;  // no value input, no history
    if (length == 0 || length > kMostHistory) {
      Log("Action graph: an average node asks for a history of %u values (1 to %u); it keeps none", length,
          kMostHistory);
      return;
    }
    length_ = length;
    history_ = new uint32_t[length_];
    for (uint32_t i = 0; i < length_; ++i) history_[i] = 0;
    BindInput(0, &input_, mode_ == kFloatMode ? AGValue::kFloat : AGValue::kInt);
    BindSignalInput(1);
    Prefill();
  }
  ~AGMathAverageWithPrevValuesNode() override { delete[] history_; }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || history_ == nullptr) return;
    // When a value and a reset arrive together, the statistics including that value go out first,
    // and then the history is dropped.
    if (Written(*this, 0)) {
      // The history is a ring: once full, each new value replaces the oldest. With a length of 4,
      // the fifth value goes to slot 0.
      history_[count_ % length_] = input_;
      ++count_;
      const uint32_t n = count_ < length_ ? count_ : length_;
      if (mode_ == kFloatMode) SendStatistics<float>(n, 3.4028235e38f, -3.4028235e38f, AGValue::kFloat);
      else SendStatistics<int32_t>(n, INT32_MAX, INT32_MIN, AGValue::kInt);
    }
    if (Written(*this, 1)) {
      // The old words may stay in place, because only the first count_ slots are read until the
      // ring fills again.
      count_ = 0;
      Prefill();
    }
  }

 private:
  static constexpr int32_t kFloatMode = 0;
  static constexpr int32_t kIntMode = 1;

  void Prefill() {
    if (!prefill_) return;
    for (uint32_t i = 0; i < length_; ++i) history_[i] = prefillWord_;
    // Prefilled slots count as real values. With a length of 4 filled with 10, a first value of 2
    // gives an average of (2 + 30) / 4 = 8.
    count_ = length_;
  }
  template <class T>
  void SendStatistics(uint32_t n, T lowest, T highest, uint32_t kind) {
    T sum = 0;
    T minimum = lowest;
    T maximum = highest;
    // Sum, minimum and maximum don't depend on age, so the ring is read from slot 0 without
    // finding its oldest entry.
    for (uint32_t i = 0; i < n; ++i) {
      T v;
      // The slots hold raw 32-bit words; copying the bytes reads one as a float or an int without
      // breaking the aliasing rules.
      memcpy(&v, &history_[i], sizeof v);
      if constexpr (sizeof(T) == 4 && std::numeric_limits<T>::is_integer) {
        sum = static_cast<T>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(v));  // wraps as 32-bit
      } else {
        sum += v;
      }
      if (v < minimum) minimum = v;
      if (v > maximum) maximum = v;
    }
    T average;
    // Widening to 64 bits keeps the division signed. Dividing an int32 by the unsigned n would
    // turn a negative sum into a large positive one. The result is cut toward zero: -7 over 2
    // gives -3.
    if constexpr (std::numeric_limits<T>::is_integer) average = static_cast<T>(static_cast<int64_t>(sum) / n);
    else average = sum / static_cast<T>(n);
    FireOutput(0, &average, kind);
    FireOutput(1, &minimum, kind);
    FireOutput(2, &maximum, kind);
  }

  int32_t mode_;
  bool prefill_;
  uint32_t prefillWord_;
  uint32_t length_ = 0;
  uint32_t* history_ = nullptr;
  uint32_t count_ = 0;
  // Holds raw bits; mode_ decides how they are read.
  uint32_t input_ = 0;  // the float or int word written
};

/// A random point on a disc from the linear congruential stream.
class Math_RandomStickPos final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  static constexpr float kTwoPi = 6.2831855f;
  static constexpr float kDrawRange = 32767.0f;
  Math_RandomStickPos(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 2), randomRadius_(Flag(data, 0)) {
    BindSignalInput(0);
    BindFloatInput(1, &radius_, Read<float>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && !(reason == kActivateInputWritten && Written(*this, 0))) return;
    const float angle = static_cast<float>(StepRandomLcg()) / kDrawRange * kTwoPi;
    // The angle is drawn first. A random radius takes a second number from the shared stream and
    // ignores radius_, so the flag changes how far each activation advances that stream.
    const float radius = randomRadius_ ? static_cast<float>(StepRandomLcg()) / kDrawRange : radius_;
    SendFloat(*this, 0, Cos(angle) * radius);
    SendFloat(*this, 1, Sin(angle) * radius);
  }

 private:
  bool randomRadius_;
  float radius_ = 0.0f;
};

namespace counternodes {

// Improved noise (Perlin 2002): the reference permutation, repeated.
constexpr uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps the index, so one copy of the table serves sums such as P(A + 1) that run past
// 255.
inline int P(int i) { return kPermutation[i & 255]; }
// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope at both ends, so neighbouring cells join
// smoothly.
inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
inline float Lerp(float t, float a, float b) { return a + t * (b - a); }
// The low four hash bits choose two of the three coordinates and their signs, which stands for a
// dot product with a gradient. A hash of 5 gives -x + z.
inline float Grad(int hash, float x, float y, float z) {
  const int h = hash & 15;
  const float u = h < 8 ? x : y;
  const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
  return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}
// The cell index along an axis: |trunc(c)| modulo 256 (NaN and huge values: cell 0).
inline int Cell(float c) {
  const float magnitude = std::fabs(c);
  // The bound keeps the cast within int. Floats this large have no fractional part, so Noise gives
  // 0 there in any cell.
  return magnitude < 16777216.0f ? static_cast<int>(magnitude) & 255 : 0;
}
inline float Fraction(float c) { return std::isfinite(c) ? c - std::floor(c) : 0.0f; }

float Noise(float x, float y, float z) {
  // The cells must be taken before x, y and z are overwritten with their fractions.
  const int X = Cell(x), Y = Cell(y), Z = Cell(z);
  x = Fraction(x);
  y = Fraction(y);
  z = Fraction(z);
  const float u = Fade(x), v = Fade(y), w = Fade(z);
  // Each corner's hash chains the table through X, then Y, then Z. AA is the corner at the cell's
  // origin, B moves one cell along x, the second letter B moves along y, and + 1 on the result
  // moves along z.
  const int A = P(X) + Y, AA = P(A) + Z, AB = P(A + 1) + Z;
  const int B = P(X + 1) + Y, BA = P(B) + Z, BB = P(B + 1) + Z;
  // Blends the eight corners along x, then y, then z. At a whole-number point such as (1, 2, 3)
  // all fractions and weights are 0, so only the origin corner counts and the result is 0.
  return Lerp(w,
              Lerp(v, Lerp(u, Grad(P(AA), x, y, z), Grad(P(BA), x - 1, y, z)),
                   Lerp(u, Grad(P(AB), x, y - 1, z), Grad(P(BB), x - 1, y - 1, z))),
              Lerp(v, Lerp(u, Grad(P(AA + 1), x, y, z - 1), Grad(P(BA + 1), x - 1, y, z - 1)),
                   Lerp(u, Grad(P(AB + 1), x, y - 1, z - 1), Grad(P(BB + 1), x - 1, y - 1, z - 1))));
}

}  // namespace counternodes

/// Perlin noise at a point.
class AGMathPerlinNoise final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGMathPerlinNoise(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1) {
    BindVectorInput(0, point_, Read<float>(data, 0), Read<float>(data, 4), Read<float>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart || reason == kActivateInputWritten)
      SendFloat(*this, 0, counternodes::Noise(point_[0], point_[1], point_[2]));
  }

 private:
  float point_[3] = {};
};

namespace counternodes {

using nodes::Add;

// The array exists for its initializers: building it calls Add once for each class with its type
// number.
const int32_t kRegistered[] = {
    Add<AGMathUpDownCounter>(238), Add<AGMathRandomNumber>(230), Add<AGRandomChanceNode>(229),
    Add<AGRandomTriggerNode>(232), Add<AGMathAverageWithPrevValuesNode>(220), Add<Math_RandomStickPos>(231),
    Add<AGMathPerlinNoise>(228),
};

}  // namespace counternodes

}  // namespace zyn
