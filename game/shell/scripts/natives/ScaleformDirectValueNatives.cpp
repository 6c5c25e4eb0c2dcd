/*
 * Lets a script field stand for a member of a Flash object, or for the root of a movie. A row
 * holds three 32-bit words: an owned Flash value, a movie id and an owned name. Construct fills
 * the row, Attach then ties it to the owning controller's movie, and the natives work from the
 * words until Destroy frees what they refer to. Member natives go through the held object and the
 * name, while the root call finds its movie by id.
 */
#include "game/shell/scripts/natives/ScaleformDirectValueNatives.h"

#include <cstring>
#include <new>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/NativeArguments.h"
#include "game/shell/scripts/natives/ScaleformValueNatives.h"
#include "game/ui/flash/NsScaleformMovieController.h"
#include "game/ui/flash/ScaleformManager.h"

namespace zyn {
namespace {

constexpr const char* kRootName = "root";
constexpr const char* kGlobalVariable = "_global";
constexpr const char* kRootPrefix = "_root.";

// Copies the words out bytewise, so the row needs no particular alignment. A null row reads as all
// zeros, which lets the accessors below take null.
ScaleformDirectValueWords DirectReadWords(const uint8_t* value) {
  ScaleformDirectValueWords words{};
  if (value != nullptr) std::memcpy(&words, value, sizeof words);
  return words;
}

// Replaces all three words at once, so callers that change one must read the others first. The row
// must not be null.
void DirectWriteWords(uint8_t* value, const ScaleformDirectValueWords& words) { std::memcpy(value, &words, sizeof words); }

// The copy belongs to the row and Destroy frees it. The extra byte holds the terminator: "root"
// takes 5 bytes. Null text or a failed allocation gives null.
char* DirectCopyName(const char* text) {
  if (text == nullptr) return nullptr;
  auto* copy = static_cast<char*>(ScriptAlloc(std::strlen(text) + 1));
  if (copy != nullptr) std::strcpy(copy, text);
  return copy;
}

}  // namespace

// The pointer is borrowed from the row and is dead once Destroy has run.
NtScaleformValue* DirectValueObject(const uint8_t* value) {
  return Ptr32<NtScaleformValue>::FromWord(DirectReadWords(value).object).Get();
}

const char* DirectValueName(const uint8_t* value) { return Ptr32<const char>::FromWord(DirectReadWords(value).name).Get(); }

uint32_t DirectValueMovie(const uint8_t* value) { return DirectReadWords(value).movieId; }

// Overwrites the row without releasing anything, so it must run on raw memory or on a row Destroy
// has cleared. A failed allocation leaves a zero word, which the natives treat as having no object
// or no name.
void ScaleformDirectValueNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  std::memset(value, 0, ValueSize());
  ScaleformDirectValueWords words{};
  words.name = Ptr32<char>(DirectCopyName(static_cast<const char*>(initialValue))).Word();
  // The object is built in script heap memory, so it has to be destroyed by hand and given back
  // with ScriptFree, never with delete.
  void* block = ScriptAlloc(sizeof(NtScaleformValue));
  words.object = block != nullptr ? Ptr32<NtScaleformValue>(::new (block) NtScaleformValue()).Word() : 0;
  DirectWriteWords(value, words);
}

void ScaleformDirectValueNativeType::Destroy(uint8_t* value) {
  if (value == nullptr) return;
  if (NtScaleformValue* object = DirectValueObject(value); object != nullptr) {
    // The destructor runs before the memory goes back, so that the value can still drop what it
    // refers to.
    object->~NtScaleformValue();
    ScriptFree(object);
  }
  ScriptFree(const_cast<char*>(DirectValueName(value)));
  // With the words cleared, later reads of the row find no object, no name and movie id 0.
  std::memset(value, 0, ValueSize());
}

// The name and movie id stay as they were. A destination that is null or holds no object is left
// alone.
void ScaleformDirectValueNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (source == nullptr) return;
  if (NtScaleformValue* object = DirectValueObject(destination); object != nullptr) object->SetBoolean(source[0] != 0);
}

void ScaleformDirectValueNativeType::Attach(uint8_t* value, ScriptObject* owner, const MethodRecord*) {
  // An owner that is no movie controller, or one without a movie, leaves the row as Construct made
  // it.
  auto* controller = dynamic_cast<NsScaleformMovieController*>(owner);
  IScaleformMovieInstance* movie = controller != nullptr ? controller->Movie() : nullptr;
  if (value == nullptr || movie == nullptr) return;
  const char* name = DirectValueName(value);
  if (name != nullptr && std::strcmp(name, kRootName) == 0) {
    // Reading the words first keeps the object and name, which still have to be freed later.
    ScaleformDirectValueWords words = DirectReadWords(value);
    words.movieId = movie->Id();
    DirectWriteWords(value, words);
    return;
  }
  NtScaleformValue* object = DirectValueObject(value);
  // Both the record and its path may be null, so each is tested before use.
  const char* rootPath = movie->Record() != nullptr && movie->Record()->rootPath.Get() != nullptr
                             ? movie->Record()->rootPath.Get()
                             : "";
  // The object read here is the one whose members the natives then set and read under the row's
  // name.
  if (object != nullptr) movie->GetVariable(object, kGlobalVariable, rootPath);
}

