// The game base's natives of the world around the game: the current checkpoint and the
// restart request, game completion and the post-game message, render colours, ledge-grab
// prompts, the menus' tracked instance, wind, look-ups by intro id, and the checkpoint
// natives that have no effect.

#include <cstdio>
#include <cstring>

#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/fx/WindSystem.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/streaming/StreamingFocus.h"
#include "engine/script/values/ScriptObject.h"
#include "engine/script/values/ScriptValue.h"
#include "engine/script/natives/game/NsGameBase.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "game/player/aim/LedgeGrabPrompt.h"
#include "game/player/profile/PlayerProfileManager.h"
#include "game/render/GlobalRenderColours.h"
#include "game/shell/save/CheckpointPlaces.h"
#include "game/shell/save/SaveRequests.h"
#include "game/shell/save/SaveServices.h"
#include "game/shell/scripts/natives/GameBaseNatives.h"
#include "game/shell/scripts/natives/GameNativeArguments.h"
#include "game/shell/scripts/natives/PostGameMessage.h"
#include "game/ui/InGamePrompts.h"
#include "game/ui/MenuLayer.h"

namespace zyn {

namespace {

// Also the answer while the current unit is not among the stream units, so a caller cannot tell
// that case from having no unit at all.
constexpr int32_t kNoCheckpoint = -1;
constexpr const char* kPostGameMessageKey = "PostGameMessage";
constexpr int32_t kAnyUser = -1;
constexpr int32_t kMessagePriority = 1;

// Takes the streaming focus's current unit and asks the checkpoint places for that unit's marker.
// No arguments are read.
void WorldCurrentCheckpoint(void*, uint32_t, const uint32_t*, void* result) {
  const int32_t unitId = GetStreamingFocusPoints().currentUnitId;
  // The sign test runs first, so a negative id such as -1 is never looked up. An id that is not
  // negative must still resolve to a stream unit before the checkpoint places are asked about it.
  if (unitId < 0 || FindStreamUnit(unitId) == nullptr) {
    StoreIntResult(result, kNoCheckpoint);
    return;
  }
  StoreIntResult(result, GetCheckpointPlaces().CurrentCheckpointMarker(unitId));
}

// Arguments 0 and 1 are addresses whose first words hold the marker and the unit; argument 2 is
// text. If either address cannot be read, neither the position nor the save is requested.
void WorldRestartCheckpoint(void*, uint32_t n, const uint32_t* a, void*) {
  uint32_t marker = 0;
  uint32_t unit = 0;
  if (!ReadFirstWord(WordArgument(n, a, 0), marker) || !ReadFirstWord(WordArgument(n, a, 1), unit)) return;
  // The position is handed over before the save is requested, so a save that follows can already
  // find it. The casts turn a word of 0xFFFFFFFF back into -1.
  GetCheckpointPlaces().RequestCheckpointPosition(static_cast<int32_t>(marker), static_cast<int32_t>(unit),
                                                  TextArgument(n, a, 2));
  RequestGameSave();
}

void WorldGameCompleted(void*, uint32_t, const uint32_t*, void*) {
  PlayerProfileManager::GetCurrentProfile().SetGameComplete(true);  // a change requests the profile save
}

void WorldShowPostGameMessage(void*, uint32_t, const uint32_t*, void*) {
  NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager();
  // Without a display manager there is nowhere to show the text, so the completion figure is not
  // computed either.
  if (notifications == nullptr) return;
  char text[kNotificationTextSize];
  const float completion = GetSaveServices().GetCompletionPercent();
  // The cast drops the fraction rather than rounding: 99.9 percent is shown as 99, and 100 appears
  // only once the value really reaches 100.
  FormatWithOneInteger(GetMenuManager().LocalizeString(kPostGameMessageKey), static_cast<int32_t>(completion), text,
                       sizeof text);
  notifications->AddMessage(kAnyUser, nullptr, kMessagePriority, text);
}

// Argument 0 picks the slot, arguments 1 to 3 are the colour's components passed as separate
// floats, and argument 4 goes on to SetTarget unchanged.
void WorldFadeRenderColour(void*, uint32_t n, const uint32_t* a, void*) {
  const int32_t slot = IntArgument(n, a, 0);
  // Only two colours are kept: another slot has nowhere to go.
  if (slot < 0 || slot >= kGlobalRenderColourSlots) return;
  const Vector4 colour = {FloatArgument(n, a, 1), FloatArgument(n, a, 2), FloatArgument(n, a, 3), 1.0f};
  GetGlobalRenderColours().SetTarget(slot, colour, FloatArgument(n, a, 4));
}

// Here the colour comes as one address of three floats, and it is not tied to a slot. An
// unreadable address leaves the present override as it was.
void WorldOverrideRenderColours(void*, uint32_t n, const uint32_t* a, void*) {
  float vector[3];
  if (!ReadFloats(WordArgument(n, a, 0), vector, 3)) return;
  GetGlobalRenderColours().SetOverride({vector[0], vector[1], vector[2], 1.0f});
}

void WorldReleaseRenderColours(void*, uint32_t, const uint32_t*, void*) { GetGlobalRenderColours().ReleaseOverride(); }

void WorldClearLedgeGrabPrompts(void*, uint32_t, const uint32_t*, void*) { LedgeGrabPrompt::EndAll(); }

// The checkpoint natives whose operations do nothing in this game.
void WorldNoEffect(void*, uint32_t, const uint32_t*, void*) {}

void WorldStoreExpansionValue(void* self, uint32_t n, const uint32_t* a, void*) {
  float value[4];
  auto* object = static_cast<ScriptObject*>(self);
  // The cast yields null for an expansion of another type as well as for none, so the native does
  // nothing on objects that are not of the game base.
  auto* expansion = object != nullptr ? dynamic_cast<NeGameBase*>(object->Expansion()) : nullptr;
  if (expansion == nullptr || !ReadFloats(WordArgument(n, a, 0), value, 4)) return;
  // The size is that of the local array, four floats or 16 bytes, so the expansion's field must
  // stay at least that large.
  memcpy(expansion->value, value, sizeof value);
}

// A null or stray address leaves the tracked instance alone, while a readable reference that
// resolves to no live instance replaces it with the {0, 0} handle.
void WorldTrackInstance(void*, uint32_t n, const uint32_t* a, void*) {
  const uint32_t reference = WordArgument(n, a, 0);
  if (ScriptAddress(reference) == nullptr) return;
  const Instance* instance = InstanceOfReference(reference);
  GetInGamePrompts().SetTrackedInstance(instance != nullptr ? HandleOf(instance) : InstanceHandle{0, 0});
}

// An unreadable address leaves the result unwritten; a readable reference without a live instance
// stores four zeros.
void WorldWindAtInstance(void*, uint32_t n, const uint32_t* a, void* result) {
  const uint32_t reference = WordArgument(n, a, 0);
  if (ScriptAddress(reference) == nullptr) return;
  const Instance* instance = InstanceOfReference(reference);
  const Vector4 wind = instance != nullptr ? GetWindAtInstance(*instance, nullptr) : Vector4{0, 0, 0, 0};
  const float words[4] = {wind.x, wind.y, wind.z, wind.w};
  StoreFloatsResult(result, words, 4);
}

// Argument 0 is the intro id itself, not the address of a reference as in the tracking and wind
// natives.
void WorldObjectOfIntro(void*, uint32_t n, const uint32_t* a, void* result) {
  const Instance* instance = FindInstanceByIntroID(WordArgument(n, a, 0));
  if (result != nullptr)
    StoreWord(static_cast<uint8_t*>(result), Ptr32<ScriptObject>(ScriptObjectOfInstance(instance)).Word());
}

// Each number is the native's position in "gamebase", so it must stay paired with its handler when
// rows are moved or added.
constexpr BuiltNative kWorldNatives[] = {
    {12, &WorldCurrentCheckpoint},  {40, &WorldRestartCheckpoint},      {41, &WorldGameCompleted},         {42, &WorldShowPostGameMessage},
    {70, &WorldFadeRenderColour},   {71, &WorldOverrideRenderColours},  {72, &WorldReleaseRenderColours},  {73, &WorldClearLedgeGrabPrompts},
    {74, &WorldNoEffect},           {75, &WorldNoEffect},               {76, &WorldNoEffect},              {77, &WorldNoEffect},
    {78, &WorldNoEffect},           {79, &WorldNoEffect},               {80, &WorldNoEffect},              {81, &WorldNoEffect},
    {82, &WorldNoEffect},           {83, &WorldNoEffect},               {84, &WorldStoreExpansionValue},   {85, &WorldNoEffect},
    {86, &WorldNoEffect},           {87, &WorldTrackInstance},          {88, &WorldWindAtInstance},        {89, &WorldObjectOfIntro},
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run.
std::span<const BuiltNative> GameBaseWorldNatives() { return kWorldNatives; }

}  // namespace zyn
