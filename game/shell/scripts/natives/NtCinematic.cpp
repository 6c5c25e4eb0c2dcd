/*
 * Carries out script calls on a cinematic value against the world's cinematic streams. The value's
 * word leads to a counted CinematicRecord, and the record's stream id leads through
 * CinematicStreamView to the handler, settings and request record. The placement and blend natives
 * write the stream's settings and hand the same values to a handler that already exists, while the
 * plain option bytes go to the settings alone. The list behind Records() is the shared state:
 * FindOrCreateCinematicRecord adds to it, ReleaseCinematicRecord takes from it, and
 * CinematicSeenBy uses it to tell a live record from a freed one.
 */
#include "game/shell/scripts/natives/NtCinematic.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <vector>

#include "engine/cinematic/CinematicHandler.h"
#include "engine/cinematic/CinematicHandlerImpl.h"
#include "engine/core/Ptr32.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/values/GeneralSequences.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/stream/MultiplexStream.h"
#include "engine/world/streaming/CinstreamSlots.h"
#include "engine/world/streaming/UnitStreamingPass.h"
#include "game/shell/input/Input.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/timing/SoundCinstreams.h"

namespace zyn {

namespace {

// The default view. It looks the stream up again on each call and keeps no pointer, so an id that
// no longer resolves gives null, false or no action.
class SoundCinematicStreamView final : public CinematicStreamView {
 public:
  CinematicHandler* HandlerOf(uint32_t id) override {
    MultiplexStreamImpl* stream = FindSoundCinstream(id);
    // Null has two causes here, no stream under the id or a stream without a handler, and callers
    // cannot tell them apart.
    return stream != nullptr ? stream->Cinematic() : nullptr;
  }
  CinematicSettings* SettingsOf(uint32_t id) override {
    MultiplexStreamImpl* stream = FindSoundCinstream(id);
    // This is the address of the stream's own settings: writes through it change the stream, and
    // the pointer must not be kept after the stream closes.
    return stream != nullptr ? &stream->CinematicParams() : nullptr;
  }
  CinematicRequestRecord* RequestOf(uint32_t id) override {
    MultiplexStreamImpl* stream = FindSoundCinstream(id);
    return stream != nullptr ? &stream->CinematicRequest() : nullptr;
  }
  bool IsPlaying(uint32_t id) override {
    MultiplexStreamImpl* stream = FindSoundCinstream(id);
    return stream != nullptr && stream->IsPlaying();
  }
  void SetPlaybackOptions(uint32_t id, int32_t a, int32_t b, int32_t c, float x, float y) override {
    if (MultiplexStreamImpl* stream = FindSoundCinstream(id)) stream->SetCinematicParams(a, b, c, x, y);
  }
};

CinematicStreamView& CinematicStreams() { return CinematicStreamViewSlot().Get(); }

// A function-local static exists from the first call on, whatever order globals are initialised
// in. A record leaves the list before it is deleted.
std::vector<CinematicRecord*>& Records() {
  static std::vector<CinematicRecord*> records;
  return records;
}

// Compares addresses and never reads the record, so the pointer may name a record that has been
// freed.
bool IsLiveRecord(const CinematicRecord* record) {
  const std::vector<CinematicRecord*>& records = Records();
  return record != nullptr && std::find(records.begin(), records.end(), record) != records.end();
}

constexpr int32_t kNoFrame = -1;
// Lies below 0.0, the fraction at the start, so a script can tell a cinematic that is not playing
// from one that has just begun.
constexpr float kNoFraction = -1.0f;
/// The action type the script's input switch parks, and the state it parks it in.
constexpr int kParkedActionType = 17;
constexpr int32_t kParkedActionState = -1;

// Terms of the natives: loaded (the stream id resolves), the stream's handler, playing (the
// current handler is the stream's and is active).
bool IsCinematicLoaded(const CinematicRecord& record) { return FindCinstream(record.stream) != nullptr; }

CinematicHandler* RecordHandler(const CinematicRecord& record) {
  return IsCinematicLoaded(record) ? CinematicStreams().HandlerOf(record.stream) : nullptr;
}

// The null test on the current handler is needed because RecordHandler also gives null for a
// record without one; two nulls would compare equal and then be dereferenced.
bool IsCinematicPlaying(const CinematicRecord& record) {
  CinematicHandler* current = GetGlobalCinematicHandler();
  return current != nullptr && current == RecordHandler(record) && current->IsActive(false);
}

// Id 0 means no stream is current. This asks the stream rather than the handler, which is why
// LoadCinematic and StopCinematic test IsGlobalCinematicActive as well.
bool IsCurrentStreamPlaying() {
  const uint32_t current = CurrentCinstreamId();
  return current != 0 && CinematicStreams().IsPlaying(current);
}

/// The unit's cinematic name at the record's position, or null (unit not loaded, no such entry).
const char* CinematicName(const CinematicRecord& record) {
  const UnitData* data = GetStreamUnitData(record.unit);
  const UnitContents* contents = data != nullptr ? data->contents.Get() : nullptr;
  // Valid positions run from 0 to cinematicCount - 1: with 3 cinematics, 2 passes and 3 gives
  // null. The sign is tested before the cast to unsigned.
  if (contents == nullptr || record.index < 0 || static_cast<uint32_t>(record.index) >= contents->cinematicCount)
    return nullptr;
  return contents->cinematics.Get()[record.index].Get();
}

// With check set, the load gives way to a cinematic that is already active or playing. Both early
// exits leave record.stream as it was, while a 0 from CreateCinstream is stored and reported as
// failure.
bool LoadCinematic(CinematicRecord& record, bool check) {
  const char* name = CinematicName(record);
  if (name == nullptr) return false;
  if (check && (IsGlobalCinematicActive() || IsCurrentStreamPlaying())) return false;
  record.stream = CreateCinstream(name, record.unit);
  return record.stream != 0;
}

// Stops the cinematic: a playing one (the sound system's cinematic state is reset after it),
// and one whose handler is the current one but no longer active (or that has none while none
// is current), while no stream plays.
void StopCinematic(CinematicRecord& record) {
  if (!IsCinematicLoaded(record)) return;
  // This test has to come before the close, since it compares the open stream's handler with the
  // current one.
  if (IsCinematicPlaying(record)) {
    CloseCinstream(record.stream);
    return ResetCinematicState();
  }
  // When another cinematic's handler is current, it differs from this record's and the stream
  // stays open.
  const CinematicHandler* current = GetGlobalCinematicHandler();
  if (RecordHandler(record) == current && !IsGlobalCinematicActive() && !IsCurrentStreamPlaying())
    CloseCinstream(record.stream);
}

// A native's self is the address of the value's word, not of the record, so it has to be loaded
// first. Null comes back for a null address or an empty value.
CinematicRecord* CinematicSelf(void* self) { return CinematicRecordOf(static_cast<const uint8_t*>(self)); }

/// The record's stream settings when the stream is loaded, else null.
CinematicSettings* StreamSettingsOf(void* self) {
  // A non-null answer also proves that self holds a record. EndPlacement, BlendIn and BlendOut
  // rely on that when they dereference CinematicSelf afterwards.
  const CinematicRecord* record = CinematicSelf(self);
  return record != nullptr && IsCinematicLoaded(*record) ? CinematicStreams().SettingsOf(record->stream) : nullptr;
}

// Overwrites the word without touching any use count; callers count the new record and release the
// old one themselves.
void StoreRecord(uint8_t* value, CinematicRecord* record) { StoreWord(value, Ptr32<CinematicRecord>(record).Word()); }

void LoadNative(void* self, uint32_t n, const uint32_t* a, void* result) {
  CinematicRecord* record = CinematicSelf(self);
  if (record == nullptr) return StoreBoolResult(result, false);
  // A loaded record answers true without reading argument 0. Otherwise that argument decides
  // whether the load gives way to other cinematics.
  StoreBoolResult(result, IsCinematicLoaded(*record) || LoadCinematic(*record, BoolArgument(n, a, 0)));
}

void PlayNative(void* self, uint32_t n, const uint32_t* a, void* result) {
  CinematicRecord* record = CinematicSelf(self);
  if (record == nullptr) return StoreBoolResult(result, false);
  if (!IsCinematicLoaded(*record)) {
    // Argument 0 allows loading on demand; without it an unloaded cinematic answers false. The
    // load below passes check as false, so it does not give way to another cinematic.
    if (!BoolArgument(n, a, 0)) return StoreBoolResult(result, false);
    LoadCinematic(*record, false);
  }
  PlayCinstream(record->stream);
  StoreBoolResult(result, true);
}

// The test is a template argument, so each table entry gets its own plain function. An empty value
// answers false without reaching the test.
template <bool (*test)(const CinematicRecord&)>
void RecordTest(void* self, uint32_t, const uint32_t*, void* result) {
  const CinematicRecord* record = CinematicSelf(self);
  StoreBoolResult(result, record != nullptr && test(*record));
}

void AnyPlaying(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, IsCurrentStreamPlaying()); }

void SameCinematic(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = ScriptAddress(WordArgument(n, a, 0));
  // Comparing record addresses is enough because FindOrCreateCinematicRecord keeps a single record
  // for each unit and index. Two empty values count as the same, and without a second value the
  // result is left unwritten.
  if (other != nullptr) StoreBoolResult(result, CinematicSelf(self) == CinematicRecordOf(other));
}

void StopNative(void* self, uint32_t, const uint32_t*, void*) {
  if (CinematicRecord* record = CinematicSelf(self)) StopCinematic(*record);
}

// No cue is ever given to a cinematic: a cue test and the always-false native answer false.
void NoCue(void*, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, false); }

