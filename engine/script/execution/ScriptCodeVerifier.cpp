/*
 * Proves a type's script code well formed before use by running each non-native method over
 * CodeValue descriptions instead of real words. VerifyTypeCode makes one CodeChecker per method
 * and stops at the first fault, a null result meaning that none was found. The checker keeps the
 * stack known on arrival at each instruction and a work list; Instruction checks operands and
 * depth, Transfer works out the new stack, and Reach hands it to the successors, queueing those
 * whose knowledge changed. The order matters: Boundaries must have marked instruction starts
 * before Reach tests a target, and the depth check must come before Transfer indexes the stack.
 */
#include "engine/script/execution/ScriptCodeVerifier.h"

#include "engine/core/containers/Array.h"
#include "engine/script/types/NativeBuiltIn.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/execution/ScriptCodeValues.h"
#include "engine/script/execution/ScriptOpcodeInfo.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"

namespace zyn {
namespace {

constexpr uint32_t kStateByte = 1;
constexpr uint32_t kResultAddressSize = 4;
constexpr uint32_t kWordSize = 4;

// Tests by address arithmetic alone and never reads through `pointer`, so an arbitrary word from
// the code can be passed in. With 24-byte elements and a count of 3, offset 48 is element 2 and
// passes, offset 50 falls between elements, and offset 72 would be element 3 and fails.
template <class T>
bool IsElementOf(const CountedArray<T>& array, const void* pointer) {
  const auto* at = static_cast<const uint8_t*>(pointer);
  const auto* first = reinterpret_cast<const uint8_t*>(array.first.Get());
  if (at == nullptr || first == nullptr || at < first) return false;
  const uintptr_t offset = static_cast<uintptr_t>(at - first);
  return offset % sizeof(T) == 0 && offset / sizeof(T) < array.Count();
}


// Stores that may change containers or run engine code: addresses into container storage
// and other objects are gone after them.
bool EndsFleetingAddresses(uint32_t opcode) {
  // 54, 57 and 58 are left out because Store lets them write plain bytes only, so they cannot
  // replace a container held in a slot. 46 and 47 lie outside the range and are held to plain
  // bytes in the same way.
  if (opcode >= 48 && opcode <= 60) return opcode != 54 && opcode != 57 && opcode != 58;
  return opcode == 40 || opcode == 127 || (opcode >= 101 && opcode <= 115) || opcode == 121;
}

using Stack = Array<CodeValue>;

// Checks one method and serves for one Check. It holds references to the type and the method, and
// its blocks hold pointers to their slot lists, so both must outlive it.
class CodeChecker {
 public:
  CodeChecker(const ScriptType& type, const MethodRecord& method)
      : type_(type),
        record_(type.View()),
        method_(method),
        code_(method.code),
        count_(method.code.Count()),
        locals_(method.localsSize, HasResult(*method.signature) ? kResultAddressSize : 0),
        members_(record_.memberSize, kStateByte) {
    // Arguments and locals share one block and one offset range, so a local access may name
    // either.
    locals_.Add(method.signature->arguments);
    locals_.Add(method.locals);
    // Member offsets run over inherited slots too, so the lists of all base types are added;
    // otherwise an inherited slot would have no descriptor.
    for (const ScriptType* t = &type; t != nullptr; t = t->BaseType()) members_.Add(t->View().members);
  }

  // Returns null or the text of the first fault. The loop runs until no arrival state changes; it
  // ends because a revisited state changes only through Join, which moves towards weaker
  // knowledge.
  const char* Check() {
    if (count_ == 0) return nullptr;  // never run: a call of it is skipped
    states_.Resize(count_);
    reached_.Resize(count_, 0);
    if (const char* fault = Boundaries()) return fault;
    // A method starts with an empty stack; its arguments are read from the locals block instead.
    if (const char* fault = Reach(0, Stack())) return fault;
    while (!work_.IsEmpty()) {
      const uint32_t at = work_.Back();
      work_.EraseAt(work_.Count() - 1);
      // Cleared before the instruction is looked at, so that a branch back to itself which weakens
      // its own state can queue it again.
      queued_[at] = 0;
      faultWord_ = at;
      if (const char* fault = Instruction(at)) return fault;
    }
    return nullptr;
  }

  /// The instruction looked at last (the faulty one after a fault).
  uint32_t FaultWord() const { return faultWord_; }

