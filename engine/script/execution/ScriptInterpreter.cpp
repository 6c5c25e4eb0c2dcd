// The bytecode interpreter: runs the top frame of a context, one instruction word at a time.
// The code was verified at linking (boundaries, targets, stack depths, offsets, extra words,
// the kind of every store and the reach of every address); what comes from plain words
// (objects, texts, containers, holders, arguments) is checked here.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/script/gc/GCObject.h"
#include "engine/script/gc/IncrementalCollector.h"
#include "engine/script/types/NativeBuiltIn.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/execution/ScriptCodeVerifier.h"
#include "engine/script/values/ScriptContainers.h"
#include "engine/script/values/ScriptDtpStructRef.h"
#include "engine/script/execution/ScriptExec.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/execution/ScriptOpcodeInfo.h"
#include "engine/script/execution/ScriptRunPlan.h"
#include "engine/script/types/ScriptSignatureShape.h"
#include "engine/script/execution/ScriptStepPool.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/execution/ScriptWordChecks.h"

// GCC folds the handlers' dispatch jumps into one shared jump unless told not to, which
// costs the per-handler branch prediction threaded dispatch is for. Its SLP vectorizer
// merges neighbouring word writes into wide ones, which wait on the narrow stores other
// handlers just made to the same words (a stalled forwarding); without it fib and the
// arithmetic loop run a few per cent faster.
#if defined(__GNUC__) && !defined(__clang__)
#define VM_KEEP_DISPATCH_JUMPS __attribute__((optimize("no-gcse", "no-crossjumping", "no-tree-slp-vectorize")))
#else
#define VM_KEEP_DISPATCH_JUMPS
#endif

namespace zyn {
namespace {

constexpr float kFloatDivisionLimit = 3.4028235e38f;

// Plan entries are this many times the size of code words.
constexpr intptr_t kPlanScale = sizeof(RunPlanEntry) / sizeof(uint32_t);
static_assert(kPlanScale * sizeof(uint32_t) == sizeof(RunPlanEntry), "an entry's address scales from its word's");
// The interpreter's handler addresses by run plan handler number.
const void* const* gRunHandlers = nullptr;
// The light frames of the interpreter run in progress: every call out of the interpreter
// gives them records first, so a nested run always finds this empty.
ScriptExec::LightFrame gLightFrames[ScriptExec::kMaxLightFrames];
int64_t gStepBudget = std::numeric_limits<int64_t>::max();

constexpr TypeDescriptor kString{static_cast<uint32_t>(ValueKind::kString), 0, 0, nullptr};
constexpr TypeDescriptor kStructRef{static_cast<uint32_t>(ValueKind::kStructReference), 0, 0, nullptr};
constexpr TypeDescriptor kObject{static_cast<uint32_t>(ValueKind::kObjectReference), 0, 0, nullptr};

float AsFloat(uint32_t word) {
  float value;
  memcpy(&value, &word, sizeof value);
  return value;
}
uint32_t FromFloat(float value) {
  uint32_t word;
  memcpy(&word, &value, sizeof word);
  return word;
}
// Bools and bytes replace only the low byte of a word, 16-bit values the low half.
uint32_t WithLowByte(uint32_t word, uint32_t byte) { return (word & ~0xFFu) | (byte & 0xFFu); }
uint32_t WithLowHalf(uint32_t word, uint32_t half) { return (word & ~0xFFFFu) | (half & 0xFFFFu); }

uint32_t LoadSized(const uint8_t* place, uint32_t width, uint32_t old) {
  switch (width) {
    case 1: return WithLowByte(old, place[0]);
    case 2: {
      uint16_t half;
      memcpy(&half, place, sizeof half);
      return WithLowHalf(old, half);
    }
    default: return LoadWord(place);
  }
}
uint32_t ZeroSized(uint32_t width, uint32_t old) {
  return width == 1 ? WithLowByte(old, 0) : width == 2 ? WithLowHalf(old, 0) : 0;
}

// The receiver of a native: a container for the built-in methods, a value address for the
// natives of value types, else a script object. `arrayBuiltIn` tells whether the callee is a
// built-in array method (asked once per call: the look-up is not free).
void* NativeReceiver(const MethodRecord& callee, uint32_t word, bool* arrayBuiltIn) {
  uint32_t kind = 0;
  uint32_t index = 0;
  *arrayBuiltIn = false;
  if (NativeBuiltIn::Get().Identify(&callee, &kind, &index)) {
    if (kind == static_cast<uint32_t>(ValueKind::kDynamicArray)) {
      *arrayBuiltIn = true;
      return ObjectOf<ScriptDynArrayImpl>(word);
    }
    return ObjectOf<ScriptMapImpl>(word);
  }
  if (callee.TakesValueReceiver()) return ScriptAddress(word);
  // An object native runs only on objects of its type: it takes them as its own class.
  ScriptObject* object = ObjectOf<ScriptObject>(word);
  for (const ScriptType* type = object != nullptr ? object->Type() : nullptr; type != nullptr; type = type->BaseType()) {
    const CountedArray<MethodRecord>& methods = type->View().methods;
    if (methods.Count() != 0 && &callee >= &methods[0] && &callee < &methods[0] + methods.Count()) return object;
  }
  return nullptr;
}

// A value pushed onto an array by its built-in method (`receiver`, the array) must be one
// its elements may hold.
void CheckPushedValue(const MethodRecord& callee, ScriptDynArrayImpl* receiver, uint32_t* arguments, const ScriptObject* self) {
  if (callee.signature->arguments.Count() == 0 || callee.signature->arguments[0].type.Kind() != ValueKind::kElementPlaceholder)
    return;
  arguments[0] = CheckedValueWord(receiver->ElementType(), arguments[0], self);
}

// The members of an object word, when they hold `offset` plus `width` bytes.
uint8_t* MemberPlace(uint32_t objectWord, uint32_t offset, uint32_t width) {
  auto* object = ObjectOf<ScriptObject>(objectWord);
  if (object == nullptr || object->Members() == nullptr) return nullptr;
  if (uint64_t{offset} + width > object->Type()->View().memberSize) return nullptr;
  return object->Members() + offset;
}
// The block designated by an object's type: its type record.
uint8_t* TypePlace(uint32_t objectWord, uint32_t offset, uint32_t width) {
  auto* object = ObjectOf<ScriptObject>(objectWord);
  if (object == nullptr || object->Type() == nullptr) return nullptr;
  if (uint64_t{offset} + width > object->Type()->RecordSize()) return nullptr;
  return object->Type()->Record() + offset;
}

int32_t Divide(int32_t a, int32_t b) {
  if (b == 0) return a < 0 ? std::numeric_limits<int32_t>::min() : a > 0 ? std::numeric_limits<int32_t>::max() : 0;
  if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));  // INT_MIN / -1 stays INT_MIN
  return a / b;
}
int32_t Remainder(int32_t a, int32_t b) { return b == 0 || b == -1 ? 0 : a % b; }

float FloatDivide(float a, float b) {
  if (b == 0.0f) return a < 0.0f ? -kFloatDivisionLimit : a > 0.0f ? kFloatDivisionLimit : 0.0f;
  return a / b;
}

// Saturating conversion; NaN gives 0.
int32_t Truncate(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

int32_t TextToInt(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  }
  return Truncate(static_cast<double>(negative ? -value : value));
}

// What named calls found, by call site and the type the look-up started from, with a plain
// function callee decoded for pushing its frame directly; forgotten whenever a type's
// records go.
struct CallSite {
  const uint32_t* site;
  const ScriptType* from;
  const MethodRecord* callee;
  ScriptExec::PlainCall plain;
  // A native callee taking the call's words: whether it has a result and whether any
  // argument is a kind whose words are checked before a call (else checking leaves them).
  bool native;
  bool nativeHasResult;
  bool nativeChecksArguments;
};

bool IsCheckedArgumentKind(ValueKind kind) {
  return kind == ValueKind::kString || kind == ValueKind::kObjectReference || kind == ValueKind::kDynamicArray ||
         kind == ValueKind::kMap || kind == ValueKind::kStructReference;
}

