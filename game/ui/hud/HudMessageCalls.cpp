/*
 * Turns typed calls into script invocations on Scaleform movies and into named events for a
 * player's instance. Arguments are packed into an array of movie values in the order the script
 * receives them, and the movie calls go through one helper that checks for a null movie. The
 * events share a sender of their own, which also releases the value it was given. The class keeps
 * no state, so the order of calls matters only to the movies. Two queries read a variable back
 * from the main movie.
 */
#include "game/ui/hud/HudMessageCalls.h"

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/hud/HudClockText.h"
#include "platform/flash/KitValue.h"

namespace zyn {

namespace {

using flashkit::Value;

// Passes null for the result, so whatever the script function returns is not read. The count must
// match the length of args.
void Call(IScaleformMovieInstance* movie, const char* path, const Value* args, uint32_t count) {
  if (movie != nullptr) movie->Invoke(path, nullptr, args, count, "");
}

// Integer arguments reach this as a double, which holds every 32-bit value exactly.
void CallNumber(IScaleformMovieInstance* movie, const char* path, double number) {
  const Value arg(number);
  Call(movie, path, &arg, 1);
}

void CallBool(IScaleformMovieInstance* movie, const char* path, bool flag) {
  const Value arg(flag);
  Call(movie, path, &arg, 1);
}

// A null text becomes an empty string, so the script still receives one text argument.
void CallText(IScaleformMovieInstance* movie, const char* path, const char* text) {
  const Value arg(text != nullptr ? text : "");
  Call(movie, path, &arg, 1);
}

// Takes over the value: it is released here whether or not an event manager exists, so callers
// must not release it themselves. Without a value the event goes out with size 0 and a null
// pointer.
void Send(Instance* player, const char* name, AGValue value, bool withValue) {
  if (EventManager* events = GetEventManager())
    events->SendByName(name, player, withValue ? static_cast<int32_t>(sizeof value) : 0, withValue ? &value : nullptr, 0);
  // Has to follow the send, which is handed a pointer to this very value.
  value.Release();
}

}  // namespace

// The empty value only fills the parameter; the false flag keeps it out of the event.
void HudMessageCalls::SendEvent(Instance* player, const char* name) { Send(player, name, AGValue{}, false); }

void HudMessageCalls::SendNumberEvent(Instance* player, const char* name, int32_t number) {
  Send(player, name, AGValue::Int(number), true);
}

// A null text is sent as an empty string, so the event still carries a value, unlike one from
// SendEvent.
void HudMessageCalls::SendTextEvent(Instance* player, const char* name, const char* text) {
  Send(player, name, AGValue::String(text != nullptr ? text : ""), true);
}

// Panel 3 gives ShowMenu(3) and then LoadPanel(3); panel 0 gives ShowMenu(0) alone.
void HudMessageCalls::ShowStatusMenu(IScaleformMovieInstance* menu, int32_t panel) {
  CallNumber(menu, "_root.ShowMenu", panel);
  if (panel != 0) CallNumber(menu, "_root.LoadPanel", panel);
}

void HudMessageCalls::HideStatusMenu(IScaleformMovieInstance* menu, int32_t panel) {
  CallNumber(menu, "_root.HideMenu", panel);
}

void HudMessageCalls::ShowRelicViewXpIncrease(IScaleformMovieInstance* menu, float startPercent, float endPercent,
                                              uint32_t xp, const char* bonusName, int32_t skillPoints) {
  // The casts choose the number form of a movie value, which can also be built from a flag or a
  // text. The order here is the order of the script's parameters.
  const Value args[] = {Value(static_cast<double>(startPercent)), Value(static_cast<double>(endPercent)),
                        Value(static_cast<double>(xp)), Value(bonusName != nullptr ? bonusName : ""),
                        Value(static_cast<double>(skillPoints))};
  Call(menu, "_root.ShowRelicViewXpIncrease", args, 5);
}

void HudMessageCalls::SetSelectionStatus(IScaleformMovieInstance* movie, bool selected) {
  CallBool(movie, "_root.SetSelectionStatus", selected);
}

// Hides the whole movie, whereas SetSelectionStatus with false only reports it as not selected.
void HudMessageCalls::HideSelectionMovie(IScaleformMovieInstance* movie) {
  CallBool(movie, "_root.SetVisibility", false);
}

void HudMessageCalls::DisplayTutorial(IScaleformMovieInstance* tutorial, const char* text1, const char* text2,
                                      const char* text3, int32_t a, int32_t b) {
  // Missing texts are sent as empty ones rather than dropped, so the two numbers stay the fourth
  // and fifth arguments.
  const Value args[] = {Value(text1 != nullptr ? text1 : ""), Value(text2 != nullptr ? text2 : ""),
                        Value(text3 != nullptr ? text3 : ""), Value(static_cast<double>(a)),
                        Value(static_cast<double>(b))};
  Call(tutorial, "_root.DisplayTutorial", args, 5);
}

void HudMessageCalls::HideSubtitleLine(IScaleformMovieInstance* subtitles, int32_t line) {
  CallNumber(subtitles, "_root.HideSubtitleLine", line);
}

// This path and ShowBPrompt's have no "_root." prefix, unlike the other calls made here.
void HudMessageCalls::SetLoadingPromptShowState(IScaleformMovieInstance* prompt, bool show) {
  CallBool(prompt, "SetLoadingPromptShowState", show);
}

void HudMessageCalls::ShowBPrompt(IScaleformMovieInstance* prompt, bool show) { CallBool(prompt, "ShowBPrompt", show); }

void HudMessageCalls::ShowSystemMessage(IScaleformMovieInstance* main, const char* nameA, bool friendA,
                                        const char* nameB, bool friendB, int32_t message) {
  // Each name is followed directly by its friend flag, and the message number comes last.
  const Value args[] = {Value(nameA != nullptr ? nameA : ""), Value(friendA), Value(nameB != nullptr ? nameB : ""),
                        Value(friendB), Value(static_cast<double>(message))};
  Call(main, "_root.ShowSystemMessageFromCode", args, 5);
}

// Null and empty names both take the hiding branch, so a caller can pass a missing name to clear
// the notice. The hiding call takes no arguments.
void HudMessageCalls::ShowSpawningOnFriend(IScaleformMovieInstance* main, const char* name) {
  if (name != nullptr && name[0] != '\0')
    CallText(main, "_root.ShowSpawningOnFriend", name);
  else
    Call(main, "_root.HideSpawningOnFriend", nullptr, 0);
}

void HudMessageCalls::SetClockTime(IScaleformMovieInstance* main, uint32_t seconds, float value) {
  // Returns before any text is formatted; the helper below would ignore a null movie anyway.
  if (main == nullptr) return;
  char text[kHudClockTextSize];
  // The text is written into a local buffer that stays alive until the call below has returned.
  FormatHudClockText(seconds, text);
  const Value args[] = {Value(static_cast<const char*>(text)), Value(static_cast<double>(value))};
  Call(main, "_root.mainScoreIndicator_mc.SetClockTime", args, 2);
}

// The score HUD is shown first, then the goal is set on the indicator clip inside the main movie.
void HudMessageCalls::ShowScoreGoal(IScaleformMovieInstance* main, uint32_t goal) {
  Call(main, "_root.ShowScoreHUD", nullptr, 0);
  CallNumber(main, "_root.mainScoreIndicator_mc.ShowGoal", goal);
}

// The time is set even when show is false, so a hidden clock still receives the current seconds
// and value.
void HudMessageCalls::ShowScoreClock(IScaleformMovieInstance* main, uint32_t seconds, bool show, float value) {
  Call(main, "_root.ShowScoreHUD", nullptr, 0);
  CallBool(main, "_root.mainScoreIndicator_mc.ShowClock", show);
  SetClockTime(main, seconds, value);
}

void HudMessageCalls::SetCameraOwnerName(IScaleformMovieInstance* main, const char* name) {
  CallText(main, "_root.SetCameraOwnerName", name);
}

void HudMessageCalls::ShowCameraButtons(IScaleformMovieInstance* main, bool show) {
  CallBool(main, "_root.ShowCameraButtons", show);
}

void HudMessageCalls::ShowLevelUp(IScaleformMovieInstance* main, uint32_t level) {
  CallNumber(main, "_root.ShowLevelUp", level);
}

// Only passes the seconds for this id; ShowCountdown is the separate call that displays it, and it
// carries no time.
void HudMessageCalls::SetCountdownSeconds(IScaleformMovieInstance* main, int32_t id, uint32_t seconds) {
  const Value args[] = {Value(static_cast<double>(id)), Value(static_cast<double>(seconds))};
  Call(main, "_root.SetCountdownSeconds", args, 2);
}

void HudMessageCalls::ShowCountdown(IScaleformMovieInstance* main, int32_t id) {
  CallNumber(main, "_root.ShowCountdown", id);
}

// The amount is signed, so a negative one reaches the movie with its sign.
void HudMessageCalls::DisplayXP(IScaleformMovieInstance* main, int32_t xp, const char* name) {
  const Value args[] = {Value(static_cast<double>(xp)), Value(name != nullptr ? name : "")};
  Call(main, "_root.DisplayXP", args, 2);
}

// The two texts come before the two numbers, and a null text keeps its place as an empty one.
void HudMessageCalls::DisplayAdaptation(IScaleformMovieInstance* main, const char* name, const char* description,
                                        uint32_t first, int32_t second) {
  const Value args[] = {Value(name != nullptr ? name : ""), Value(description != nullptr ? description : ""),
                        Value(static_cast<double>(first)), Value(static_cast<double>(second))};
  Call(main, "_root.DisplayAdaptation", args, 4);
}

void HudMessageCalls::ShowCollectiblesPopup(IScaleformMovieInstance* main, const char* name, uint32_t count) {
  const Value args[] = {Value(name != nullptr ? name : ""), Value(static_cast<double>(count))};
  Call(main, "_root.ShowCollectiblesPopup", args, 2);
}

// The path is used exactly as given, so the caller supplies any "_root." prefix.
bool HudMessageCalls::IsRootFlagSet(IScaleformMovieInstance* main, const char* path) {
  if (main == nullptr) return false;
  Value value;
  // The value is looked at only after a successful read; a variable that cannot be read counts as
  // not set.
  return main->GetVariable(&value, path, "") && value.GetBool();
}

// Tests for presence, not truth: a member holding false, 0 or an empty text still counts, where
// IsRootFlagSet would return false for a member that is false.
bool HudMessageCalls::HasRootMember(IScaleformMovieInstance* main, const char* path) {
  if (main == nullptr) return false;
  Value value;
  if (!main->GetVariable(&value, path, "")) return false;
  return value.GetKind() != Value::kUndefined && value.GetKind() != Value::kNull;
}

}  // namespace zyn
