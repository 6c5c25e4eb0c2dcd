#pragma once
// The game shell: the one object through which the game reaches the platform. It holds
// the graphics settings record, the quit state, the unit names the game start loads and
// the per-frame callbacks, shows fatal errors, builds the data file paths, and runs the
// tail of every frame (Update), which ends in the service step: pads, store callbacks,
// the window's messages and the pause while the game is in the background. The start-up
// creates it and keeps it as the process-wide shell.
//
//   zyn::SetPCGameShell(new zyn::PCGameShell());
//   zyn::GetPCGameShell()->GetSettings().fullscreen = false;
//   per frame: if (!shell->Update(flow.frameScale)) ...   // the quit was seen: the loop ends
//   shell->RequestQuit();                                  // unless something blocks it
//
// The service step also brings a lost Direct3D 9 device back, and while the game waits in
// the background with a removed or hung device, asks the player for new settings (message
// 15 and the settings dialog) and re-creates the device, or quits when the dialog is
// cancelled.
//
// Main thread only, except ShowFatalError, which any thread may reach through FatalError.

#include <cstddef>
#include <cstdint>

#include "engine/core/containers/LinkedList.h"
#include "game/shell/settings/GraphicsSettings.h"

namespace zyn {

/// Room for the shell's unit and session names, terminator included.
constexpr size_t kShellNameSize = 128;

class UpdateLoopCallback;

/// What the service step asks of the platform: the window's messages, the store's
/// callbacks, whether the game is in the background, sleeping, and the window, message box
/// and settings dialog of a removed device. The default is the game window; headless, the
/// game is never in the background and the dialog answers cancel.
class ShellPlatform {
 public:
  virtual ~ShellPlatform() = default;
  /// Pumps the window messages; true once the quit has been posted.
  virtual bool PumpMessages();
  /// Posts the quit: the next pump reports it.
  virtual void PostQuit();
  /// Runs the store client's callbacks.
  virtual void RunStoreCallbacks();
  /// True with a window that is minimized, not in front, or whose device is lost.
  virtual bool IsInBackground();
  /// Sleeps (the background pause).
  virtual void SleepMs(uint32_t milliseconds);
  /// Shows or hides the game window.
  virtual void ShowWindow(bool shown);
  /// A message box without owner (standard error when headless).
  virtual void ShowMessage(const char* caption, const char* text);
  /// The graphics settings dialog on the record; true when it is confirmed.
  virtual bool EditGraphicsSettings(GraphicsSettings* settings);
};

class GameShell {
 public:
  GameShell() = default;
  virtual ~GameShell() = default;
  GameShell(const GameShell&) = delete;
  GameShell& operator=(const GameShell&) = delete;

  /// Shows a fatal error's text and ends the process.
  virtual void ShowFatalError(const char* message, uint32_t flags) = 0;
  /// The system service step; false once the program is to end.
  virtual bool ServiceStep(float frameTime) = 0;
  /// Asks to quit unless something blocks quitting.
  virtual void RequestQuit() {}
  virtual void BlockQuit(uint32_t) {}
  virtual void UnblockQuit(uint32_t) {}
  /// Sets the quit flag.
  virtual void SetQuitFlag(bool value) { quitRequested_ = value; }
  virtual bool IsQuitRequested() const { return quitRequested_; }
  virtual uint32_t GetQuitBlockMask() const { return 0; }

  /// Copies the name into the current unit name (cut to fit).
  void SetCurrentUnitName(const char* name);
  const char* GetCurrentUnitName() const { return currentUnitName_; }
  /// The current unit becomes the start unit, followed by the suffix text when both
  /// suffix flags are set (empty when that does not fit).
  void ComposeStartUnitName();

  char joinHost[kShellNameSize] = {};     ///< read by the JoinNetGame state
  char joinSession[kShellNameSize] = {};
  char startUnitName[kShellNameSize] = {};
  char startUnitSuffix[kShellNameSize] = {};
  uint8_t suffixFlags[2] = {};
  uint8_t createNetGameAtStart = 0;       ///< read by game initialisation
  uint8_t joinNetGameAtStart = 0;
  uint8_t fullCollectionRequested = 0;    ///< the next shell update runs a full collection

 protected:
  char currentUnitName_[kShellNameSize] = {};
  bool quitRequested_ = false;
};

class PCGameShell : public GameShell {
 public:
  /// The defaults of the settings record; the game window's platform unless another is
  /// given (the caller keeps it alive).
  explicit PCGameShell(ShellPlatform* platform = nullptr);
  ~PCGameShell() override;

