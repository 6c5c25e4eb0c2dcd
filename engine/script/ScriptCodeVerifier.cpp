/*
 * Walks each script method's code once per reachable instruction, following the stack depth
 * without running anything. CodeChecker first marks where instructions start, then Reach records
 * the depth an instruction is entered with and puts it on the work list, and Instruction checks
 * one entry and calls Reach for its successors. The depth and start arrays are shared by all these
 * steps, so the marking must come first. The first fault ends the walk, and its constant text
 * travels back through VerifyTypeCode.
 */
#include "engine/script/ScriptCodeVerifier.h"

#include "engine/core/containers/Array.h"
#include "engine/script/NativeBuiltIn.h"
#include "engine/script/ScriptOpcodeInfo.h"
#include "engine/script/ScriptType.h"

namespace zyn {
namespace {

constexpr int32_t kUnvisited = -1;

// Compares addresses only and never reads through the pointer, so it can be asked about an
// arbitrary word. With 16-byte elements and a count of 3, offset 32 is element 2, offset 40 falls
// inside an element and offset 48 is past the end; the last two are refused.
template <class T>
bool IsElementOf(const CountedArray<T>& array, const void* pointer) {
  const auto* at = static_cast<const uint8_t*>(pointer);
  const auto* first = reinterpret_cast<const uint8_t*>(array.first.Get());
  // The test against the start must come before the subtraction, which would otherwise wrap to a
  // huge unsigned offset.
  if (at == nullptr || first == nullptr || at < first) return false;
  const uintptr_t offset = static_cast<uintptr_t>(at - first);
  return offset % sizeof(T) == 0 && offset / sizeof(T) < array.Count();
}

class CodeChecker {
 public:
  CodeChecker(const ScriptType& type, const MethodRecord& method)
      : type_(type), record_(type.View()), method_(method), code_(method.code), count_(method.code.Count()) {}

  const char* Check() {
    if (count_ == 0) return nullptr;  // never run: a call of it is skipped
    depth_.Resize(count_);
    for (uint32_t i = 0; i < count_; ++i) depth_[i] = kUnvisited;
    if (const char* fault = Boundaries()) return fault;
    if (const char* fault = Reach(0, 0)) return fault;
    // The loop ends because Reach queues an instruction only on its first visit, so no instruction
    // is taken from the list twice.
    while (!work_.IsEmpty()) {
      const uint32_t at = work_.Back();
      work_.EraseAt(work_.Count() - 1);
      if (const char* fault = Instruction(at)) return fault;
    }
    return nullptr;
  }

 private:
  // Marks where instructions start; every extra word must be inside the code.
  const char* Boundaries() {
    starts_.Resize(count_);
    for (uint32_t i = 0; i < count_; ++i) starts_[i] = 0;
    for (uint32_t i = 0; i < count_; ++i) {
      starts_[i] = 1;
      // The increment steps over the extra word, leaving its mark at 0 so that no branch may land
      // on it. If word 0 of three takes an extra word, the marks become 1, 0, 1.
      if (TakesExtraWord(code_[i] >> 24) && ++i >= count_) return "instruction without its extra word";
    }
    return nullptr;
  }

  // The target is 64-bit and signed, so a branch before the start is still negative here instead
  // of wrapping into range. Running off the end arrives as a target equal to the word count and is
  // refused too.
  const char* Reach(int64_t at, int32_t depth) {
    if (at < 0 || at >= count_ || starts_[static_cast<uint32_t>(at)] == 0) return "branch outside the code's instructions";
    int32_t& known = depth_[static_cast<uint32_t>(at)];
    if (known == kUnvisited) {
      known = depth;
      work_.PushBack(static_cast<uint32_t>(at));
      return nullptr;
    }
    // A loop back at the recorded depth is accepted without queuing again. Arriving with 3 words
    // where 2 were recorded is a fault, since one instruction can have only one depth.
    return known == depth ? nullptr : "two stack depths meet at one instruction";
  }

  const MethodRecord* Named(uint32_t opcode, uint32_t extra) const {
    // Only the low half of the extra word is the symbol; the high half plays no part in the
    // lookup.
    const uint16_t symbol = static_cast<uint16_t>(extra & 0xFFFF);
    const bool fromBase = opcode == 103 || opcode == 107 || opcode == 111 || opcode == 113;
    const ScriptType* from = fromBase ? type_.BaseType() : &type_;
    return from != nullptr ? from->FindMethod(symbol) : nullptr;
  }

  // A native method record: one of a listed type's records, or a built-in one.
  const MethodRecord* Native(uint32_t extra) const {
    if (IsBuiltInMethodWord(extra)) return NativeBuiltIn::Get().Resolve(extra);
    // The word is matched against known method arrays before anything reads it as a record;
    // IsNative is asked only once a match is found.
    const void* pointer = Ptr32<const void>::FromWord(extra).Get();
    const MethodRecord* found = nullptr;
    auto look = [&](const TypeRecord& record) {
      if (found == nullptr && IsElementOf(record.methods, pointer)) found = static_cast<const MethodRecord*>(pointer);
    };
    look(record_);
    for (uint32_t i = 0; i < record_.ReferencedCount(); ++i) {
      const ScriptType* listed = record_.referencedTypes.Get()[i].Get();
      // The order matters: a listed type is asked whether it is verified, and its records are
      // searched, only after IsLive has accepted it.
      if (listed != nullptr && ScriptType::IsLive(listed) && listed->IsVerified()) look(listed->View());
    }
    return found != nullptr && found->IsNative() ? found : nullptr;
  }

