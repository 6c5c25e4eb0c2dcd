/*
 * Runs SDL's video side: it starts and stops it, lists the monitors, manages top-level windows by
 * id, and converts window events into the program's own kinds. InitVideo comes first; until then
 * windows can't be created and PollWindowEvents returns nothing. Window functions look the id up
 * through Find on each call, so an id whose window is gone is ignored or gives an empty answer.
 * PollWindowEvents shares SDL's queue with PumpSdlInput and leaves keyboard events there for it.
 */
#include "platform/window/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/system/MessageBox.h"
#include "platform/window/SdlInput.h"

namespace platform {
namespace {
bool g_videoRunning = false;

// SDL hands out ids from 1, so 0 can stand for "no window".
SDL_Window* Find(uint32_t window) { return window != 0 ? SDL_GetWindowFromID(window) : nullptr; }

// The null parent makes the box independent of any window. True means that SDL could show it.
bool ShowSdlMessageBox(const char* title, const char* text) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0;
}

// Displays whose bounds can't be read are skipped, so the list may be shorter than SDL's count.
void ReadMonitors() {
  Monitor monitors[kMaxMonitors];
  const int count = SDL_GetNumVideoDisplays();
  size_t kept = 0;
  for (int i = 0; i < count && kept < kMaxMonitors; ++i) {
    SDL_Rect bounds;
    SDL_Rect usable;
    if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
    // Without a usable area, the whole display counts as work area.
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
    SDL_DisplayMode mode{};
    SDL_GetCurrentDisplayMode(i, &mode);
    float hdpi = 0.0f;
    float vdpi = 0.0f;
    const bool hasDpi = SDL_GetDisplayDPI(i, nullptr, &hdpi, &vdpi) == 0 && hdpi > 0.0f && vdpi > 0.0f;
    Monitor& monitor = monitors[kept++];
    // The handle follows SDL's display index and not the place in the list, and starts at 1 so
    // that no monitor gets 0. If the second of three displays is skipped, the handles are 1 and 3.
    monitor.handle = static_cast<MonitorHandle>(i + 1);
    monitor.bounds = Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    monitor.workArea = Rect{usable.x, usable.y, usable.x + usable.w, usable.y + usable.h};
    // Pixels divided by dots per inch give inches, times 25.4 millimetres: 1920 pixels at 96 dpi
    // are 508 mm. A size of 0 means unknown, and hasDpi also rules out a division by zero.
    monitor.widthMm = hasDpi ? static_cast<int32_t>(bounds.w * 25.4f / hdpi) : 0;
    monitor.heightMm = hasDpi ? static_cast<int32_t>(bounds.h * 25.4f / vdpi) : 0;
    // The rate is stored in one byte, so an unknown one (0) or one above 255 is replaced by 60.
    monitor.refreshRate = static_cast<uint8_t>(mode.refresh_rate > 0 && mode.refresh_rate < 256 ? mode.refresh_rate : 60);
  }
  SetMonitors(monitors, kept);
}

}  // namespace