  void ShowFatalError(const char* message, uint32_t flags) override;
  /// The tail of the frame: sound, cinematics, world, scripts, collector, lobby join,
  /// update-loop callbacks, destroy queue, service step. False: the program ends.
  bool Update(float frameTime);
  /// The reduced update while a full-screen movie plays: sound, cinematics, menu states,
  /// user manager, notifications, service step. False: the program ends.
  bool UpdateForMovie(float frameTime);
  /// Pad changes, then the system service step; false for good once the quit was seen.
  bool ServiceStep(float frameTime) override;
  void RequestQuit() override;
  void BlockQuit(uint32_t bits) override { quitBlockMask_ |= bits; }
  void UnblockQuit(uint32_t bits) override;
  void SetQuitFlag(bool value) override;
  uint32_t GetQuitBlockMask() const override { return quitBlockMask_; }
  /// Milliseconds of the monotonic clock at the last quit-flag change.
  uint32_t GetQuitFlagTime() const { return quitFlagTime_; }
  /// Sets the quit flag and posts the quit, whatever blocks it.
  void RequestQuitNow();
  /// Sleeps through the platform (the loading waits' pause between frames).
  void SleepMs(uint32_t milliseconds) { platform_->SleepMs(milliseconds); }

  void AddUpdateLoopCallback(UpdateLoopCallback* callback);
  void RemoveUpdateLoopCallback(UpdateLoopCallback* callback);

  GraphicsSettings& GetSettings() { return settings_; }

  /// The aspect of the displayed image (computed once, until ResetAspect).
  float GetAspectRatio();
  /// The physical aspect of the window or screen.
  float GetPhysicalAspect();
  /// Marks both aspects stale.
  void ResetAspect() {
    displayAspect_ = -1.0f;
    physicalAspect_ = -1.0f;
  }
  /// True for a display aspect above 4:3.
  bool IsWidescreen() { return GetAspectRatio() > 1.33334f; }

 private:
  bool RunServiceStep();
  bool BackgroundPauseAllowed() const;
  void RestoreLostDevice();
  void RecoverRemovedDevice();
  void ComputeAspect();

  GraphicsSettings settings_;
  ShellPlatform* platform_;
  LinkedList<UpdateLoopCallback*> updateLoopCallbacks_;
  uint32_t quitBlockMask_ = 0;
  uint32_t quitFlagTime_ = 0;
  bool quitSeen_ = false;
  bool wasSleeping_ = false;
  float displayAspect_ = -1.0f;
  float physicalAspect_ = -1.0f;
};

/// A per-frame callback registered with the shell; leaves the list when destroyed.
class UpdateLoopCallback {
 public:
  virtual ~UpdateLoopCallback();
  /// Runs once per shell update, in registration order.
  virtual void Update() = 0;

 private:
  friend class PCGameShell;
  PCGameShell* shell_ = nullptr;
};

/// The process-wide shell, or null.
PCGameShell* GetPCGameShell();
/// Makes the shell the process-wide one (null clears it); the caller owns it.
void SetPCGameShell(PCGameShell* shell);
/// The running result of the last shell update.
bool IsShellRunning();
/// Saves the shell's settings under the graphics key of the settings file.
void SaveShellGraphicsSettings();
/// Opens the settings dialog on the shell's settings and saves them when confirmed.
bool EditShellGraphicsSettings();
/// Tells the kit that the contents of every dynamic Flash texture are lost, so it refills
/// them (after a Direct3D 9 device reset and display changes).
void RefreshFlashDynamicTextures();

/// The data path every path builder puts first (the main archive's platform name and "\").
void SetShellDataPath(const char* path);
/// Path builders into a caller buffer of `size` bytes; false (and an empty text) when the
/// path does not fit.
bool MakeDrmPath(char* buffer, size_t size, const char* name);
bool MakeDataPath(char* buffer, size_t size, const char* name);
bool MakeStreamGroupPath(char* buffer, size_t size, const char* name);
bool MakeStreamLayerPath(char* buffer, size_t size, const char* group, const char* layer);
bool MakePadShockPath(char* buffer, size_t size, const char* name);
bool MakeMusicPath(char* buffer, size_t size, const char* name);

}  // namespace zyn