void ReleaseCameraNative(void* self, uint32_t, const uint32_t*, void*) {
  const CinematicRecord* record = CinematicSelf(self);
  // The record's own handler is asked first. With no record, no loaded stream or no handler, the
  // request goes to the global release below.
  if (CinematicHandler* handler = record != nullptr ? RecordHandler(*record) : nullptr) return handler->ReleaseCamera();
  ReleaseCinematicCamera();
}

// The stream's option bytes and option word, as its handler will take them.
template <uint8_t CinematicSettings::*field>
void SetOption(void* self, uint32_t n, const uint32_t* a, void*) {
  // This changes the stream's settings only; a handler that already exists is not told by this
  // call.
  if (CinematicSettings* settings = StreamSettingsOf(self)) settings->*field = BoolArgument(n, a, 0) ? 1 : 0;
}

void ClearRequest(void* self, uint32_t, const uint32_t*, void*) {
  const CinematicRecord* record = CinematicSelf(self);
  if (record == nullptr || !IsCinematicLoaded(*record)) return;
  CinematicRequestRecord* request = CinematicStreams().RequestOf(record->stream);
  // Word 0 of the request is kept.
  if (request != nullptr) request->words[1] = request->words[2] = 0;
}

void PlaybackOptions(void* self, uint32_t n, const uint32_t* a, void*) {
  const CinematicRecord* record = CinematicSelf(self);
  if (record == nullptr || !IsCinematicLoaded(*record)) return;
  CinematicStreams().SetPlaybackOptions(record->stream, BoolArgument(n, a, 0) ? 1 : 0, BoolArgument(n, a, 1) ? 1 : 0,
                               BoolArgument(n, a, 2) ? 1 : 0, FloatArgument(n, a, 3), FloatArgument(n, a, 4));
}

