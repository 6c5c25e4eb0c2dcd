/*
 * Implements the natives of small handle values that name things in the world: cells, portals,
 * markups, markers, objects, jump helpers, reverbs, textures, cinematic events and screen fades.
 * Most natives read a word or record from the handle, skip the work or store a false or empty
 * result when it is null, and pass the rest to the one service behind GetScriptWorldHandles.
 * Object references also keep state: a request flag that pairs each load with one release. The
 * tables near the end tie native numbers to functions, and the accessors hand them out.
 */
#include <cstdio>
#include <cstring>

#include "engine/core/Ptr32.h"
#include "engine/instance/hierarchy/InstanceAnchor.h"
#include "engine/script/execution/ScriptAddress.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/instances/AnchorValues.h"
#include "engine/script/natives/NativeArguments.h"
#include "engine/script/natives/events/ScriptPrintLines.h"
#include "engine/script/natives/world/WorldHandleServices.h"
#include "engine/script/natives/events/WatcherThreads.h"
#include "engine/script/natives/world/WorldHandleValues.h"

namespace zyn {

namespace {

// Byte offset of the 32-bit index in an initialiser record; the record's first two bytes hold the
// unit.
constexpr uint32_t kIndexOffset = 4;
constexpr size_t kHandleTextSize = 64;
constexpr int32_t kFadeChannels = 12;
constexpr int32_t kWholeScreenChannel = 10;
// Fade targets as the service receives them: 0 is fully faded out and 100 fully visible.
constexpr float kFadedOut = 0.0f;
constexpr float kFadedIn = 100.0f;
constexpr uint32_t kReverbHeaderBytes = 4;
constexpr int32_t kObjectLoaded = 2;

ScriptWorldHandles& WorldHandles() { return GetScriptWorldHandles(); }
const uint8_t* HandleAt(uint32_t word) { return Ptr32<const uint8_t>::FromWord(word).Get(); }
// The index counts 32-bit words, so index 1 reads the handle's bytes 4 to 7.
uint32_t HandleWord(const void* self, uint32_t index = 0) { return LoadWord(static_cast<const uint8_t*>(self) + 4 * index); }
// The first argument is the address of another handle; null when there is none to read.
const uint8_t* HandleArgument(uint32_t n, const uint32_t* a) { return ScriptAddress(WordArgument(n, a, 0)); }

// "Same": the word at `index` equal and non-zero; a missing argument leaves the result.
template <uint32_t index>
void SameWord(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = HandleArgument(n, a);
  if (other == nullptr) return;
  // Cells and portals compare word 1, the other users word 0. Because zero never matches, two
  // empty handles are not the same.
  const uint32_t mine = HandleWord(self, index);
  StoreBoolResult(result, mine != 0 && mine == LoadWord(other + 4 * index));
}

uint16_t UnitOf(const uint8_t* initial) {
  uint16_t unit;
  // Copied bytewise, so the record's address needs no alignment and no type rule is broken.
  memcpy(&unit, initial, sizeof unit);
  return unit;
}

// "Cell ID[unit/index]" of a resolved value, else the bad-init text.
void DescribeTable(const void* self, const char* label, char (&text)[kHandleTextSize]) {
  const auto& handle = *static_cast<const UnitTableHandleValue*>(self);
  const uint8_t* initial = HandleAt(handle.initialiser);
  // Both the resolved word and the initialiser are needed: the first shows that the lookup worked,
  // the second holds the numbers to print.
  if (handle.resolved == 0 || initial == nullptr) {
    snprintf(text, sizeof text, "Bad %s Init", label);
    return;
  }
  // Unit 3 with index 17 under the label Cell gives "Cell ID[3/17]". A text too long for the
  // buffer is cut off and still terminated.
  snprintf(text, sizeof text, "%s ID[%d/%d]", label, UnitOf(initial), static_cast<int32_t>(LoadWord(initial + kIndexOffset)));
}

// The label is a template argument because a native's signature has no place for it; each label
// gets a function of its own for the tables.
template <const char* label>
void LogTable(void* self, uint32_t n, const uint32_t* a, void*) {
  char text[kHandleTextSize];
  DescribeTable(self, label, text);
  AppendLogLine(text, BoolArgument(n, a, 0));
}

template <const char* label>
void ScreenTable(void* self, uint32_t n, const uint32_t* a, void*) {
  char text[kHandleTextSize];
  DescribeTable(self, label, text);
  ScreenPrintText(text, FloatArgument(n, a, 0), BoolArgument(n, a, 1));
}

// Null until the handle's resolved word is filled, so each caller tests it before use.
const uint8_t* Resolved(void* self) { return HandleAt(static_cast<UnitTableHandleValue*>(self)->resolved); }

// A resolved cell record starts with its 16-bit id, and the service knows cells by that id.
// Portals are passed by record address instead.
uint16_t SceneCellId(const uint8_t* cell) {
  uint16_t id;
  memcpy(&id, cell, sizeof id);
  return id;
}

void EnableCell(void* self, uint32_t n, const uint32_t* a, void*) {
  if (const uint8_t* cell = Resolved(self)) WorldHandles().SetSceneCellEnabled(SceneCellId(cell), BoolArgument(n, a, 0));
}
void CellEnabled(void* self, uint32_t, const uint32_t*, void* result) {
  const uint8_t* cell = Resolved(self);
  // An unresolved cell reads as not enabled.
  StoreBoolResult(result, cell != nullptr && WorldHandles().IsSceneCellEnabled(SceneCellId(cell)));
}
void OpenPortal(void* self, uint32_t n, const uint32_t* a, void*) {
  if (const uint8_t* portal = Resolved(self)) WorldHandles().SetPortalOpen(portal, BoolArgument(n, a, 0));
}
void PortalOpen(void* self, uint32_t, const uint32_t*, void* result) {
  const uint8_t* portal = Resolved(self);
  StoreBoolResult(result, portal != nullptr && WorldHandles().IsPortalOpen(portal));
}

// Named arrays, because a string literal cannot be a template argument.
constexpr char kCellLabel[] = "Cell";
constexpr char kPortalLabel[] = "Portal";

void EnableMarkup(void* self, uint32_t n, const uint32_t* a, void*) {
  void* markup = ResolveMarkupValue(static_cast<uint8_t*>(self));
  // The service can forbid changes to markups; reading their state in MarkupActive is not held
  // back by that.
  if (markup != nullptr && WorldHandles().MayChangeMarkups()) WorldHandles().SetMarkupEnabled(markup, BoolArgument(n, a, 0));
}
void MarkupActive(void* self, uint32_t, const uint32_t*, void* result) {
  void* markup = ResolveMarkupValue(static_cast<uint8_t*>(self));
  StoreBoolResult(result, markup != nullptr && WorldHandles().IsMarkupActive(markup));
}
// The handle's first word is the address of the initialiser, whose index is printed: index 12
// gives "Markup ID[12]".
void DescribeMarkup(const void* self, char (&text)[kHandleTextSize]) {
  const uint8_t* initial = HandleAt(HandleWord(self));
  if (initial == nullptr) snprintf(text, sizeof text, "Bad Markup Init");
  else snprintf(text, sizeof text, "Markup ID[%d]", static_cast<int32_t>(LoadWord(initial + kIndexOffset)));
}
void LogMarkup(void* self, uint32_t n, const uint32_t* a, void*) {
  char text[kHandleTextSize];
  DescribeMarkup(self, text);
  AppendLogLine(text, BoolArgument(n, a, 0));
}
void ScreenMarkup(void* self, uint32_t n, const uint32_t* a, void*) {
  char text[kHandleTextSize];
  DescribeMarkup(self, text);
  ScreenPrintText(text, FloatArgument(n, a, 0), BoolArgument(n, a, 1));
}

void MarkerAnchorOf(void* self, uint32_t, const uint32_t*, void* result) {
  // The anchor is created only when there is a result to take it; otherwise nothing would hold the
  // new object.
  if (result != nullptr) SetAnchorValue(static_cast<uint8_t*>(result), new MarkerAnchor(HandleWord(self)));
}

void SameModelMarker(void* self, uint32_t n, const uint32_t* a, void* result) {
  const uint8_t* other = HandleArgument(n, a);
  // Compares all 12 bytes of the handle. Unlike SameWord it has no test for zero, so two all-zero
  // handles are equal.
  if (other != nullptr) StoreBoolResult(result, memcmp(self, other, 12) == 0);
}

ObjectHandleValue& ObjectAt(void* self) { return *static_cast<ObjectHandleValue*>(self); }

void RequestObject(void* self, uint32_t, const uint32_t*, void*) {
  ObjectHandleValue& object = ObjectAt(self);
  // The flag lets a value hold at most one request, so repeated calls do not load the object
  // again.
  if (object.requested != 0) return;
  object.requested = 1;
  WorldHandles().LoadObject(object.objectId);
}
void RequestObjectAndWait(void* self, uint32_t n, const uint32_t* a, void* result) {
  RequestObject(self, n, a, result);
  // Runs even when the object had been requested earlier, since that load may still be unfinished.
  WorldHandles().SyncFiles();
}
void ReleaseObjectRequest(void* self, uint32_t, const uint32_t*, void*) {
  ObjectHandleValue& object = ObjectAt(self);
  // Only a value that made a request may give one back; the flag is then cleared so that it can
  // request again.
  if (object.requested == 0) return;
  WorldHandles().ReleaseObject(object.objectId);
  object.requested = 0;
}
// Only resident state 2 counts as loaded; any other state answers false.
bool IsLoaded(void* self) { return WorldHandles().ObjectResidentState(ObjectAt(self).objectId) == kObjectLoaded; }
void ObjectLoaded(void* self, uint32_t, const uint32_t*, void* result) { StoreBoolResult(result, IsLoaded(self)); }

// True births the object attached to the parent, false births it in the parent's unit; they are
// natives 6 and 7.
template <bool attached>
void BirthObject(void* self, uint32_t n, const uint32_t* a, void* result) {
  auto* parent = Ptr32<ScriptObject>::FromWord(WordArgument(n, a, 0)).Get();
  ScriptObject* born = nullptr;
  // Nothing is born without a parent or before the object is loaded, and the script then receives
  // 0. This native does not wait, so a script has to load the object first.
  if (parent != nullptr && IsLoaded(self)) {
    born = attached ? WorldHandles().BirthObjectAttached(ObjectAt(self).objectId, parent)
                    : WorldHandles().BirthObjectInUnit(ObjectAt(self).objectId, parent);
  }
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(born).Word());
}
ScriptSequence* WaitUntilLoaded(void* self, uint32_t, const uint32_t*) {
  // Captures the object id at the time of the call; a later SetObjectId does not change what this
  // sequence waits for.
  return new ScriptObjectRefIsNotLoadedSequence(ObjectAt(self).objectId);
}

void ObjectId(void* self, uint32_t, const uint32_t*, void* result) {
  StoreIntResult(result, static_cast<int32_t>(ObjectAt(self).objectId));
}
void SetObjectId(void* self, uint32_t n, const uint32_t* a, void*) { ObjectAt(self).objectId = WordArgument(n, a, 0); }
void ObjectName(void* self, uint32_t, const uint32_t*, void* result) {
  const char* name = WorldHandles().ObjectName(ObjectAt(self).objectId);
  // An object without a name gives an empty text rather than null.
  StoreTextResult(result, name != nullptr ? name : "");
}

void NoScenario(void*, uint32_t, const uint32_t*, void* result) {
  // Writes 0, so the script reads an empty reference instead of whatever the result held before.
  if (result != nullptr) StoreWord(static_cast<uint8_t*>(result), 0);
}
void HandleNothing(void*, uint32_t, const uint32_t*, void*) {}

void SetHelperLinks(void* self, uint32_t n, const uint32_t* a, void*) {
  const uint8_t* helper = HandleAt(static_cast<UnitRecordHandleValue*>(self)->resolved);
  if (helper != nullptr) WorldHandles().SetJumpHelperLinks(helper, BoolArgument(n, a, 0));
}

void ApplyReverb(void* self, uint32_t, const uint32_t*, void*) {
  const uint8_t* record = HandleAt(HandleWord(self));
  // The record starts with a 4-byte header; the service is given the address just behind it.
  if (record != nullptr) WorldHandles().ApplyReverb(record + kReverbHeaderBytes);
}

void TextureId(void* self, uint32_t, const uint32_t*, void* result) { StoreIntResult(result, static_cast<int32_t>(HandleWord(self))); }

void IsCinematicEvent(void* self, uint32_t n, const uint32_t* a, void* result) {
  int16_t id;
  memcpy(&id, self, sizeof id);
  // The id is the handle's first 16 bits, read as signed. Since -1 marks no event, an argument of
  // -1 does not match an empty handle.
  StoreBoolResult(result, id != -1 && id == IntArgument(n, a, 0));
}

// Channels outside the twelve fade channels are ignored.
void FadeChannel(void*, uint32_t n, const uint32_t* a, void*) {
  const int32_t channel = IntArgument(n, a, 0);
  const int32_t frames = IntArgument(n, a, 1);
  if (channel < 0 || channel >= kFadeChannels) return;
  // The sign of the frame count picks the direction: 30 fades the channel out over 30 frames, -30
  // fades it in over 30, and 0 fades it in with a count of 0.
  if (frames > 0) WorldHandles().SetFadeChannelTarget(channel, kFadedOut, frames);
  else WorldHandles().SetFadeChannelTarget(channel, kFadedIn, -frames);
}
void FadeScreenIn(void*, uint32_t n, const uint32_t* a, void*) {
  const int32_t frames = IntArgument(n, a, 0);
  // At least one frame is passed on: a count of 0 or below becomes 1. Unlike in FadeChannel, the
  // sign does not reverse the direction.
  WorldHandles().SetFadeChannelTarget(kWholeScreenChannel, kFadedIn, frames > 1 ? frames : 1);
}
void FadeScreenOut(void*, uint32_t n, const uint32_t* a, void*) {
  const int32_t frames = IntArgument(n, a, 0);
  WorldHandles().SetFadeChannelTarget(kWholeScreenChannel, kFadedOut, frames > 1 ? frames : 1);
}

constexpr BuiltNative kCellNatives[] = {
    {0, &SameWord<1>}, {1, &EnableCell}, {2, &CellEnabled}, {3, &LogTable<kCellLabel>}, {4, &ScreenTable<kCellLabel>}};
constexpr BuiltNative kPortalNatives[] = {{0, &SameWord<1>},
                                          {1, &OpenPortal},
                                          {2, &PortalOpen},
                                          {3, &LogTable<kPortalLabel>},
                                          {4, &ScreenTable<kPortalLabel>}};
constexpr BuiltNative kMarkupNatives[] = {
    {0, &EnableMarkup}, {1, &MarkupActive}, {2, &SameWord<0>}, {3, &LogMarkup}, {4, &ScreenMarkup}};
constexpr BuiltNative kMarkerNatives[] = {{0, &SameWord<0>}, {1, &MarkerAnchorOf}};
constexpr BuiltNative kModelMarkerNatives[] = {{0, &SameModelMarker}};
// Number 5 has no immediate function. Its third field makes a sequence instead, so that the script
// can wait for the object to load.
constexpr BuiltNative kObjectRefNatives[] = {
    {0, &SameWord<0>},         {1, &RequestObject},       {2, &RequestObjectAndWait}, {3, &ReleaseObjectRequest},
    {4, &ObjectLoaded},        {5, nullptr, &WaitUntilLoaded}, {6, &BirthObject<true>},   {7, &BirthObject<false>},   {8, &ObjectId},
    {9, &SetObjectId},         {10, &ObjectName}};
constexpr BuiltNative kScenarioRefNatives[] = {{0, &SameWord<0>}, {1, &NoScenario}};
constexpr BuiltNative kPlannerVolumeNatives[] = {{0, &HandleNothing}};
constexpr BuiltNative kJumpHelperNatives[] = {{0, &SameWord<0>}, {1, &SetHelperLinks}};
constexpr BuiltNative kReverbNatives[] = {{0, &SameWord<0>}, {1, &ApplyReverb}};
// The order differs from the other tables: here the id is number 0 and the comparison number 1.
constexpr BuiltNative kTextureNatives[] = {{0, &TextureId}, {1, &SameWord<0>}};
constexpr BuiltNative kCinematicEventNatives[] = {{0, &IsCinematicEvent}};
constexpr BuiltNative kGlobalEffectNatives[] = {
    {0, &FadeChannel}, {1, &FadeScreenIn}, {2, &FadeScreenOut}, {3, &HandleNothing}};

}  // namespace

// The spans refer to constant arrays that live as long as the program, so callers may keep them.
std::span<const BuiltNative> CellNatives() { return kCellNatives; }
std::span<const BuiltNative> PortalNatives() { return kPortalNatives; }
std::span<const BuiltNative> MarkupNatives() { return kMarkupNatives; }
std::span<const BuiltNative> MarkerNatives() { return kMarkerNatives; }
std::span<const BuiltNative> ModelMarkerNatives() { return kModelMarkerNatives; }
std::span<const BuiltNative> ObjectRefNatives() { return kObjectRefNatives; }
std::span<const BuiltNative> ScenarioRefNatives() { return kScenarioRefNatives; }
std::span<const BuiltNative> PlannerVolumeNatives() { return kPlannerVolumeNatives; }
std::span<const BuiltNative> JumpHelperNatives() { return kJumpHelperNatives; }
std::span<const BuiltNative> ReverbNatives() { return kReverbNatives; }
std::span<const BuiltNative> TextureNatives() { return kTextureNatives; }
std::span<const BuiltNative> CinematicEventNatives() { return kCinematicEventNatives; }
std::span<const BuiltNative> GlobalEffectNatives() { return kGlobalEffectNatives; }

}  // namespace zyn