 private:
  static bool HasResult(const SignatureRecord& signature) { return signature.result.Kind() != ValueKind::kVoid; }

  // Marks where instructions start; every extra word must be inside the code.
  const char* Boundaries() {
    starts_.Resize(count_, 0);
    queued_.Resize(count_, 0);
    // Stepping over the extra word leaves its starts_ entry 0, which is how Reach refuses a branch
    // into the middle of an instruction. With 3 words and two-word instructions at 0 and 2, the
    // second pushes i to 3 and is refused, so later reads of code_[at + 1] stay in range.
    for (uint32_t i = 0; i < count_; ++i) {
      starts_[i] = 1;
      if (TakesExtraWord(code_[i] >> 24) && ++i >= count_) return "instruction without its extra word";
    }
    return nullptr;
  }

  // Joins what is known on arrival with what the instruction knew before; a change is
  // looked at again.
  const char* Reach(int64_t at, const Stack& stack) {
    // The target is signed and 64 bits wide so that a backward branch past the start shows up as
    // negative instead of wrapping. Falling off the end is caught here as well: with 10 words, an
    // ordinary one-word instruction at 9 leads to 10.
    if (at < 0 || at >= count_ || starts_[static_cast<uint32_t>(at)] == 0) return "branch outside the code's instructions";
    const auto index = static_cast<uint32_t>(at);
    Stack& known = states_[index];
    bool changed = false;
    // The first arrival copies the stack as it is; there is nothing to join yet, and an empty
    // stack in states_ could not be told from an unvisited one without reached_.
    if (reached_[index] == 0) {
      reached_[index] = 1;
      known = stack;
      changed = true;
    } else {
      // States are joined slot by slot, so all paths must arrive with the same depth. A loop body
      // therefore has to leave the stack as deep as it found it.
      if (known.Count() != stack.Count()) return "two stack depths meet at one instruction";
      for (uint32_t i = 0; i < stack.Count(); ++i) {
        const CodeValue joined = Join(known[i], stack[i]);
        // Only a real loss of knowledge counts as a change. Queueing on each arrival would keep a
        // loop in the work list forever.
        if (!(joined == known[i])) {
          known[i] = joined;
          changed = true;
        }
      }
    }
    if (changed && queued_[index] == 0) {
      queued_[index] = 1;
      work_.PushBack(index);
    }
    return nullptr;
  }

  // The method symbol is the low 16 bits of the extra word. The four opcodes in `fromBase` start
  // the lookup at the base type and so pass over a method of the type itself; without a base type
  // the result is null.
  const MethodRecord* Named(uint32_t opcode, uint32_t extra) const {
    const uint16_t symbol = static_cast<uint16_t>(extra & 0xFFFF);
    const bool fromBase = opcode == 103 || opcode == 107 || opcode == 111 || opcode == 113;
    const ScriptType* from = fromBase ? type_.BaseType() : &type_;
    return from != nullptr ? from->FindMethod(symbol) : nullptr;
  }

  // A type the code may name: its own or a listed one that is live and verified.
  const ScriptType* Listed(uint32_t extra) const {
    // The word is only compared with known pointers, and a listed type is asked whether it is live
    // before its other state is read. The type being checked is accepted at once, without the
    // verified test that the listed ones must pass.
    const ScriptType* named = Ptr32<const ScriptType>::FromWord(extra).Get();
    if (named == &type_) return named;
    for (uint32_t i = 0; i < record_.ReferencedCount(); ++i) {
      const ScriptType* listed = record_.referencedTypes.Get()[i].Get();
      if (listed != nullptr && listed == named && ScriptType::IsLive(listed) && listed->IsVerified()) return listed;
    }
    return nullptr;
  }

