#include "engine/script/ScriptRunPlan.h"

#include "engine/core/containers/Array.h"
#include "engine/core/containers/HashTable.h"
#include "engine/script/ScriptOpcodeInfo.h"
#include "engine/script/ScriptType.h"

namespace zyn {
namespace {

constexpr uint32_t kNoOpcode = 0xFFFFFFFF;

// Plans by method; the arrays come from the same heap as the table's nodes.
HashMap<const MethodRecord*, Array<const void*>>& Plans() {
  static auto* plans = new HashMap<const MethodRecord*, Array<const void*>>();
  return *plans;
}

// The plans asked for last, by method: every frame record the interpreter loads asks.
struct KnownPlan {
  const MethodRecord* method;
  const void* const* plan;
};
constexpr uint32_t kKnownPlans = 64;
KnownPlan gKnownPlans[kKnownPlans];

KnownPlan& KnownPlanSlot(const MethodRecord& method) {
  const auto address = reinterpret_cast<uintptr_t>(&method);
  return gKnownPlans[((address >> 2) ^ (address >> 9)) & (kKnownPlans - 1)];
}

class CodeView {
 public:
  CodeView(const uint32_t* code, uint32_t count) : code_(code), count_(count) {}
  // The opcode of word `at`, or none past the end.
  uint32_t Opcode(uint32_t at) const { return at < count_ ? code_[at] >> 24 : kNoOpcode; }
  uint32_t Word(uint32_t at) const { return code_[at]; }
  uint32_t Count() const { return count_; }

 private:
  const uint32_t* code_;
  uint32_t count_;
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
      if (next == kLocalWord)
        return code.Opcode(at + 2) == kLocalWord ? run_handler::kAddressThenTwoLocals : run_handler::kAddressThenLocal;
      return opcode;
    case kJump: {
      // A loop's way back to its test: the test runs at once after the jump.
      const int64_t target = int64_t{at} + 1 + SignedOperand(code.Word(at));
      const uint32_t landing = target >= 0 && target < code.Count() ? static_cast<uint32_t>(target) : code.Count();
      const uint32_t landingOpcode = code.Opcode(landing);
      const bool toTest = landingOpcode == kLocalWord && HandlerAt(code, landing) == run_handler::kLocalLoopTest;
      return toTest ? run_handler::kJumpToLoopTest : opcode;
    }
    case kIntAdd: return next == kStoreWord ? run_handler::kIntAddStore : opcode;
    case kFloatAdd: return next == kStoreWord ? run_handler::kFloatAddStore : opcode;
    default: return opcode > kLastOpcode ? run_handler::kSkip : opcode;
  }
}

}  // namespace

const void* const* RunPlanOf(const MethodRecord& method, const void* const* handlers) {
  KnownPlan& known = KnownPlanSlot(method);
  if (known.method == &method) return known.plan;
  Array<const void*>& plan = Plans().FindOrInsert(&method);
  if (plan.IsEmpty()) {
    // One entry more than the code has words: an empty code still has a plan.
    const uint32_t count = method.code.Count();
    plan.Resize(count + 1, handlers[run_handler::kSkip]);
    const CodeView code(method.code.first.Get(), count);
    for (uint32_t at = 0; at < count; ++at) {
      plan[at] = handlers[HandlerAt(code, at)];
      if (TakesExtraWord(code.Opcode(at))) ++at;
    }
  }
  known = {&method, plan.Data()};
  return plan.Data();
}

void ForgetRunPlans(const ScriptType& type) {
  // Every plan keyed inside the type's method records.
  const CountedArray<MethodRecord>& methods = type.View().methods;
  const auto first = reinterpret_cast<uintptr_t>(methods.first.Get());
  const uintptr_t end = first + uint64_t{methods.Count()} * sizeof(MethodRecord);
  for (KnownPlan& known : gKnownPlans) known = KnownPlan{};
  HashMap<const MethodRecord*, Array<const void*>>& plans = Plans();
  for (auto it = plans.Begin(); it != plans.End();) {
    const auto key = reinterpret_cast<uintptr_t>((*it).key);
    it = key >= first && key < end ? plans.Erase(it) : ++it;
  }
}

}  // namespace zyn
