/*
 * Runs the game's step for one frame and the system services around it. Update advances sound,
 * rumble, world, scripts, garbage collection, online work and the registered callbacks, while
 * UpdateForMovie is a shorter step that leaves out world and scripts. Both end in ServiceStep,
 * which pumps messages, waits while the game is in the background and watches for a lost or
 * removed device. A quit is a flag plus a posted message; the loop is told to stop once the pump
 * sees it. The shell also caches the picture's aspect ratio, and free functions here save its
 * settings and build data file paths.
 */
#include "game/shell/shell/PCGameShell.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "engine/cinematic/CinematicHandler.h"
#include "engine/core/log/Log.h"
#include "engine/core/notify/NotificationDisplayManagerBase.h"
#include "engine/render/DeviceManager.h"
#include "engine/script/ScriptManager.h"
#include "game/shell/scripts/InstanceResets.h"
#include "engine/sound/SoundLayer.h"
#include "engine/world/WorldLayer.h"
#include "game/net/services/NetSessionRequests.h"
#include "game/net/session/NetSessionQueries.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/PCCombinationInputDevice.h"
#include "game/shell/input/PadRumble.h"
#include "game/shell/loop/GameFlowState.h"
#include "game/shell/settings/GraphicsSettingsStore.h"
#include "game/shell/settings/SettingsDialog.h"
#include "game/shell/startup/FailureDialog.h"
#include "game/shell/startup/ShellTexts.h"
#include "game/shell/timing/FrameStepTimes.h"
#include "game/shell/tracker/MainTracker.h"
#include "game/shell/window/GameWindow.h"
#include "game/shell/window/WindowDevice.h"
#include "game/ui/flash/ScaleformTexture.h"
#include "game/ui/MenuLayer.h"
#include "online/OLAPI.h"
#include "online/UserManagerPC.h"
#include "platform/registry/SettingsFile.h"
#include "platform/store/StoreClient.h"
#include "platform/system/MessageBox.h"
#include "platform/system/Clock.h"
#include "platform/threads/Thread.h"
#include "platform/window/SdlInput.h"