  // A native method record: one of the own or a listed type's records (its type in
  // `owner`), or a built-in one (no owner).
  const MethodRecord* Native(uint32_t extra, const ScriptType** owner) const {
    *owner = nullptr;
    // The word has three forms, told apart in this order: a built-in method, an index and position
    // into the listed types, or the address of a record. A record address counts only if it is
    // exactly an element of a candidate's method array. `owner` may be set even when null is
    // returned, so it means something only together with a record.
    if (IsBuiltInMethodWord(extra)) return NativeBuiltIn::Get().Resolve(extra);
    if (IsListedNativeWord(extra)) {
      const MethodRecord* listed = ListedNativeRecord(record_, extra, owner);
      return listed != nullptr && listed->IsNative() ? listed : nullptr;
    }
    const void* pointer = Ptr32<const void>::FromWord(extra).Get();
    const MethodRecord* found = nullptr;
    auto look = [&](const ScriptType& candidate) {
      if (found == nullptr && IsElementOf(candidate.View().methods, pointer)) {
        found = static_cast<const MethodRecord*>(pointer);
        *owner = &candidate;
      }
    };
    look(type_);
    for (uint32_t i = 0; i < record_.ReferencedCount(); ++i) {
      const ScriptType* listed = record_.referencedTypes.Get()[i].Get();
      if (listed != nullptr && ScriptType::IsLive(listed) && listed->IsVerified()) look(*listed);
    }
    return found != nullptr && found->IsNative() ? found : nullptr;
  }

  // A value handed to a parameter (or written through a result address) of the type.
  static bool FitsParameter(const CodeValue& value, const TypeDescriptor& type) {
    if (!PassedByAddress(type.Kind())) return true;  // words: texts, objects and containers are checked when called
    if (value.form == CodeForm::kNull) return true;
    return value.IsAddress() && value.type != nullptr && SameType(*value.type, type);
  }
  static bool FitsResult(const CodeValue& value, const TypeDescriptor& type) {
    if (value.form == CodeForm::kNull) return true;
    // The callee writes through this address during the call, so it must be writable and must not
    // be one that the call itself may invalidate. For plain results it is enough that the bytes
    // suffice: a 4-byte result fits where 8 bytes are left but not where 2 are.
    if (!value.IsAddress() || value.writable == 0 || value.fleeting != 0) return false;
    if (IsPlainKind(type.Kind())) return value.IsPlain() && value.bytes >= ValueSize(type);
    return value.type != nullptr && SameType(*value.type, type);
  }

  // The words of a call below its receiver (if any): the result address, then the arguments.
  const char* CallWordsFit(const Stack& stack, uint32_t top, const SignatureRecord& signature, bool withResult) const {
    const uint32_t count = signature.arguments.Count();
    const bool hasResult = HasResult(signature);
    // `top` is one past the last argument. With top 5, two arguments and a result, the result
    // address is at 5 - 2 - 1 = 2 and the arguments are at 3 and 4. The caller must have checked
    // the depth, since the unsigned subtraction would wrap on a shorter stack.
    uint32_t at = top - count - (hasResult ? 1 : 0);  // the deepest word
    // With `withResult` false the result word still has its place in the layout and is skipped
    // below; it is just not compared with the result type.
    if (hasResult && withResult && !FitsResult(stack[at], signature.result)) return "a result address of another type";
    if (hasResult) ++at;
    for (uint32_t i = 0; i < count; ++i)
      if (!FitsParameter(stack[at + i], signature.arguments[i].type)) return "an argument address of another type";
    return nullptr;
  }

  // Built-in container methods: the receiver must be a container of a known type, and a
  // pushed value fit its elements.
  static const char* BuiltInFits(const CodeValue& receiver, const CodeValue& argument, const MethodRecord& callee) {
    uint32_t kind = 0;
    uint32_t index = 0;
    // Null here means no objection: methods that are not built in, and those whose first argument
    // is no element placeholder, need no element type and are left to the other call checks.
    if (!NativeBuiltIn::Get().Identify(&callee, &kind, &index)) return nullptr;
    const CountedArray<MemberDescriptor>& arguments = callee.signature->arguments;
    if (arguments.Count() == 0 || arguments[0].type.Kind() != ValueKind::kElementPlaceholder) return nullptr;
    // The form is tested first because the type pointer is read right after it. An element type
    // that is absent, void or itself a placeholder gives nothing to compare the pushed value with.
    if (receiver.form != CodeForm::kContainer || receiver.type->ElementType() == nullptr ||
        receiver.type->ElementType()->Kind() == ValueKind::kVoid || receiver.type->ElementType()->Kind() == ValueKind::kElementPlaceholder)
      return "a container method on a container of unknown elements";
    return FitsParameter(argument, *receiver.type->ElementType()) ? nullptr : "an element address of another type";
  }

