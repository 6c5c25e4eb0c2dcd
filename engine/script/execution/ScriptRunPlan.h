#pragma once
// The handler the interpreter runs each instruction word of a method with, chosen once per
// method instead of at every dispatch: the word's own opcode, or a handler doing a common
// run of instructions starting there at once. The plan has one entry per code word (same
// indexing as the code), so a branch landing inside a run finds that word's own handler.
// Words above the last opcode are counted and skipped; extra words get no handler. Entries
// hold the addresses the interpreter gives for the handler numbers below, so a dispatch
// jumps straight to its entry's handler.
//
//   RunPlanEntry* plan = zyn::RunPlanOf(method, handlers);  // plan[i].handler: word i's
//
// The plan also counts the words the interpreter runs, by straight-line block rather than by
// word: a block starts at the code's first word, at every branch or fork target, after a
// branch and after every word that may call out of the interpreter, leave it or suspend the
// frame (and a wait, which runs again when resumed, is a block of its own). Such words end
// their blocks, so whoever looks at the counts (a native, say) finds every block entered
// so far run to its end, and a frame only stops or resumes at a block's edge. A block's
// first word gets the handler kBlockEntry, which adds one to the block's entry count and
// goes on to the word's own handler (a word ending a block does the same for the next one
// itself); ExecutionCounts() adds each block's entries times its words to the per-opcode
// table. Runs never reach past the end of their block.
//
// Runs chain one-word instructions after their first (a literal's extra word excepted), so
// a plan only looks at words of the code; it depends on the opcodes alone, which linking
// never changes. Plans are made at the first run of a method and forgotten with its type's
// records (their counts kept).

#include <cstdint>

#include "engine/script/types/ScriptRecords.h"

namespace zyn {

class ScriptType;

/// The opcodes the runs are made of.
namespace run_opcode {
inline constexpr uint32_t kLiteral = 2;
inline constexpr uint32_t kIntConstant = 3;
inline constexpr uint32_t kFloatLiteral = 5;
inline constexpr uint32_t kLocalWord = 8;
inline constexpr uint32_t kLocalAddress = 9;
inline constexpr uint32_t kStoreWord = 47;
inline constexpr uint32_t kIntAdd = 62;
inline constexpr uint32_t kIntSubtract = 63;
inline constexpr uint32_t kIntMultiply = 64;
inline constexpr uint32_t kIntLess = 67;
inline constexpr uint32_t kFloatAdd = 72;
inline constexpr uint32_t kFloatMultiply = 74;
inline constexpr uint32_t kBitXor = 86;
inline constexpr uint32_t kIntToFloat = 92;
inline constexpr uint32_t kJump = 99;
inline constexpr uint32_t kJumpIfFalse = 100;
}  // namespace run_opcode

namespace run_handler {
/// 0..127: the opcode's own handler.
inline constexpr uint32_t kSkip = 128;
inline constexpr uint32_t kLiteralFloatAdd = 129;       // lit c; fadd
inline constexpr uint32_t kLiteralFloatMultiply = 130;  // lit c; fmul
/// int c; op, with op iadd, isub, imul or bxor (0..3), then an add of the value below when
/// the tail has kTailAdd and a word store when it has kTailStore: kConstantOp + 4 * op + tail.
inline constexpr uint32_t kConstantOp = 131;
inline constexpr uint32_t kTailAdd = 1;
inline constexpr uint32_t kTailStore = 2;
inline constexpr uint32_t kLocalLoopTest = 147;  // local.w a; int c; ilt; jumpf t
inline constexpr uint32_t kLocalThenLocal = 148;      // local.w a; local.w b
inline constexpr uint32_t kLocalThenTwoLocals = 149;  // local.w a; local.w b; local.w c
inline constexpr uint32_t kLocalToFloat = 150;  // local.w a; i2f
inline constexpr uint32_t kLocalStep = 151;     // local.addr a; local.w b; int c; iadd; store.w
inline constexpr uint32_t kAddressThenLocal = 152;      // local.addr a; local.w b
inline constexpr uint32_t kAddressThenTwoLocals = 153;  // local.addr a; local.w b; local.w c
inline constexpr uint32_t kIntAddStore = 154;    // iadd; store.w
inline constexpr uint32_t kFloatAddStore = 155;  // fadd; store.w
inline constexpr uint32_t kJumpToLoopTest = 156;  // jump t, where t starts a kLocalLoopTest
inline constexpr uint32_t kLocalToFloatAdd = 157;       // local.w a; i2f; fadd
inline constexpr uint32_t kLocalToFloatAddStore = 158;  // local.w a; i2f; fadd; store.w
inline constexpr uint32_t kLocalConstantAdd = 159;      // local.w a; int c; iadd
inline constexpr uint32_t kLocalConstantSubtract = 160;    // local.w a; int c; isub
inline constexpr uint32_t kAddressLocalConstantAdd = 161;  // local.addr a; local.w b; int c; iadd
inline constexpr uint32_t kAddressLocalConstantSubtract = 162;  // local.addr a; local.w b; int c; isub
inline constexpr uint32_t kLocalLocalStore = 163;            // local.w a; local.w b; store.w
inline constexpr uint32_t kLocalTwoLocalsAddStore = 164;     // local.w a; local.w b; local.w c; iadd; store.w
inline constexpr uint32_t kAddressLocalLiteralAdd = 165;       // local.addr a; local.w b; lit c; fadd
inline constexpr uint32_t kAddressLocalLiteralMultiply = 166;  // local.addr a; local.w b; lit c; fmul
/// local.addr a; local.w b; local.w c; int k; imul; iadd: an accumulation b + c * k.
inline constexpr uint32_t kAddressTwoLocalsConstantMultiplyAdd = 167;
inline constexpr uint32_t kBlockEntry = 168;  // a block's first word: counts the block, then its own
inline constexpr uint32_t kCount = 169;
}  // namespace run_handler

/// A code word's plan entry: the handler a dispatch runs it with (kBlockEntry for a block's
/// first word) and, for a block's first word, its own handler, how many times the block was
/// entered since its words were last added to the counts, and those words by opcode.
struct RunPlanEntry {
  const void* handler;
  const void* blockHandler;
  uint32_t entries;
  uint32_t firstCount;  // the plan's counts [firstCount, endCount)
  uint32_t endCount;
};

/// The plan of a script method's code (made now if it has none), its entries taken from
/// `handlers` (kCount addresses by handler number; the interpreter's, always the same).
RunPlanEntry* RunPlanOf(const MethodRecord& method, const void* const* handlers);
/// Forgets the plans of `type`'s methods (its records go away), keeping what they counted.
void ForgetRunPlans(const ScriptType& type);
/// How many words of each opcode (256 counters) the interpreter has run: every block's
/// entries are added in (and cleared) first.
const uint32_t* ExecutionCounts();

}  // namespace zyn