// Fills the native part of a call site entry: set only for a native called with exactly
// its words (the general path drops any other).
void DecodeNativeCall(CallSite& known, const MethodRecord& callee, uint32_t shape) {
  known.native = false;
  known.nativeHasResult = false;
  known.nativeChecksArguments = false;
  if (!callee.IsNative() || CallWords(callee) != ShapeWords(shape)) return;
  const SignatureRecord& signature = *callee.signature;
  known.native = true;
  known.nativeHasResult = signature.result.Kind() != ValueKind::kVoid;
  for (uint32_t i = 0; i < signature.arguments.Count(); ++i)
    if (IsCheckedArgumentKind(signature.arguments[i].type.Kind())) known.nativeChecksArguments = true;
}
constexpr uint32_t kCallSites = 512;
CallSite gCallSites[kCallSites];

// Fills a call site entry the first time a site is reached from a type.
__attribute__((noinline)) const CallSite* LearnCallSite(CallSite& known, const uint32_t* site, const ScriptType* from,
                                                         uint32_t extra, uint32_t shape) {
  const MethodRecord* callee = from->FindMethod(static_cast<uint16_t>(extra & 0xFFFF));
  // A native of a value type takes a value's address, never the object a name was found on.
  if (callee != nullptr && (MethodShape(*callee) != shape || callee->TakesValueReceiver())) callee = nullptr;
  known.site = site;
  known.from = from;
  known.callee = callee;
  if (callee != nullptr) {
    ScriptExec::DecodePlainCall(*callee, &known.plain);
    if (known.plain.method != nullptr)
      known.plain.planDelta = reinterpret_cast<intptr_t>(RunPlanOf(*callee, gRunHandlers)) -
                              kPlanScale * reinterpret_cast<intptr_t>(callee->code.first.Get());
    DecodeNativeCall(known, *callee, shape);
  } else {
    known.plain = ScriptExec::PlainCall{};
    known.native = false;
  }
  return &known;
}

// The call site entry of a named call on the receiver: the method found by name, and of the
// signature shape the call was verified with (another one is not called; its words are
// dropped). Null when there is no receiver or base type to look in. Inline: every named
// call asks.
__attribute__((always_inline)) inline const CallSite* FoundCallSite(const ScriptObject* receiver, bool fromBase,
                                                                    const uint32_t* site, uint32_t extra, uint32_t shape) {
  if (receiver == nullptr) return nullptr;
  const ScriptType* from = fromBase ? receiver->Type()->BaseType() : receiver->Type();
  if (from == nullptr) return nullptr;
  CallSite& known = gCallSites[((reinterpret_cast<uintptr_t>(site) >> 2) ^ (reinterpret_cast<uintptr_t>(from) >> 4)) & (kCallSites - 1)];
  if (known.site == site && known.from == from) return &known;
  return LearnCallSite(known, site, from, extra, shape);
}

const MethodRecord* FoundCallee(const ScriptObject* receiver, bool fromBase, const uint32_t* site, uint32_t extra,
                                uint32_t shape) {
  const CallSite* known = FoundCallSite(receiver, fromBase, site, extra, shape);
  return known != nullptr ? known->callee : nullptr;
}

void LogUnboundNative() {
  static bool logged = false;
  if (logged) return;
  logged = true;
  Log("Script native method called without an engine function of its form: the call is skipped");
}

}  // namespace

const uint32_t* ScriptExec::ExecutionCounters() { return ExecutionCounts(); }
void ScriptExec::ForgetCallSites() {
  for (CallSite& known : gCallSites) known = CallSite{};
}
void ScriptExec::SetStepBudget(int64_t units) { gStepBudget = units; }
int64_t ScriptExec::StepBudget() { return gStepBudget; }

bool ScriptExec::Call(ScriptObject* receiver, const MethodRecord* callee, uint32_t* words, uint32_t wordCount,
                      const ScriptObject* caller) {
  if (callee == nullptr || CallWords(*callee) != wordCount) return false;
  const bool hasResult = callee->signature->result.Kind() != ValueKind::kVoid;
  void* result = hasResult ? ScriptAddress(words[0]) : nullptr;
  if (hasResult && result == nullptr) return false;
  const uint32_t argumentCount = callee->signature->arguments.Count();
  uint32_t* arguments = words + (hasResult ? 1 : 0);
  if (!callee->HasPlainFrame()) CheckArgumentWords(*callee->signature, arguments, caller);
  if (callee->IsNative()) {
    if (callee->thunk == 0 || callee->HasLatentThunk()) {
      LogUnboundNative();
      return false;
    }
    callee->Thunk()(receiver, argumentCount, arguments, result);
    return false;
  }
  if (callee->signature->kind == SignatureRecord::kFunction)
    return PushFrame(receiver, callee, argumentCount, arguments, result);
  // A latent method called directly runs on its own; the caller does not wait for it.
  auto* exec = new ScriptExec(receiver, callee, argumentCount, arguments, nullptr);
  exec->Run(0.0f);
  if (exec->IsPending()) receiver->AddContext(exec);
  else ReleaseObject(exec);
  return false;
}

void ScriptExec::StartLatentNative(void* receiver, const MethodRecord& callee, uint32_t* arguments, const ScriptObject* caller) {
  CheckArgumentWords(*callee.signature, arguments, caller);
  if (callee.thunk == 0 || !callee.HasLatentThunk()) {
    LogUnboundNative();
    return;
  }
  auto thunk = reinterpret_cast<LatentThunk>(static_cast<uintptr_t>(callee.thunk));
  if (ScriptSequence* sequence = thunk(receiver, callee.signature->arguments.Count(), arguments)) {
    sequence->Update(0.0f);
    AddWait(sequence);
  }
}

void ScriptExec::StartChild(ScriptObject* receiver, const MethodRecord* callee, uint32_t* words, uint32_t wordCount,
                            const ScriptObject* caller) {
  if (callee == nullptr || CallWords(*callee) != wordCount) return;
  uint32_t* arguments = words + (callee->signature->result.Kind() != ValueKind::kVoid ? 1 : 0);
  if (callee->IsNative()) {
    StartLatentNative(receiver, *callee, arguments, caller);
    return;
  }
  CheckArgumentWords(*callee->signature, arguments, caller);
  auto* child = new ScriptExec(receiver, callee, callee->signature->arguments.Count(), arguments, nullptr);
  AddWait(child);
  child->Run(0.0f);
}

void ScriptExec::Fork(const ScriptFrame& frame) {
  auto* fork = new ScriptExec(frame);
  AddWait(fork);
  fork->Run(0.0f);
}

namespace {

// A frame may run only while its object is alive, has members and is not queued to go.
bool CanRun(const ScriptFrame& frame) {
  const ScriptObject* self = frame.self;
  return frame.finished == 0 && self != nullptr && self->Members() != nullptr && !self->IsDestroyPending();
}

// From kPlanScale times the address of a word of the frame's code to its entry in the
// method's run plan.
intptr_t PlanDelta(const ScriptFrame& frame) {
  return reinterpret_cast<intptr_t>(RunPlanOf(*frame.method, gRunHandlers)) -
         kPlanScale * reinterpret_cast<intptr_t>(frame.method->code.first.Get());
}

}  // namespace