  // The receiver of a native of a value type is the address of such a value.
  static const char* ValueReceiverFits(const CodeValue& receiver, const ScriptType& owner) {
    if (receiver.form == CodeForm::kNull) return nullptr;
    // Types are matched by their native type, not by script type pointer, so different script
    // types over the same native type are accepted.
    if (receiver.IsAddress() && receiver.type != nullptr && receiver.type->Kind() == ValueKind::kNativeValue &&
        receiver.type->ReferencedType() != nullptr && receiver.type->ReferencedType()->NativeType() == owner.NativeType())
      return nullptr;
    return "a value method on another kind of value";
  }

  // Element forms: the element `stride` bytes wide at a checked index of the address.
  static CodeValue Element(const CodeValue& address, const CodeValue& index, uint32_t stride) {
    const CodeValue refused{CodeForm::kRefused};
    // A null address stays null whatever the index is; the callers turn a load through it into a
    // plain word.
    if (address.form == CodeForm::kNull) return address;
    if (address.form != CodeForm::kAddress || index.form != CodeForm::kIndex) return refused;
    if (address.origin != 0) {  // array data with the index checked against its count
      const uint32_t elementSize = address.type != nullptr ? ValueSize(*address.type) : address.bytes;
      // Data and index must carry the same origin, so an index checked against one array's count
      // cannot be used on the data of another. If the instruction at 12 pushed both data and
      // count, both carry 13, and so does the index made from that count.
      if (index.origin != address.origin || elementSize != stride) return refused;
      return address.type != nullptr ? CodeValue::Of(*address.type, address.writable != 0, true)
                                     : CodeValue::Plain(stride, address.writable != 0, true);
    }
    // Storage of fixed size is bounded by its own length, so an index checked against a dynamic
    // array's count proves nothing about it.
    if (index.origin != 0) return refused;
    // For plain bytes the whole range below the bound must fit, not just one element: bound 8 with
    // stride 4 needs 32 bytes. The product is taken in 64 bits so that a large bound and stride
    // cannot wrap to a small number.
    if (address.type == nullptr)
      return uint64_t{index.bytes} * stride <= address.bytes ? CodeValue::Plain(stride, address.writable != 0, address.fleeting != 0) : refused;
    const TypeDescriptor& type = *address.type;
    if (type.Kind() != ValueKind::kFixedArray || type.ElementType() == nullptr || index.bytes > type.FixedCount() ||
        ValueSize(*type.ElementType()) != stride)
      return refused;
    return CodeValue::Of(*type.ElementType(), address.writable != 0, address.fleeting != 0);
  }

  // Copies of `count` values: both addresses designate at least that many of the kind.
  static bool HoldsValues(const CodeValue& value, uint32_t count, bool (*fits)(const TypeDescriptor&, const void*), const void* with) {
    // Null and a count of 0 pass without a look at the type. Otherwise a single value serves only
    // for a count of 1, and a fixed array for any count up to its own: a copy of 3 fits an array
    // of 4 but not a lone slot.
    if (value.form == CodeForm::kNull || count == 0) return true;
    if (!value.IsAddress() || value.type == nullptr) return false;
    if (count == 1 && fits(*value.type, with)) return true;
    return value.type->Kind() == ValueKind::kFixedArray && value.type->ElementType() != nullptr &&
           value.type->FixedCount() >= count && fits(*value.type->ElementType(), with);
  }
  static bool IsKind(const TypeDescriptor& type, const void* kind) { return type.Kind() == *static_cast<const ValueKind*>(kind); }
  static bool IsNativeOf(const TypeDescriptor& type, const void* descriptor) {
    return type.Kind() == ValueKind::kNativeValue && type.ReferencedType() != nullptr &&
           type.ReferencedType()->NativeType() == descriptor;
  }
  static bool IsStructOf(const TypeDescriptor& type, const void* record) {
    return type.Kind() == ValueKind::kStruct && type.StructType() == record;
  }

