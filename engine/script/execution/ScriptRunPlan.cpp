#include "engine/script/execution/ScriptRunPlan.h"

#include "engine/core/containers/Array.h"
#include "engine/core/containers/HashTable.h"
#include "engine/script/execution/ScriptOpcodeInfo.h"
#include "engine/script/types/ScriptType.h"

namespace zyn {
namespace {

constexpr uint32_t kNoOpcode = 0xFFFFFFFF;
constexpr uint32_t kCounterCount = 256;

// Words run by opcode, as far as blocks have been added in.
uint32_t gExecutionCounts[kCounterCount];

struct OpcodeCount {
  uint32_t opcode;
  uint32_t words;
};

// A method's plan: entries by code word, where its blocks start and their words by opcode.
struct Plan {
  Array<RunPlanEntry> entries;
  Array<uint32_t> blockStarts;
  Array<OpcodeCount> counts;
};

// Plans by method; the arrays come from the same heap as the table's nodes (which never move).
HashMap<const MethodRecord*, Plan>& Plans() {
  static auto* plans = new HashMap<const MethodRecord*, Plan>();
  return *plans;
}

// Adds a plan's block entries times their words to the counts.
void AddBlockCounts(Plan& plan) {
  for (uint32_t start : plan.blockStarts) {
    RunPlanEntry& block = plan.entries[start];
    if (block.entries == 0) continue;
    for (uint32_t i = block.firstCount; i < block.endCount; ++i)
      gExecutionCounts[plan.counts[i].opcode] += block.entries * plan.counts[i].words;
    block.entries = 0;
  }
}

// The plans asked for last, by method: every frame record the interpreter loads asks.
struct KnownPlan {
  const MethodRecord* method;
  RunPlanEntry* plan;
};
constexpr uint32_t kKnownPlans = 64;
KnownPlan gKnownPlans[kKnownPlans];

KnownPlan& KnownPlanSlot(const MethodRecord& method) {
  const auto address = reinterpret_cast<uintptr_t>(&method);
  return gKnownPlans[((address >> 2) ^ (address >> 9)) & (kKnownPlans - 1)];
}

// Whether a word may call out of the interpreter (a native, a nested run, the collector's
// allocations), leave it, suspend its frame or branch: the next word starts a block.
bool EndsBlock(uint32_t opcode) {
  constexpr uint32_t kMapsFirst = 35, kMapsLast = 45;          // map look-ups (may add)
  constexpr uint32_t kAssignsFirst = 49, kAssignsLast = 60;    // value assignments and copies
  constexpr uint32_t kFlowFirst = 99, kFlowLast = 119;         // branches, calls, starts, forks, waits, returns, states
  constexpr uint32_t kNew = 121, kSleep = 122, kAssignHolder = 127;
  return (opcode >= kMapsFirst && opcode <= kMapsLast) || (opcode >= kAssignsFirst && opcode <= kAssignsLast) ||
         (opcode >= kFlowFirst && opcode <= kFlowLast) || opcode == kNew || opcode == kSleep || opcode == kAssignHolder;
}
constexpr uint32_t kWait = 116;
constexpr uint32_t kForkFirst = 114, kForkLast = 115;

// The target of a branch or fork word at `at`, or `count` when it has none (or lies outside).
uint32_t TargetOf(const uint32_t* code, uint32_t count, uint32_t at) {
  const uint32_t opcode = code[at] >> 24;
  int64_t target;
  if (opcode == run_opcode::kJump || opcode == run_opcode::kJumpIfFalse) target = int64_t{at} + 1 + SignedOperand(code[at]);
  else if (opcode >= kForkFirst && opcode <= kForkLast) target = int64_t{at} + 1 + (code[at] & kOperandMask);
  else return count;
  return target >= 0 && target < count ? static_cast<uint32_t>(target) : count;
}

// Marks the first word of every block (one flag per code word, one more for the end).
void MarkBlockStarts(const uint32_t* code, uint32_t count, Array<uint8_t>& starts) {
  starts.Resize(count + 1, 0);
  starts[0] = 1;
  for (uint32_t at = 0; at < count; ++at) {
    const uint32_t opcode = code[at] >> 24;
    const uint32_t next = at + (TakesExtraWord(opcode) ? 2 : 1);
    if (opcode == kWait) starts[at] = 1;  // resumed there, so counted again there
    if (EndsBlock(opcode) && next <= count) starts[next] = 1;
    starts[TargetOf(code, count, at)] = 1;
    at = next - 1;
  }
}

// The code as runs see it: a run starting at `start` does not reach into another block.
class CodeView {
 public:
  CodeView(const uint32_t* code, uint32_t count, const uint8_t* blockStarts, uint32_t start)
      : code_(code), count_(count), blockStarts_(blockStarts), start_(start) {}
  CodeView From(uint32_t start) const { return CodeView(code_, count_, blockStarts_, start); }
  // The opcode of word `at`, or none past the end or in the next block.
  uint32_t Opcode(uint32_t at) const {
    return at < count_ && (at == start_ || blockStarts_[at] == 0) ? code_[at] >> 24 : kNoOpcode;
  }
  uint32_t Word(uint32_t at) const { return code_[at]; }
  uint32_t Count() const { return count_; }