namespace zyn {
namespace {

constexpr float kThirtieth = 0.033333335f;
constexpr uint32_t kBackgroundSleepMs = 100;
constexpr int32_t kMinCollectionBudget = 100;
// The sound streams' step while a full-screen movie plays.
constexpr float kMovieStreamStep = -100.0f;
// The localized caption of shell messages, and the text telling of a removed device.
constexpr int32_t kMessageCaption = 0;
constexpr int32_t kMessageDeviceLost = 15;

PCGameShell* g_shell = nullptr;
bool g_shellRunning = true;
char g_dataPath[kShellNameSize] = {};
ShellPlatform g_gameWindowPlatform;

// Menu states during which the game keeps running in the background.
bool IsMenuStateWithoutBackgroundPause(uint16_t index) {
  static constexpr uint16_t kStates[] = {0, 1, 2, 3, 32, 58, 80};
  return std::find(std::begin(kStates), std::end(kStates), index) != std::end(kStates);
}

// A failed write is only logged; the caller is not told and goes on with the settings in memory.
void SaveSettingsRecord(const GraphicsSettings& settings) {
  const std::string path = platform::SettingsFile::DefaultPath();
  platform::SettingsFile store(path);
  if (!SaveGraphicsSettings(store, kGraphicsSettingsKey, settings)) {
    Log("[Settings] Can't write the graphics settings to \"%s\"%s", path.c_str(),
        store.IsReadOnly() ? ": the file is read-only and is left as it is" : "");
  }
}

// Formats into a sized buffer; false (and an empty text) when the result does not fit.
bool FormatPath(char* buffer, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
bool FormatPath(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(buffer, size, format, args);
  va_end(args);
  // vsnprintf returns the full length without the terminator, so a result equal to the size was
  // cut: 7 characters fit a buffer of 8, 8 do not.
  if (written >= 0 && static_cast<size_t>(written) < size) return true;
  if (size > 0) buffer[0] = '\0';
  return false;
}

}  // namespace

bool ShellPlatform::PumpMessages() { return PumpWindowMessages(); }
void ShellPlatform::PostQuit() { zyn::PostQuit(); }
void ShellPlatform::RunStoreCallbacks() { platform::StoreClient::RunCallbacks(); }
// A headless run never counts as being in the background, so it does not stop in the waiting loop.
bool ShellPlatform::IsInBackground() { return !platform::IsHeadless() && IsGameInBackground(); }
void ShellPlatform::SleepMs(uint32_t milliseconds) { platform::SleepMs(milliseconds); }
void ShellPlatform::ShowWindow(bool shown) { shown ? ShowGameWindow() : HideGameWindow(); }
void ShellPlatform::ShowMessage(const char* caption, const char* text) { platform::ShowMessageBox(caption, text); }
bool ShellPlatform::EditGraphicsSettings(GraphicsSettings* settings) { return ShowGraphicsSettingsDialog(settings); }

// A null name gives an empty one, and a name too long for the buffer is cut.
void GameShell::SetCurrentUnitName(const char* name) {
  snprintf(currentUnitName_, sizeof(currentUnitName_), "%s", name != nullptr ? name : "");
}

void GameShell::ComposeStartUnitName() {
  // The suffix is added only when both flags are set. If the joined name does not fit, the unit
  // name ends up empty, whereas the plain name below would be cut.
  if (suffixFlags[0] && suffixFlags[1])
    FormatPath(currentUnitName_, sizeof currentUnitName_, "%s%s", startUnitName, startUnitSuffix);
  else
    SetCurrentUnitName(startUnitName);
}

// Shell and callback can go in either order: a callback that goes first unlinks itself here, and a
// shell that goes first clears shell_ in its own destructor.
UpdateLoopCallback::~UpdateLoopCallback() {
  if (shell_ != nullptr) shell_->RemoveUpdateLoopCallback(this);
}

// Without a platform the shell uses the shared one for the game window. A platform passed in is
// not deleted by the shell and must outlive it.
PCGameShell::PCGameShell(ShellPlatform* platform)
    : platform_(platform != nullptr ? platform : &g_gameWindowPlatform) {}

PCGameShell::~PCGameShell() {
  for (auto* node = updateLoopCallbacks_.Begin(); node != updateLoopCallbacks_.End(); node = node->next)
    node->payload->shell_ = nullptr;
  updateLoopCallbacks_.Destroy();
}

void PCGameShell::ShowFatalError(const char* message, uint32_t) {
  // An exclusive fullscreen window can cover the message, so it is hidden first.
  if (settings_.IsExclusiveFullscreen()) HideGameWindow();
  ShowFailureDialog(message);
  EmergencyExit();
}

bool PCGameShell::Update(float frameTime) {
  // Frame time counts thirtieths of a second, and t is in seconds: 1.0 gives about 0.033 and 2.0
  // about 0.067.
  float t = frameTime * kThirtieth;
  GameFlowState& flow = GetGameFlowState();
  SoundLayer& sound = GetSoundLayer();
  sound.UpdateSoundStreams(t);  // a playing cinematic advances with its stream
  sound.UpdateSound(t);
  UpdateRumble(t);  // the input's step after the sound's, in seconds

  // The handler is looked at only while a cinematic is active, because && stops at the first false
  // operand.
  bool cinematicHoldsWorld = IsCinematicActive() && !flow.cinematicHandler->KeepsWorldRunning();
  StartFrameSteps();
  if (flow.worldState != kWorldPausedOrLoading && !cinematicHoldsWorld) GetWorldLayer().UpdateWorldInstances();
  EndFrameStep(FrameStep::kWorld);

  ScriptManager& scripts = GetScriptManager();
  // Scripts step by the flow's own frame scale, not by the frameTime passed in.
  scripts.Update(flow.gameFrameScale * kThirtieth);
  RunPendingInstanceResets();  // resets asked for by running scripts
  GarbageCollector& collector = GetGarbageCollector();
  if (fullCollectionRequested) {
    // Cleared before collecting, so a request made during the collection is kept for the next
    // frame.
    fullCollectionRequested = 0;
    collector.FullCollect();
  } else {
    collector.StartCollection();
    // The step's budget follows the number of live objects with a floor of 100: 8000 objects give
    // 500, while 800 would give 50 and get 100.
    collector.Step(std::max(collector.GetLiveCount() / 16, kMinCollectionBudget));
  }
  EndFrameStep(FrameStep::kScripts);
  GetOLAPI().Update();  // the online library's completions arrive here, on the main thread
  GetNetSessionRequests().RunPendingLobbyJoin();
  for (auto* node = updateLoopCallbacks_.Begin(); node != updateLoopCallbacks_.End();) {
    auto* next = node->next;  // a callback may remove itself
    node->payload->Update();
    // When the call has emptied the list, the walk ends here instead of following the saved node.
    if (updateLoopCallbacks_.IsEmpty()) break;
    node = next;
  }
  scripts.ProcessDestroyQueue();

  g_shellRunning = ServiceStep(t);
  return g_shellRunning;
}

// The streams get a fixed step instead of the frame's time, while the other sound work still gets
// t. Garbage collection and the update callbacks also rest during the movie.
bool PCGameShell::UpdateForMovie(float frameTime) {
  float t = frameTime * kThirtieth;
  SoundLayer& sound = GetSoundLayer();
  sound.UpdateSoundStreams(kMovieStreamStep);
  sound.UpdateSound(t);
  UpdateRumble(t);
  GetUiMenuStateManager().Update();
  GetOLAPI().Update();
  UserManagerPC::GetInstance().Update();
  if (NotificationDisplayManagerBase* notifications = GetNotificationDisplayManager()) notifications->Update();
  g_shellRunning = ServiceStep(t);
  return g_shellRunning;
}

bool PCGameShell::ServiceStep(float) {
  // Once the pump has seen the quit, later calls answer false without pumping again.
  if (quitSeen_) return false;
  if (CheckXInputChanges()) Input::RescanDevices();  // at most every 500 ms
  if (RunServiceStep()) {
    quitSeen_ = true;
    return false;
  }
  return true;
}

// Waiting in the background would stop the whole loop, so it is refused during a network session,
// while a level loads or waits for input, and in the listed menu states.
bool PCGameShell::BackgroundPauseAllowed() const {
  if (IsNetSessionActive() || GetSessionStateId() > 1) return false;
  int32_t state = GetMainTracker().currentState;
  if (state == MainTracker::kLoadLevel || state == MainTracker::kLoadWaitOnInput || state == MainTracker::kWaitForGame)
    return false;
  return !IsMenuStateWithoutBackgroundPause(GetUiMenuStateManager().CurrentIndex());
}

// The system service step; true when the pump saw the quit. A game in the background
// returns to the loop once, then stays here, sound paused, until it is in front again.
bool PCGameShell::RunServiceStep() {
  // Asked once per step; the game does not advance inside the loop below.
  bool allowed = BackgroundPauseAllowed();
  bool pausedSound = false;
  bool sleeping;
  do {
    RestoreLostDevice();
    // On the first step in the background wasSleeping_ is still false, so the loop runs once and
    // returns to the game. The next step finds it true and stays, sleeping twice 100 ms per pass,
    // until the game is in front or pausing is not allowed.
    sleeping = platform_->IsInBackground() && allowed;
    if (sleeping) platform_->SleepMs(kBackgroundSleepMs);
    if (IsQuitRequested()) {
      SetQuitFlag(true);
      platform_->PostQuit();  // every step while the flag is set: a quit ends the loop at the next pump
    }
    platform_->RunStoreCallbacks();
    if (platform_->PumpMessages()) return true;
    if (wasSleeping_ && sleeping) {
      // Pauses once however many passes follow, to match the single Resume after the loop.
      if (!pausedSound) {
        GetSoundLayer().Pause(0);
        pausedSound = true;
      }
      GetSoundLayer().IdleUpdate();
      RecoverRemovedDevice();
      platform_->SleepMs(kBackgroundSleepMs);
    }
  } while (sleeping && wasSleeping_);
  if (pausedSound) GetSoundLayer().Resume(0);
  ResetAspect();
  wasSleeping_ = sleeping;
  return false;
}

// A lost Direct3D 9 device is reset as soon as the device allows; the kit then refills the
// Flash movies' dynamic textures.
void PCGameShell::RestoreLostDevice() {
  WindowDevice& device = GetWindowDevice();
  // The null check comes first so that the device is not asked about its state before a device
  // manager exists.
  if (GetDeviceManager() == nullptr || GetRenderApiChoice() != kRenderApiChoiceD3D9 || !device.IsDeviceLost()) return;
  if (device.RestoreDevice()) RefreshFlashDynamicTextures();
}

// A removed or hung device, found while the game waits in the background: the player is
// told (message 15) and chooses new settings; the device is re-created from them, asking
// again while that fails, and a cancelled dialog quits.
void PCGameShell::RecoverRemovedDevice() {
  if (GetDeviceManager() == nullptr) return;
  const int32_t state = GetWindowDevice().GetDeviceState();
  if (state != kDeviceRemoved && state != kDeviceHung) return;
  for (;;) {
    platform_->ShowWindow(false);
    platform_->ShowMessage(GetShellText(kMessageCaption).c_str(), GetShellText(kMessageDeviceLost).c_str());
    if (!platform_->EditGraphicsSettings(&settings_)) {
      SetQuitFlag(true);
      platform_->PostQuit();
      return;
    }
    platform_->ShowWindow(true);
    const bool created = CreateRenderDevice(DeviceParamsFor(settings_));
    // Saved even when the device could not be created, so the player's last choice is kept while
    // the dialog comes up again.
    SaveSettingsRecord(settings_);
    if (created) return;
  }
}

void PCGameShell::RequestQuit() {
  // While a block bit is set the request is dropped, not remembered; RequestQuitNow skips this
  // check.
  if (quitBlockMask_ != 0) return;
  SetQuitFlag(true);
  platform_->PostQuit();
}

// Blocks are bits that add up: with mask 3, releasing 1 leaves 2 and does nothing more, and
// releasing 2 then clears the mask and posts a quit if one is requested.
void PCGameShell::UnblockQuit(uint32_t bits) {
  quitBlockMask_ &= ~bits;
  if (quitBlockMask_ == 0 && IsQuitRequested()) {
    SetQuitFlag(true);
    platform_->PostQuit();
  }
}

void PCGameShell::SetQuitFlag(bool value) {
  // Setting the same value again keeps the first time, which matters because the service step sets
  // the flag on each pass while a quit is pending.
  if (value == quitRequested_) return;
  quitRequested_ = value;
  // Milliseconds cut to 32 bits, so the value wraps after about 49.7 days.
  quitFlagTime_ = static_cast<uint32_t>(platform::ReadMonotonicMicroseconds() / 1000);
}

void PCGameShell::RequestQuitNow() {
  SetQuitFlag(true);
  platform_->PostQuit();
}

// The list holds the pointer without owning the callback, which must not be null. Add a callback
// once, since removal takes out only the first match.
void PCGameShell::AddUpdateLoopCallback(UpdateLoopCallback* callback) {
  callback->shell_ = this;
  updateLoopCallbacks_.PushBack(callback);
}

void PCGameShell::RemoveUpdateLoopCallback(UpdateLoopCallback* callback) {
  for (auto* node = updateLoopCallbacks_.Begin(); node != updateLoopCallbacks_.End(); node = node->next) {
    if (node->payload != callback) continue;
    callback->shell_ = nullptr;
    // The node is gone after this, so the walk must not go on to its next pointer. A callback that
    // is not in the list is ignored.
    updateLoopCallbacks_.Erase(node);
    return;
  }
}

float PCGameShell::GetAspectRatio() {
  ComputeAspect();
  return displayAspect_;
}

float PCGameShell::GetPhysicalAspect() {
  ComputeAspect();
  return physicalAspect_;
}

void PCGameShell::ComputeAspect() {
  // Zero or more is the cached answer; a negative value means it has to be worked out.
  if (displayAspect_ >= 0.0f) return;
  physicalAspect_ = -1.0f;
  WindowDevice* device = GetDeviceManager() != nullptr ? &GetWindowDevice() : nullptr;
  if (settings_.aspectRatio != 0) {
    if (device != nullptr) device->SetLetterboxEnabled(false);
    // The setting holds the ratio times 10000, so 17778 gives 1.7778; 0 means it is worked out
    // from the window or monitor.
    displayAspect_ = static_cast<float>(settings_.aspectRatio) / 10000.0f;
  } else {
    const platform::Rect client = platform::GetWindowClientRect(GetGameWindow());
    const MonitorInfo monitor = FindMonitorInfo(platform::MonitorFromRect(client));
    // Without a physical size the pixels are taken as square.
    const bool hasSize = monitor.widthMm > 0 && monitor.heightMm > 0 && monitor.widthPixels > 0 && monitor.heightPixels > 0;
    if (!settings_.fullscreen) {
      // A window without an area counts as one pixel, which avoids dividing by zero.
      const float width = static_cast<float>(client.Width() > 0 ? client.Width() : 1);
      const float height = static_cast<float>(client.Height() > 0 ? client.Height() : 1);
      const float correction = hasSize ? static_cast<float>(monitor.widthPixels) * monitor.heightMm /
                                             (static_cast<float>(monitor.heightPixels) * monitor.widthMm)
                                       : 1.0f;
      physicalAspect_ = width / height * correction;
      displayAspect_ = physicalAspect_;
      if (device != nullptr) {
        LetterboxViewport& viewport = device->GetViewport();
        UpdateLetterbox(&viewport, client.Width(), client.Height());
        // With black bars the picture is narrower or flatter than the window. A 1280x720 viewport
        // in a 1280x1024 window gives a display ratio of 1.78 and a physical one of 1.25, when the
        // correction is 1.
        if (device->IsLetterboxEnabled() && viewport.letterboxed && viewport.height > 0) {
          displayAspect_ = static_cast<float>(viewport.width) / static_cast<float>(viewport.height) * correction;
        }
      }
    } else if (device != nullptr && device->IsFullscreen() && hasSize) {
      physicalAspect_ = static_cast<float>(monitor.widthMm) / static_cast<float>(monitor.heightMm);
      const DeviceParams& mode = device->GetDeviceParams();
      // Turns the mode's size into millimetres on the monitor. For a 1280x1024 mode on a 1920x1080
      // monitor of 480x270 mm this is 320 by 256 mm, a ratio of 1.25.
      const float imageWidth = static_cast<float>(mode.width) * monitor.widthMm / monitor.widthPixels;
      const float imageHeight = static_cast<float>(mode.height) * monitor.heightMm / monitor.heightPixels;
      displayAspect_ = imageHeight > 0.0f ? imageWidth / imageHeight : physicalAspect_;
    } else {
      // Without a usable device or physical size, the monitor's own ratio is used, and 16:9 if
      // that is unknown too.
      displayAspect_ = monitor.physicalRatio > 0.0f ? monitor.physicalRatio : 16.0f / 9.0f;
    }
  }
  // Branches that found no separate physical ratio left the -1 from above, and take the display
  // ratio.
  if (physicalAspect_ < 0.0f) physicalAspect_ = displayAspect_;
}

PCGameShell* GetPCGameShell() { return g_shell; }

void SetPCGameShell(PCGameShell* shell) { g_shell = shell; }

bool IsShellRunning() { return g_shellRunning; }

void SaveShellGraphicsSettings() {
  if (g_shell != nullptr) SaveSettingsRecord(g_shell->GetSettings());
}

// Without a shell, or on cancel, nothing is saved. On confirmation the settings are changed and
// written, but the render device is not re-created here.
bool EditShellGraphicsSettings() {
  if (g_shell == nullptr || !ShowGraphicsSettingsDialog(&g_shell->GetSettings())) return false;
  SaveShellGraphicsSettings();
  return true;
}

void RefreshFlashDynamicTextures() { ScaleformTexture::RefreshDynamicTextures(); }

// The path functions below put this text directly in front of the name, so it must end with a
// separator. A path that does not fit leaves it empty.
void SetShellDataPath(const char* path) { FormatPath(g_dataPath, sizeof g_dataPath, "%s", path); }

bool MakeDrmPath(char* buffer, size_t size, const char* name) {
  return FormatPath(buffer, size, "%s%s.drm", g_dataPath, name);
}

bool MakeDataPath(char* buffer, size_t size, const char* name) {
  return FormatPath(buffer, size, "%s%s", g_dataPath, name);
}

bool MakeStreamGroupPath(char* buffer, size_t size, const char* name) {
  return FormatPath(buffer, size, "%sStreamGroups\\%s.drm", g_dataPath, name);
}

bool MakeStreamLayerPath(char* buffer, size_t size, const char* group, const char* layer) {
  return FormatPath(buffer, size, "%sStreamLayers\\%s_%s.drm", g_dataPath, group, layer);
}

bool MakePadShockPath(char* buffer, size_t size, const char* name) {
  return FormatPath(buffer, size, "%spadshock\\%s", g_dataPath, name);
}

// The name serves as both folder and file, without an extension: "theme" gives music\theme\theme.
bool MakeMusicPath(char* buffer, size_t size, const char* name) {
  return FormatPath(buffer, size, "%smusic\\%s\\%s", g_dataPath, name, name);
}

}  // namespace zyn