  const char* Store(uint32_t opcode, uint32_t operand, uint32_t extra, const CodeValue& to, const CodeValue& from) const {
    // IsAddress is false for array data that still carries its origin, so a store into an array
    // must go through an indexed element first. A null target passes here and in the cases below.
    if (to.form != CodeForm::kNull && (!to.IsAddress() || to.writable == 0)) return "a store through a word that is no writable address";
    const bool sourceAddress = from.form == CodeForm::kNull || from.IsAddress();
    switch (opcode) {
      case 46:
        return to.form == CodeForm::kNull || (to.IsPlain() && to.bytes >= 1) ? nullptr : "a byte store on a slot of another kind";
      case 47:
        return to.form == CodeForm::kNull || (to.IsPlain() && to.bytes >= kWordSize) ? nullptr : "a word store on a slot of another kind";
      case 48: return to.Holds(ValueKind::kObjectReference) ? nullptr : "an object store on a slot of another kind";
      case 49: return to.Holds(ValueKind::kString) ? nullptr : "a text store on a slot of another kind";
      case 50: return to.Holds(ValueKind::kMap) ? nullptr : "a map store on a slot of another kind";
      case 51: return to.Holds(ValueKind::kDynamicArray) ? nullptr : "an array store on a slot of another kind";
      case 127: return to.Holds(ValueKind::kStructReference) ? nullptr : "a reference store on a slot of another kind";
      case 54: case 57: case 58: {
        // The operand counts bytes for 54 and words for 57 and 58, so an operand of 3 means 3
        // bytes or 12.
        const uint64_t bytes = opcode == 54 ? operand : uint64_t{operand} * kWordSize;
        if (!sourceAddress) return "a copy from a word that is no address";
        // The target must be plain while the source need only be readable. Raw bits in a container
        // slot would later be loaded as a container of the slot's type, which the array and map
        // forms rely on.
        if (to.form != CodeForm::kNull && (!to.IsPlain() || to.bytes < bytes)) return "a raw copy onto slots that are not plain";
        return from.form == CodeForm::kNull || from.Readable() >= bytes ? nullptr : "a raw copy from outside its value";
      }
      case 55: case 56: {
        const ValueKind kind = opcode == 55 ? ValueKind::kObjectReference : ValueKind::kString;
        return sourceAddress && HoldsValues(to, operand, &IsKind, &kind) && HoldsValues(from, operand, &IsKind, &kind)
                   ? nullptr : "an element copy between slots of another kind";
      }
      case 52: case 59: {
        const ScriptType* native = Listed(extra);
        if (native == nullptr || native->NativeType() == nullptr || !native->IsNativeValueType()) return "code names no native value type";
        const uint32_t count = opcode == 52 ? 1 : operand;
        return sourceAddress && HoldsValues(to, count, &IsNativeOf, native->NativeType()) &&
                       HoldsValues(from, count, &IsNativeOf, native->NativeType())
                   ? nullptr : "a native value copy between slots of another kind";
      }
      case 53: case 60: {
        // Instruction has already found this address among the type's own structs, so here it
        // serves only as an identity to compare.
        const void* structRecord = Ptr32<const void>::FromWord(extra).Get();
        const uint32_t count = opcode == 53 ? 1 : operand;
        return sourceAddress && HoldsValues(to, count, &IsStructOf, structRecord) && HoldsValues(from, count, &IsStructOf, structRecord)
                   ? nullptr : "a struct copy between slots of another kind";
      }
      default:
        return nullptr;
    }
  }

  // What a load from the locals or members at the offset pushes.
  CodeValue Direct(const CodeBlock& block, bool locals, uint32_t offset, uint32_t width) const {
    // The first word of the locals points to a value of the signature's result type, which no slot
    // descriptor says. A full-word load there therefore gives a typed, writable address; a
    // narrower load or another offset takes the ordinary path.
    if (locals && offset == 0 && width == kWordSize && HasResult(*method_.signature))
      return CodeValue::Of(method_.signature->result, true, false);  // the caller's result address
    return block.AddressAt(offset).Loaded(width);
  }