void EndPlacement(void* self, uint32_t n, const uint32_t* a, void*) {
  float offset[4] = {}, rotation[4] = {};
  // Both vectors are read before anything is stored, so a failed second read cannot leave a
  // half-changed placement. The fourth component of each stays 0 from its initialiser.
  if (!ReadFloats(WordArgument(n, a, 0), offset, 3) || !ReadFloats(WordArgument(n, a, 1), rotation, 3)) return;
  CinematicSettings* settings = StreamSettingsOf(self);
  if (settings == nullptr) return;
  memcpy(settings->endOffset, offset, sizeof offset);
  memcpy(settings->endRotation, rotation, sizeof rotation);
  settings->applyEndPlacement = 1;
  // The settings above serve a handler that is made later; one that exists already has to be told
  // directly.
  if (CinematicHandler* handler = RecordHandler(*CinematicSelf(self))) handler->SetEndPlacement(offset, rotation);
}

void FrameFraction(void* self, uint32_t, const uint32_t*, void* result) {
  const CinematicRecord* record = CinematicSelf(self);
  const CinematicHandler* handler = record != nullptr ? RecordHandler(*record) : nullptr;
  if (handler == nullptr || !handler->IsActive(false)) return StoreFloatResult(result, kNoFraction);
  // A cinematic whose header has not told its length yet is at its start.
  const int32_t length = handler->GetLength();
  // Both sides are cast because integer division would give 0 for every frame before the last:
  // frame 45 of 180 gives 0.25. The length test also keeps a zero length out of the division.
  StoreFloatResult(result, length > 0 ? static_cast<float>(handler->GetCurrentFrame()) / static_cast<float>(length)
                                      : 0.0f);
}

