/*
 * Interprets animation bytecode on a fixed array of 32-bit cells shared by nested calls. Call
 * checks the entry, saves the caller's state in a frame and opens a new stack window above the
 * caller's values; Run then fetches and executes words until the matching return or a breach.
 * Natives use the same push and pop methods and may report a breach through Fail. The first breach
 * ends every nested run, and the outermost Call then clears the state and returns false.
 */
#include "engine/anim/layered/program/AnimProgramVM.h"

#include <bit>
#include <cfloat>

#include "engine/anim/layered/program/AnimProgramNatives.h"
#include "engine/anim/layered/AnimTarget.h"
#include "engine/core/math/Truncate.h"

namespace zyn {

namespace {

constexpr uint32_t kOpcodeShift = 24;
constexpr uint32_t kOperandMask = 0x00FFFFFF;
constexpr uint32_t kOperandSign = 0x00800000;
// Code begins with three words holding the entry offsets, so the first instruction can be no
// earlier than word 3.
constexpr uint32_t kEntryWords = 3;
constexpr uint32_t kBoolMask = 0xFF;

int32_t Operand(uint32_t word) {
  const uint32_t low = word & kOperandMask;
  // Extends the 24-bit sign: 0xFFFFFF becomes 0x7FFFFF after the flip, and subtracting 0x800000
  // gives -1; 5 stays 5.
  return static_cast<int32_t>((low ^ kOperandSign) - kOperandSign);
}

// A zero divisor gives a finite result instead of infinity or NaN: 5/0 is FLT_MAX, -5/0 is
// -FLT_MAX and 0/0 is 0.
float Divide(float a, float b) {
  if (b != 0.0f) return a / b;
  if (a < 0.0f) return -FLT_MAX;
  return a > 0.0f ? FLT_MAX : 0.0f;
}

}  // namespace

const char* AnimProgramBreachName(AnimProgramBreach breach) {
  switch (breach) {
    case AnimProgramBreach::kNone:
      return "none";
    case AnimProgramBreach::kStackOverflow:
      return "value stack overflow";
    case AnimProgramBreach::kFrameOverflow:
      return "call frame overflow";
    case AnimProgramBreach::kOutsideCode:
      return "jump or fall outside its code";
    case AnimProgramBreach::kBadEntry:
      return "entry point outside its code";
    case AnimProgramBreach::kBadNative:
      return "no such native";
    case AnimProgramBreach::kBadTarget:
      return "no such target";
    case AnimProgramBreach::kBudget:
      return "instruction budget spent";
  }
  return "unknown";
}

AnimProgramVM::AnimProgramVM(AnimLayer* layer) : layer_(layer) {}

// A choice that was opened but never handed to a target still belongs to the builder.
AnimProgramVM::~AnimProgramVM() { FreeChoiceEntry(builder_.choice); }

// The breach is left in place on purpose of the caller: RunEntry reads it for the log after Call
// has already reset the rest.
void AnimProgramVM::Reset() {
  current_ = nullptr;
  depth_ = 0;
  ip_ = 0;
  base_ = 0;
  frameCount_ = 0;
  builder_.building = false;
  builder_.target = nullptr;
  FreeChoiceEntry(builder_.choice);
  builder_.choice = nullptr;
}

void AnimProgramVM::Fail(AnimProgramBreach breach) {
  // The first breach wins, so later failures in the same run do not hide the cause.
  if (breach_ == AnimProgramBreach::kNone) breach_ = breach;
}

void AnimProgramVM::Push(uint32_t cell) {
  // Depth counts from the current window's base, so the limit applies to all nested windows
  // together. An overflowing value is dropped.
  if (base_ + depth_ >= kAnimProgramCells) {
    Fail(AnimProgramBreach::kStackOverflow);
    return;
  }
  cells_[base_ + depth_++] = cell;
}

void AnimProgramVM::PushFloat(float value) { Push(std::bit_cast<uint32_t>(value)); }
void AnimProgramVM::PushInt(int32_t value) { Push(static_cast<uint32_t>(value)); }
void AnimProgramVM::PushBool(bool value) { Push(value ? 1u : 0u); }

uint32_t AnimProgramVM::Pop() {
  // Popping an empty window is no breach: depth stays 0 and the cell at the base is returned, so a
  // callee cannot remove its caller's values.
  if (depth_ == 0) return base_ < kAnimProgramCells ? cells_[base_] : 0;
  return cells_[base_ + --depth_];
}

float AnimProgramVM::PopFloat() { return std::bit_cast<float>(Pop()); }
int32_t AnimProgramVM::PopInt() { return static_cast<int32_t>(Pop()); }
// Only the low byte counts, so 0x100 reads as false, and so does the float 1.0, whose bits are
// 0x3F800000.
bool AnimProgramVM::PopBool() { return (Pop() & kBoolMask) != 0; }

bool AnimProgramVM::Call(const AnimProgramRecord* program, uint32_t entry) {
  // A native may call back in here during a run. Such a nested call keeps the outer budget and
  // breach rather than starting afresh.
  const bool outermost = frameCount_ == 0;
  if (outermost) {
    breach_ = AnimProgramBreach::kNone;
    budget_ = kAnimProgramBudget;
  }
  if (frameCount_ >= kAnimProgramFrames) {
    Fail(AnimProgramBreach::kFrameOverflow);
  } else if (program == nullptr || entry >= kEntryWords || program->codeWords <= entry ||
             program->code.Get()[entry] < kEntryWords || program->code.Get()[entry] >= program->codeWords) {
    Fail(AnimProgramBreach::kBadEntry);
  } else {
    const uint32_t outer = frameCount_;
    frames_[frameCount_++] = {current_, ip_, base_};
    current_ = program;
    // The new window starts above the caller's live values: base 0 with depth 4 becomes base 4
    // with depth 0.
    base_ += depth_;
    depth_ = 0;
    ip_ = program->code.Get()[entry];
    Run(outer);
  }
  const bool good = breach_ == AnimProgramBreach::kNone;
  if (outermost && !good) Reset();
  return good;
}

void AnimProgramVM::Jump(int32_t operand) {
  // The instruction pointer is already past the jump word: at word 10, operand 2 leads to 13 and
  // -1 back to 10. The 64-bit sum cannot wrap before the range check.
  const int64_t target = static_cast<int64_t>(ip_) + operand;
  if (target < kEntryWords || target >= current_->codeWords) {
    Fail(AnimProgramBreach::kOutsideCode);
    return;
  }
  ip_ = static_cast<uint32_t>(target);
}

void AnimProgramVM::Run(uint32_t outerFrames) {
  while (breach_ == AnimProgramBreach::kNone) {
    // Each word executed costs one unit, skipped opcodes included, so a program that loops forever
    // still ends.
    if (budget_ == 0) {
      Fail(AnimProgramBreach::kBudget);
      return;
    }
    --budget_;
    if (ip_ >= current_->codeWords) {
      Fail(AnimProgramBreach::kOutsideCode);
      return;
    }
    const uint32_t word = current_->code.Get()[ip_++];
    const uint32_t opcode = word >> kOpcodeShift;
    switch (opcode) {
      case kOpPop:
        Pop();
        break;
      case kOpPushWord:
        // The literal sits in the next code word, which has to exist too.
        if (ip_ >= current_->codeWords) {
          Fail(AnimProgramBreach::kOutsideCode);
          return;
        }
        Push(current_->code.Get()[ip_++]);
        break;
      case kOpNegate:
        PushFloat(-PopFloat());
        break;
      case kOpAdd:
      case kOpSubtract:
      case kOpMultiply:
      case kOpDivide:
      case kOpLess:
      case kOpLessEqual:
      case kOpEqual: {
        // The right operand was pushed last and comes off first: pushing 7 then 3 and subtracting
        // gives 4.
        const float b = PopFloat();
        const float a = PopFloat();
        switch (opcode) {
          case kOpAdd: PushFloat(a + b); break;
          case kOpSubtract: PushFloat(a - b); break;
          case kOpMultiply: PushFloat(a * b); break;
          case kOpDivide: PushFloat(Divide(a, b)); break;
          case kOpLess: PushBool(a < b); break;
          case kOpLessEqual: PushBool(a <= b); break;
          default: PushBool(a == b); break;
        }
        break;
      }
      case kOpNot:
        PushBool(!PopBool());
        break;
      case kOpAnd:
      case kOpOr: {
        // Both values are popped before they are combined; popping inside the && or || could leave
        // one on the stack.
        const bool b = PopBool();
        const bool a = PopBool();
        PushBool(opcode == kOpAnd ? (a && b) : (a || b));
        break;
      }
      case kOpFloatToInt:
        PushInt(TruncateSaturated(PopFloat()));
        break;
      case kOpIntToFloat:
        PushFloat(static_cast<float>(PopInt()));
        break;
      case kOpJump:
        Jump(Operand(word));
        break;
      case kOpJumpIfFalse:
        // The condition is consumed whether or not the jump is taken.
        if (!PopBool()) Jump(Operand(word));
        break;
      case kOpCallNative: {
        // The function number is on top with the table number beneath it, so a program pushes the
        // table first.
        const uint32_t function = Pop();
        const AnimNativeTable table = AnimNatives(Pop());
        if (function >= table.count || table.functions[function] == nullptr) {
          Fail(AnimProgramBreach::kBadNative);
          return;
        }
        table.functions[function](*this);
        break;
      }
      case kOpReturn: {
        // The caller's frame comes back; what the callee left stays on top of it.
        const Frame& frame = frames_[--frameCount_];
        // A callee at base 4 that leaves 2 values has its top at 6; back at base 0, the caller
        // sees depth 6, its own 4 plus the 2 results.
        const uint32_t top = base_ + depth_;
        current_ = frame.program;
        ip_ = frame.ip;
        base_ = frame.base;
        depth_ = top - base_;
        // Stopping at the starting frame count returns control to the native that made a nested
        // call, before any of the outer program's code runs.
        if (frameCount_ == outerFrames) return;
        break;
      }
      default:
        break;   // other opcodes, and words of 124 and above, are skipped
    }
  }
}

}  // namespace zyn
