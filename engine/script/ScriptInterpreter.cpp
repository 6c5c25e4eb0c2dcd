// The bytecode interpreter: runs the top frame of a context, one instruction word at a time.
// The code was verified at linking (boundaries, targets, stack depths, offsets, extra words);
// what comes from values (addresses, objects, indices) is checked here.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/FatalError.h"
#include "engine/core/log/Log.h"
#include "engine/core/memory/MemorySystem.h"
#include "engine/script/GCObject.h"
#include "engine/script/NativeBuiltIn.h"
#include "engine/script/NativeScriptType.h"
#include "engine/script/ScriptAddress.h"
#include "engine/script/ScriptCodeVerifier.h"
#include "engine/script/ScriptContainers.h"
#include "engine/script/ScriptExec.h"
#include "engine/script/ScriptObject.h"
#include "engine/script/ScriptOpcodeInfo.h"
#include "engine/script/ScriptType.h"
#include "engine/script/ScriptValue.h"

namespace zyn {
namespace {

// One counter for each value of the opcode byte, so indexing by opcode needs no range check.
constexpr uint32_t kCounterCount = 256;
// The largest finite float: division by zero yields this bound rather than an infinity that would
// spread through later arithmetic.
constexpr float kFloatDivisionLimit = 3.4028235e38f;

uint32_t gExecutionCounters[kCounterCount];
// Shared by every context. The default is so large that it amounts to no limit.
int64_t gStepBudget = std::numeric_limits<int64_t>::max();

// Bare descriptors for AssignValue: for these three kinds only the kind is filled in, with no
// further type record.
constexpr TypeDescriptor kString{static_cast<uint32_t>(ValueKind::kString), 0, 0, nullptr};
constexpr TypeDescriptor kStructRef{static_cast<uint32_t>(ValueKind::kStructReference), 0, 0, nullptr};
constexpr TypeDescriptor kObject{static_cast<uint32_t>(ValueKind::kObjectReference), 0, 0, nullptr};

// Reinterprets the bits without converting: word 0x3F800000 is 1.0f. memcpy avoids the undefined
// behaviour of a pointer cast.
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

// Narrow loads keep the upper bits of the old word: old 0x11223344 with byte 0x05 gives
// 0x11223305. Code that uses a bool or byte must therefore look at the low byte only.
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
// The result of a failed load, shaped like a successful one: a byte or half is cleared and the
// bits above it stay.
uint32_t ZeroSized(uint32_t width, uint32_t old) {
  return width == 1 ? WithLowByte(old, 0) : width == 2 ? WithLowHalf(old, 0) : 0;
}

// What a value word designates, when it is a live collectable object of that class.
template <class T>
T* ObjectOf(uint32_t word) {
  // The word comes from script data and may be stale or no object at all. The first two
  // pointer-sized fields must lie at script addresses before the object lookup, and dynamic_cast
  // then turns away live objects of another class.
  const uint8_t* place = ScriptAddress(word);
  if (place == nullptr || ScriptAddress(word + 2 * sizeof(void*) - 1) == nullptr) return nullptr;
  GCObject* object = LiveGCObjectAt(place);
  return object != nullptr ? dynamic_cast<T*>(object) : nullptr;
}

// The receiver of a native: a container for the built-in methods, a value address for the
// natives of value types, else a script object.
void* NativeReceiver(const MethodRecord& callee, uint32_t word) {
  uint32_t kind = 0;
  uint32_t index = 0;
  // Built-in container methods are recognised by their record. Kinds other than the dynamic array
  // are taken as maps, and a receiver of the wrong class comes back null.
  if (NativeBuiltIn::Get().Identify(&callee, &kind, &index)) {
    if (kind == static_cast<uint32_t>(ValueKind::kDynamicArray)) return ObjectOf<ScriptDynArrayImpl>(word);
    return ObjectOf<ScriptMapImpl>(word);
  }
  if (callee.TakesValueReceiver()) return ScriptAddress(word);
  return ObjectOf<ScriptObject>(word);
}

// The members of an object word, when they hold `offset` plus `width` bytes.
uint8_t* MemberPlace(uint32_t objectWord, uint32_t offset, uint32_t width) {
  auto* object = ObjectOf<ScriptObject>(objectWord);
  if (object == nullptr || object->Members() == nullptr) return nullptr;
  // Added in 64 bits, since a 32-bit sum could wrap: offset 0xFFFFFFFC plus 8 would become 4 and
  // pass the check.
  if (uint64_t{offset} + width > object->Type()->View().memberSize) return nullptr;
  return object->Members() + offset;
}
// The block designated by an object's type: its type record.
uint8_t* TypePlace(uint32_t objectWord, uint32_t offset, uint32_t width) {
  auto* object = ObjectOf<ScriptObject>(objectWord);
  if (object == nullptr || object->Type() == nullptr) return nullptr;
  // The same 64-bit bounds check as for members, here against the size of the type record.
  if (uint64_t{offset} + width > object->Type()->RecordSize()) return nullptr;
  return object->Type()->Record() + offset;
}

// Division by zero saturates by the sign of the dividend: 7 / 0 is the largest int, -7 / 0 the
// smallest and 0 / 0 is 0.
int32_t Divide(int32_t a, int32_t b) {
  if (b == 0) return a < 0 ? std::numeric_limits<int32_t>::min() : a > 0 ? std::numeric_limits<int32_t>::max() : 0;
  if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));  // INT_MIN / -1 stays INT_MIN
  return a / b;
}
// Any remainder by -1 is 0, and answering it here avoids INT_MIN % -1, which is undefined and
// traps on some processors.
int32_t Remainder(int32_t a, int32_t b) { return b == 0 || b == -1 ? 0 : a % b; }