 private:
  const uint32_t* code_;
  uint32_t count_;
  const uint8_t* blockStarts_;
  uint32_t start_;
};

uint32_t ConstantOpIndex(uint32_t opcode) {
  using namespace run_opcode;
  switch (opcode) {
    case kIntAdd: return 0;
    case kIntSubtract: return 1;
    case kIntMultiply: return 2;
    case kBitXor: return 3;
    default: return kNoOpcode;
  }
}

// The handler of the instruction at `at`: the longest run known to start there, else its own.
uint32_t HandlerAt(const CodeView& code, uint32_t at) {
  using namespace run_opcode;
  const uint32_t opcode = code.Opcode(at);
  const uint32_t next = code.Opcode(at + 1);
  switch (opcode) {
    case kLiteral:
    case kFloatLiteral: {
      const uint32_t after = code.Opcode(at + 2);
      if (after == kFloatAdd) return run_handler::kLiteralFloatAdd;
      if (after == kFloatMultiply) return run_handler::kLiteralFloatMultiply;
      return opcode;
    }
    case kIntConstant: {
      const uint32_t op = ConstantOpIndex(next);
      if (op == kNoOpcode) return opcode;
      uint32_t tail = 0;
      uint32_t after = at + 2;
      if (code.Opcode(after) == kIntAdd) {
        tail |= run_handler::kTailAdd;
        ++after;
      }
      if (code.Opcode(after) == kStoreWord) tail |= run_handler::kTailStore;
      return run_handler::kConstantOp + 4 * op + tail;
    }
    case kLocalWord:  // (not a pointer local: runs count their first word by a constant)
      if (next == kIntConstant) {
        const uint32_t after = code.Opcode(at + 2);
        if (after == kIntLess && code.Opcode(at + 3) == kJumpIfFalse) return run_handler::kLocalLoopTest;
        if (after == kIntAdd) return run_handler::kLocalConstantAdd;
        if (after == kIntSubtract) return run_handler::kLocalConstantSubtract;
      }
      if (next == kLocalWord) {
        // A store through an address held in a local (a result, say) of a local or a sum.
        const uint32_t after = code.Opcode(at + 2);
        if (after == kStoreWord) return run_handler::kLocalLocalStore;
        if (after != kLocalWord) return run_handler::kLocalThenLocal;
        const bool sumStored = code.Opcode(at + 3) == kIntAdd && code.Opcode(at + 4) == kStoreWord;
        return sumStored ? run_handler::kLocalTwoLocalsAddStore : run_handler::kLocalThenTwoLocals;
      }
      if (next == kIntToFloat) {
        if (code.Opcode(at + 2) != kFloatAdd) return run_handler::kLocalToFloat;
        return code.Opcode(at + 3) == kStoreWord ? run_handler::kLocalToFloatAddStore : run_handler::kLocalToFloatAdd;
      }
      return opcode;
    case kLocalAddress:
      if (next == kLocalWord && code.Opcode(at + 2) == kLiteral) {
        const uint32_t after = code.Opcode(at + 4);  // past the literal's extra word
        if (after == kFloatAdd) return run_handler::kAddressLocalLiteralAdd;
        if (after == kFloatMultiply) return run_handler::kAddressLocalLiteralMultiply;
      }
      if (next == kLocalWord && code.Opcode(at + 2) == kIntConstant) {
        const uint32_t after = code.Opcode(at + 3);
        if (after == kIntAdd) {
          return code.Opcode(at + 4) == kStoreWord ? run_handler::kLocalStep : run_handler::kAddressLocalConstantAdd;
        }
        if (after == kIntSubtract) return run_handler::kAddressLocalConstantSubtract;
      }
      if (next == kLocalWord && code.Opcode(at + 2) == kLocalWord && code.Opcode(at + 3) == kIntConstant &&
          code.Opcode(at + 4) == kIntMultiply && code.Opcode(at + 5) == kIntAdd) {
        return run_handler::kAddressTwoLocalsConstantMultiplyAdd;
      }
      if (next == kLocalWord)
        return code.Opcode(at + 2) == kLocalWord ? run_handler::kAddressThenTwoLocals : run_handler::kAddressThenLocal;
      return opcode;
    case kJump: {
      // A loop's way back to its test: the test runs at once after the jump.
      const int64_t target = int64_t{at} + 1 + SignedOperand(code.Word(at));
      const uint32_t landing = target >= 0 && target < code.Count() ? static_cast<uint32_t>(target) : code.Count();
      const uint32_t landingOpcode = landing < code.Count() ? code.Word(landing) >> 24 : kNoOpcode;
      const bool toTest = landingOpcode == kLocalWord && HandlerAt(code.From(landing), landing) == run_handler::kLocalLoopTest;
      return toTest ? run_handler::kJumpToLoopTest : opcode;
    }
    case kIntAdd: return next == kStoreWord ? run_handler::kIntAddStore : opcode;
    case kFloatAdd: return next == kStoreWord ? run_handler::kFloatAddStore : opcode;
    default: return opcode > kLastOpcode ? run_handler::kSkip : opcode;
  }
}

// Fills a new plan for `code`: each block's entries, then its words by opcode.
void MakePlan(Plan& plan, const uint32_t* code, uint32_t count, const void* const* handlers) {
  Array<uint8_t> blockStarts;
  MarkBlockStarts(code, count, blockStarts);
  // One entry more than the code has words, an empty block: an empty code still has a
  // plan, and the word after a block's last always starts a block.
  plan.entries.Resize(count + 1, RunPlanEntry{handlers[run_handler::kSkip], handlers[run_handler::kSkip], 0, 0, 0});
  uint32_t opcodeWords[kCounterCount] = {};
  uint32_t block = 0;
  for (uint32_t at = 0; at < count; ++at) {
    const uint32_t opcode = code[at] >> 24;
    const void* handler = handlers[HandlerAt(CodeView(code, count, blockStarts.Data(), at), at)];
    if (blockStarts[at] != 0) {
      block = at;
      plan.blockStarts.PushBack(at);
      plan.entries[at] = RunPlanEntry{handlers[run_handler::kBlockEntry], handler, 0, plan.counts.Count(), 0};
    } else {
      plan.entries[at].handler = handler;
    }
    ++opcodeWords[opcode];
    const uint32_t next = at + (TakesExtraWord(opcode) ? 2 : 1);
    if (next >= count || blockStarts[next] != 0) {
      // The block ends: its words by opcode.
      for (uint32_t op = 0; op < kCounterCount; ++op) {
        if (opcodeWords[op] != 0) plan.counts.PushBack(OpcodeCount{op, opcodeWords[op]});
        opcodeWords[op] = 0;
      }
      plan.entries[block].endCount = plan.counts.Count();
    }
    at = next - 1;
  }
  plan.entries[count].firstCount = plan.entries[count].endCount = plan.counts.Count();
}

}  // namespace

RunPlanEntry* RunPlanOf(const MethodRecord& method, const void* const* handlers) {
  KnownPlan& known = KnownPlanSlot(method);
  if (known.method == &method) return known.plan;
  Plan& plan = Plans().FindOrInsert(&method);
  if (plan.entries.IsEmpty()) MakePlan(plan, method.code.first.Get(), method.code.Count(), handlers);
  known = {&method, plan.entries.Data()};
  return plan.entries.Data();
}

void ForgetRunPlans(const ScriptType& type) {
  // Every plan keyed inside the type's method records.
  const CountedArray<MethodRecord>& methods = type.View().methods;
  const auto first = reinterpret_cast<uintptr_t>(methods.first.Get());
  const uintptr_t end = first + uint64_t{methods.Count()} * sizeof(MethodRecord);
  for (KnownPlan& known : gKnownPlans) known = KnownPlan{};
  HashMap<const MethodRecord*, Plan>& plans = Plans();
  for (auto it = plans.Begin(); it != plans.End();) {
    const auto key = reinterpret_cast<uintptr_t>((*it).key);
    if (key >= first && key < end) {
      AddBlockCounts((*it).value);
      it = plans.Erase(it);
    } else {
      ++it;
    }
  }
}

const uint32_t* ExecutionCounts() {
  for (auto& plan : Plans()) AddBlockCounts(plan.value);
  return gExecutionCounts;
}

}  // namespace zyn