void CurrentFrame(void*, uint32_t, const uint32_t*, void* result) {
  // Reports on whichever cinematic is current and ignores self, unlike FrameFraction and
  // CinematicLength.
  const CinematicHandler* current = GetGlobalCinematicHandler();
  StoreIntResult(result, current != nullptr ? current->GetCurrentFrame() : kNoFrame);
}

void CinematicLength(void* self, uint32_t, const uint32_t*, void* result) {
  const CinematicRecord* record = CinematicSelf(self);
  const CinematicHandler* handler = record != nullptr ? RecordHandler(*record) : nullptr;
  // A handler is enough here; it need not be active, so a loaded cinematic that is not playing can
  // report its length too.
  StoreIntResult(result, handler != nullptr ? handler->GetLength() : kNoFrame);
}

// Units still arriving, leaving or waiting for their births: the world has not settled.
void UnitsUnsettled(void*, uint32_t, const uint32_t*, void* result) {
  StoreBoolResult(result, !IsUnitStreamingIdle(true));
}

void CinematicPlayerInput(void*, uint32_t n, const uint32_t* a, void*) {
  // True resets the input states and returns. False takes the path below, where the clear comes
  // first so that the parked state is written on top of the cleared ones.
  if (BoolArgument(n, a, 0)) return Input::ResetActionTypeStates();
  Input::ClearActionTypeStates();
  Input::SetActionTypeState(kParkedActionType, kParkedActionState, false);
  Input::DisableActionTypeOne();
}

void TakeCinematic(void* self, uint32_t n, const uint32_t* a, void* result) {
  if (self == nullptr) return;
  CinematicRecord* taken = FindOrCreateCinematicRecord(IntArgument(n, a, 0), IntArgument(n, a, 1));
  // The new record is counted before the old one is released. If they are the same record with one
  // use, the count goes 1, 2, 1 and never reaches 0, which would stop the cinematic and free the
  // record.
  ReleaseCinematicRecord(CinematicSelf(self));
  StoreRecord(static_cast<uint8_t*>(self), taken);
  // The value keeps its new record even if this load fails, so LoadNative can try again later.
  if (!IsCinematicLoaded(*taken)) LoadCinematic(*taken, BoolArgument(n, a, 2));
  StoreBoolResult(result, true);
}

void BlendIn(void* self, uint32_t n, const uint32_t* a, void*) {
  CinematicSettings* settings = StreamSettingsOf(self);
  if (settings == nullptr) return;
  settings->blendInTime = FloatArgument(n, a, 0);
  settings->blendInCurve = IntArgument(n, a, 1);
  // Passes on what was just stored, so the settings and the handler hold the same values.
  if (CinematicHandler* handler = RecordHandler(*CinematicSelf(self)))
    handler->SetCameraBlendIn(settings->blendInTime, settings->blendInCurve);
}

