/*
 * Stands in for the two sides of the menu-state manager: the host it asks for time, input, sounds
 * and movies, and the screens it controls. The host answers from public fields a test may change
 * at any step and notes requests in public lists. The screen notes its hooks as text lines in a
 * list owned by the test, so calls to several screens can be compared in one order, and it
 * forwards part of them to the generic screen.
 */
#pragma once
// A host the menu-state tests drive by hand (clock, frame length, held codes) and a screen
// that writes what the manager asks of it into a shared list.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/UiMenuStateGeneric.h"

namespace zyn::test {

class ScriptedMenuHost final : public MenuStateHost {
 public:
  // The clock stands still until a test changes nowMs; running Update does not advance it.
  uint64_t NowMs() override { return nowMs; }
  float FrameSeconds() override { return frameSeconds; }
  bool IsInputDown(int32_t code) override { return held.count(code) != 0; }
  bool MenusMayTakeInput() override { return menusMayTakeInput; }
  void SetCursorCapture(bool captured) override { captures.push_back(captured); }
  bool HudKeepsPointer() override { return hudKeepsPointer; }
  void PlayMenuSound(uint32_t entry) override { sounds.push_back(entry); }
  void StartMenuSound(uint32_t entry, SoundHandle*) override { startedSounds.push_back(entry); }
  void StartResultsMusic(int32_t outcome, SoundHandle*) override { resultsMusic.push_back(outcome); }
  void StopSound(SoundHandle*, int32_t reason) override { soundStops.push_back(reason); }
  // The number is noted before the loader runs, so a load that fails is listed too. Without a
  // loader the result is null.
  IScaleformMovieInstance* LoadMenuMovie(int32_t movieNumber) override {
    loads.push_back(movieNumber);
    return loadMovie ? loadMovie(movieNumber) : nullptr;
  }
  // Not noted in loads, which lets a test tell a borrowed movie from a loaded one.
  IScaleformMovieInstance* FindOpenMenuMovie(int32_t movieNumber) override {
    return findOpenMovie ? findOpenMovie(movieNumber) : nullptr;
  }
  int32_t RouteMovieCall(IScaleformMovieInstance* movie, const char* method, const flashkit::Value* args,
                         uint32_t count, MenuScreenOperations* screen) override {
    // -1 is the answer while no router is set.
    return routeMovieCall ? routeMovieCall(movie, method, args, count, screen) : -1;
  }
  const char* LocalizeString(const char* key) override {
    const auto found = captions.find(key);
    // A caption's pointer is valid until its map entry changes; an unlisted key comes back as the
    // caller's own pointer.
    return found != captions.end() ? found->second.c_str() : key;
  }
  // Writes lines such as "0 4 hidden". SetPlayerHudVisible writes to the same list, so the order
  // between the two is kept.
  void SetHudElementVisible(uint32_t player, int32_t element, bool visible) override {
    hudElements.push_back(std::to_string(player) + " " + std::to_string(element) + (visible ? " shown" : " hidden"));
  }
  void SetPlayerHudVisible(uint32_t player, bool visible) override {
    hudElements.push_back(std::to_string(player) + " hud" + (visible ? " shown" : " hidden"));
  }

  uint64_t nowMs = 10000;
  // MenuScreenFixture::RunFor cuts this to whole milliseconds, so its clock gains 33 per frame.
  float frameSeconds = 1.0f / 30.0f;
  std::set<int32_t> held;
  bool menusMayTakeInput = true;
  bool hudKeepsPointer = false;
  std::vector<bool> captures;
  std::vector<uint32_t> sounds;
  std::vector<uint32_t> startedSounds;  ///< held sounds; their handles stay empty
  std::vector<int32_t> resultsMusic;  ///< outcomes whose music started
  std::vector<int32_t> soundStops;    ///< the reasons of the stops asked for
  std::vector<int32_t> loads;
  std::vector<std::string> hudElements;
  std::map<std::string, std::string> captions;  ///< the menu string table; other keys answer themselves
  std::function<IScaleformMovieInstance*(int32_t)> loadMovie;
  std::function<IScaleformMovieInstance*(int32_t)> findOpenMovie;
  std::function<int32_t(IScaleformMovieInstance*, const char*, const flashkit::Value*, uint32_t, MenuScreenOperations*)>
      routeMovieCall;
};

class RecordingScreen final : public UiMenuStateGeneric {
 public:
  // Movie number -1 and no clip give a screen without a movie. The list is held by reference and
  // must outlive the screen.
  RecordingScreen(int32_t id, std::vector<std::string>& calls) : UiMenuStateGeneric(id, -1, nullptr), calls_(calls) {}

  bool OnEnter(int32_t from, int32_t to) override {
    Note("enter", from, to);
    return UiMenuStateGeneric::OnEnter(from, to);
  }
  void OnPreExit(int32_t from, int32_t to, float delay) override {
    // Keeps three characters of the delay: 0.5 is written as "0.5", and 0.25 is cut to "0.2".
    Note("pre-exit", from, to, " " + std::to_string(delay).substr(0, 3));
    UiMenuStateGeneric::OnPreExit(from, to, delay);
  }
  bool OnExit(int32_t from, int32_t to) override {
    // Refuses without running the generic exit, so the screen's state is left as it was.
    if (refuseExit) return Note("refuse", from, to), false;
    const bool left = UiMenuStateGeneric::OnExit(from, to);
    // Noted after the generic exit, because its result decides the word; enter is noted
    // beforehand.
    Note(left ? "exit" : "refuse", from, to);
    return left;
  }
  // This hook and the two after it are noted but not passed on to the generic screen.
  void OnStackCleared() override { Note("cleared"); }
  void OnSessionEvent(uint32_t event, void*) override { Note("session", static_cast<int32_t>(event)); }
  void DestroyMovie() override { Note("destroy movie"); }
  void DropHandedOverMovie() override {
    // Calls made while the screen has not exited are passed on without a note, to keep them out of
    // the expected lists.
    if (hasExited) Note("drop movie");
    UiMenuStateGeneric::DropHandedOverMovie();
  }
  void OnButtonDown(int32_t code, int32_t value) override {
    Note("down", code);
    UiMenuStateGeneric::OnButtonDown(code, value);
  }
  void OnButtonRepeat(int32_t code, int32_t value) override {
    Note("repeat", code);
    UiMenuStateGeneric::OnButtonRepeat(code, value);
  }
  void OnButtonReleased(int32_t code, int32_t) override { Note("up", code); }
  void OnSelect(int32_t index) override { Note("select", index); }
  bool IsBackButtonSelected() override { return backButtonSelected; }
  // Replaces the generic update: it counts the call and then runs the test's hook.
  void Update(float) override {
    ++updates;
    if (onUpdate) onUpdate();
  }

  bool refuseExit = false;
  bool backButtonSelected = false;
  int updates = 0;
  // A plain function pointer, so a lambda that captures cannot be assigned.
  void (*onUpdate)() = nullptr;

 private:
  // -2 marks a number that was not given, which leaves -1 free to be written out.
  void Note(const char* what, int32_t a = -2, int32_t b = -2, const std::string& tail = "") {
    std::string line = std::to_string(Id()) + " " + what;
    if (a != -2) line += " " + std::to_string(a);
    if (b != -2) line += " " + std::to_string(b);
    calls_.push_back(line + tail);
  }
  std::vector<std::string>& calls_;
};

}  // namespace zyn::test
