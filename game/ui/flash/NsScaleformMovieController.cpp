/*
 * Turns what a movie does to its controller into runs of script handlers.
 * RecordScaleformControllerEvents fills one table of handler rows that all controllers share, and
 * RaiseEvent picks the row by event position, passes the arguments as 32-bit words and reads the
 * answer back from a slot in the script heap. SetMovie has to come before the ready command,
 * because that command starts the controller only when a bound movie reports itself loaded.
 * Pointers handed to a handler go through Ptr32 to fit a word.
 */
#include "game/ui/flash/NsScaleformMovieController.h"

#include <array>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/script/gc/GCObjectRef.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/events/EventRows.h"
#include "engine/script/types/NativeScriptType.h"
#include "engine/script/types/ScriptRecords.h"
#include "engine/script/types/ScriptRegistry.h"
#include "engine/script/types/ScriptSection.h"
#include "engine/script/types/ScriptType.h"
#include "engine/script/values/ScriptContainers.h"
#include "game/ui/flash/NtScaleformValue.h"
#include "game/ui/flash/ScaleformMovieDesc.h"

namespace zyn {
namespace {

constexpr const char* kReadyCommand = "onASAPIReady";
constexpr const char* kValuePackage = "code/game/script/game/game";
constexpr const char* kValueTypeName = "scaleformvalue";

// One table serves the whole process and is built on first use. Filling it with kNoEventRow means
// that an event raised before any class is recorded finds the "no row" mark.
std::array<int32_t, NsScaleformMovieController::kEventLimit>& EventRows() {
  static std::array<int32_t, NsScaleformMovieController::kEventLimit> rows = [] {
    std::array<int32_t, NsScaleformMovieController::kEventLimit> empty;
    empty.fill(kNoEventRow);
    return empty;
  }();
  return rows;
}

const char* TextOrEmpty(Ptr32<const char> text) { return text.Get() != nullptr ? text.Get() : ""; }

/// A script array of Flash values holding copies of the values; null when the value type is
/// not registered (no script can read the array then).
ScriptDynArrayImpl* ScriptArrayOf(const flashkit::Value* values, uint32_t count) {
  const NativeScriptType* native = GetScriptRegistry().FindNativeType(kValuePackage, kValueTypeName);
  ScriptType* type = native != nullptr ? native->BoundType() : nullptr;
  if (type == nullptr) return nullptr;
  TypeDescriptor element{};
  element.typeWord = static_cast<uint32_t>(ValueKind::kNativeValue);
  element.nameSymbol = type->NameSymbol();
  element.pointer = Ptr32<void>(type);
  ScriptDynArrayImpl* array = ScriptDynArrayImpl::Create(&element);
  array->Reserve(count);
  // PushBack takes raw bytes, so the element type described above must have the layout of
  // flashkit::Value; NtScaleformValue.h asserts its size of 24 bytes.
  for (uint32_t i = 0; i < count; ++i) array->PushBack(reinterpret_cast<const uint8_t*>(&values[i]));
  return array;
}

}  // namespace

// The cast yields null both for a null object and for an object of another class, so callers have
// a single failure to test for.
IScaleformController* NewScaleformController(uint32_t scriptResourceId) {
  ScriptType* type = ScriptSection::FindResource(scriptResourceId);
  ScriptObject* object = type != nullptr ? type->CreateObject() : nullptr;
  // Any other class's object is left to the collector.
  return dynamic_cast<NsScaleformMovieController*>(object);
}

// Walks all 18 positions (13 + 5), including 1 to 5, 10 and 11, which no method here raises, so
// that an event's position is directly its index in the table.
void RecordScaleformControllerEvents(const TypeRecord& controllerClass) {
  ForgetScaleformControllerEvents();
  for (uint32_t event = 0; event < NsScaleformMovieController::kEventLimit; ++event)
    EventRows()[event] = EventRowOf(controllerClass, event);
}

void ForgetScaleformControllerEvents() { EventRows().fill(kNoEventRow); }

NsScaleformMovieController::NsScaleformMovieController(ScriptType* type)
    : NsGameBase(type), answer_(this, &NsScaleformMovieController::Answer) {}

NsScaleformMovieController::~NsScaleformMovieController() { ScriptFree(resultSlot_); }

void NsScaleformMovieController::Init() {
  NsGameBase::Init();
  // Set after the base start, so IsStarted still answers false while that runs.
  started_ = true;
}

void NsScaleformMovieController::Reset() {
  if (started_) {
    // Raised before the base reset so that the handler runs on the object as it was. Clearing
    // started_ afterwards keeps a second Reset from raising the event again.
    RaiseEvent(kStoppedEvent, 0, nullptr);
    started_ = false;
  }
  if (movie_ != nullptr && attachment_ != nullptr) waiting_ = attachment_->notStarted != 0;
  NsGameBase::Reset();
}

void NsScaleformMovieController::Update(float timeStep) {
  NsGameBase::Update(timeStep);
  uint32_t word = 0;
  // The step travels as its bit pattern: 0.5 becomes 0x3F000000, where a plain conversion to an
  // integer would give 0.
  std::memcpy(&word, &timeStep, sizeof word);
  RaiseEvent(kUpdateEvent, 1, &word);
}

void NsScaleformMovieController::SetMovie(IScaleformMovieInstance* movie, const ScaleformScriptEntry* entry) {
  movie_ = movie;
  attachment_ = entry;
  if (movie == nullptr) return;
  waiting_ = entry != nullptr && entry->notStarted != 0;
  const char* own = entry != nullptr ? TextOrEmpty(entry->pathPrefix) : "";
  // The entry's own prefix wins; when it is empty the movie record's root path is used, and
  // without a record the path stays empty. The pointer is borrowed, so the entry or record must
  // outlive the use of Path().
  path_ = own[0] != 0 || movie->Record() == nullptr ? own : TextOrEmpty(movie->Record()->rootPath);
}

int32_t NsScaleformMovieController::HandleExternalCall(const char* name, const flashkit::Value* args, uint32_t count) {
  if (name == nullptr) return kNotTaken;
  const char* prefix = attachment_ != nullptr ? TextOrEmpty(attachment_->methodPrefix) : "";
  const size_t prefixLength = std::strlen(prefix);
  // The comparison is case-sensitive. An empty prefix accepts every name, and a name equal to the
  // prefix raises the event with an empty string.
  if (prefixLength != 0 && std::strncmp(name, prefix, prefixLength) != 0) return kNotTaken;
  // The event takes script values: the name less its prefix in the game heap, the values
  // as a script array the collector may not take while the handler runs.
  const char* rest = name + prefixLength;
  auto* copy = static_cast<char*>(ScriptAlloc(std::strlen(rest) + 1));
  if (copy == nullptr) return kNotTaken;
  std::strcpy(copy, rest);
  ScriptDynArrayImpl* array = ScriptArrayOf(args, count);
  const GCObjectRef heldArray(array);
  const uint32_t words[2] = {Ptr32<char>(copy).Word(), Ptr32<ScriptDynArrayImpl>(array).Word()};
  const int32_t answer = RaiseEvent(kExternalCallEvent, 2, words);
  // The copied name belongs to this call, so it may be freed only after RaiseEvent has returned.
  ScriptFree(copy);
  return answer;
}

int32_t NsScaleformMovieController::HandleMovieCommand(const char* name, const flashkit::Value*, uint32_t) {
  if (name == nullptr || std::strcmp(name, kReadyCommand) != 0) return kNotTaken;
  // Without a movie there is nothing to be ready: the wait ends all the same.
  if (movie_ != nullptr && movie_->IsLoaded()) Init();
  waiting_ = false;
  return kCommandTaken;
}

void NsScaleformMovieController::Bind(void* userObject) {
  // The address is looked up among the live collector objects first, because dynamic_cast needs a
  // real object to inspect. When nothing suitable is found the event is still raised, with a null
  // word.
  GCObject* live = userObject != nullptr ? LiveGCObjectAt(userObject) : nullptr;
  auto* object = dynamic_cast<ScriptObject*>(live);
  const uint32_t word = Ptr32<ScriptObject>(object).Word();
  RaiseEvent(kBoundEvent, 1, &word);
}

void NsScaleformMovieController::AddHold() {
  // Only the first hold makes the object refer to itself, which keeps it from the collector. After
  // two AddHold calls the first DropHold leaves hold_ set and the second clears it.
  if (holds_++ == 0) hold_.Assign(this);
}

void NsScaleformMovieController::DropHold() {
  // A drop without a hold is ignored, so the unsigned count cannot wrap round.
  if (holds_ != 0 && --holds_ == 0) hold_.Assign(nullptr);
}

void NsScaleformMovieController::RaiseMenuEvent(int32_t first, int32_t second) {
  const uint32_t words[2] = {static_cast<uint32_t>(first), static_cast<uint32_t>(second)};
  RaiseEvent(kMenuEvent, 2, words);
}

void NsScaleformMovieController::Signal(uint32_t which, uint32_t first, uint32_t second) {
  // Signals 0 to 4 map to events 13 to 17; a higher number would index past the end of the row
  // table.
  if (which >= kSignalCount) return;
  const uint32_t words[2] = {first, second};
  RaiseEvent(kFirstSignalEvent + which, 2, words);
}

void NsScaleformMovieController::Answer(int a, int b) {
  const uint32_t words[3] = {0, static_cast<uint32_t>(a), static_cast<uint32_t>(b)};
  RaiseEvent(kAnswerEvent, 3, words);
}

// The event is used as a table index without a check, so callers must pass one below kEventLimit.
// The slot is allocated at the first event, reused by later ones and freed by the destructor; if
// it cannot be allocated, no handler runs and the caller gets `unanswered`.
int32_t NsScaleformMovieController::RaiseEvent(uint32_t event, uint32_t count, const uint32_t* words, int32_t unanswered) {
  if (resultSlot_ == nullptr) resultSlot_ = static_cast<int32_t*>(ScriptAlloc(sizeof(int32_t) * 2));
  if (resultSlot_ == nullptr) return unanswered;
  // A state that gives the event no handler leaves the slot as it is: not taken.
  resultSlot_[0] = unanswered;
  resultSlot_[1] = 0;
  RunEventRow(this, EventRows()[event], count, words, resultSlot_);
  return resultSlot_[0];
}

}  // namespace zyn