void BlendOut(void* self, uint32_t n, const uint32_t* a, void*) {
  CinematicSettings* settings = StreamSettingsOf(self);
  if (settings == nullptr) return;
  settings->blendOutTime = FloatArgument(n, a, 0);
  settings->blendOutCurve = IntArgument(n, a, 1);
  // Yaw and pitch each take a mode followed by a value: arguments 2 and 3, then 4 and 5.
  settings->blendOutYawMode = IntArgument(n, a, 2);
  settings->blendOutYaw = FloatArgument(n, a, 3);
  settings->blendOutPitchMode = IntArgument(n, a, 4);
  settings->blendOutPitch = FloatArgument(n, a, 5);
  if (CinematicHandler* handler = RecordHandler(*CinematicSelf(self)))
    handler->SetCameraBlendOut(settings->blendOutTime, settings->blendOutCurve, settings->blendOutYawMode,
                               settings->blendOutYaw, settings->blendOutPitchMode, settings->blendOutPitch);
}

// The waits: for the start, for a time, for a time before the end, and for the end. They
// keep the record (not the value, which may go first) as their owner.
ScriptSequence* CinematicWait(void* self, float target) {
  // One float carries all four kinds of wait: 0 for the start, a positive time, a negative time
  // before the end, and FLT_MAX for the end. An empty value makes no sequence.
  CinematicRecord* record = CinematicSelf(self);
  return record != nullptr ? new NtCineSequence(record, target) : nullptr;
}
ScriptSequence* WaitForStart(void* self, uint32_t, const uint32_t*) { return CinematicWait(self, 0.0f); }
ScriptSequence* WaitForTime(void* self, uint32_t n, const uint32_t* a) {
  // Clamped because a minus sign would select a wait before the end: -2.0 becomes 0.0.
  return CinematicWait(self, std::max(FloatArgument(n, a, 0), 0.0f));
}
ScriptSequence* WaitBeforeEnd(void* self, uint32_t n, const uint32_t* a) {
  // Clamped before the sign is turned, so 3.0 becomes -3.0 and a negative argument cannot turn
  // into a positive time.
  return CinematicWait(self, -std::max(FloatArgument(n, a, 0), 0.0f));
}
ScriptSequence* WaitForEnd(void* self, uint32_t, const uint32_t*) { return CinematicWait(self, FLT_MAX); }

// The first member is the number the native is installed under. The waits leave the plain function
// null and give a function that makes a sequence instead. CinematicNatives hands out a span over
// this array, which lasts as long as the program.
constexpr BuiltNative kCinematicNatives[] = {
    {0, &LoadNative},
    {1, &PlayNative},
    {2, &RecordTest<&IsCinematicLoaded>},
    {3, &RecordTest<&IsCinematicPlaying>},
    {4, &AnyPlaying},
    {5, &SameCinematic},
    {6, &StopNative},
    {7, &NoCue},
    {8, &ReleaseCameraNative},
    {9, &SetOption<&CinematicSettings::takeCamera>},
    {10, &ClearRequest},
    {11, &PlaybackOptions},
    {12, &SetOption<&CinematicSettings::resetPlayerTarget>},
    {13, &SetOption<&CinematicSettings::keepWorldRunning>},
    {14, &SetOption<&CinematicSettings::keepCamera>},
    {15, &EndPlacement},
    {16, &NoCue},
    {17, &FrameFraction},
    {18, &CurrentFrame},
    {19, &CinematicLength},
    {20, &UnitsUnsettled},
    {21, &CinematicPlayerInput},
    {22, &TakeCinematic},
    {23, &BlendIn},
    {24, &BlendOut},
    {25, nullptr, &WaitForStart},
    {26, nullptr, &WaitForTime},
    {27, nullptr, &WaitBeforeEnd},
    {28, nullptr, &WaitForEnd},
};

}  // namespace