// Both zeros compare equal to 0.0f, so the sign of the result follows the dividend alone. NaN
// divided by zero fails both comparisons and gives 0.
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

// Reads optional white space, one sign and decimal digits, and stops at the first other character:
// " -12x" gives -12, and text without digits gives 0.
int32_t TextToInt(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Clamped after each digit to 2147483648, one above the largest int. The next step then cannot
    // overflow 64 bits, "-2147483648" still comes out exact, and the positive case is brought down
    // to 2147483647 by Truncate.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) value = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  }
  return Truncate(static_cast<double>(negative ? -value : value));
}

// A text word: a heap text (a block of its own) or a literal of the running code's types,
// either ending inside its block; anything else reads as null.
const char* Text(uint32_t word, const ScriptObject* self) {
  // The terminator must lie within the room left in the block or type record, so that strcmp and
  // strtod on the returned text stay inside it.
  const auto* place = reinterpret_cast<const char*>(ScriptAddress(word));
  if (place == nullptr) return nullptr;
  size_t room = 0;
  if (GameHeap().IsBlockStart(place)) {
    room = GameHeap().GetBlockSize(place);
  } else {
    // Literals lie inside type records. The search starts at the object's own type and goes down
    // the base types, because inherited code refers to literals of the type that declared it.
    for (const ScriptType* type = self->Type(); type != nullptr && room == 0; type = type->BaseType()) {
      const auto* record = reinterpret_cast<const char*>(type->Record());
      if (place >= record && place < record + type->RecordSize()) room = static_cast<size_t>(record + type->RecordSize() - place);
    }
  }
  return room != 0 && memchr(place, 0, room) != nullptr ? place : nullptr;
}

// Logged only the first time, since a script may make such a call every step.
void LogUnboundNative() {
  static bool logged = false;
  if (logged) return;
  logged = true;
  Log("Script native method called without an engine function: the call is skipped");
}

}  // namespace

const uint32_t* ScriptExec::ExecutionCounters() { return gExecutionCounters; }
void ScriptExec::SetStepBudget(int64_t units) { gStepBudget = units; }
int64_t ScriptExec::StepBudget() { return gStepBudget; }
void ScriptExec::ClearExecutionCounters() { memset(gExecutionCounters, 0, sizeof gExecutionCounters); }