  // Checks operands and names, then depth, then the effect on the stack, and only then passes the
  // result on to the successors, so a faulty instruction never spreads its state.
  const char* Instruction(uint32_t at) {
    const uint32_t word = code_[at];
    const uint32_t opcode = word >> 24;
    const uint32_t operand = word & kOperandMask;
    const uint32_t extra = TakesExtraWord(opcode) ? code_[at + 1] : 0;
    const uint32_t next = at + (TakesExtraWord(opcode) ? 2 : 1);
    // A copy, because states_[at] must go on describing the moment before the instruction; Reach
    // compares with it when a path leads back here.
    Stack stack = states_[at];
    const auto depth = static_cast<int32_t>(stack.Count());
    StackEffect effect = FixedStackEffect(opcode);
    const MethodRecord* callee = nullptr;
    const ScriptType* owner = nullptr;

    switch (opcode) {
      case 6: case 7: case 8: case 10:
        // The whole access must fit: with 16 bytes of locals and a width of 4, offset 12 is the
        // last one allowed. The sum is taken in 64 bits so that it cannot wrap.
        if (uint64_t{operand} + AccessWidth(opcode) > method_.localsSize) return "local offset outside the locals";
        break;
      case 9:
        // Taking an address reads nothing, so there is no width to add; the offset only has to be
        // below the size, as AddressAt requires. Later loads and stores check the reach of the
        // address.
        if (operand >= method_.localsSize) return "local offset outside the locals";
        break;
      case 12: case 13: case 14: case 16:
        if (uint64_t{operand} + AccessWidth(opcode) > record_.memberSize) return "member offset outside the members";
        break;
      case 15:
        if (operand >= record_.memberSize) return "member offset outside the members";
        break;
      case 53: case 60:
        if (!IsElementOf(record_.structs, Ptr32<const void>::FromWord(extra).Get())) return "code names no struct of its type";
        break;
      case 120: case 121:
        if (Listed(extra) == nullptr) return "code names no type it lists";
        break;
      case 101: case 105: case 109:
        callee = Native(extra, &owner);
        if (callee == nullptr) return "code names no native method record";
        // What a native call pops depends on its record, not on the opcode: the receiver plus the
        // words of its signature.
        effect.pops = 1 + CallWords(*callee);
        break;
      default:
        break;
    }
    if (NamesMethod(opcode)) {
      callee = Named(opcode, extra);
      // Only 113 may name a method that is not found, for instance when there is no base type; it
      // then takes no words and Transfer skips the argument check.
      if (callee == nullptr && opcode != 113) return "call names no method of the declaring type";
      const uint32_t words = callee != nullptr ? CallWords(*callee) : 0;
      effect.pops = TakesObject(opcode) ? 1 + operand : words;
      // The operand says how many words lie below the object, and it must agree with the method
      // found. For a method that takes 3 words the operand must be 3, and 4 words are popped.
      if (TakesObject(opcode) && operand != words) return "call drops another number of words than its method takes";
    }

    // Transfer reads the top words and subtracts from the depth without checks of its own, so this
    // test has to come first.
    if (depth < static_cast<int32_t>(effect.pops)) return "stack underflow";
    const int32_t after = depth - static_cast<int32_t>(effect.pops) + static_cast<int32_t>(effect.pushes);
    if (after > static_cast<int32_t>(method_.stackWords)) return "stack deeper than the method's stack size";
    // A fork may outlive its frame, and the result address points into the caller's frame.
    if ((opcode == 114 || opcode == 115) && HasResult(*method_.signature)) return "a method with a result forks";
    if (Suspends(opcode, operand)) {
      if (method_.signature->kind == SignatureRecord::kFunction) return "a function suspends";
      if (after != 0) return "values left on the stack across a suspension";
    }
    if (const char* fault = Transfer(at, opcode, operand, extra, callee, owner, effect, stack)) return fault;

    switch (opcode) {
      case 99:
        // Branches count from the following instruction, not from this one: with `next` at 11, a
        // displacement of -3 leads to 8.
        return Reach(int64_t{next} + SignedOperand(word), stack);
      case 100:
        // Both ways out get the same stack, so a conditional branch leaves equal knowledge on its
        // two paths.
        if (const char* fault = Reach(int64_t{next} + SignedOperand(word), stack)) return fault;
        return Reach(next, stack);
      case 114: case 115:
        // The forked block runs from the next instruction on a stack of its own.
        if (const char* fault = Reach(next, Stack())) return fault;
        // The operand is the length of the forked block: with `next` at 21 and an operand of 6,
        // the block starts at 21 and the method goes on at 27 with the stack it had.
        return Reach(int64_t{next} + operand, stack);
      case 116:  // waits on itself, then ends
      case 117:
      case 119:
        // No successor: the words that follow are looked at only if another path reaches them.
        return nullptr;
      default:
        return Reach(next, stack);
    }
  }

