#pragma once
// The stack interpreter of a layer's animation programs. Programs are data of the object's
// animation set and are untrusted: every push, call, branch, native and program index is
// checked and each run has an instruction budget; a breach ends the run (the layer then stops
// the program) instead of touching memory outside the interpreter.
//
//   zyn::AnimProgramVM vm(&layer);
//   if (!vm.Call(program, zyn::kAnimProgramTick)) ... the program broke a rule (vm.Breach())
//
// Instructions are 32-bit: opcode in the top 8 bits, a signed 24-bit operand below; branch
// targets are the next instruction plus the operand (in words).

#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

class AnimLayer;
class AnimTarget;
struct AnimChoiceEntry;

/// A program of the set's program table: its code and its length in words. Code words 0, 1
/// and 2 hold the word index of the Start, Tick and Stop entries.
struct AnimProgramRecord {
  Ptr32<const uint32_t> code;
  uint32_t codeWords;
};
static_assert(sizeof(AnimProgramRecord) == 8);

/// A row of the set's program table.
struct AnimProgramEntry {
  Ptr32<const AnimProgramRecord> program;
  uint32_t word;
};
static_assert(sizeof(AnimProgramEntry) == 8);

/// Entry points (their code word).
enum AnimProgramEntryPoint : uint32_t { kAnimProgramStart = 0, kAnimProgramTick = 1, kAnimProgramStop = 2 };

/// Opcodes.
enum AnimOpcode : uint8_t {
  kOpPop = 1,
  kOpPushWord = 2,
  kOpNegate = 71,
  kOpAdd = 72,
  kOpSubtract = 73,
  kOpMultiply = 74,
  kOpDivide = 75,
  kOpLess = 76,
  kOpLessEqual = 77,
  kOpEqual = 78,
  kOpNot = 80,
  kOpAnd = 81,
  kOpOr = 82,
  kOpFloatToInt = 90,
  kOpIntToFloat = 92,
  kOpJump = 99,
  kOpJumpIfFalse = 100,
  kOpCallNative = 101,
  kOpReturn = 123,
  kOpFirstSkipped = 124,   // this and above: skipped words
};

inline constexpr uint32_t kAnimProgramCells = 128;
inline constexpr uint32_t kAnimProgramFrames = 16;
/// Instructions one Start, Tick or Stop run may execute.
inline constexpr uint32_t kAnimProgramBudget = 20000;

/// Why a run was ended.
enum class AnimProgramBreach : uint8_t {
  kNone,
  kStackOverflow,
  kFrameOverflow,
  kOutsideCode,
  kBadEntry,
  kBadNative,
  kBadTarget,
  kBudget,
};
const char* AnimProgramBreachName(AnimProgramBreach breach);

/// What a program is building through the target natives.
struct AnimTargetBuilder {
  AnimTarget* target = nullptr;
  bool building = false;
  AnimChoiceEntry* choice = nullptr;   // owned until it is appended to the target
};

class AnimProgramVM {
 public:
  explicit AnimProgramVM(AnimLayer* layer);
  ~AnimProgramVM();
  AnimProgramVM(const AnimProgramVM&) = delete;
  AnimProgramVM& operator=(const AnimProgramVM&) = delete;

  /// Runs `program` from an entry point until its outermost return; false when the run broke a
  /// rule (Breach() says which; the interpreter is reset for the next run).
  bool Call(const AnimProgramRecord* program, uint32_t entry);

  void PushFloat(float value);
  void PushInt(int32_t value);
  void PushBool(bool value);
  /// The top cell; an empty frame gives the cell at its base and stays empty.
  uint32_t Pop();
  float PopFloat();
  int32_t PopInt();
  bool PopBool();
  /// Ends the current run with `breach` (natives use it for bad arguments).
  void Fail(AnimProgramBreach breach);

  AnimLayer* Layer() const { return layer_; }
  AnimProgramBreach Breach() const { return breach_; }
  uint32_t Depth() const { return depth_; }
  AnimTargetBuilder& Builder() { return builder_; }

 private:
  struct Frame {
    const AnimProgramRecord* program;
    uint32_t ip;
    uint32_t base;
  };
  void Run(uint32_t outerFrames);
  void Push(uint32_t cell);
  void Jump(int32_t operand);
  void Reset();

  const AnimProgramRecord* current_ = nullptr;
  uint32_t depth_ = 0;
  uint32_t ip_ = 0;
  uint32_t base_ = 0;
  uint32_t cells_[kAnimProgramCells] = {};
  Frame frames_[kAnimProgramFrames] = {};
  uint32_t frameCount_ = 0;
  AnimLayer* layer_;
  uint32_t budget_ = 0;
  AnimProgramBreach breach_ = AnimProgramBreach::kNone;
  AnimTargetBuilder builder_;
};

}  // namespace zyn