ServiceSlot<CinematicStreamView>& CinematicStreamViewSlot() {
  // Declared before the slot that refers to it: statics are destroyed in reverse order, so the
  // view outlives the slot.
  static SoundCinematicStreamView sound;
  static ServiceSlot<CinematicStreamView> slot(sound, ServiceDefault::kReal);
  return slot;
}

CinematicRecord* FindOrCreateCinematicRecord(int32_t unit, int32_t index) {
  for (CinematicRecord* record : Records()) {
    if (record->unit != unit || record->index != index) continue;
    // This use belongs to the caller, who gives it back through ReleaseCinematicRecord.
    ++record->uses;
    return record;
  }
  // A new record starts with kNotLoaded as its stream; making one opens nothing until a native
  // loads it.
  auto* record = new CinematicRecord;
  record->unit = unit;
  record->index = index;
  record->uses = 1;
  Records().push_back(record);
  return record;
}

void ReleaseCinematicRecord(CinematicRecord* record) {
  if (record == nullptr || --record->uses != 0) return;
  std::vector<CinematicRecord*>& records = Records();
  // The record leaves the list before the stop, so a lookup during the stop cannot hand it out
  // again and CinematicSeenBy already treats it as gone.
  records.erase(std::find(records.begin(), records.end(), record));
  // The last value goes: it stops as a script's stop would, and its stream goes with it
  // whether or not that stop closed it.
  StopCinematic(*record);
  if (IsCinematicLoaded(*record)) CloseCinstream(record->stream);
  delete record;
}

uint32_t CountCinematicRecords() { return static_cast<uint32_t>(Records().size()); }

CinematicRecord* CinematicRecordOf(const uint8_t* value) {
  return value != nullptr ? Ptr32<CinematicRecord>::FromWord(LoadWord(value)).Get() : nullptr;
}

ScriptSequenceWorld::Cinematic CinematicSeenBy(const void* owner) {
  ScriptSequenceWorld::Cinematic seen;
  const CinematicHandler* current = GetGlobalCinematicHandler();
  // With no current cinematic the result keeps its default members.
  if (current == nullptr) return seen;
  seen.exists = true;
  const auto* record = static_cast<const CinematicRecord*>(owner);
  // The list is checked before the record is read, because a wait can outlast the record it names.
  seen.ofOwner = IsLiveRecord(record) && RecordHandler(*record) == current;
  seen.active = current->IsActive(false);
  seen.now = current->Time();
  seen.length = current->GetLength();
  return seen;
}

void CinematicNativeType::Construct(uint8_t* value, const void* initialValue) {
  if (value == nullptr) return;
  CinematicRecord* record = nullptr;
  if (initialValue != nullptr) {
    int32_t init[2] = {};
    memcpy(init, initialValue, sizeof init);
    // The initialiser holds the index first and the unit second, the reverse of the parameters:
    // {2, 70} names position 2 of unit 70.
    record = FindOrCreateCinematicRecord(init[1], init[0]);
  }
  StoreRecord(value, record);
}

void CinematicNativeType::Destroy(uint8_t* value) {
  if (value == nullptr) return;
  ReleaseCinematicRecord(CinematicRecordOf(value));
  // Clearing the word keeps a second Destroy from giving the same use back twice.
  StoreRecord(value, nullptr);
}

void CinematicNativeType::Assign(uint8_t* destination, const uint8_t* source) {
  if (destination == nullptr || source == nullptr) return;
  CinematicRecord* taken = CinematicRecordOf(source);
  // Counted before the release below, so assigning a value to itself cannot drop its record to
  // zero uses.
  if (taken != nullptr) ++taken->uses;
  ReleaseCinematicRecord(CinematicRecordOf(destination));
  StoreRecord(destination, taken);
}

std::span<const BuiltNative> CinematicNatives() { return kCinematicNatives; }

}  // namespace zyn
