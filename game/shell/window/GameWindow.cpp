/*
 * Owns the game's single top-level window and turns platform events into queued messages that are
 * handled later in the same pump. OnWindowEvent translates and queues; PumpWindowMessages drains
 * the queue, showing each message to the raw input devices and then to HandleWindowMessage, which
 * changes settings, device, input and menus. The mode, cursor and monitor functions share
 * g_window, where a window id of 0 means there is no window. The settings belong to the game
 * shell, so the shell must exist before CreateGameWindow can succeed.
 */
#include "game/shell/window/GameWindow.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/camera/CameraSystem.h"
#include "engine/core/text/Utf16.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/dx9/PCRenderContext.h"
#include "engine/render/dx9/device/PCRenderDevice.h"
#include "engine/world/frame/WindowResize.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputTrackReplay.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/input/PCRawKeyBoard.h"
#include "game/shell/input/PCRawMouse.h"
#include "game/shell/settings/PCConfigBase.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/window/GameWindowRenderCore.h"
#include "game/shell/window/TypedText.h"
#include "game/shell/window/WindowDevice.h"
#include "game/shell/window/WindowGeometry.h"
#include "game/ui/MenuLayer.h"
#include "platform/system/InstanceActivation.h"
#include "platform/system/TerminationSignals.h"
#include "platform/window/SdlInput.h"