  // The sum is made in 64 bits so that a large offset cannot wrap back into range. With 16 bytes
  // of locals, offset 12 and width 4 just fits, while offset 13 does not.
  bool InLocals(uint32_t offset, uint32_t width) const { return uint64_t{offset} + width <= method_.localsSize; }
  bool InMembers(uint32_t offset, uint32_t width) const { return uint64_t{offset} + width <= record_.memberSize; }

  const char* Instruction(uint32_t at) {
    const uint32_t word = code_[at];
    const uint32_t opcode = word >> 24;
    const uint32_t operand = word & kOperandMask;
    // Reading the next word stays inside the code because Boundaries has already refused an
    // instruction whose extra word is missing.
    const uint32_t extra = TakesExtraWord(opcode) ? code_[at + 1] : 0;
    const uint32_t next = at + (TakesExtraWord(opcode) ? 2 : 1);
    const int32_t depth = depth_[at];
    // This is the effect known from the opcode alone; the calls below replace its pops with a
    // count taken from the method they name.
    StackEffect effect = FixedStackEffect(opcode);

    switch (opcode) {
      case 6: case 7: case 8: case 10:
        if (!InLocals(operand, AccessWidth(opcode))) return "local offset outside the locals";
        break;
      case 9:
        if (operand >= method_.localsSize) return "local offset outside the locals";
        break;
      case 12: case 13: case 14: case 16:
        if (!InMembers(operand, AccessWidth(opcode))) return "member offset outside the members";
        break;
      case 15:
        if (operand >= record_.memberSize) return "member offset outside the members";
        break;
      case 53: case 60:
        if (!IsElementOf(record_.structs, Ptr32<const void>::FromWord(extra).Get())) return "code names no struct of its type";
        break;
      case 101: case 105: case 109: {
        const MethodRecord* native = Native(extra);
        if (native == nullptr) return "code names no native method record";
        // The extra word popped is the receiver. A native method with two arguments and a result
        // takes 1 + 2 + 1 = 4 words.
        effect.pops = 1 + CallWords(*native);
        break;
      }
      default:
        break;
    }
    if (NamesMethod(opcode)) {
      const MethodRecord* callee = Named(opcode, extra);
      // Opcode 113 may find no method; it then counts as a call taking no words.
      if (callee == nullptr && opcode != 113) return "call names no method of the declaring type";
      const uint32_t words = callee != nullptr ? CallWords(*callee) : 0;
      // With an object, the operand states how many words are dropped besides the receiver, and it
      // must equal what the signature takes. Without one, only the signature's words are popped.
      effect.pops = TakesObject(opcode) ? 1 + operand : words;
      if (TakesObject(opcode) && operand != words) return "call drops another number of words than its method takes";
    }

    // Pops are tested against the entry depth before pushes are added, so a push cannot hide an
    // underflow.
    if (depth < static_cast<int32_t>(effect.pops)) return "stack underflow";
    const int32_t after = depth - static_cast<int32_t>(effect.pops) + static_cast<int32_t>(effect.pushes);
    if (after > static_cast<int32_t>(method_.stackWords)) return "stack deeper than the method's stack size";

    if (Suspends(opcode, operand)) {
      if (method_.signature->kind == SignatureRecord::kFunction) return "a function suspends";
      // The depth tested is the one after the instruction, so words it consumes itself may be
      // there beforehand.
      if (after != 0) return "values left on the stack across a suspension";
    }
    switch (opcode) {
      case 99:
        // Offsets count from the following instruction: a one-word branch at 10 with operand -3
        // goes to 8. Nothing falls through, so the next instruction is not queued here.
        return Reach(int64_t{next} + SignedOperand(word), after);
      case 100:
        if (const char* fault = Reach(int64_t{next} + SignedOperand(word), after)) return fault;
        return Reach(next, after);
      case 114: case 115:
        // The forked block runs from the next instruction on a stack of its own.
        if (const char* fault = Reach(next, 0)) return fault;
        // The forking code goes on past the block with its own depth. The operand is taken
        // unsigned here, so this target is never before the next instruction.
        return Reach(int64_t{next} + operand, after);
      case 116:  // waits on itself, then ends
      case 117:
      case 119:
        // These have no successor, so the words after them are checked further only if a branch or
        // fork leads there.
        return nullptr;
      default:
        return Reach(next, after);
    }
  }

  const ScriptType& type_;
  const TypeRecord& record_;
  const MethodRecord& method_;
  const CountedArray<uint32_t>& code_;
  const uint32_t count_;
  Array<int32_t> depth_;
  Array<uint8_t> starts_;
  Array<uint32_t> work_;
};

}  // namespace

uint32_t CallWords(const MethodRecord& method) {
  const SignatureRecord& signature = *method.signature;
  return signature.arguments.Count() + (signature.result.Kind() != ValueKind::kVoid ? 1 : 0);
}

const char* VerifyTypeCode(const ScriptType& type) {
  const TypeRecord& record = type.View();
  for (uint32_t m = 0; m < record.methods.Count(); ++m) {
    const MethodRecord& method = record.methods[m];
    if (method.IsNative()) continue;
    // Each method gets a checker of its own, so no depths or marks carry over from one method to
    // the next.
    if (const char* fault = CodeChecker(type, method).Check()) return fault;
  }
  return nullptr;
}

}  // namespace zyn