// True only when a new frame was pushed, which the caller must let run first. A native call, a
// latent start and a skipped call all return false. The words hold the result address first, if
// the method has a result, and then the arguments.
bool ScriptExec::Call(ScriptObject* receiver, const MethodRecord* callee, uint32_t* words, uint32_t wordCount) {
  // The verifier counted the words against the method found from the declaring type; a
  // method found at run time that takes another number is not called.
  if (callee == nullptr || CallWords(*callee) != wordCount) return false;
  const bool hasResult = callee->signature->result.Kind() != ValueKind::kVoid;
  void* result = hasResult ? ScriptAddress(words[0]) : nullptr;
  // Without a valid place for the result the method is not called at all, so neither a native nor
  // a frame gets a null result address here.
  if (hasResult && result == nullptr) return false;
  const uint32_t argumentCount = callee->signature->arguments.Count();
  const uint32_t* arguments = words + (hasResult ? 1 : 0);
  if (callee->IsNative()) {
    if (callee->thunk == 0) {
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
  // A context that suspended is handed to the receiver to be continued; one that ran to its end is
  // released at once.
  if (exec->IsPending()) receiver->AddContext(exec);
  else ReleaseObject(exec);
  return false;
}

// The thunk may return null, in which case there is nothing to wait for. Otherwise the sequence
// gets a first update with zero time before it joins this context's waits.
void ScriptExec::StartLatentNative(void* receiver, const MethodRecord& callee, const uint32_t* arguments) {
  if (callee.thunk == 0) {
    LogUnboundNative();
    return;
  }
  auto thunk = reinterpret_cast<LatentThunk>(static_cast<uintptr_t>(callee.thunk));
  if (ScriptSequence* sequence = thunk(receiver, callee.signature->arguments.Count(), arguments)) {
    sequence->Update(0.0f);
    AddWait(sequence);
  }
}

void ScriptExec::StartChild(ScriptObject* receiver, const MethodRecord* callee, const uint32_t* words, uint32_t wordCount) {
  if (callee == nullptr || CallWords(*callee) != wordCount) return;
  // The result word is skipped and the child gets a null result address: a child's result does not
  // reach the caller.
  const uint32_t* arguments = words + (callee->signature->result.Kind() != ValueKind::kVoid ? 1 : 0);
  if (callee->IsNative()) {
    StartLatentNative(receiver, *callee, arguments);
    return;
  }
  auto* child = new ScriptExec(receiver, callee, callee->signature->arguments.Count(), arguments, nullptr);
  // Registered as a wait before its first run, so the child already belongs to this context while
  // its code executes.
  AddWait(child);
  child->Run(0.0f);
}

// The new context starts from the given frame, so the caller must have written its ip and stack
// index back first.
void ScriptExec::Fork(const ScriptFrame& frame) {
  auto* fork = new ScriptExec(frame);
  AddWait(fork);
  fork->Run(0.0f);
}

// Runs until the frame ends, calls or suspends. Run treats true with an unchanged top frame as the
// end of that frame, true with a new top as a call, and false as a suspension. An object that is
// missing, has no members or is about to be destroyed gives false before any instruction runs.
bool ScriptExec::Interpret() {
  // The frame is a separate allocation, so this reference stays valid when a call makes the array
  // of frame pointers grow.
  ScriptFrame& frame = *frames_.Back();
  ScriptObject* const self = frame.self;
  if (self == nullptr || self->Members() == nullptr || self->IsDestroyPending()) return false;
  uint8_t* const members = self->Members();
  uint8_t* const locals = frame.locals;
  uint32_t* const stack = frame.stack;
  // The position and stack index live in local variables while the loop runs. Every path that
  // leaves the loop, or lets other code read the frame, has to call save() first.
  const uint32_t* ip = frame.ip;
  int32_t sp = frame.stackIndex;

  auto save = [&] {
    frame.ip = ip;
    frame.stackIndex = sp;
  };
#define VM_TOP stack[sp]
#define VM_NEXT stack[sp - 1]
// The popped slot keeps its contents until something is pushed over it; the call opcodes rely on
// this to read arguments after lowering sp.
#define VM_POP stack[sp--]
#define VM_PUSH(value) (stack[++sp] = (value))
// Charged for backward jumps, for script calls and for starting children and forks, so endless
// loops and recursion run out of budget. With 1 left the next step still runs; the one after it
// resets the budget to 0, marks the frame finished and returns true, and Run pops the frame.
#define VM_SPEND_STEP()       \
  if (--gStepBudget < 0) {    \
    gStepBudget = 0;          \
    frame.finished = 1;       \
    save();                   \
    return true;              \
  }

  for (;;) {
    // The opcode is the top byte and the operand the bits below it: 0x06000010 is opcode 6 with
    // operand 16, a push of the local byte at offset 16. ip already points at the following word,
    // which some opcodes consume as an extra.
    const uint32_t word = *ip++;
    const uint32_t opcode = word >> 24;
    const uint32_t operand = word & kOperandMask;
    ++gExecutionCounters[opcode];
    switch (opcode) {
      case 0: break;
      case 1: --sp; break;
      // The constant follows in the code, and reading it also steps over it so that it is not run
      // as an instruction.
      case 2: case 5: VM_PUSH(*ip++); break;
      case 3: VM_PUSH(static_cast<uint32_t>(SignedOperand(word))); break;
      // The slot is claimed first and only its low byte written; the upper bytes are whatever an
      // earlier value left there.
      case 4: ++sp; VM_TOP = WithLowByte(VM_TOP, operand); break;
      case 6: ++sp; VM_TOP = LoadSized(locals + operand, 1, VM_TOP); break;
      case 7: ++sp; VM_TOP = LoadSized(locals + operand, 2, VM_TOP); break;
      case 8: case 10: VM_PUSH(LoadWord(locals + operand)); break;
      // Pushes the address of the local rather than its value, for the opcodes that work on
      // places.
      case 9: VM_PUSH(Ptr32<uint8_t>(locals + operand).Word()); break;
      case 11: VM_PUSH(Ptr32<ScriptObject>(self).Word()); break;
      case 12: ++sp; VM_TOP = LoadSized(members + operand, 1, VM_TOP); break;
      case 13: ++sp; VM_TOP = LoadSized(members + operand, 2, VM_TOP); break;
      case 14: case 16: VM_PUSH(LoadWord(members + operand)); break;
      case 15: VM_PUSH(Ptr32<uint8_t>(members + operand).Word()); break;
      // Replaces the object on top with one of its members, or for opcodes from 123 on with a
      // value from its type record. A null, dead or too small object reads as zero instead of
      // stopping the script.
      case 17: case 18: case 19: case 21: case 123: case 124: case 125: {
        const uint32_t width = AccessWidth(opcode);
        const uint8_t* place = opcode < 123 ? MemberPlace(VM_TOP, operand, width) : TypePlace(VM_TOP, operand, width);
        VM_TOP = place != nullptr ? LoadSized(place, width, VM_TOP) : ZeroSized(width, VM_TOP);
        break;
      }
      // The address form of the same access. Width 0 checks only that the offset lies within the
      // block or at its end; a failed check leaves a null address.
      case 20: case 126: {
        uint8_t* place = opcode == 20 ? MemberPlace(VM_TOP, operand, 0) : TypePlace(VM_TOP, operand, 0);
        VM_TOP = Ptr32<uint8_t>(place).Word();
        break;
      }
      case 22: case 23: case 24: case 26: {
        const uint32_t width = AccessWidth(opcode);
        // Base 0 is tested before the offset is added, since null plus an offset would look like
        // an ordinary address.
        const uint8_t* place = VM_TOP != 0 ? ScriptAddress(VM_TOP + operand) : nullptr;
        VM_TOP = place != nullptr ? LoadSized(place, width, VM_TOP) : ZeroSized(width, VM_TOP);
        break;
      }
      case 25:
        // Null stays null through member offsets, so the load or store at the end of the chain
        // still recognises it.
        if (VM_TOP != 0) VM_TOP += operand;
        break;
      // The index is on top and the array address below it. Index 3 with width 4 reads 12 bytes
      // past the base; a base of 0, as left by a failed bounds check, skips the load and the
      // result stays 0.
      case 27: case 28: case 29: case 31: {
        const uint32_t width = AccessWidth(opcode);
        const uint32_t index = VM_POP;
        if (VM_TOP == 0) break;
        const uint8_t* place = ScriptAddress(static_cast<uint32_t>(VM_TOP + uint64_t{index} * width));
        VM_TOP = place != nullptr ? LoadSized(place, width, VM_TOP) : ZeroSized(width, VM_TOP);
        break;
      }
      // Here the operand is the element size, and the result is the element's address.
      case 30: {
        const uint32_t index = VM_POP;
        if (VM_TOP != 0) VM_TOP += index * operand;
        break;
      }
      // Turns an array object into the address of its first element with the count above it, the
      // layout the check of opcode 34 expects. Anything but a live array gives 0 and 0, so every
      // index fails that check.
      case 32: {
        auto* array = ObjectOf<ScriptDynArrayImpl>(VM_TOP);
        VM_TOP = array != nullptr ? Ptr32<uint8_t>(array->At(0)).Word() : 0;
        VM_PUSH(array != nullptr ? array->Count() : 0);
        break;
      }
      // Bounds check for a fixed array of operand elements. The index stays on top; if it is too
      // large the address below becomes 0, and the element access that follows then yields zero or
      // null.
      case 33:
        if (VM_TOP >= operand) VM_NEXT = 0;
        break;
      case 34: {
        // Takes address, count, index and leaves address, index. With count 3, index 2 passes,
        // while index 3 leaves 0 and 0. The comparison is unsigned, so a negative index fails as a
        // very large one.
        const uint32_t index = VM_POP;
        if (index < VM_TOP) {
          VM_TOP = index;
        } else {
          VM_TOP = 0;
          VM_NEXT = 0;
        }
        break;
      }
      // Map access by text key, with the key above the map. Only opcode 40 adds a missing key; 38
      // and 40 leave the entry's address, the others its value. A missing key, bad text or dead
      // map gives null or zero.
      case 35: case 36: case 37: case 38: case 39: case 40: {
        const char* key = Text(VM_POP, self);
        auto* map = ObjectOf<ScriptMapImpl>(VM_TOP);
        uint8_t* place = nullptr;
        if (key != nullptr && map != nullptr) place = opcode == 40 ? map->FindOrAdd(key) : map->Find(key);
        if (opcode == 38 || opcode == 40) VM_TOP = Ptr32<uint8_t>(place).Word();
        else VM_TOP = place != nullptr ? LoadSized(place, AccessWidth(opcode), VM_TOP) : ZeroSized(AccessWidth(opcode), VM_TOP);
        break;
      }
      case 41: case 42: case 43: case 44: case 45: {
        const int32_t position = static_cast<int32_t>(VM_POP);
        auto* map = ObjectOf<ScriptMapImpl>(VM_TOP);
        // Access by position instead of key. The position is signed, so a negative one is turned
        // away before it is compared with the count.
        uint8_t* place = map != nullptr && position >= 0 && static_cast<uint32_t>(position) < map->Count() ? map->At(position) : nullptr;
        if (opcode == 44) VM_TOP = Ptr32<uint8_t>(place).Word();
        else VM_TOP = place != nullptr ? LoadSized(place, AccessWidth(opcode), VM_TOP) : ZeroSized(AccessWidth(opcode), VM_TOP);
        break;
      }
      case 46: {
        const uint32_t value = VM_POP;
        // The value lies above its address in all store opcodes. When the address is not valid
        // both words are still popped and the store is dropped, which keeps the stack depth as the
        // verifier counted it.
        if (uint8_t* place = ScriptAddress(VM_POP)) place[0] = static_cast<uint8_t>(value);
        break;
      }
      case 47: {
        const uint32_t value = VM_POP;
        if (uint8_t* place = ScriptAddress(VM_POP)) StoreWord(place, value);
        break;
      }
      case 48: {
        const uint32_t value = VM_POP;
        if (uint8_t* place = ScriptAddress(VM_POP)) {
          // A word that is no live object is stored as null, so a stale reference is not spread
          // further. The marking call after the store covers an object stored while a marking is
          // under way, when the place written to may already have been visited.
          GCObject* object = ObjectOf<GCObject>(value);
          StoreWord(place, Ptr32<GCObject>(object).Word());
          GCMarkIfMarking(object);
        }
        break;
      }
      case 49: case 50: case 51: case 127: {
        const uint32_t source = VM_POP;
        uint8_t* place = ScriptAddress(VM_POP);
        if (place == nullptr) break;
        if (opcode == 49) {
          // Unreadable text becomes a null word, so the assignment does not copy from a bad
          // address.
          const uint32_t text = Ptr32<const char>(Text(source, self)).Word();
          AssignValue(kString, place, reinterpret_cast<const uint8_t*>(&text));
        } else if (opcode == 127) {
          const uint32_t holder = ScriptAddress(source) != nullptr ? source : 0;
          AssignValue(kStructRef, place, reinterpret_cast<const uint8_t*>(&holder));
        } else if (opcode == 50) {
          // Containers are assigned by content: the place keeps its own map or array object and
          // takes over the elements. If either side is not live, the target stays as it was.
          auto* held = ObjectOf<ScriptMapImpl>(LoadWord(place));
          auto* from = ObjectOf<ScriptMapImpl>(source);
          if (held != nullptr && from != nullptr) held->Assign(*from);
        } else {
          auto* held = ObjectOf<ScriptDynArrayImpl>(LoadWord(place));
          auto* from = ObjectOf<ScriptDynArrayImpl>(source);
          if (held != nullptr && from != nullptr) held->Assign(*from);
        }
        break;
      }
      case 52: case 53: case 59: case 60: {
        // Read before any early exit below, or the type word would be executed as the next
        // instruction.
        const uint32_t extra = *ip++;
        const uint8_t* from = ScriptAddress(VM_POP);
        uint8_t* to = ScriptAddress(VM_POP);
        // Opcodes 52 and 53 copy one value, 59 and 60 as many as the operand says. The extra word
        // is a native descriptor for 52 and 59 and a struct type for 53 and 60.
        const uint32_t count = opcode == 52 || opcode == 53 ? 1 : operand;
        if (from == nullptr || to == nullptr || from == to) break;
        if (opcode == 52 || opcode == 59) {
          auto* descriptor = Ptr32<NativeScriptType>::FromWord(extra).Get();
          if (descriptor == nullptr) break;
          const uint32_t size = descriptor->GetValueSize();
          for (uint32_t i = 0; i < count; ++i) descriptor->Assign(to + i * size, from + i * size);
        } else {
          const TypeDescriptor type{static_cast<uint32_t>(ValueKind::kStruct), 0, 0, Ptr32<void>::FromWord(extra)};
          const uint32_t size = ValueSize(type);
          for (uint32_t i = 0; i < count; ++i) AssignValue(type, to + i * size, from + i * size);
        }
        break;
      }
      case 54: case 57: case 58: {
        const uint8_t* from = ScriptAddress(VM_POP);
        uint8_t* to = ScriptAddress(VM_POP);
        // Opcode 54 counts bytes, the other two count words: operand 3 means 3 or 12 bytes. The
        // first and last byte of both ranges must be script addresses, and memmove allows the
        // ranges to overlap.
        const uint64_t bytes = opcode == 54 ? operand : uint64_t{operand} * 4;
        if (from != nullptr && to != nullptr && from != to && ScriptAddress(static_cast<uint32_t>(Ptr32<const uint8_t>(from).Word() + bytes - 1)) != nullptr &&
            ScriptAddress(static_cast<uint32_t>(Ptr32<uint8_t>(to).Word() + bytes - 1)) != nullptr)
          memmove(to, from, bytes);
        break;
      }
      case 55: case 56: {
        const uint8_t* from = ScriptAddress(VM_POP);
        uint8_t* to = ScriptAddress(VM_POP);
        if (from == nullptr || to == nullptr || from == to) break;
        // Strings and object references are assigned one by one by their kind, not moved as raw
        // bytes like the plain words above.
        for (uint32_t i = 0; i < operand; ++i) AssignValue(opcode == 55 ? kObject : kString, to + 4 * i, from + 4 * i);
        break;
      }
      // Negation, addition, subtraction and multiplication are done unsigned, so overflow wraps:
      // the largest int plus 1 becomes the smallest. The signed version would be undefined.
      case 61: VM_TOP = 0u - VM_TOP; break;
      case 62: { const uint32_t b = VM_POP; VM_TOP += b; break; }
      // The right operand is on top and the left one below: 7 pushed before 2 gives 7 / 2 = 3.
      case 63: { const uint32_t b = VM_POP; VM_TOP -= b; break; }
      case 64: { const uint32_t b = VM_POP; VM_TOP *= b; break; }
      // Ordered comparisons need the signed view, in which -1 is less than 0. The result goes into
      // the low byte only.
      case 65: { const auto b = static_cast<int32_t>(VM_POP); VM_TOP = static_cast<uint32_t>(Divide(static_cast<int32_t>(VM_TOP), b)); break; }
      case 66: { const auto b = static_cast<int32_t>(VM_POP); VM_TOP = static_cast<uint32_t>(Remainder(static_cast<int32_t>(VM_TOP), b)); break; }
      case 67: { const auto b = static_cast<int32_t>(VM_POP); VM_TOP = WithLowByte(VM_TOP, static_cast<int32_t>(VM_TOP) < b); break; }
      case 68: { const auto b = static_cast<int32_t>(VM_POP); VM_TOP = WithLowByte(VM_TOP, static_cast<int32_t>(VM_TOP) <= b); break; }
      case 69: { const uint32_t b = VM_POP; VM_TOP = WithLowByte(VM_TOP, VM_TOP == b); break; }
      // Bools and bytes are compared by their low byte; the leftover upper bits could differ for
      // equal values.
      case 70: { const uint32_t b = VM_POP; VM_TOP = WithLowByte(VM_TOP, (VM_TOP & 0xFF) == (b & 0xFF)); break; }
      // Flips the sign bit, which also turns 0.0 into -0.0; subtracting from zero would not.
      case 71: VM_TOP ^= 0x80000000u; break;
      case 72: { const float b = AsFloat(VM_POP); VM_TOP = FromFloat(AsFloat(VM_TOP) + b); break; }
      case 73: { const float b = AsFloat(VM_POP); VM_TOP = FromFloat(AsFloat(VM_TOP) - b); break; }
      case 74: { const float b = AsFloat(VM_POP); VM_TOP = FromFloat(AsFloat(VM_TOP) * b); break; }
      case 75: { const float b = AsFloat(VM_POP); VM_TOP = FromFloat(FloatDivide(AsFloat(VM_TOP), b)); break; }
      case 76: { const float b = AsFloat(VM_POP); VM_TOP = WithLowByte(VM_TOP, AsFloat(VM_TOP) < b); break; }
      case 77: { const float b = AsFloat(VM_POP); VM_TOP = WithLowByte(VM_TOP, AsFloat(VM_TOP) <= b); break; }
      case 78: { const float b = AsFloat(VM_POP); VM_TOP = WithLowByte(VM_TOP, AsFloat(VM_TOP) == b); break; }
      case 79: {
        const char* b = Text(VM_POP, self);
        const char* a = Text(VM_TOP, self);
        // Null text counts as empty, so a null and an empty string are equal and strcmp gets no
        // null pointer.
        VM_TOP = WithLowByte(VM_TOP, strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0);
        break;
      }
      case 80: VM_TOP = WithLowByte(VM_TOP, (VM_TOP & 0xFF) == 0); break;
      // Both operands were evaluated before this opcode, so it does not short-circuit; code that
      // must skip the right side has to jump around it.
      case 81: { const uint32_t b = VM_POP; VM_TOP = WithLowByte(VM_TOP, (VM_TOP & 0xFF) != 0 && (b & 0xFF) != 0); break; }
      case 82: { const uint32_t b = VM_POP; VM_TOP = WithLowByte(VM_TOP, (VM_TOP & 0xFF) != 0 || (b & 0xFF) != 0); break; }
      // Each side is reduced to true or false first, so bytes 1 and 2 are both true and their
      // exclusive or is false.
      case 83: { const uint32_t b = VM_POP; VM_TOP = WithLowByte(VM_TOP, ((VM_TOP & 0xFF) != 0) != ((b & 0xFF) != 0)); break; }
      case 84: { const uint32_t b = VM_POP; VM_TOP &= b; break; }
      case 85: { const uint32_t b = VM_POP; VM_TOP |= b; break; }
      case 86: { const uint32_t b = VM_POP; VM_TOP ^= b; break; }
      // The count is masked to 0 to 31, because shifting a 32-bit value by 32 or more is
      // undefined: a count of 33 shifts by 1.
      case 87: { const uint32_t b = VM_POP; VM_TOP <<= (b & 31); break; }
      // Shifts as a signed value, so the sign is kept: -8 shifted right by 1 is -4.
      case 88: { const uint32_t b = VM_POP; VM_TOP = static_cast<uint32_t>(static_cast<int32_t>(VM_TOP) >> (b & 31)); break; }
      case 89: VM_TOP = ~VM_TOP; break;
      // Rounds toward zero and saturates: 2.9 gives 2, -2.9 gives -2 and 3e9 gives 2147483647.
      case 90: VM_TOP = static_cast<uint32_t>(Truncate(AsFloat(VM_TOP))); break;
      // NaN is unequal to zero and so converts to true.
      case 91: VM_TOP = WithLowByte(VM_TOP, AsFloat(VM_TOP) != 0.0f); break;
      case 92: VM_TOP = FromFloat(static_cast<float>(static_cast<int32_t>(VM_TOP))); break;
      case 93: VM_TOP = WithLowByte(VM_TOP, VM_TOP != 0); break;
      // Bytes are signed when widened: 0xFF becomes -1, and -1.0 in the float form below.
      case 94: VM_TOP = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(VM_TOP & 0xFF))); break;
      case 95: VM_TOP = FromFloat(static_cast<float>(static_cast<int8_t>(VM_TOP & 0xFF))); break;
      case 96: VM_TOP = static_cast<uint32_t>(TextToInt(Text(VM_TOP, self))); break;
      case 97: {
        const char* text = Text(VM_TOP, self);
        VM_TOP = FromFloat(text != nullptr ? static_cast<float>(strtod(text, nullptr)) : 0.0f);
        break;
      }
      case 98: VM_TOP = WithLowByte(VM_TOP, VM_TOP != 0); break;
      case 99:
        // Only backward jumps can form a loop, so forward ones cost nothing. The distance counts
        // from the word after this one: -1 would lead back to the jump itself.
        if (SignedOperand(word) < 0) VM_SPEND_STEP();
        ip += SignedOperand(word);
        break;
      case 100:
        // Jumps when the popped bool is false and falls through when it is true.
        if ((VM_POP & 0xFF) == 0) {
          if (SignedOperand(word) < 0) VM_SPEND_STEP();
          ip += SignedOperand(word);
        }
        break;
      // The extra word is the method record itself, so nothing is looked up by name. The receiver
      // is on top of the call words; a null one skips the call, but its words are gone either way.
      // A result is written through the address among those words, so nothing is pushed
      // afterwards.
      case 101: {
        const auto* callee = Ptr32<const MethodRecord>::FromWord(*ip++).Get();
        auto* receiver = static_cast<ScriptObject*>(NativeReceiver(*callee, VM_POP));  // handed on untyped
        const uint32_t words = CallWords(*callee);
        sp -= static_cast<int32_t>(words);
        if (receiver != nullptr) Call(receiver, callee, &stack[sp + 1], words);
        // The native may have marked this very frame finished, in which case no further
        // instruction of it may run.
        if (frame.finished != 0) {
          save();
          return true;
        }
        break;
      }
      case 102: case 103: case 104: {
        VM_SPEND_STEP();
        const uint32_t extra = *ip++;
        // The extra word packs the number of call words above the method's name symbol: 0x00020015
        // means two words and symbol 0x15.
        const uint32_t words = extra >> 16;
        ScriptObject* receiver = self;
        if (opcode == 104) {
          receiver = ObjectOf<ScriptObject>(VM_POP);
          if (receiver != nullptr && receiver->Members() == nullptr) receiver = nullptr;
        }
        sp -= static_cast<int32_t>(words);
        // Opcode 103 starts the lookup at the base type, so an override can reach the method it
        // replaces. The others start at the receiver's actual type and find the most derived
        // method.
        const ScriptType* from = receiver == nullptr ? nullptr : opcode == 103 ? receiver->Type()->BaseType() : receiver->Type();
        const MethodRecord* callee = from != nullptr ? from->FindMethod(static_cast<uint16_t>(extra & 0xFFFF)) : nullptr;
        // Saved before the call because a pushed frame ends this Interpret; the caller later
        // resumes from the stored ip, behind the call and its extra word.
        save();
        if (Call(receiver, callee, &stack[sp + 1], words)) return true;
        if (frame.finished != 0) return true;
        break;
      }
      case 105: case 109: {
        const auto* callee = Ptr32<const MethodRecord>::FromWord(*ip++).Get();
        void* receiver = NativeReceiver(*callee, VM_POP);
        sp -= static_cast<int32_t>(CallWords(*callee));
        save();
        const uint32_t resultWords = callee->signature->result.Kind() != ValueKind::kVoid ? 1 : 0;
        if (receiver != nullptr) StartLatentNative(receiver, *callee, &stack[sp + 1 + resultWords]);
        // Opcode 105 waits for the native: false suspends the context unless the frame was
        // finished in the meantime. Opcode 109 goes straight on with the next instruction.
        if (opcode == 105) return frame.finished != 0;
        if (frame.finished != 0) return true;
        break;
      }
      case 106: case 107: case 108: case 110: case 111: case 112: case 113: {
        VM_SPEND_STEP();
        const uint32_t extra = *ip++;
        const uint32_t words = extra >> 16;
        ScriptObject* receiver = self;
        if (opcode == 108 || opcode == 112) {
          receiver = ObjectOf<ScriptObject>(VM_POP);
          if (receiver != nullptr && receiver->Members() == nullptr) receiver = nullptr;
        }
        sp -= static_cast<int32_t>(words);
        // Opcodes 107, 111 and 113 look the method up from the base type; 108 and 112 took their
        // receiver from the stack, and the rest use self.
        const bool fromBase = opcode == 107 || opcode == 111 || opcode == 113;
        const ScriptType* from = receiver == nullptr ? nullptr : fromBase ? receiver->Type()->BaseType() : receiver->Type();
        const MethodRecord* callee = from != nullptr ? from->FindMethod(static_cast<uint16_t>(extra & 0xFFFF)) : nullptr;
        save();
        StartChild(receiver, callee, &stack[sp + 1], words);
        // Opcodes 106 to 108 suspend until resumed, and so does 113 with operand 0. The others
        // leave the child running beside this frame.
        const bool waits = opcode <= 108 || (opcode == 113 && operand == 0);
        if (waits) return frame.finished != 0;
        if (frame.finished != 0) return true;
        break;
      }
      case 114: case 115:
        VM_SPEND_STEP();
        // The first save gives the fork an ip just behind this instruction; the parent then skips
        // operand words and saves again. With operand 6 the fork runs the next six words while the
        // parent continues after them.
        save();
        Fork(frame);
        ip += operand;
        save();
        if (opcode == 114) return frame.finished != 0;
        if (frame.finished != 0) return true;
        break;
      case 116:
        // With no waits left the frame ends here.
        if (waits_.IsEmpty()) {
          save();
          return true;
        }
        // Stepping back one word makes this instruction run again on resumption, so the waits are
        // tested anew each time.
        frame.ip = ip - 1;
        frame.stackIndex = sp;
        return frame.finished != 0;
      case 117:
        save();
        return true;
      case 118:
        // Gives up the current step; ip is already past this word, so the frame resumes with the
        // next instruction.
        save();
        return frame.finished != 0;
      // Changing the state ends this frame: returning true with an unchanged top makes Run pop it,
      // and the code after this instruction does not run.
      case 119: {
        const uint32_t state = VM_POP & 0xFF;
        save();
        self->SetStateChecked(state);
        return true;
      }
      // A checked cast: the object stays on the stack if its type or one of its base types is the
      // given one, otherwise it becomes null. A null or dead object also gives null.
      case 120: {
        const auto* type = Ptr32<const ScriptType>::FromWord(*ip++).Get();
        auto* object = ObjectOf<ScriptObject>(VM_TOP);
        bool derives = false;
        for (const ScriptType* t = object != nullptr ? object->Type() : nullptr; t != nullptr && !derives; t = t->BaseType())
          derives = t == type;
        if (!derives) VM_TOP = 0;
        break;
      }
      case 121: {
        auto* type = Ptr32<ScriptType>::FromWord(*ip++).Get();
        save();
        if (type->NativeType() == nullptr) FatalError("Script type %u has no native type to create an object with\n", type->Id());
        // Creation may fail, and null is then pushed for the script to test. Init completes before
        // the script receives the object.
        ScriptObject* object = type->CreateObject();
        if (object != nullptr) object->Init();
        VM_PUSH(Ptr32<ScriptObject>(object).Word());
        break;
      }
      case 122:
        // Added rather than assigned, so a remainder counts: with -0.25 left over, a sleep of 0.2
        // gives -0.05 and the frame goes on without suspending.
        sleep_ += AsFloat(VM_POP);
        if (sleep_ > 0.0f) {
          save();
          return frame.finished != 0;
        }
        break;
      default:  // above 127: counted and skipped
        break;
    }
  }
#undef VM_TOP
#undef VM_NEXT
#undef VM_POP
#undef VM_PUSH
#undef VM_SPEND_STEP
}

}  // namespace zyn