namespace zyn {
namespace {

// The placement is held by value because the caller's copy is gone by the time the queue is
// drained; hasPlacement tells a given one from the blank filler.
struct QueuedMessage {
  WindowMessage message;
  uint64_t wParam;
  int64_t lParam;
  bool hasPlacement;
  WindowPlacement placement;
};

// Main thread only: the window layer delivers its events to the thread that pumps.
struct WindowState {
  uint32_t window = 0;
  std::vector<QueuedMessage> queue;
  // True once an Alt+Enter has been taken in the current pump, which clears it at its end.
  bool altEnterToken = false;
  bool altEnterAllowed = true;
  bool windowActive = false;
  bool nonClientActive = false;
  bool cursorCapture = true;
  int32_t cursorMode = 1;
  // The last mode asked for; it differs from cursorMode only when a request came in under the
  // lock.
  int32_t pendingCursorMode = 1;
  // While non-zero, SetCursorMode only records requests.
  int32_t cursorModeLock = 0;
  bool quitPosted = false;
  // While set, regaining the focus does not resume input.
  bool overlayShown = false;
  MonitorInfo monitors[platform::kMaxMonitors] = {};
  size_t monitorCount = 0;
  platform::Rect lastClient = {};  // the client size the last resize left
};
WindowState g_window;
// Kept apart from the window state: it outlives the window (a failed device destroys it).
platform::ActivationListener g_activation;

constexpr int32_t kCursorModeFree = 0;
constexpr int32_t kCursorModeConfined = 1;
// Created far outside every screen and tiny: ApplyWindowMode gives the real place.
constexpr platform::Rect kCreationRect{589855, 589855, 589855 + 128, 589855 + 72};

// Null while there is no shell, so callers test the result before using it.
GraphicsSettings* Settings() {
  PCGameShell* shell = GetPCGameShell();
  return shell != nullptr ? &shell->GetSettings() : nullptr;
}

// A second start asks to be shown the running game: true when there is a window to raise.
bool RaiseForSecondStart(void*) {
  if (g_window.window == 0) return false;
  platform::RaiseWindow(g_window.window);
  return true;
}

bool HasDevice() { return GetDeviceManager() != nullptr && GetWindowDevice().HasDevice(); }

// The placement's rectangle (frame included) of a client rectangle.
PlacementRect WithFrame(const platform::Rect& client) {
  const platform::WindowFrame frame = platform::GetWindowFrame();
  return PlacementRect{client.left - frame.left, client.top - frame.top, client.right + frame.right,
                       client.bottom + frame.bottom};
}

// Undoes WithFrame for the same frame: with a frame of 8 left, 31 top, 8 right and 8 bottom, the
// placement 92, 69, 1388, 828 gives the client 100, 100, 1380, 820.
platform::Rect WithoutFrame(const PlacementRect& rect) {
  const platform::WindowFrame frame = platform::GetWindowFrame();
  return platform::Rect{rect.left + frame.left, rect.top + frame.top, rect.right - frame.right,
                        rect.bottom - frame.bottom};
}

WindowPlacement CurrentPlacement() {
  // Starts from the stored placement so that the fields not refreshed below keep their values.
  WindowPlacement placement = Settings() != nullptr ? Settings()->placement : WindowPlacement{};
  placement.length = sizeof(WindowPlacement);
  placement.normal = WithFrame(platform::GetWindowClientRect(g_window.window));
  placement.showCommand =
      platform::GetWindowShowState(g_window.window) == platform::ShowState::Maximized ? kShowMaximized : kShowNormal;
  return placement;
}

// The monitor the chosen adapter shows on.
platform::MonitorHandle TargetMonitor(const GraphicsSettings& settings) {
  if (GetDeviceManager() == nullptr) return 0;
  const bool d3d11 = GetRenderApiChoice() == kRenderApiChoiceD3D11;
  // The Direct3D 9 settings name an adapter without an output, so output 0 stands in for it.
  const platform::d3d::Output* output =
      GetMachineOutput(d3d11 ? settings.d3d11AdapterId : settings.adapterId, d3d11 ? settings.d3d11OutputId : 0);
  return output != nullptr ? output->monitor : 0;
}

// Forwards a message to the raw keyboard and mouse, as every message is.
void ForwardToRawDevices(WindowMessage message, uint64_t wParam, int64_t lParam) {
  if (PCRawKeyBoard* keyboard = GetRawKeyboard()) {
    keyboard->OnWindowMessage(static_cast<uint32_t>(message), wParam, lParam, nullptr);
  }
  if (PCRawMouse* mouse = GetRawMouse()) mouse->OnWindowMessage(static_cast<uint32_t>(message), wParam, lParam, nullptr);
}

// Raw keyboard and mouse records go straight to the devices.
class RawDeviceSink : public platform::RawInputSink {
 public:
  void OnWindowMessage(uint32_t message, uint64_t wParam, int64_t lParam,
                       const platform::RawInputRecord* record) override {
    if (message != platform::kMessageRawInput) return;  // activation comes as a window message
    if (PCRawKeyBoard* keyboard = GetRawKeyboard()) keyboard->OnWindowMessage(message, wParam, lParam, record);
    if (PCRawMouse* mouse = GetRawMouse()) mouse->OnWindowMessage(message, wParam, lParam, record);
  }
};

void SaveSettings() { SaveShellGraphicsSettings(); }

// Stores the adapter and output whose monitor the window is now on. The search runs until
// GetMachineAdapter gives null and stops at the first output on that monitor; an unchanged choice
// returns before saving, so moves within one monitor write nothing.
void OnMove() {
  GraphicsSettings* settings = Settings();
  if (settings == nullptr || settings->IsExclusiveFullscreen() || !HasDevice()) return;
  const bool d3d11 = GetRenderApiChoice() == kRenderApiChoiceD3D11;
  // The Direct3D 9 device follows the window to its monitor's adapter.
  if (PCRenderDevice* device = GetPCRenderDevice(); !d3d11 && device != nullptr && device->GetMainContext() != nullptr) {
    device->GetMainContext()->OnWindowMonitorChanged();
  }
  const platform::MonitorHandle monitor = platform::MonitorFromRect(platform::GetWindowClientRect(g_window.window));
  for (int32_t a = 0; const platform::d3d::Adapter* adapter = GetMachineAdapter(a); ++a) {
    for (size_t o = 0; o < adapter->outputs.size(); ++o) {
      if (adapter->outputs[o].monitor != monitor) continue;
      const int32_t output = static_cast<int32_t>(o);
      if (d3d11) {
        if (a == settings->d3d11AdapterId && output == settings->d3d11OutputId) return;
        settings->d3d11AdapterId = a;
        settings->d3d11OutputId = output;
      } else {
        // Direct3D 9 names adapters only: any output of the adapter is its monitor.
        if (a == settings->adapterId) return;
        settings->adapterId = a;
      }
      SaveSettings();
      PCConfigBase::SetAdapterForAllEditors(a, output);
      if (!d3d11) RefreshFlashDynamicTextures();
      return;
    }
  }
}

// A window the user resizes keeps to 16:9 or 4:3 when near one: the window layer reports a
// finished size, so the edge is the one whose side changed (both: the bottom-right corner).
void SnapResizedWindow() {
  const GraphicsSettings* settings = Settings();
  if (settings == nullptr || settings->fullscreen || IsWindowFrameless()) return;
  if (platform::GetWindowShowState(g_window.window) != platform::ShowState::Normal) return;
  const platform::Rect client = platform::GetWindowClientRect(g_window.window);
  const bool widthChanged = client.Width() != g_window.lastClient.Width();
  const bool heightChanged = client.Height() != g_window.lastClient.Height();
  // Recorded before the return below and before any snap, so the next event is compared with this
  // size.
  g_window.lastClient = client;
  if (!widthChanged && !heightChanged) return;
  const SizingEdge edge = widthChanged && heightChanged ? SizingEdge::BottomRight
                          : widthChanged                ? SizingEdge::Right
                                                        : SizingEdge::Bottom;
  PlacementRect rect = WithFrame(client);
  SnapSizingRect(edge, &rect, platform::GetWindowFrame());
  const platform::Rect snapped = WithoutFrame(rect);
  if (snapped == client) return;
  // Recorded before the window is resized, so the event that this resize causes finds no change
  // and does not snap again.
  g_window.lastClient = snapped;
  platform::SetWindowClientRect(g_window.window, snapped);
}

// The back end takes the client size the window has now (the message's packed size may be
// older than the window).
void OnSize(uint64_t wParam) {
  GraphicsSettings* settings = Settings();
  // A minimized window arrives here as 1 and goes no further, so the back end keeps the size it
  // had.
  if (wParam != kSizeRestored && wParam != kSizeMaximized) return;
  if (settings == nullptr || settings->IsExclusiveFullscreen() || !HasDevice()) return;
  ResizeToWindow(g_window.window);
  // A frameless window leaves the stored show command alone, which keeps the windowed state for
  // the return from fullscreen.
  if (!IsWindowFrameless()) {
    settings->placement.showCommand = wParam == kSizeMaximized ? kShowMaximized : kShow;
    PCConfigBase::SetPlacementForAllEditors(settings->placement);
  }
}
}  // namespace

uint32_t GetGameWindow() { return g_window.window; }

bool CreateGameWindow() {
  // A repeated call succeeds without touching the window that is there.
  if (g_window.window != 0) return true;
  GraphicsSettings* settings = Settings();
  if (settings == nullptr) return false;
  g_window.window = platform::CreateTopWindow("Vallorn", kCreationRect, true);
  if (g_window.window == 0) return false;
  InstallGameWindowRenderCore();
  ReadMonitorTable();
  // Must come before ApplyWindowMode, which places the window from this rectangle; the settings
  // are written only when the clamp changed something.
  if (ClampPlacementToArea(&settings->placement, GetPlacementArea())) SaveSettings();
  // Exclusive fullscreen takes two passes: with the flag off, ApplyWindowMode goes through its
  // windowed branch, and the call after this block then makes the window fullscreen.
  if (settings->IsExclusiveFullscreen()) {
    settings->fullscreen = false;  // the windowed placement is set first
    ApplyWindowMode();
    settings->fullscreen = true;
  }
  ApplyWindowMode();
  platform::SetTextInput(true);
  return true;
}

// Only the window goes: the queue, the cursor mode and the quit flag stay in g_window for a window
// created later. ResetGameWindowState is the call that clears those too.
void DestroyGameWindow() {
  if (g_window.window == 0) return;
  platform::SetTextInput(false);
  platform::DestroyTopWindow(g_window.window);
  g_window.window = 0;
}

void HideGameWindow() {
  if (g_window.window != 0) platform::SetWindowShowState(g_window.window, platform::ShowState::Hidden);
}

void ShowGameWindow() {
  if (g_window.window != 0) platform::SetWindowShowState(g_window.window, platform::ShowState::Normal);
}

// Fullscreen takes its size from the settings, a window from its present client area, so the
// window must exist and have its final size before this is called. Sizes are narrowed to 16 bits.
DeviceParams DeviceParamsFor(const GraphicsSettings& settings) {
  const platform::Rect client = platform::GetWindowClientRect(GetGameWindow());
  const bool d3d11 = GetRenderApiChoice() == kRenderApiChoiceD3D11;
  return DeviceParams{GetGameWindow(),
                      static_cast<uint16_t>(settings.fullscreen ? settings.fullscreenWidth : client.Width()),
                      static_cast<uint16_t>(settings.fullscreen ? settings.fullscreenHeight : client.Height()),
                      settings.fullscreenRefreshRate,
                      settings.fullscreen,
                      settings.exclusiveFullscreen,
                      d3d11 ? settings.d3d11AdapterId : settings.adapterId,
                      d3d11 ? settings.d3d11OutputId : 0};
}

// Only raises a flag that PumpWindowMessages returns at its end, so messages already queued are
// still handled in that pump. The flag stays up until ResetGameWindowState.
void PostQuit() { g_window.quitPosted = true; }

void ListenForActivation() { g_activation.Listen(); }

void StopListeningForActivation() { g_activation.Close(); }

// Takes the token whether or not it was free: the first call in a pump returns false, later ones
// return true until the pump ends.
bool TakeAltEnterToken() {
  const bool taken = g_window.altEnterToken;
  g_window.altEnterToken = true;
  return taken;
}

void SetAltEnterAllowed(bool allowed) { g_window.altEnterAllowed = allowed; }

void QueueWindowMessage(WindowMessage message, uint64_t wParam, int64_t lParam, const WindowPlacement* placement) {
  QueuedMessage entry{message, wParam, lParam, placement != nullptr, placement != nullptr ? *placement : WindowPlacement{}};
  // One placement per drain: a drag reports many moves, the settings keep the last.
  if (message == WindowMessage::ExitSizeMove) {
    auto same = std::find_if(g_window.queue.begin(), g_window.queue.end(),
                             [](const QueuedMessage& queued) { return queued.message == WindowMessage::ExitSizeMove; });
    // The older entry is erased and the new one appended, rather than overwritten in place, so the
    // placement is handled after the moves and sizes queued before it.
    if (same != g_window.queue.end()) g_window.queue.erase(same);
  }
  g_window.queue.push_back(entry);
}

// Translates one platform event into messages for the next drain; focus changes and the resize
// snap also act on the window at once. Quit is handled ahead of the window check because it must
// work without a window, while events of another window are dropped.
void OnWindowEvent(const platform::WindowEvent& event) {
  using Kind = platform::WindowEventKind;
  if (event.kind == Kind::Quit) {
    PostQuit();
    return;
  }
  if (event.window != g_window.window || g_window.window == 0) return;
  // Width goes in the low 16 bits and height in the next 16, as in a Windows size message: 1280 by
  // 720 gives 0x02D00500.
  const auto packSize = [](int32_t width, int32_t height) {
    return static_cast<int64_t>((static_cast<uint32_t>(height) & 0xFFFF) << 16 | (static_cast<uint32_t>(width) & 0xFFFF));
  };
  switch (event.kind) {
    case Kind::Moved: {
      QueueWindowMessage(WindowMessage::Move, 0, 0);
      // The rectangle of a frameless window must not replace the stored windowed placement, which
      // is needed when fullscreen ends.
      if (!IsWindowFrameless()) {
        const WindowPlacement placement = CurrentPlacement();
        QueueWindowMessage(WindowMessage::ExitSizeMove, 0, 0, &placement);
      }
      return;
    }
    case Kind::Resized:
      // Comes before the shared case, which reads the client size anew and so reports the window
      // as the snap left it.
      SnapResizedWindow();
      [[fallthrough]];
    case Kind::Maximized:
    case Kind::Restored: {
      const platform::Rect client = platform::GetWindowClientRect(g_window.window);
      const bool maximized = platform::GetWindowShowState(g_window.window) == platform::ShowState::Maximized;
      QueueWindowMessage(WindowMessage::Size, maximized ? kSizeMaximized : kSizeRestored,
                         packSize(client.Width(), client.Height()));
      if (!IsWindowFrameless()) {
        const WindowPlacement placement = CurrentPlacement();
        QueueWindowMessage(WindowMessage::ExitSizeMove, 0, 0, &placement);
      }
      return;
    }
    case Kind::Minimized: QueueWindowMessage(WindowMessage::Size, 1, 0); return;
    case Kind::FocusGained:
    case Kind::FocusLost: {
      const bool active = event.kind == Kind::FocusGained;
      // Input is paused or resumed when this is drained, while the cursor follows the focus at
      // once through the two flags below.
      QueueWindowMessage(WindowMessage::Activate, active ? 1 : 0, 0);
      g_window.windowActive = active;
      g_window.nonClientActive = active;
      RefreshCursorState();
      const GraphicsSettings* settings = Settings();
      if (settings != nullptr && settings->IsExclusiveFullscreen() && GetRenderApiChoice() == kRenderApiChoiceD3D11) {
        // The output is the swap chain's only while the game is in front.
        if (active) platform::SetWindowShowState(g_window.window, platform::ShowState::Normal);
        if (GetDeviceManager() != nullptr) GetWindowDevice().SetSwapChainFullscreen(active);
        if (!active) platform::SetWindowShowState(g_window.window, platform::ShowState::Minimized);
      }
      return;
    }
    case Kind::CloseRequested:
    case Kind::AltF4: QueueWindowMessage(WindowMessage::Close, 0, 0); return;
    case Kind::Text: {
      char16_t units[8];
      const int written = Utf8ToUtf16(event.text, -1, units, 8);  // the terminator included
      // Stops one short to leave out the terminator, so two plain letters give a count of 3 and
      // two messages. A character outside the basic plane is sent as two messages, one per
      // surrogate.
      for (int i = 0; i + 1 < written; ++i) QueueWindowMessage(WindowMessage::Char, units[i], 1);
      return;
    }
    case Kind::AltEnter:
      // Only the first Alt+Enter of a pump is queued, so a burst toggles once. Bit 29 is the Alt
      // flag of a Windows key message, which HandleWindowMessage tests for.
      if (!TakeAltEnterToken()) QueueWindowMessage(WindowMessage::SysKeyDown, kKeyEnter, 1 << 29);
      return;
    case Kind::Quit: return;
  }
}

// Collects first and acts afterwards: window events fill the queue, raw input goes straight to the
// devices, and only then are the queued messages handled. Returns true once a quit has been
// posted.
bool PumpWindowMessages() {
  platform::WindowEvent events[64];
  size_t count;
  // A full batch may mean more events are waiting, so it polls again: 130 waiting events take
  // three rounds of 64, 64 and 2.
  do {
    count = platform::PollWindowEvents(events, 64);
    for (size_t i = 0; i < count; ++i) OnWindowEvent(events[i]);
  } while (count == 64);
  RawDeviceSink sink;
  platform::PumpSdlInput(&sink);
  // A played track's pad and keys come as a real pad's and keyboard's would, after SDL's.
  if (InputTrackReplay* replay = GetInputTrackReplay()) replay->Deliver(&sink);
  g_activation.Serve(&RaiseForSecondStart, nullptr);
  // SIGTERM or SIGINT ends the game as a quit message does; the exit says which came.
  if (platform::TakeTerminationRequest()) PostQuit();

  std::vector<QueuedMessage> drained;
  // The queue is emptied before any handler runs, so a message queued by a handler waits for the
  // next pump and cannot disturb the vector being walked.
  drained.swap(g_window.queue);
  for (const QueuedMessage& entry : drained) {
    ForwardToRawDevices(entry.message, entry.wParam, entry.lParam);
    HandleWindowMessage(entry.message, entry.wParam, entry.lParam, entry.hasPlacement ? &entry.placement : nullptr);
  }
  g_window.altEnterToken = false;
  return g_window.quitPosted;
}

void HandleWindowMessage(WindowMessage message, uint64_t wParam, int64_t lParam, const WindowPlacement* placement) {
  GraphicsSettings* settings = Settings();
  switch (message) {
    case WindowMessage::Move: OnMove(); return;
    case WindowMessage::Size: OnSize(wParam); return;
    case WindowMessage::Activate:
      if (wParam == 0) {
        Input::Pause();
      } else if (!g_window.overlayShown) {
        Input::Resume();
      }
      return;
    case WindowMessage::Close: {
      // The menus may ask the player first; only when they do not take over does it quit now.
      if (GetMenuManager().AskQuitToWindows()) return;
      if (PCGameShell* shell = GetPCGameShell()) shell->RequestQuitNow();
      return;
    }
    case WindowMessage::Char: PushTypedCharacter(static_cast<char16_t>(wParam), static_cast<uint32_t>(lParam & 0xF)); return;
    case WindowMessage::SysKeyDown:
      if (wParam == kKeyEnter && (lParam & (1 << 29)) != 0 && g_window.altEnterAllowed && settings != nullptr) {
        // The flag is flipped before the settings are applied and saved, and the menu items are
        // refreshed last so that they show the new state.
        settings->fullscreen = !settings->fullscreen;
        ApplyDisplaySettings();
        SaveSettings();
        GetMenuManager().RefreshGraphicsOptionItems();
      }
      return;
    case WindowMessage::ExitSizeMove:
      if (placement != nullptr && settings != nullptr) {
        settings->placement = *placement;
        SaveSettings();
        PCConfigBase::SetPlacementForAllEditors(*placement);
      }
      RequestCursorRefresh();
      return;
  }
}

// Makes the window match the settings. Outside exclusive fullscreen it first shifts the stored
// placement to the chosen adapter's monitor if the window is on another one; then it either goes
// desktop fullscreen or restores the frame, rectangle and show state. Without settings or a window
// it does nothing.
void ApplyWindowMode() {
  GraphicsSettings* settings = Settings();
  if (settings == nullptr || g_window.window == 0) return;
  const uint32_t window = g_window.window;
  if (!settings->IsExclusiveFullscreen()) {
    const bool visible = platform::GetWindowShowState(window) != platform::ShowState::Hidden;
    // A hidden window may still have its creation rectangle, far off every screen, so its stored
    // placement decides which monitor it counts as being on.
    const platform::MonitorHandle current = platform::MonitorFromRect(
        visible ? platform::GetWindowClientRect(window) : WithoutFrame(settings->placement.normal));
    const platform::MonitorHandle target = TargetMonitor(*settings);
    const platform::Monitor* from = platform::FindMonitor(current);
    const platform::Monitor* to = platform::FindMonitor(target);
    if (from != nullptr && to != nullptr && current != target) {
      // The shift between the two work areas keeps the window's offset: going from a work area at
      // 0, 40 to one at 1920, 0, a placement at 100, 140 moves to 2020, 100.
      const int32_t dx = to->workArea.left - from->workArea.left;
      const int32_t dy = to->workArea.top - from->workArea.top;
      PlacementRect& rect = settings->placement.normal;
      rect = PlacementRect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
      // In fullscreen the rectangle above is only stored, so the window itself has to be moved to
      // the target monitor before it is made fullscreen below.
      if (settings->fullscreen) {
        platform::Rect client = platform::GetWindowClientRect(window);
        platform::SetWindowClientRect(window, platform::Rect{to->bounds.left, to->bounds.top,
                                                             to->bounds.left + client.Width(), to->bounds.top + client.Height()});
      }
    }
  }
  if (settings->fullscreen) {
    // Being sizable is also what IsWindowFrameless tests, so this is what makes the event handlers
    // stop recording placements.
    if (!IsWindowFrameless()) platform::SetWindowSizable(window, false);
    platform::SetWindowShowState(window, platform::ShowState::Normal);
    platform::SetWindowFullscreenDesktop(window, true);
  } else {
    // Fullscreen ends and the frame returns before the rectangle is set, because WithoutFrame
    // subtracts the frame the window has at that moment. Maximizing comes last, after the normal
    // rectangle is in place.
    platform::SetWindowFullscreenDesktop(window, false);
    platform::SetWindowSizable(window, true);
    platform::SetWindowClientRect(window, WithoutFrame(settings->placement.normal));
    platform::SetWindowShowState(window, settings->placement.showCommand == kShowMaximized
                                             ? platform::ShowState::Maximized
                                             : platform::ShowState::Normal);
  }
  // Gives SnapResizedWindow its new baseline, so the size set here is not taken for a resize by
  // the user.
  g_window.lastClient = platform::GetWindowClientRect(window);
  RequestCursorRefresh();
}

// Brings the window and the device in line with changed settings. Exclusive fullscreen sets up the
// window before the device is created, other modes afterwards, so ApplyWindowMode runs once either
// way; without a device only the window changes.
void ApplyDisplaySettings() {
  GraphicsSettings* settings = Settings();
  if (settings == nullptr) return;
  const bool exclusive = settings->IsExclusiveFullscreen();
  if (exclusive) ApplyWindowMode();
  if (HasDevice()) {
    // Starts from the device's present parameters, so a return to a window keeps the old width and
    // height here; the size message that follows fits the back end to the window.
    DeviceParams params = GetWindowDevice().GetDeviceParams();
    params.fullscreen = settings->fullscreen;
    params.exclusiveFullscreen = settings->exclusiveFullscreen;
    params.refreshRate = settings->fullscreenRefreshRate;
    if (settings->fullscreen) {
      params.width = settings->fullscreenWidth;
      params.height = settings->fullscreenHeight;
    }
    CreateRenderDevice(params);
  }
  if (!exclusive) ApplyWindowMode();
  if (GetRenderApiChoice() == kRenderApiChoiceD3D9) RefreshFlashDynamicTextures();
}

// No window counts as frameless, so callers that guard placement saving with this save nothing
// then.
bool IsWindowFrameless() { return g_window.window == 0 || !platform::IsWindowSizable(g_window.window); }

bool IsGameInBackground() {
  if (g_window.window == 0) return true;
  if (platform::GetWindowShowState(g_window.window) == platform::ShowState::Minimized) return true;
  if (!platform::HasWindowFocus(g_window.window)) return true;
  // A device that is not usable also counts as background; with no device manager the window tests
  // alone decide.
  return GetDeviceManager() != nullptr && GetWindowDevice().GetDeviceState() != kDeviceUsable;
}

void SetOverlayShown(bool shown) { g_window.overlayShown = shown; }

// Works out the cursor anew from g_window, so it can be called at any time. Behind other windows
// or without capture the cursor is visible and unconfined. In front with capture, the confined
// mode hides and confines it, the free mode leaves it to the camera, and another value hides it
// without confining.
void RefreshCursorState() {
  const bool front = g_window.windowActive && g_window.nonClientActive && g_window.window != 0;
  bool show = true;
  bool confine = false;
  if (front && g_window.cursorCapture) {
    // The free mode shows the cursor only while the camera asks for it.
    show = g_window.cursorMode == kCursorModeFree && GetCameraSystem().IsCursorVisible();
    confine = g_window.cursorMode == kCursorModeConfined;
  }
  platform::ShowCursor(show);
  if (g_window.window != 0) platform::ConfineCursor(g_window.window, confine);
}

void RequestCursorRefresh() { RefreshCursorState(); }

void SetCursorCapture(bool capture) {
  g_window.cursorCapture = capture;
  RequestCursorRefresh();
}

bool GetCursorCapture() { return g_window.cursorCapture; }

// A non-zero lock holds the mode until ReleaseCursorModeLock. Under a lock the request is only
// remembered and its own lock value dropped: with mode 1 locked, a request for 0 changes nothing
// until the release, which then switches to 0.
void SetCursorMode(int32_t mode, int32_t lock) {
  if (g_window.cursorModeLock != 0) {
    g_window.pendingCursorMode = mode;
    return;
  }
  g_window.cursorMode = mode;
  g_window.cursorModeLock = lock;
  RequestCursorRefresh();
  // Kept equal to the mode so that a release with no request in between finds nothing to change.
  g_window.pendingCursorMode = mode;
}

// Returns true only when a request made under the lock changed the mode.
bool ReleaseCursorModeLock() {
  g_window.cursorModeLock = 0;
  if (g_window.pendingCursorMode == g_window.cursorMode) return false;
  g_window.cursorMode = g_window.pendingCursorMode;
  RequestCursorRefresh();
  return true;
}

int32_t GetCursorMode() { return g_window.cursorMode; }

void CenterCursor() {
  if (g_window.window == 0) return;
  const platform::Rect client = platform::GetWindowClientRect(g_window.window);
  platform::WarpCursor(g_window.window, client.Width() / 2, client.Height() / 2);
}

// Gives the cursor as a fraction of the client area, held to 0 to 1: pixel 320 of a 1280 wide
// client gives 0.25, and a cursor left of the window gives 0. Without a window, or along a side of
// zero length, the result is 0.
void GetCursorPositionNormalized(float* x, float* y) {
  *x = 0.0f;
  *y = 0.0f;
  if (g_window.window == 0) return;
  const platform::Rect client = platform::GetWindowClientRect(g_window.window);
  int32_t px = 0, py = 0;
  platform::GetCursorPosition(g_window.window, &px, &py);
  if (client.Width() > 0) *x = std::clamp(static_cast<float>(px) / static_cast<float>(client.Width()), 0.0f, 1.0f);
  if (client.Height() > 0) *y = std::clamp(static_cast<float>(py) / static_cast<float>(client.Height()), 0.0f, 1.0f);
}

// Refills the table that FindMonitorInfo searches. The entries are copies, so a later change of
// monitors shows only after another call.
void ReadMonitorTable() {
  size_t count = 0;
  const platform::Monitor* monitors = platform::GetMonitors(&count);
  g_window.monitorCount = count;
  for (size_t i = 0; i < count; ++i) {
    const platform::Monitor& monitor = monitors[i];
    MonitorInfo& info = g_window.monitors[i];
    info = MonitorInfo{monitor.handle, monitor.widthMm, monitor.heightMm, monitor.bounds.Width(), monitor.bounds.Height(), 0.0f};
    // The size in millimetres is preferred: 600 by 340 gives about 1.76, which is then snapped.
    // When the height is unknown the pixels serve unsnapped, 1920 by 1080 giving about 1.78, and a
    // zero pixel height gives 0.
    info.physicalRatio = monitor.heightMm > 0
                             ? SnapPhysicalRatio(static_cast<float>(monitor.widthMm) / static_cast<float>(monitor.heightMm))
                             : (monitor.bounds.Height() > 0 ? static_cast<float>(monitor.bounds.Width()) /
                                                                   static_cast<float>(monitor.bounds.Height())
                                                             : 0.0f);
  }
}

// An unknown handle gets the first entry, which is all zero until ReadMonitorTable has filled it.
MonitorInfo FindMonitorInfo(platform::MonitorHandle handle) {
  for (size_t i = 0; i < g_window.monitorCount; ++i) {
    if (g_window.monitors[i].handle == handle) return g_window.monitors[i];
  }
  return g_window.monitors[0];
}

void ResetGameWindowState() {
  // Must come before the state is overwritten, as the window's id is lost with it. The activation
  // listener is left running.
  DestroyGameWindow();
  g_window = WindowState{};
  ClearTypedCharacters();
}

}  // namespace zyn