namespace {

void DirectSetMember(void* self, const NtScaleformValue& member) {
  const auto* value = static_cast<const uint8_t*>(self);
  const NtScaleformValue* object = DirectValueObject(value);
  const char* name = DirectValueName(value);
  if (object != nullptr && name != nullptr) object->SetMember(name, member);
}

// Returns a copy, which stays undefined when the row has no object or no name.
NtScaleformValue DirectGetMember(void* self) {
  const auto* value = static_cast<const uint8_t*>(self);
  const NtScaleformValue* object = DirectValueObject(value);
  const char* name = DirectValueName(value);
  NtScaleformValue member;
  if (object != nullptr && name != nullptr) object->GetMember(name, &member);
  return member;
}

// Changes the held object itself and not the named member, so later member calls on this row work
// on an undefined object.
void DirectBecomeUndefined(void* self, uint32_t, const uint32_t*, void*) {
  if (NtScaleformValue* object = DirectValueObject(static_cast<uint8_t*>(self)); object != nullptr) object->SetUndefined();
}

void DirectBecomeNull(void* self, uint32_t, const uint32_t*, void*) {
  if (NtScaleformValue* object = DirectValueObject(static_cast<uint8_t*>(self)); object != nullptr) object->SetNull();
}

void DirectSetBooleanMember(void* self, uint32_t n, const uint32_t* a, void*) { DirectSetMember(self, NtScaleformValue(BoolArgument(n, a, 0))); }

void DirectSetStringMember(void* self, uint32_t n, const uint32_t* a, void*) {
  // The movie keeps its own copy: the script's text may go before the movie reads it.
  NtScaleformValue text;
  text.SetOwnedString(TextArgument(n, a, 0));
  DirectSetMember(self, text);
}

void DirectSetNumberMember(void* self, uint32_t n, const uint32_t* a, void*) {
  DirectSetMember(self, NtScaleformValue(static_cast<double>(FloatArgument(n, a, 0))));
}

// The movie is looked up by id on every call, since it may have closed since Attach. Only a row
// named "root" was given an id there.
void DirectInvokeOnRoot(void* self, uint32_t n, const uint32_t* a, void* result) {
  const ConvertedFlashValues values(WordArgument(n, a, 1));
  NtScaleformValue answer;
  IScaleformMovieInstance* movie = GetScaleformManager().FindInstance(DirectValueMovie(static_cast<uint8_t*>(self)));
  // A failed call may have touched the answer, so it is reset. With no movie the answer is still
  // the fresh undefined value.
  if (movie != nullptr && !movie->Invoke(TextArgument(n, a, 0), &answer, values.Values(), values.Count(), kRootPrefix))
    answer.SetUndefined();
  StoreFlashValueResult(result, answer);
}

void DirectReadBooleanMember(void* self, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, DirectGetMember(self).GetBool()); }

void DirectReadStringMember(void* self, uint32_t, const uint32_t*, void* result) {
  // The member is a temporary that dies at the end of this statement, so its text has to be handed
  // over within it.
  StoreTextResult(result, DirectGetMember(self).GetString());
}

void DirectReadNumberMember(void* self, uint32_t, const uint32_t*, void* result) {
  // Flash numbers are doubles and script numbers floats, so large whole numbers lose precision:
  // 16777217 arrives as 16777216.
  StoreFloatResult(result, static_cast<float>(DirectGetMember(self).GetNumber()));
}

// Positions differ from those of the plain Flash value: the root call takes 5, so the reads run
// from 6 to 8 here and from 5 to 7 there.
constexpr BuiltNative kDirectValueNatives[] = {
    {0, &DirectBecomeUndefined},   {1, &DirectBecomeNull},        {2, &DirectSetBooleanMember}, {3, &DirectSetStringMember},
    {4, &DirectSetNumberMember},   {5, &DirectInvokeOnRoot},      {6, &DirectReadBooleanMember}, {7, &DirectReadStringMember},
    {8, &DirectReadNumberMember},
};

}  // namespace

std::span<const BuiltNative> ScaleformDirectValueNatives() { return kDirectValueNatives; }

}  // namespace zyn
