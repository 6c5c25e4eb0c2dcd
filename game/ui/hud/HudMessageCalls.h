#pragma once
// The calls that put short messages and panels on a HUD player's movies: the status menu, the
// selection-status movies, the tutorial, the main HUD's messages, score clock and countdowns,
// the subtitle line and the loading prompt, and the "uiplus_" events that go with them to the
// player's instance. Each call does nothing when its movie is null.
//
//   HudMessageCalls::ShowLevelUp(mainHud, 7);
//   HudMessageCalls::SendNumberEvent(player, "evMPPlayerCountdownOpened", id);

#include <cstdint>

namespace zyn {

class Instance;
class IScaleformMovieInstance;

class HudMessageCalls {
 public:
  /// The status menu's panel that shows the relic view.
  static constexpr int32_t kRelicViewPanel = 3;
  /// Selection-status movies past this index are never selected.
  static constexpr uint32_t kSelectionMovieLimit = 15;

  /// Events to the player's instance (to no instance without one).
  static void SendEvent(Instance* player, const char* name);
  static void SendNumberEvent(Instance* player, const char* name, int32_t number);
  static void SendTextEvent(Instance* player, const char* name, const char* text);

  // Status menu and panels.
  /// "_root.ShowMenu" with the panel, "_root.LoadPanel" too for a panel other than 0.
  static void ShowStatusMenu(IScaleformMovieInstance* menu, int32_t panel);
  static void HideStatusMenu(IScaleformMovieInstance* menu, int32_t panel);
  static void ShowRelicViewXpIncrease(IScaleformMovieInstance* menu, float startPercent, float endPercent,
                                      uint32_t xp, const char* bonusName, int32_t skillPoints);
  /// "_root.SetSelectionStatus" on one selection-status movie.
  static void SetSelectionStatus(IScaleformMovieInstance* movie, bool selected);
  static void HideSelectionMovie(IScaleformMovieInstance* movie);
  static void DisplayTutorial(IScaleformMovieInstance* tutorial, const char* text1, const char* text2,
                              const char* text3, int32_t a, int32_t b);
  static void HideSubtitleLine(IScaleformMovieInstance* subtitles, int32_t line);
  static void SetLoadingPromptShowState(IScaleformMovieInstance* prompt, bool show);
  static void ShowBPrompt(IScaleformMovieInstance* prompt, bool show);

  // The main HUD.
  /// "_root.ShowSystemMessageFromCode": A's name and whether she is a friend, the same of B
  /// (empty, false for none) and the message number.
  static void ShowSystemMessage(IScaleformMovieInstance* main, const char* nameA, bool friendA, const char* nameB,
                                bool friendB, int32_t message);
  /// "_root.ShowSpawningOnFriend" with a non-empty name, else "_root.HideSpawningOnFriend".
  static void ShowSpawningOnFriend(IScaleformMovieInstance* main, const char* name);
  /// The clock's text of the seconds with the value.
  static void SetClockTime(IScaleformMovieInstance* main, uint32_t seconds, float value);
  static void ShowScoreGoal(IScaleformMovieInstance* main, uint32_t goal);
  /// Shows the score HUD and its clock (or hides the clock), then sets the clock's time.
  static void ShowScoreClock(IScaleformMovieInstance* main, uint32_t seconds, bool show, float value);
  static void SetCameraOwnerName(IScaleformMovieInstance* main, const char* name);
  static void ShowCameraButtons(IScaleformMovieInstance* main, bool show);
  static void ShowLevelUp(IScaleformMovieInstance* main, uint32_t level);
  static void SetCountdownSeconds(IScaleformMovieInstance* main, int32_t id, uint32_t seconds);
  static void ShowCountdown(IScaleformMovieInstance* main, int32_t id);
  static void DisplayXP(IScaleformMovieInstance* main, int32_t xp, const char* name);
  /// The adaptation banner: its name and description texts and its two numbers.
  static void DisplayAdaptation(IScaleformMovieInstance* main, const char* name, const char* description,
                                uint32_t first, int32_t second);
  static void ShowCollectiblesPopup(IScaleformMovieInstance* main, const char* name, uint32_t count);
  /// True only when the main HUD's root member reads as the boolean true.
  static bool IsRootFlagSet(IScaleformMovieInstance* main, const char* path);
  /// True when the main HUD's root member reads as neither undefined nor null.
  static bool HasRootMember(IScaleformMovieInstance* main, const char* path);
};

}  // namespace zyn