// Later calls return at once, and a failed start leaves nothing marked as running, so it can be
// tried again.
bool InitVideo() {
  if (g_videoRunning) return true;
  const bool headless = IsHeadless();
  if (headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  g_videoRunning = true;
  ReadMonitors();
  // Without a display nobody could see or dismiss a box, so the handler is set only when there is
  // one.
  if (!headless) SetMessageBoxHandler(&ShowSdlMessageBox);
  // SDL turns text input on by itself on desktop systems when video starts; here it stays off
  // until SetTextInput asks for it.
  SDL_StopTextInput();
  return true;
}

void ShutdownVideo() {
  if (!g_videoRunning) return;
  // Removed first, so that no message box is sent to SDL once its video is gone.
  SetMessageBoxHandler(nullptr);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  g_videoRunning = false;
}

bool IsVideoRunning() { return g_videoRunning; }

// The window starts hidden, so it appears only once SetWindowShowState or RaiseWindow shows it.
// Widths and heights of 0 or less become 1. Returns 0 on failure, which Find treats as no window.
uint32_t CreateTopWindow(const char* title, const Rect& client, bool sizable) {
  if (!g_videoRunning) return 0;
  const uint32_t flags = SDL_WINDOW_HIDDEN | (sizable ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_BORDERLESS);
  SDL_Window* window = SDL_CreateWindow(title, client.left, client.top, client.Width() > 0 ? client.Width() : 1,
                                        client.Height() > 0 ? client.Height() : 1, flags);
  return window != nullptr ? SDL_GetWindowID(window) : 0;
}

void DestroyTopWindow(uint32_t window) {
  if (SDL_Window* found = Find(window)) SDL_DestroyWindow(found);
}

Rect GetWindowClientRect(uint32_t window) {
  SDL_Window* found = Find(window);
  if (found == nullptr) return Rect{0, 0, 0, 0};
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(found, &x, &y);
  SDL_GetWindowSize(found, &w, &h);
  // Right and bottom lie just past the window: at x = 100 with width 800, right is 900.
  return Rect{x, y, x + w, y + h};
}

void SetWindowClientRect(uint32_t window, const Rect& client) {
  SDL_Window* found = Find(window);
  if (found == nullptr) return;
  SDL_SetWindowPosition(found, client.left, client.top);
  SDL_SetWindowSize(found, client.Width() > 0 ? client.Width() : 1, client.Height() > 0 ? client.Height() : 1);
}

// Border and resizing change together, the same pairing that CreateTopWindow uses.
void SetWindowSizable(uint32_t window, bool sizable) {
  SDL_Window* found = Find(window);
  if (found == nullptr) return;
  SDL_SetWindowBordered(found, sizable ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(found, sizable ? SDL_TRUE : SDL_FALSE);
}

bool IsWindowSizable(uint32_t window) {
  SDL_Window* found = Find(window);
  return found != nullptr && (SDL_GetWindowFlags(found) & SDL_WINDOW_RESIZABLE) != 0;
}

void SetWindowShowState(uint32_t window, ShowState state) {
  SDL_Window* found = Find(window);
  if (found == nullptr) return;
  switch (state) {
    case ShowState::Hidden: SDL_HideWindow(found); break;
    case ShowState::Normal:
      // Restoring undoes a minimised or maximised state but doesn't make a hidden window visible,
      // so both calls are needed.
      SDL_ShowWindow(found);
      SDL_RestoreWindow(found);
      break;
    case ShowState::Minimized: SDL_MinimizeWindow(found); break;
    case ShowState::Maximized:
      SDL_ShowWindow(found);
      SDL_MaximizeWindow(found);
      break;
  }
}

void RaiseWindow(uint32_t window) {
  SDL_Window* found = Find(window);
  if (found == nullptr) return;
  // A minimised window has to be restored first, as raising alone would not bring it back.
  if ((SDL_GetWindowFlags(found) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(found);
  SDL_ShowWindow(found);
  SDL_RaiseWindow(found);
}

// The order of the tests decides when several flags are set: a window both hidden and maximised
// reports Hidden.
ShowState GetWindowShowState(uint32_t window) {
  SDL_Window* found = Find(window);
  if (found == nullptr) return ShowState::Hidden;
  const uint32_t flags = SDL_GetWindowFlags(found);
  if ((flags & SDL_WINDOW_HIDDEN) != 0) return ShowState::Hidden;
  if ((flags & SDL_WINDOW_MINIMIZED) != 0) return ShowState::Minimized;
  if ((flags & SDL_WINDOW_MAXIMIZED) != 0) return ShowState::Maximized;
  return ShowState::Normal;
}

// Uses the desktop's current resolution and doesn't switch the display mode; 0 returns to a normal
// window.
void SetWindowFullscreenDesktop(uint32_t window, bool fullscreen) {
  if (SDL_Window* found = Find(window)) SDL_SetWindowFullscreen(found, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool HasWindowFocus(uint32_t window) {
  SDL_Window* found = Find(window);
  return found != nullptr && (SDL_GetWindowFlags(found) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void SetTextInput(bool on) {
  if (!g_videoRunning) return;
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// Fills at most capacity entries and returns how many. Results are grouped by kind, not by
// arrival: Alt keys, quit, window events, then text. Since the Alt keys stay queued, a second poll
// before PumpSdlInput drains them reports the same presses again.
size_t PollWindowEvents(WindowEvent* events, size_t capacity) {
  if (!g_videoRunning) return 0;
  SDL_PumpEvents();
  size_t count = 0;
  // Alt+Enter and Alt+F4 are looked at where they stand; the keys stay for the input layer.
  SDL_Event keys[64];
  // Looks at no more than the first 64 key presses in the queue. An error gives -1, and the loop
  // is then skipped.
  const int keyCount = SDL_PeepEvents(keys, 64, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
  for (int i = 0; i < keyCount && count < capacity; ++i) {
    const SDL_KeyboardEvent& key = keys[i].key;
    if ((key.keysym.mod & KMOD_ALT) == 0) continue;  // repeats too: the shell takes one a pump
    if (key.keysym.sym == SDLK_RETURN) events[count++] = WindowEvent{WindowEventKind::AltEnter, key.windowID, 0, 0, {}};
    if (key.keysym.sym == SDLK_F4) events[count++] = WindowEvent{WindowEventKind::AltF4, key.windowID, 0, 0, {}};
  }
  // Each kind is taken by itself: a range over several would take the keyboard events
  // that lie between them.
  constexpr uint32_t kKinds[] = {SDL_QUIT, SDL_WINDOWEVENT, SDL_TEXTINPUT};
  SDL_Event event;
  for (uint32_t kind : kKinds) {
    // The room is checked before an event is taken, so with a full buffer the remaining events
    // wait for the next poll.
    while (count < capacity && SDL_PeepEvents(&event, 1, SDL_GETEVENT, kind, kind) == 1) {
      WindowEvent out{WindowEventKind::Quit, 0, 0, 0, {}};
      if (event.type == SDL_QUIT) {
        events[count++] = out;
        continue;
      }
      if (event.type == SDL_TEXTINPUT) {
        out.kind = WindowEventKind::Text;
        out.window = event.text.windowID;
        // One event per character: the text may hold several.
        const char* text = event.text.text;
        while (*text != '\0' && count < capacity) {
          // Counts the lead byte plus the continuation bytes after it, four at most: C3 A9 21
          // splits into lengths 2 and 1. The terminating zero is no continuation byte, so the scan
          // can't run past the end.
          size_t length = 1;
          while (length < 4 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
          // out is reused for each character, so bytes of a longer one before it must be cleared.
          memset(out.text, 0, sizeof(out.text));
          memcpy(out.text, text, length);
          events[count++] = out;
          text += length;
        }
        continue;
      }
      out.window = event.window.windowID;
      // These two hold the new position for Moved and the new width and height for Resized.
      out.x = event.window.data1;
      out.y = event.window.data2;
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED: out.kind = WindowEventKind::Moved; break;
        // SDL sends this for every size change, whether by the user or by the program. Handling
        // its separate "resized" event as well would report a user's change twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED: out.kind = WindowEventKind::Resized; break;
        case SDL_WINDOWEVENT_MINIMIZED: out.kind = WindowEventKind::Minimized; break;
        case SDL_WINDOWEVENT_MAXIMIZED: out.kind = WindowEventKind::Maximized; break;
        case SDL_WINDOWEVENT_RESTORED: out.kind = WindowEventKind::Restored; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.kind = WindowEventKind::FocusGained; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.kind = WindowEventKind::FocusLost; break;
        case SDL_WINDOWEVENT_CLOSE: out.kind = WindowEventKind::CloseRequested; break;
        // Other window events are already off the queue, so they are dropped here.
        default: continue;
      }
      events[count++] = out;
    }
  }
  return count;
}

namespace {
bool g_cursorShown = true;  // main thread only
}  // namespace

// The wish is remembered even while video is off, so IsCursorShown returns the last request and
// doesn't ask SDL.
void ShowCursor(bool show) {
  g_cursorShown = show;
  if (g_videoRunning) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

bool IsCursorShown() { return g_cursorShown; }

void ConfineCursor(uint32_t window, bool confine) {
  if (SDL_Window* found = Find(window)) SDL_SetWindowGrab(found, confine ? SDL_TRUE : SDL_FALSE);
}

void WarpCursor(uint32_t window, int32_t x, int32_t y) {
  if (SDL_Window* found = Find(window)) SDL_WarpMouseInWindow(found, x, y);
}

// SDL returns the position as of the last event pump, relative to the window the pointer is in.
// Without video the result is 0, 0.
void GetCursorPosition(uint32_t window, int32_t* x, int32_t* y) {
  int mx = 0, my = 0;
  if (g_videoRunning) SDL_GetMouseState(&mx, &my);
  (void)window;
  *x = mx;
  *y = my;
}

bool OpenWithDesktop(const std::string& target) {
  if (!g_videoRunning) return false;
  const bool isPage = target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0;
  const std::string address = isPage ? target : "file://" + target;
  return SDL_OpenURL(address.c_str()) == 0;
}

}  // namespace platform