VM_KEEP_DISPATCH_JUMPS bool ScriptExec::Interpret() {
  using namespace run_opcode;
  ScriptFrame* frame = frames_.Back();
  if (!CanRun(*frame)) return false;
  // Script-to-script calls and returns switch frames in place; frames above this depth were
  // entered here and are left here, so the run loop only sees what this call leaves on top.
  const uint32_t entryDepth = frames_.Count();
  ScriptObject* self = nullptr;
  uint8_t* members = nullptr;
  uint8_t* locals = nullptr;
  uint32_t* top = nullptr;  // the next free stack word, so the top value is top[-1]
  const uint32_t* ip = nullptr;
  // Plain function calls enter light frames (no record) while the code calls nothing
  // outside the interpreter: the caller's registers are kept in gLightFrames, up to the
  // next free one here (a pointer rather than a count: no index to scale at each call).
  ScriptExec::LightFrame* light = gLightFrames;
  // From kPlanScale times the address of a word of the running code to its run plan entry.
  intptr_t planDelta = 0;
  // Macros rather than lambdas: a captured ip or top would live in memory, not a register.
#define VM_LOAD()               \
  do {                          \
    self = frame->self;         \
    members = self->Members();  \
    locals = frame->locals;     \
    ip = frame->ip;             \
    top = frame->stack + (frame->stackIndex + 1); \
    planDelta = PlanDelta(*frame); \
  } while (0)
#define VM_SAVE()             \
  do {                        \
    frame->ip = ip;           \
    frame->stackIndex = static_cast<int32_t>(top - frame->stack) - 1; \
  } while (0)
  // Handler addresses by run plan handler number (ScriptRunPlan.h): plans hold them.
  static const void* const kHandlers[] = {
      &&op_0, &&op_1, &&op_2, &&op_3, &&op_4, &&op_5, &&op_6, &&op_7,
      &&op_8, &&op_9, &&op_10, &&op_11, &&op_12, &&op_13, &&op_14, &&op_15,
      &&op_16, &&op_17, &&op_18, &&op_19, &&op_20, &&op_21, &&op_22, &&op_23,
      &&op_24, &&op_25, &&op_26, &&op_27, &&op_28, &&op_29, &&op_30, &&op_31,
      &&op_32, &&op_33, &&op_34, &&op_35, &&op_36, &&op_37, &&op_38, &&op_39,
      &&op_40, &&op_41, &&op_42, &&op_43, &&op_44, &&op_45, &&op_46, &&op_47,
      &&op_48, &&op_49, &&op_50, &&op_51, &&op_52, &&op_53, &&op_54, &&op_55,
      &&op_56, &&op_57, &&op_58, &&op_59, &&op_60, &&op_61, &&op_62, &&op_63,
      &&op_64, &&op_65, &&op_66, &&op_67, &&op_68, &&op_69, &&op_70, &&op_71,
      &&op_72, &&op_73, &&op_74, &&op_75, &&op_76, &&op_77, &&op_78, &&op_79,
      &&op_80, &&op_81, &&op_82, &&op_83, &&op_84, &&op_85, &&op_86, &&op_87,
      &&op_88, &&op_89, &&op_90, &&op_91, &&op_92, &&op_93, &&op_94, &&op_95,
      &&op_96, &&op_97, &&op_98, &&op_99, &&op_100, &&op_101, &&op_102, &&op_103,
      &&op_104, &&op_105, &&op_106, &&op_107, &&op_108, &&op_109, &&op_110, &&op_111,
      &&op_112, &&op_113, &&op_114, &&op_115, &&op_116, &&op_117, &&op_118, &&op_119,
      &&op_120, &&op_121, &&op_122, &&op_123, &&op_124, &&op_125, &&op_126, &&op_127,
      &&op_skip,  // 128: words above the last opcode
      // 129 on: the runs (ScriptRunPlan.h)
      &&run_literal_fadd, &&run_literal_fmul, &&run_constant_add,
      &&run_constant_add_add, &&run_constant_add_store, &&run_constant_add_add_store,
      &&run_constant_sub, &&run_constant_sub_add, &&run_constant_sub_store,
      &&run_constant_sub_add_store, &&run_constant_mul, &&run_constant_mul_add,
      &&run_constant_mul_store, &&run_constant_mul_add_store, &&run_constant_xor,
      &&run_constant_xor_add, &&run_constant_xor_store, &&run_constant_xor_add_store,
      &&run_local_loop_test, &&run_local_local, &&run_local_two_locals,
      &&run_local_to_float, &&run_local_step, &&run_address_local,
      &&run_address_two_locals, &&run_iadd_store, &&run_fadd_store,
      &&run_jump_loop_test, &&run_local_to_float_add, &&run_local_to_float_add_store,
      &&run_local_constant_add, &&run_local_constant_sub, &&run_address_local_constant_add,
      &&run_address_local_constant_sub, &&run_local_local_store, &&run_local_two_locals_add_store,
      &&run_address_local_literal_add, &&run_address_local_literal_mul,
      &&run_address_two_locals_constant_mul_add,
      &&block_entry,
  };
  static_assert(std::size(kHandlers) == run_handler::kCount, "a handler for every plan number");
  gRunHandlers = kHandlers;
  VM_LOAD();
#define VM_TOP top[-1]
#define VM_NEXT top[-2]
#define VM_POP (*--top)
#define VM_PUSH(value) (*top++ = (value))
// Before an instruction that may call out of the interpreter (or leave it), the light frames
// get their records, so that whatever runs meanwhile sees the frames it always saw.
#define VM_RECORD_LIGHT_FRAMES()                                         \
  do {                                                                   \
    if (light != gLightFrames) {                                         \
      frame = EnterLightFrames(gLightFrames, static_cast<uint32_t>(light - gLightFrames), self, ip, top); \
      light = gLightFrames;                                              \
    }                                                                    \
  } while (0)
#define VM_SPEND_STEP()       \
  if (--gStepBudget < 0) {    \
    gStepBudget = 0;          \
    VM_RECORD_LIGHT_FRAMES(); \
    frame->finished = 1;       \
    VM_SAVE();                   \
    return true;              \
  }

  // Threaded dispatch: each instruction ends with its own jump to the next one's handler,
  // so the processor predicts each jump from the instruction it follows. The handler comes
  // from the method's run plan (ScriptRunPlan.h): the opcode's own, or one doing a common
  // run of instructions starting there at once, chosen when the plan was made. A run still
  // writes the stack words its words would have left behind (a byte push keeps the rest of
  // its word). Words are counted by block (ScriptRunPlan.h), not here.
// A value just computed and the word store after it (address below the value), as one.
#define VM_STORE_NEXT()                                                   \
  do {                                                                    \
    ++ip;                                                                 \
    const uint32_t stored = VM_POP;                                       \
    if (uint8_t* place = ScriptAddress(VM_POP)) StoreWord(place, stored); \
  } while (0)
// A word and the one or two local words the next instructions push after it, as one step.
#define VM_PUSH_WITH_NEXT_LOCALS(first, localCount)           \
  do {                                                        \
    top[0] = (first);                                         \
    top[1] = LoadWord(locals + (ip[0] & kOperandMask));       \
    top += 2;                                                 \
    ++ip;                                                     \
    if ((localCount) == 2) {                                  \
      VM_PUSH(LoadWord(locals + (ip[0] & kOperandMask)));     \
      ++ip;                                                   \
    }                                                         \
  } while (0)
// A literal and the float operation after it.
#define VM_LITERAL_RUN(operation)                 \
  do {                                                     \
    const uint32_t literal = *ip++;                        \
    top[0] = literal;                                      \
    ++ip;                                                  \
    VM_TOP = FromFloat(AsFloat(VM_TOP) operation AsFloat(literal)); \
    VM_DISPATCH();                                         \
  } while (0)
// A constant and the operation after it, then an add of the value below and a word store
// when the plan says so.
#define VM_CONSTANT_RUN(operation, tail)                  \
  do {                                                             \
    const auto constant = static_cast<uint32_t>(SignedOperand(word)); \
    top[0] = constant;                                             \
    ++ip;                                                          \
    VM_TOP = VM_TOP operation constant;                            \
    if (((tail) & run_handler::kTailAdd) != 0) {                   \
      ++ip;                                                        \
      const uint32_t b = VM_POP;                                   \
      VM_TOP += b;                                                 \
    }                                                              \
    if (((tail) & run_handler::kTailStore) != 0) VM_STORE_NEXT();  \
    VM_DISPATCH();                                                 \
  } while (0)
// A local converted to float and added to the value below, and the word store after it
// when `store`.
#define VM_LOCAL_TO_FLOAT_ADD_RUN(store)                                                    \
  do {                                                                                      \
    const float converted = static_cast<float>(static_cast<int32_t>(LoadWord(locals + VM_OPERAND))); \
    ip += 2;                                                                                \
    top[0] = FromFloat(converted);                                                          \
    VM_TOP = FromFloat(AsFloat(VM_TOP) + converted);                                        \
    if (store) VM_STORE_NEXT();                                                             \
    VM_DISPATCH();                                                                          \
  } while (0)
// A local and a constant added to it or taken from it.
#define VM_LOCAL_CONSTANT_RUN(operation)                        \
  do {                                                                   \
    const auto constant = static_cast<uint32_t>(SignedOperand(ip[0]));  \
    ip += 2;                                                             \
    top[0] = LoadWord(locals + VM_OPERAND) operation constant;           \
    top[1] = constant;                                                   \
    ++top;                                                               \
    VM_DISPATCH();                                                       \
  } while (0)
// An address of a local, a local and a constant added to it or taken from it.
#define VM_ADDRESS_LOCAL_CONSTANT_RUN(operation)                          \
  do {                                                                             \
    const auto constant = static_cast<uint32_t>(SignedOperand(ip[1]));            \
    top[0] = Ptr32<uint8_t>(locals + VM_OPERAND).Word();                           \
    top[1] = LoadWord(locals + (ip[0] & kOperandMask)) operation constant;         \
    top[2] = constant;                                                             \
    top += 2;                                                                      \
    ip += 3;                                                                       \
    VM_DISPATCH();                                                                 \
  } while (0)
// An address of a local, a float local and a literal added to it or multiplying it.
#define VM_ADDRESS_LOCAL_LITERAL_RUN(operation)                                 \
  do {                                                                                   \
    const uint32_t literal = ip[2];                                                      \
    top[0] = Ptr32<uint8_t>(locals + VM_OPERAND).Word();                                 \
    top[1] = FromFloat(AsFloat(LoadWord(locals + (ip[0] & kOperandMask))) operation AsFloat(literal)); \
    top[2] = literal;                                                                    \
    top += 2;                                                                            \
    ip += 4;                                                                             \
    VM_DISPATCH();                                                                       \
  } while (0)
// A named call (102 on self, 103 from the base type, 104 on a popped object): a plain
// function enters a light frame, anything else goes through Call. One copy per opcode
// group, so that 102, most calls, tests no opcode.
#define VM_NAMED_CALL(opcode)                                                                                                        \
  {                                                                                                                                  \
  VM_SPEND_STEP();                                                                                                                   \
  const uint32_t extra = *ip++;                                                                                                      \
  const uint32_t shape = extra >> 16;                                                                                                \
  ScriptObject* receiver = self;                                                                                                     \
  if ((opcode) == 104) {                                                                                                             \
    /* The running frame's own object is live with members: only other words are asked about. */                                     \
    const uint32_t receiverWord = VM_POP;                                                                                            \
    if (receiverWord != Ptr32<ScriptObject>(self).Word()) {                                                                          \
      receiver = ObjectOf<ScriptObject>(receiverWord);                                                                               \
      if (receiver != nullptr && receiver->Members() == nullptr) receiver = nullptr;                                                 \
    }                                                                                                                                \
  }                                                                                                                                  \
  const CallSite* known = FoundCallSite(receiver, (opcode) == 103, ip - 1, extra, shape);                                            \
  const ScriptExec::PlainCall* plain = known != nullptr && known->plain.method != nullptr ? &known->plain : nullptr;                 \
  if (plain != nullptr && light != gLightFrames + kMaxLightFrames && receiver->Members() != nullptr &&                               \
      !receiver->IsDestroyPending()) {                                                                                               \
    /* A plain function whose object may run it: a light frame, taking the pool block the */                                         \
    /* frame record would have had. Its record would hold the type unless the frame below */                                         \
    /* runs on the same object and holds it, and would mark the object then. */                                                      \
    top -= plain->callWords;  /* the shape's words: the site was decoded for this shape */                                           \
    void* result = plain->hasResult != 0 ? ScriptAddress(top[0]) : nullptr;                                                          \
    uint32_t mark;                                                                                                                   \
    auto* block = plain->hasResult == 0 || result != nullptr                                                                         \
                      ? static_cast<uint8_t*>(ScriptStepPool::Take(plain->blockBytes, &mark)) : nullptr;                             \
    if (block != nullptr) {                                                                                                          \
      const bool belowHolds = receiver == self && (light != gLightFrames ? light[-1].holdsType != 0                                  \
                                                                   : frame->heldType != nullptr && frame->heldType == self->Type()); \
      if (!belowHolds) {                                                                                                             \
        static IncrementalCollector& collector = RealGarbageCollector();  /* the check inline: every other call asks */              \
        collector.MarkIfMarking(reinterpret_cast<GCObject*>(receiver));                                                              \
      }                                                                                                                              \
      uint8_t* calleeLocals = block + plain->stackBytes;                                                                             \
      plain->FillLocals(calleeLocals, top + plain->hasResult, result);                                                               \
      *light++ = {ip, top, locals, self, plain->method, planDelta, mark, static_cast<uint8_t>(belowHolds ? 0 : 1),                   \
                  receiver->Members()[0]};                                                                                           \
      self = receiver;                                                                                                               \
      members = receiver->Members();                                                                                                 \
      locals = calleeLocals;                                                                                                         \
      top = reinterpret_cast<uint32_t*>(block);                                                                                      \
      ip = plain->method->code.first.Get();                                                                                          \
      planDelta = plain->planDelta;                                                                                                  \
      VM_ENTER_BLOCK();                                                                                                              \
    }                                                                                                                                \
    top += plain->callWords;                                                                                                         \
  }                                                                                                                                  \
  const uint32_t words = ShapeWords(shape);                                                                                          \
  top -= words;                                                                                                                      \
  VM_RECORD_LIGHT_FRAMES();                                                                                                          \
  VM_SAVE();                                                                                                                         \
  if (known != nullptr && known->native) {                                                                                           \
    /* A native found by name on the receiver's type, called as Call would: a null */                                                \
    /* result address or a missing or latent thunk goes the general way (skipped). */                                                \
    const MethodRecord& callee = *known->callee;                                                                                     \
    void* result = known->nativeHasResult ? ScriptAddress(top[0]) : nullptr;                                                         \
    if (callee.thunk != 0 && !callee.HasLatentThunk() && (!known->nativeHasResult || result != nullptr)) {                           \
      uint32_t* arguments = top + (known->nativeHasResult ? 1 : 0);                                                                  \
      if (known->nativeChecksArguments) CheckArgumentWords(*callee.signature, arguments, self);                                      \
      callee.Thunk()(receiver, callee.signature->arguments.Count(), arguments, result);                                              \
    } else {                                                                                                                         \
      Call(receiver, &callee, top, words, self);                                                                                     \
    }                                                                                                                                \
    if (frame->finished != 0) return true;                                                                                           \
    VM_ENTER_BLOCK();                                                                                                                \
  }                                                                                                                                  \
  bool pushed = false;                                                                                                               \
  if (plain != nullptr) {                                                                                                            \
    /* A plain function: its frame straight from the decoded call site. A null result */                                             \
    /* address skips the call, as Call does; a full step pool goes the general way. */                                               \
    void* result = plain->hasResult != 0 ? ScriptAddress(top[0]) : nullptr;                                                          \
    if (plain->hasResult == 0 || result != nullptr)                                                                                  \
      pushed = PushPlainCall(receiver, *plain, top + plain->hasResult, result) ||                                                    \
               Call(receiver, known->callee, top, words, self);                                                                      \
  } else {                                                                                                                           \
    pushed = Call(receiver, known != nullptr ? known->callee : nullptr, top, words, self);                                           \
  }                                                                                                                                  \
  if (pushed) {                                                                                                                      \
    /* The callee is a function frame: run it here unless it may not run now. */                                                     \
    if (!CanRun(*frames_.Back())) return true;                                                                                       \
    frame = frames_.Back();                                                                                                          \
    VM_LOAD();                                                                                                                       \
    VM_ENTER_BLOCK();                                                                                                                \
  }                                                                                                                                  \
  if (frame->finished != 0) return true;                                                                                             \
  VM_ENTER_BLOCK();                                                                                                                  \
  }
  uint32_t word;
  // The opcode too is taken from the word: a variable fewer across handlers.
#define VM_OPCODE (word >> 24)
  // The operand is taken from the word where it is used: one variable fewer to keep in a
  // register across handlers (GCC spilled it, and every local read waited for the reload).
#define VM_OPERAND (word & kOperandMask)
#define VM_PLAN_ENTRY(at) reinterpret_cast<RunPlanEntry*>(kPlanScale * reinterpret_cast<intptr_t>(at) + planDelta)
// After a word that ends its block (a branch, a call out): the next word starts one, counted
// here rather than through its kBlockEntry handler (a jump fewer).
#define VM_ENTER_BLOCK()                        \
  do {                                          \
    word = *ip;                                 \
    RunPlanEntry* entered = VM_PLAN_ENTRY(ip);  \
    ++ip;                                       \
    ++entered->entries;                         \
    goto* entered->blockHandler;                \
  } while (0)
#define VM_DISPATCH()                           \
  do {                                          \
    word = *ip;                                 \
    const void* handler = VM_PLAN_ENTRY(ip)->handler; \
    ++ip;                                       \
    goto* handler;                              \
  } while (0)
  {
    VM_DISPATCH();
      block_entry: {
        // A block's first word: the block is counted whole (nothing in it leaves early).
        RunPlanEntry* block = VM_PLAN_ENTRY(ip - 1);
        ++block->entries;
        goto* block->blockHandler;
      }
      op_0: VM_DISPATCH();
      op_1: --top; VM_DISPATCH();
      op_2: op_5: VM_PUSH(*ip++); VM_DISPATCH();
      run_literal_fadd: VM_LITERAL_RUN(+);
      run_literal_fmul: VM_LITERAL_RUN(*);
      op_3: VM_PUSH(static_cast<uint32_t>(SignedOperand(word))); VM_DISPATCH();
      run_constant_add: VM_CONSTANT_RUN(+, 0);
      run_constant_add_add: VM_CONSTANT_RUN(+, run_handler::kTailAdd);
      run_constant_add_store: VM_CONSTANT_RUN(+, run_handler::kTailStore);
      run_constant_add_add_store: VM_CONSTANT_RUN(+, run_handler::kTailAdd | run_handler::kTailStore);
      run_constant_sub: VM_CONSTANT_RUN(-, 0);
      run_constant_sub_add: VM_CONSTANT_RUN(-, run_handler::kTailAdd);
      run_constant_sub_store: VM_CONSTANT_RUN(-, run_handler::kTailStore);
      run_constant_sub_add_store: VM_CONSTANT_RUN(-, run_handler::kTailAdd | run_handler::kTailStore);
      run_constant_mul: VM_CONSTANT_RUN(*, 0);
      run_constant_mul_add: VM_CONSTANT_RUN(*, run_handler::kTailAdd);
      run_constant_mul_store: VM_CONSTANT_RUN(*, run_handler::kTailStore);
      run_constant_mul_add_store: VM_CONSTANT_RUN(*, run_handler::kTailAdd | run_handler::kTailStore);
      run_constant_xor: VM_CONSTANT_RUN(^, 0);
      run_constant_xor_add: VM_CONSTANT_RUN(^, run_handler::kTailAdd);
      run_constant_xor_store: VM_CONSTANT_RUN(^, run_handler::kTailStore);
      run_constant_xor_add_store: VM_CONSTANT_RUN(^, run_handler::kTailAdd | run_handler::kTailStore);
      op_4: ++top; VM_TOP = WithLowByte(VM_TOP, VM_OPERAND); VM_DISPATCH();
      op_6: ++top; VM_TOP = LoadSized(locals + VM_OPERAND, 1, VM_TOP); VM_DISPATCH();
      op_7: ++top; VM_TOP = LoadSized(locals + VM_OPERAND, 2, VM_TOP); VM_DISPATCH();
      op_8: op_10: VM_PUSH(LoadWord(locals + VM_OPERAND)); VM_DISPATCH();
      run_local_loop_test: {
        // A loop test: local, constant, compare, branch as one.
        const uint32_t value = LoadWord(locals + VM_OPERAND);
        const auto constant = static_cast<uint32_t>(SignedOperand(ip[0]));
        const bool less = static_cast<int32_t>(value) < static_cast<int32_t>(constant);
        const int32_t offset = SignedOperand(ip[2]);
        top[0] = WithLowByte(value, less);
        top[1] = constant;
        ip += 3;
        if (!less) {
          if (offset < 0) VM_SPEND_STEP();
          ip += offset;
        }
        VM_ENTER_BLOCK();
      }
      run_local_local: VM_PUSH_WITH_NEXT_LOCALS(LoadWord(locals + VM_OPERAND), 1); VM_DISPATCH();
      run_local_two_locals: VM_PUSH_WITH_NEXT_LOCALS(LoadWord(locals + VM_OPERAND), 2); VM_DISPATCH();
      run_local_to_float: 
        ++ip;
        VM_PUSH(FromFloat(static_cast<float>(static_cast<int32_t>(LoadWord(locals + VM_OPERAND)))));
        VM_DISPATCH();
      run_local_local_store: {
        const uint32_t value = LoadWord(locals + (ip[0] & kOperandMask));
        const uint32_t address = LoadWord(locals + VM_OPERAND);
        ip += 2;
        top[0] = address;
        top[1] = value;
        if (uint8_t* place = ScriptAddress(address)) StoreWord(place, value);
        VM_DISPATCH();
      }
      run_local_two_locals_add_store: {
        const uint32_t added = LoadWord(locals + (ip[1] & kOperandMask));
        const uint32_t sum = LoadWord(locals + (ip[0] & kOperandMask)) + added;
        const uint32_t address = LoadWord(locals + VM_OPERAND);
        ip += 4;
        top[0] = address;
        top[1] = sum;
        top[2] = added;
        if (uint8_t* place = ScriptAddress(address)) StoreWord(place, sum);
        VM_DISPATCH();
      }
      run_address_two_locals_constant_mul_add: {
        // An accumulation: the address, then the sum, the product and the constant the
        // words leave above it.
        const uint32_t accumulated = LoadWord(locals + (ip[0] & kOperandMask));
        const auto constant = static_cast<uint32_t>(SignedOperand(ip[2]));
        const uint32_t product = LoadWord(locals + (ip[1] & kOperandMask)) * constant;
        top[0] = Ptr32<uint8_t>(locals + VM_OPERAND).Word();
        top[1] = accumulated + product;
        top[2] = product;
        top[3] = constant;
        top += 2;
        ip += 5;
        VM_DISPATCH();
      }
      run_local_to_float_add: VM_LOCAL_TO_FLOAT_ADD_RUN(false);
      run_local_to_float_add_store: VM_LOCAL_TO_FLOAT_ADD_RUN(true);
      run_local_constant_add: VM_LOCAL_CONSTANT_RUN(+);
      run_local_constant_sub: VM_LOCAL_CONSTANT_RUN(-);
      op_9: VM_PUSH(Ptr32<uint8_t>(locals + VM_OPERAND).Word()); VM_DISPATCH();
      run_local_step: {
        // A local stepped by a constant: address, load, constant, add, store as one.
        const auto constant = static_cast<uint32_t>(SignedOperand(ip[1]));
        const uint32_t value = LoadWord(locals + (ip[0] & kOperandMask)) + constant;
        top[0] = Ptr32<uint8_t>(locals + VM_OPERAND).Word();
        top[1] = value;
        top[2] = constant;
        ip += 4;
        // The address is this frame's own local, not a word taken from a value: stored
        // straight (the check would answer the same place).
        StoreWord(locals + VM_OPERAND, value);
        VM_DISPATCH();
      }
      run_address_local_constant_add: VM_ADDRESS_LOCAL_CONSTANT_RUN(+);
      run_address_local_constant_sub: VM_ADDRESS_LOCAL_CONSTANT_RUN(-);
      run_address_local_literal_add: VM_ADDRESS_LOCAL_LITERAL_RUN(+);
      run_address_local_literal_mul: VM_ADDRESS_LOCAL_LITERAL_RUN(*);
      run_address_local: VM_PUSH_WITH_NEXT_LOCALS(Ptr32<uint8_t>(locals + VM_OPERAND).Word(), 1); VM_DISPATCH();
      run_address_two_locals: VM_PUSH_WITH_NEXT_LOCALS(Ptr32<uint8_t>(locals + VM_OPERAND).Word(), 2); VM_DISPATCH();
      op_11: VM_PUSH(Ptr32<ScriptObject>(self).Word()); VM_DISPATCH();
      op_12: ++top; VM_TOP = LoadSized(members + VM_OPERAND, 1, VM_TOP); VM_DISPATCH();
      op_13: ++top; VM_TOP = LoadSized(members + VM_OPERAND, 2, VM_TOP); VM_DISPATCH();
      op_14: op_16: VM_PUSH(LoadWord(members + VM_OPERAND)); VM_DISPATCH();
      op_15: VM_PUSH(Ptr32<uint8_t>(members + VM_OPERAND).Word()); VM_DISPATCH();
      op_17: op_18: op_19: op_21: op_123: op_124: op_125: {
        const uint32_t width = AccessWidth(VM_OPCODE);
        const uint8_t* place = VM_OPCODE < 123 ? MemberPlace(VM_TOP, VM_OPERAND, width) : TypePlace(VM_TOP, VM_OPERAND, width);
        VM_TOP = place != nullptr ? LoadSized(place, width, VM_TOP) : ZeroSized(width, VM_TOP);
        VM_DISPATCH();
      }
      op_20: op_126: {
        // Read as a word at most: the place must hold one.
        uint8_t* place = VM_OPCODE == 20 ? MemberPlace(VM_TOP, VM_OPERAND, 4) : TypePlace(VM_TOP, VM_OPERAND, 4);
        VM_TOP = Ptr32<uint8_t>(place).Word();
        VM_DISPATCH();
      }
      op_22: op_23: op_24: op_26: {
        const uint32_t width = AccessWidth(VM_OPCODE);
        const uint8_t* place = VM_TOP != 0 ? ScriptAddress(VM_TOP + VM_OPERAND) : nullptr;
        VM_TOP = place != nullptr ? LoadSized(place, width, VM_TOP) : ZeroSized(width, VM_TOP);
        VM_DISPATCH();
      }
      op_25: if (VM_TOP != 0) VM_TOP += VM_OPERAND;
        VM_DISPATCH();
      op_27: op_28: op_29: op_31: {
        const uint32_t width = AccessWidth(VM_OPCODE);
        const uint32_t index = VM_POP;
        if (VM_TOP == 0) VM_DISPATCH();
        const uint8_t* place = ScriptAddress(static_cast<uint32_t>(VM_TOP + uint64_t{index} * width));
        VM_TOP = place != nullptr ? LoadSized(place, width, VM_TOP) : ZeroSized(width, VM_TOP);
        VM_DISPATCH();
      }
      op_30: {
        const uint32_t index = VM_POP;
        if (VM_TOP != 0) VM_TOP += index * VM_OPERAND;
        VM_DISPATCH();
      }
      op_32: {
        auto* array = ObjectOf<ScriptDynArrayImpl>(VM_TOP);
        VM_TOP = array != nullptr ? Ptr32<uint8_t>(array->At(0)).Word() : 0;
        VM_PUSH(array != nullptr ? array->Count() : 0);
        VM_DISPATCH();
      }
      op_33: if (VM_TOP >= VM_OPERAND) VM_NEXT = 0;
        VM_DISPATCH();
      op_34: {
        const uint32_t index = VM_POP;
        if (index < VM_TOP) {
          VM_TOP = index;
        } else {
          VM_TOP = 0;
          VM_NEXT = 0;
        }
        VM_DISPATCH();
      }
      op_35: op_36: op_37: op_38: op_39: op_40: {
        VM_RECORD_LIGHT_FRAMES();
        const char* key = ScriptText(VM_POP, self);
        auto* map = ObjectOf<ScriptMapImpl>(VM_TOP);
        uint8_t* place = nullptr;
        if (key != nullptr && map != nullptr) place = VM_OPCODE == 40 ? map->FindOrAdd(key) : map->Find(key);
        if (VM_OPCODE == 38 || VM_OPCODE == 40) VM_TOP = Ptr32<uint8_t>(place).Word();
        else if (place != nullptr && ValueSize(map->ValueType()) >= AccessWidth(VM_OPCODE)) VM_TOP = LoadSized(place, AccessWidth(VM_OPCODE), VM_TOP);
        else VM_TOP = ZeroSized(AccessWidth(VM_OPCODE), VM_TOP);
        VM_ENTER_BLOCK();
      }
      op_41: op_42: op_43: op_44: op_45: {
        VM_RECORD_LIGHT_FRAMES();
        const int32_t position = static_cast<int32_t>(VM_POP);
        auto* map = ObjectOf<ScriptMapImpl>(VM_TOP);
        uint8_t* place = map != nullptr && position >= 0 && static_cast<uint32_t>(position) < map->Count() ? map->At(position) : nullptr;
        if (VM_OPCODE == 44) VM_TOP = Ptr32<uint8_t>(place).Word();
        else if (place != nullptr && ValueSize(map->ValueType()) >= AccessWidth(VM_OPCODE)) VM_TOP = LoadSized(place, AccessWidth(VM_OPCODE), VM_TOP);
        else VM_TOP = ZeroSized(AccessWidth(VM_OPCODE), VM_TOP);
        VM_ENTER_BLOCK();
      }
      op_46: {
        const uint32_t value = VM_POP;
        if (uint8_t* place = ScriptAddress(VM_POP)) place[0] = static_cast<uint8_t>(value);
        VM_DISPATCH();
      }
      op_47: {
        const uint32_t value = VM_POP;
        if (uint8_t* place = ScriptAddress(VM_POP)) StoreWord(place, value);
        VM_DISPATCH();
      }
      op_48: {
        const uint32_t value = VM_POP;
        if (uint8_t* place = ScriptAddress(VM_POP)) {
          GCObject* object = ObjectOf<GCObject>(value);
          StoreWord(place, Ptr32<GCObject>(object).Word());
          GCMarkIfMarking(object);
        }
        VM_DISPATCH();
      }
      op_49: op_50: op_51: op_127: {
        VM_RECORD_LIGHT_FRAMES();
        const uint32_t source = VM_POP;
        uint8_t* place = ScriptAddress(VM_POP);
        if (place == nullptr) VM_ENTER_BLOCK();
        if (VM_OPCODE == 49) {
          const uint32_t text = Ptr32<const char>(ScriptText(source, self)).Word();
          AssignValue(kString, place, reinterpret_cast<const uint8_t*>(&text));
        } else if (VM_OPCODE == 127) {
          const uint32_t holder = ScriptDtpStructRef::IsLive(source) ? source : 0;
          AssignValue(kStructRef, place, reinterpret_cast<const uint8_t*>(&holder));
        } else if (VM_OPCODE == 50) {
          auto* held = ObjectOf<ScriptMapImpl>(LoadWord(place));
          auto* from = ObjectOf<ScriptMapImpl>(source);
          if (held != nullptr && from != nullptr) held->Assign(*from);
        } else {
          auto* held = ObjectOf<ScriptDynArrayImpl>(LoadWord(place));
          auto* from = ObjectOf<ScriptDynArrayImpl>(source);
          if (held != nullptr && from != nullptr) held->Assign(*from);
        }
        VM_ENTER_BLOCK();
      }
      op_52: op_53: op_59: op_60: {
        VM_RECORD_LIGHT_FRAMES();
        const uint32_t extra = *ip++;
        const uint8_t* from = ScriptAddress(VM_POP);
        uint8_t* to = ScriptAddress(VM_POP);
        const uint32_t count = VM_OPCODE == 52 || VM_OPCODE == 53 ? 1 : VM_OPERAND;
        if (from == nullptr || to == nullptr || from == to) VM_ENTER_BLOCK();
        if (VM_OPCODE == 52 || VM_OPCODE == 59) {
          auto* descriptor = Ptr32<NativeScriptType>::FromWord(extra).Get();
          if (descriptor == nullptr) VM_ENTER_BLOCK();
          const uint32_t size = descriptor->ValueSize();
          for (uint32_t i = 0; i < count; ++i) descriptor->Assign(to + i * size, from + i * size);
        } else {
          const TypeDescriptor type{static_cast<uint32_t>(ValueKind::kStruct), 0, 0, Ptr32<void>::FromWord(extra)};
          const uint32_t size = ValueSize(type);
          for (uint32_t i = 0; i < count; ++i) AssignValue(type, to + i * size, from + i * size);
        }
        VM_ENTER_BLOCK();
      }
      op_54: op_57: op_58: {
        VM_RECORD_LIGHT_FRAMES();
        const uint8_t* from = ScriptAddress(VM_POP);
        uint8_t* to = ScriptAddress(VM_POP);
        const uint64_t bytes = VM_OPCODE == 54 ? VM_OPERAND : uint64_t{VM_OPERAND} * 4;
        if (from != nullptr && to != nullptr && from != to && ScriptAddress(static_cast<uint32_t>(Ptr32<const uint8_t>(from).Word() + bytes - 1)) != nullptr &&
            ScriptAddress(static_cast<uint32_t>(Ptr32<uint8_t>(to).Word() + bytes - 1)) != nullptr)
          memmove(to, from, bytes);
        VM_ENTER_BLOCK();
      }
      op_55: op_56: {
        VM_RECORD_LIGHT_FRAMES();
        const uint8_t* from = ScriptAddress(VM_POP);
        uint8_t* to = ScriptAddress(VM_POP);
        if (from == nullptr || to == nullptr || from == to) VM_ENTER_BLOCK();
        for (uint32_t i = 0; i < VM_OPERAND; ++i) AssignValue(VM_OPCODE == 55 ? kObject : kString, to + 4 * i, from + 4 * i);
        VM_ENTER_BLOCK();
      }
      op_61: VM_TOP = 0u - VM_TOP; VM_DISPATCH();
      op_62: { const uint32_t b = VM_POP; VM_TOP += b; VM_DISPATCH(); }
      run_iadd_store: {
        const uint32_t b = VM_POP;
        VM_TOP += b;
        VM_STORE_NEXT();
        VM_DISPATCH();
      }
      op_63: { const uint32_t b = VM_POP; VM_TOP -= b; VM_DISPATCH(); }
      op_64: { const uint32_t b = VM_POP; VM_TOP *= b; VM_DISPATCH(); }
      op_65: { const auto b = static_cast<int32_t>(VM_POP); VM_TOP = static_cast<uint32_t>(Divide(static_cast<int32_t>(VM_TOP), b)); VM_DISPATCH(); }
      op_66: { const auto b = static_cast<int32_t>(VM_POP); VM_TOP = static_cast<uint32_t>(Remainder(static_cast<int32_t>(VM_TOP), b)); VM_DISPATCH(); }
      op_67: { const auto b = static_cast<int32_t>(VM_POP); VM_TOP = WithLowByte(VM_TOP, static_cast<int32_t>(VM_TOP) < b); VM_DISPATCH(); }
      op_68: { const auto b = static_cast<int32_t>(VM_POP); VM_TOP = WithLowByte(VM_TOP, static_cast<int32_t>(VM_TOP) <= b); VM_DISPATCH(); }
      op_69: { const uint32_t b = VM_POP; VM_TOP = WithLowByte(VM_TOP, VM_TOP == b); VM_DISPATCH(); }
      op_70: { const uint32_t b = VM_POP; VM_TOP = WithLowByte(VM_TOP, (VM_TOP & 0xFF) == (b & 0xFF)); VM_DISPATCH(); }
      op_71: VM_TOP ^= 0x80000000u; VM_DISPATCH();
      op_72: { const float b = AsFloat(VM_POP); VM_TOP = FromFloat(AsFloat(VM_TOP) + b); VM_DISPATCH(); }
      run_fadd_store: {
        const float b = AsFloat(VM_POP);
        VM_TOP = FromFloat(AsFloat(VM_TOP) + b);
        VM_STORE_NEXT();
        VM_DISPATCH();
      }
      op_73: { const float b = AsFloat(VM_POP); VM_TOP = FromFloat(AsFloat(VM_TOP) - b); VM_DISPATCH(); }
      op_74: { const float b = AsFloat(VM_POP); VM_TOP = FromFloat(AsFloat(VM_TOP) * b); VM_DISPATCH(); }
      op_75: { const float b = AsFloat(VM_POP); VM_TOP = FromFloat(FloatDivide(AsFloat(VM_TOP), b)); VM_DISPATCH(); }
      op_76: { const float b = AsFloat(VM_POP); VM_TOP = WithLowByte(VM_TOP, AsFloat(VM_TOP) < b); VM_DISPATCH(); }
      op_77: { const float b = AsFloat(VM_POP); VM_TOP = WithLowByte(VM_TOP, AsFloat(VM_TOP) <= b); VM_DISPATCH(); }
      op_78: { const float b = AsFloat(VM_POP); VM_TOP = WithLowByte(VM_TOP, AsFloat(VM_TOP) == b); VM_DISPATCH(); }
      op_79: {
        const char* b = ScriptText(VM_POP, self);
        const char* a = ScriptText(VM_TOP, self);
        VM_TOP = WithLowByte(VM_TOP, strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0);
        VM_DISPATCH();
      }
      op_80: VM_TOP = WithLowByte(VM_TOP, (VM_TOP & 0xFF) == 0); VM_DISPATCH();
      op_81: { const uint32_t b = VM_POP; VM_TOP = WithLowByte(VM_TOP, (VM_TOP & 0xFF) != 0 && (b & 0xFF) != 0); VM_DISPATCH(); }
      op_82: { const uint32_t b = VM_POP; VM_TOP = WithLowByte(VM_TOP, (VM_TOP & 0xFF) != 0 || (b & 0xFF) != 0); VM_DISPATCH(); }
      op_83: { const uint32_t b = VM_POP; VM_TOP = WithLowByte(VM_TOP, ((VM_TOP & 0xFF) != 0) != ((b & 0xFF) != 0)); VM_DISPATCH(); }
      op_84: { const uint32_t b = VM_POP; VM_TOP &= b; VM_DISPATCH(); }
      op_85: { const uint32_t b = VM_POP; VM_TOP |= b; VM_DISPATCH(); }
      op_86: { const uint32_t b = VM_POP; VM_TOP ^= b; VM_DISPATCH(); }
      op_87: { const uint32_t b = VM_POP; VM_TOP <<= (b & 31); VM_DISPATCH(); }
      op_88: { const uint32_t b = VM_POP; VM_TOP = static_cast<uint32_t>(static_cast<int32_t>(VM_TOP) >> (b & 31)); VM_DISPATCH(); }
      op_89: VM_TOP = ~VM_TOP; VM_DISPATCH();
      op_90: VM_TOP = static_cast<uint32_t>(Truncate(AsFloat(VM_TOP))); VM_DISPATCH();
      op_91: VM_TOP = WithLowByte(VM_TOP, AsFloat(VM_TOP) != 0.0f); VM_DISPATCH();
      op_92: VM_TOP = FromFloat(static_cast<float>(static_cast<int32_t>(VM_TOP))); VM_DISPATCH();
      op_93: VM_TOP = WithLowByte(VM_TOP, VM_TOP != 0); VM_DISPATCH();
      op_94: VM_TOP = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(VM_TOP & 0xFF))); VM_DISPATCH();
      op_95: VM_TOP = FromFloat(static_cast<float>(static_cast<int8_t>(VM_TOP & 0xFF))); VM_DISPATCH();
      op_96: VM_TOP = static_cast<uint32_t>(TextToInt(ScriptText(VM_TOP, self))); VM_DISPATCH();
      op_97: {
        const char* text = ScriptText(VM_TOP, self);
        VM_TOP = FromFloat(text != nullptr ? static_cast<float>(strtod(text, nullptr)) : 0.0f);
        VM_DISPATCH();
      }
      op_98: VM_TOP = WithLowByte(VM_TOP, VM_TOP != 0); VM_DISPATCH();
      op_99: if (SignedOperand(word) < 0) VM_SPEND_STEP();
        ip += SignedOperand(word);
        VM_ENTER_BLOCK();
      run_jump_loop_test: 
        // The jump, then the loop test it lands on (a block of its own, counted here).
        if (SignedOperand(word) < 0) VM_SPEND_STEP();
        ip += SignedOperand(word);
        ++VM_PLAN_ENTRY(ip)->entries;  // the target starts a block
        word = *ip++;
        goto run_local_loop_test;
      op_100: if ((VM_POP & 0xFF) == 0) {
          if (SignedOperand(word) < 0) VM_SPEND_STEP();
          ip += SignedOperand(word);
        }
        VM_ENTER_BLOCK();
      op_101: {
        VM_RECORD_LIGHT_FRAMES();
        const auto* callee = Ptr32<const MethodRecord>::FromWord(*ip++).Get();
        bool arrayBuiltIn;
        void* receiver = NativeReceiver(*callee, VM_POP, &arrayBuiltIn);
        const uint32_t words = CallWords(*callee);
        top -= words;
        if (receiver != nullptr) {
          if (arrayBuiltIn) CheckPushedValue(*callee, static_cast<ScriptDynArrayImpl*>(receiver), top, self);
          Call(static_cast<ScriptObject*>(receiver), callee, top, words, self);  // handed on untyped
        }
        if (frame->finished != 0) {
          VM_SAVE();
          return true;
        }
        VM_ENTER_BLOCK();
      }
      op_102: VM_NAMED_CALL(102)
      op_103: op_104: VM_NAMED_CALL(VM_OPCODE)
      op_105: op_109: {
        VM_RECORD_LIGHT_FRAMES();
        const auto* callee = Ptr32<const MethodRecord>::FromWord(*ip++).Get();
        bool arrayBuiltIn;
        void* receiver = NativeReceiver(*callee, VM_POP, &arrayBuiltIn);
        top -= CallWords(*callee);
        VM_SAVE();
        const uint32_t resultWords = callee->signature->result.Kind() != ValueKind::kVoid ? 1 : 0;
        if (receiver != nullptr) StartLatentNative(receiver, *callee, top + resultWords, self);
        if (VM_OPCODE == 105) return frame->finished != 0;
        if (frame->finished != 0) return true;
        VM_ENTER_BLOCK();
      }
      op_106: op_107: op_108: op_110: op_111: op_112: op_113: {
        VM_RECORD_LIGHT_FRAMES();
        VM_SPEND_STEP();
        const uint32_t extra = *ip++;
        const uint32_t shape = extra >> 16;
        const uint32_t words = ShapeWords(shape);
        ScriptObject* receiver = self;
        if (VM_OPCODE == 108 || VM_OPCODE == 112) {
          receiver = ObjectOf<ScriptObject>(VM_POP);
          if (receiver != nullptr && receiver->Members() == nullptr) receiver = nullptr;
        }
        top -= words;
        const MethodRecord* callee = FoundCallee(receiver, VM_OPCODE == 107 || VM_OPCODE == 111 || VM_OPCODE == 113, ip - 1, extra, shape);
        VM_SAVE();
        StartChild(receiver, callee, top, words, self);
        const bool waits = VM_OPCODE <= 108 || (VM_OPCODE == 113 && VM_OPERAND == 0);
        if (waits) return frame->finished != 0;
        if (frame->finished != 0) return true;
        VM_ENTER_BLOCK();
      }
      op_114: op_115: VM_RECORD_LIGHT_FRAMES();
        VM_SPEND_STEP();
        VM_SAVE();
        Fork(*frame);
        ip += VM_OPERAND;
        VM_SAVE();
        if (VM_OPCODE == 114) return frame->finished != 0;
        if (frame->finished != 0) return true;
        VM_ENTER_BLOCK();
      op_116: VM_RECORD_LIGHT_FRAMES();
        if (waits_.IsEmpty()) {
          VM_SAVE();
          return true;
        }
        --ip;  // waits here again
        VM_SAVE();
        return frame->finished != 0;
      op_117: if (light != gLightFrames) {
          // Back to the caller unless it may not go on.
          const ScriptExec::LightFrame& left = light[-1];
          ScriptObject* caller = left.callerSelf;
          if (caller->Members() != nullptr && !caller->IsDestroyPending() && (&left != gLightFrames || frame->finished == 0)) {
            --light;
            ScriptStepPool::GiveBack(left.poolMark);
            self = caller;
            members = caller->Members();
            ip = left.returnIp;
            top = left.callerTop;
            locals = left.callerLocals;
            planDelta = left.callerPlanDelta;
            VM_ENTER_BLOCK();
          }
          VM_RECORD_LIGHT_FRAMES();
        }
        VM_SAVE();
        if (frames_.Count() > entryDepth && CanRun(*frames_[frames_.Count() - 2])) {
          PopFrame();
          frame = frames_.Back();
          VM_LOAD();
          VM_ENTER_BLOCK();
        }
        // Ended: the run loop pops it (a frame entered here is not this call's entry frame).
        frame->finished = 1;
        return true;
      op_118: VM_RECORD_LIGHT_FRAMES();
        VM_SAVE();
        return frame->finished != 0;
      op_119: {
        VM_RECORD_LIGHT_FRAMES();
        const uint32_t state = VM_POP & 0xFF;
        VM_SAVE();
        self->SetStateChecked(state);
        frame->finished = 1;
        return true;
      }
      op_120: {
        const auto* type = Ptr32<const ScriptType>::FromWord(*ip++).Get();
        auto* object = ObjectOf<ScriptObject>(VM_TOP);
        bool derives = false;
        for (const ScriptType* t = object != nullptr ? object->Type() : nullptr; t != nullptr && !derives; t = t->BaseType())
          derives = t == type;
        if (!derives) VM_TOP = 0;
        VM_DISPATCH();
      }
      op_121: {
        VM_RECORD_LIGHT_FRAMES();
        auto* type = Ptr32<ScriptType>::FromWord(*ip++).Get();
        VM_SAVE();
        if (type->NativeType() == nullptr) FatalError("Script type %u has no native type to create an object with\n", type->Id());
        ScriptObject* object = type->CreateObject();
        if (object != nullptr) object->Init();
        VM_PUSH(Ptr32<ScriptObject>(object).Word());
        VM_ENTER_BLOCK();
      }
      op_122: VM_RECORD_LIGHT_FRAMES();
        sleep_ += AsFloat(VM_POP);
        if (sleep_ > 0.0f) {
          VM_SAVE();
          return frame->finished != 0;
        }
        VM_ENTER_BLOCK();
      op_skip:  // above 127: skipped
        
        VM_DISPATCH();
  }
#undef VM_NAMED_CALL
#undef VM_DISPATCH
#undef VM_PLAN_ENTRY
#undef VM_ENTER_BLOCK
#undef VM_LITERAL_RUN
#undef VM_CONSTANT_RUN
#undef VM_LOCAL_TO_FLOAT_ADD_RUN
#undef VM_LOCAL_CONSTANT_RUN
#undef VM_ADDRESS_LOCAL_CONSTANT_RUN
#undef VM_ADDRESS_LOCAL_LITERAL_RUN
#undef VM_OPERAND
#undef VM_OPCODE
#undef VM_STORE_NEXT
#undef VM_PUSH_WITH_NEXT_LOCALS
#undef VM_LOAD
#undef VM_SAVE
#undef VM_TOP
#undef VM_NEXT
#undef VM_POP
#undef VM_PUSH
#undef VM_SPEND_STEP
#undef VM_RECORD_LIGHT_FRAMES
#undef VM_KEEP_DISPATCH_JUMPS
}

}  // namespace zyn