  // Works out the stack after the instruction from the one before it.
  const char* Transfer(uint32_t at, uint32_t opcode, uint32_t operand, uint32_t extra, const MethodRecord* callee,
                       const ScriptType* owner, const StackEffect& effect, Stack& stack) const {
    // `depth` remains the count before the instruction, so top() and nextValue() hold only until
    // the stack is cut. Cases that resize it copy the values they need first.
    const uint32_t depth = stack.Count();
    auto top = [&]() -> CodeValue& { return stack[depth - 1]; };
    auto nextValue = [&]() -> CodeValue& { return stack[depth - 2]; };
    CodeValue pushed = CodeValue::Word();
    bool pushes = effect.pushes == 1;

    switch (opcode) {
      case 2: case 5:
        // A literal 0 is kept apart from other words because address forms accept null but no
        // other constant.
        pushed = extra == 0 ? CodeValue::Null() : CodeValue::Word();
        break;
      case 3:
        pushed = operand == 0 ? CodeValue::Null() : CodeValue::Word();
        break;
      case 6: case 7: case 8: case 10:
        pushed = Direct(locals_, true, operand, AccessWidth(opcode));
        break;
      case 9:
        pushed = locals_.AddressAt(operand);
        break;
      case 12: case 13: case 14: case 16:
        pushed = Direct(members_, false, operand, AccessWidth(opcode));
        break;
      case 15:
        pushed = members_.AddressAt(operand);
        break;
      case 20: case 126:  // checked at run time to hold a word there; read only
        pushed = CodeValue::Plain(kWordSize, false, true);
        break;
      case 22: case 23: case 24: case 26: case 25: {
        // The step is checked before the width: from a plain address of 8 bytes, a 4-byte load at
        // offset 4 fits, while at offset 6 only 2 bytes are left and it is refused. 25 keeps the
        // stepped address itself and loads nothing.
        const CodeValue at = top().Step(operand);
        if (at.form == CodeForm::kRefused) return "an address step outside its value";
        if (opcode == 25) {
          pushed = at;
          break;
        }
        const uint32_t width = AccessWidth(opcode);
        if (at.form != CodeForm::kNull && at.Readable() < width) return "a load outside its value";
        pushed = at.form == CodeForm::kNull ? CodeValue::Word() : at.Loaded(width);
        break;
      }
      case 27: case 28: case 29: case 31: case 30: {
        const uint32_t stride = opcode == 30 ? operand : AccessWidth(opcode);
        // The index is on top with the address below it. 30 takes its stride from the operand and
        // pushes the element's address; the others use their access width and push what they load.
        const CodeValue element = Element(nextValue(), top(), stride);
        if (element.form == CodeForm::kRefused) return "an element outside its array";
        pushed = opcode == 30 ? element : element.form == CodeForm::kNull ? CodeValue::Word() : element.Loaded(stride);
        break;
      }
      case 32: {
        // Replaces the array by two words, its data and above it the count. Both are tagged with
        // at + 1, since 0 stands for no origin and an instruction at 0 must still be told apart.
        // An array of unknown elements gives a plain word as data, which Element later refuses.
        const CodeValue array = top();
        stack.Resize(depth - 1);
        CodeValue data = CodeValue::Word();
        if (array.form == CodeForm::kContainer && array.type->Kind() == ValueKind::kDynamicArray && array.type->ElementType() != nullptr) {
          data = CodeValue::Of(*array.type->ElementType(), true, true);
          data.origin = at + 1;
        }
        CodeValue count{CodeForm::kCount};
        count.origin = at + 1;
        stack.PushBack(data);
        stack.PushBack(count);
        return nullptr;
      }
      case 33:
        // The word is turned into an index in place. Clearing the origin makes Element treat it as
        // bounded by the operand and not by some array's count.
        top().form = CodeForm::kIndex;
        top().bytes = operand;
        top().origin = 0;
        top().type = nullptr;
        return nullptr;
      case 34: {
        // The index is on top of the count, and the pair becomes one word. If the lower word is no
        // count, the result is a plain word, which no element form accepts as an index.
        const CodeValue count = nextValue();
        stack.Resize(depth - 1);
        CodeValue index = CodeValue::Word();
        if (count.form == CodeForm::kCount) {
          index.form = CodeForm::kIndex;
          index.origin = count.origin;
        }
        stack.Back() = index;
        return nullptr;
      }
      case 38: case 40: case 44: {
        // The map lies below the top word. When its element type is known, the push is the address
        // of a value inside the map's storage, hence fleeting; otherwise it stays a plain word.
        const CodeValue map = nextValue();
        if (map.form == CodeForm::kContainer && map.type->Kind() == ValueKind::kMap && map.type->ElementType() != nullptr &&
            map.type->ElementType()->Kind() != ValueKind::kVoid)
          pushed = CodeValue::Of(*map.type->ElementType(), true, true);
        break;
      }
      case 46: case 47: case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55: case 56: case 57:
      case 58: case 59: case 60: case 127:
        // The target lies below the source, so nextValue() is written and top() is read.
        if (const char* fault = Store(opcode, operand, extra, nextValue(), top())) return fault;
        break;
      case 101: case 105: case 109: {
        const CodeValue& receiver = top();
        if (owner != nullptr && owner->IsNativeValueType())
          if (const char* fault = ValueReceiverFits(receiver, *owner)) return fault;
        // A native without arguments may find only its receiver on the stack, and depth - 2 would
        // then wrap.
        if (depth >= 2)
          if (const char* fault = BuiltInFits(receiver, nextValue(), *callee)) return fault;
        if (const char* fault = CallWordsFit(stack, depth - 1, *callee->signature, opcode == 101)) return fault;
        break;
      }
      case 102: case 103: case 106: case 107: case 110: case 111: case 113:
        if (callee != nullptr)
          if (const char* fault = CallWordsFit(stack, depth, *callee->signature, true)) return fault;
        break;
      case 104: case 108: case 112:
        // These calls carry the object on top, so their words end one lower than in the cases
        // above, where nothing lies over the arguments.
        if (const char* fault = CallWordsFit(stack, depth - 1, *callee->signature, true)) return fault;
        break;
      default:
        break;
    }
    // The operands are dropped first, so the sweep below touches only what survives. A count or an
    // index may outlive it, but the array data it belongs to becomes a plain word, and Element
    // refuses the pair.
    stack.Resize(depth - effect.pops);
    // A container loaded before may be swapped out of its slot and collected meanwhile: its
    // word is then no longer vouched for.
    if (EndsFleetingAddresses(opcode))
      for (CodeValue& value : stack)
        if ((value.form == CodeForm::kAddress && value.fleeting != 0) || value.form == CodeForm::kContainer) value = CodeValue::Word();
    // Pushed after the sweep, so that the fresh address made by 40, which itself ends older ones,
    // is still known to the next instruction.
    if (pushes) stack.PushBack(pushed);
    return nullptr;
  }

