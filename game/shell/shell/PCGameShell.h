#pragma once
// The game shell: the one object through which the game reaches the platform. It holds
// the graphics settings record, the quit state and the start unit names, shows fatal
// errors, and runs the service step that pumps the window. The start-up creates it and
// keeps it as the process-wide shell.
//
//   zyn::SetPCGameShell(new zyn::PCGameShell());
//   zyn::GetPCGameShell()->GetSettings().fullscreen = false;
//   zyn::SaveShellGraphicsSettings();
//   if (!shell->ServiceStep(frameTime)) ...   // WM_QUIT seen: the loop ends
//
// Main thread only, except ShowFatalError, which any thread may reach through FatalError.

#include <cstdint>

#include "game/shell/settings/GraphicsSettings.h"

namespace zyn {

/// Room for the shell's unit and session names, terminator included.
constexpr size_t kShellNameSize = 128;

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

 protected:
  char currentUnitName_[kShellNameSize] = {};
  bool quitRequested_ = false;
};

class PCGameShell : public GameShell {
 public:
  /// The defaults of the settings record; the monitors are read by the window layer.
  PCGameShell() = default;

  void ShowFatalError(const char* message, uint32_t flags) override;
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
  void ComputeAspect();

  GraphicsSettings settings_;
  uint32_t quitBlockMask_ = 0;
  uint32_t quitFlagTime_ = 0;
  bool quitSeen_ = false;
  float displayAspect_ = -1.0f;
  float physicalAspect_ = -1.0f;
};

/// The process-wide shell, or null.
PCGameShell* GetPCGameShell();
/// Makes the shell the process-wide one (null clears it); the caller owns it.
void SetPCGameShell(PCGameShell* shell);
/// Saves the shell's settings under the graphics key of the settings file.
void SaveShellGraphicsSettings();
/// Opens the settings dialog on the shell's settings and saves them when confirmed.
bool EditShellGraphicsSettings();

}  // namespace zyn