  const ScriptType& type_;
  // Declared before members_, whose initializer reads the member size through it; fields are
  // initialized in the order of declaration.
  const TypeRecord& record_;
  const MethodRecord& method_;
  const CountedArray<uint32_t>& code_;
  const uint32_t count_;
  CodeBlock locals_;
  CodeBlock members_;
  // What is known just before each instruction, indexed by word; entries of extra words stay
  // unused.
  Array<Stack> states_;
  Array<uint8_t> reached_;
  Array<uint8_t> starts_;
  Array<uint8_t> queued_;
  Array<uint32_t> work_;
  // Stays 0 when Boundaries fails, as it is set only once the work list runs.
  uint32_t faultWord_ = 0;
};

}  // namespace

// Turns a packed word into a record by way of the type's reference list. Both the index and the
// position are checked against their counts, and the listed type must be live and verified before
// its records are read. `owner` must not be null and is set only on success; whether the record is
// native is left to the caller.
const MethodRecord* ListedNativeRecord(const TypeRecord& record, uint32_t word, const ScriptType** owner) {
  *owner = nullptr;
  const uint32_t index = ListedNativeIndex(word);
  if (!IsListedNativeWord(word) || index >= record.ReferencedCount()) return nullptr;
  const ScriptType* listed = record.referencedTypes.Get()[index].Get();
  if (listed == nullptr || !ScriptType::IsLive(listed) || !listed->IsVerified()) return nullptr;
  const uint32_t position = ListedNativePosition(word);
  if (position >= listed->View().methods.Count()) return nullptr;
  *owner = listed;
  return &listed->View().methods[position];
}

// `place` may be null and is written only on a fault, with the method's position in the type and
// the word where the checker stopped. The returned text is a string literal, so the caller neither
// frees it nor depends on the checker's lifetime.
const char* VerifyTypeCode(const ScriptType& type, CodeFaultPlace* place) {
  const TypeRecord& record = type.View();
  for (uint32_t m = 0; m < record.methods.Count(); ++m) {
    const MethodRecord& method = record.methods[m];
    if (method.IsNative()) continue;
    CodeChecker checker(type, method);
    if (const char* fault = checker.Check()) {
      if (place != nullptr) *place = {m, checker.FaultWord()};
      return fault;
    }
  }
  return nullptr;
}

}  // namespace zyn
