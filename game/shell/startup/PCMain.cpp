#include "game/shell/startup/PCMain.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/FatalError.h"
#include "engine/core/jobs/JobSystem.h"
#include "engine/core/log/Log.h"
#include "engine/core/time/Clock.h"
#include "engine/file/FileSystemHooks.h"
#include "engine/file/FileSystemStack.h"
#include "engine/file/Language.h"
#include "engine/file/LocalizedText.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/text/DebugText.h"
#include "engine/resource/ResolveLoader.h"
#include "game/shell/input/Input.h"
#include "game/shell/input/InputTrackReplay.h"
#include "game/shell/launcher/Launcher.h"
#include "game/shell/loop/DataRoot.h"
#include "game/shell/loop/GameStart.h"
#include "game/shell/scripts/GameScriptLayer.h"
#include "game/shell/settings/GraphicsSettingsStore.h"
#include "game/shell/settings/RenderDeviceSettingsConversion.h"
#include "game/shell/settings/SettingsDialog.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/startup/Benchmark.h"
#include "game/shell/startup/CommandLine.h"
#include "game/shell/startup/CrashReport.h"
#include "game/shell/startup/D3D9DeviceStart.h"
#include "game/shell/startup/DX11DeviceStart.h"
#include "game/shell/startup/ProcessRenderDevice.h"
#include "game/shell/startup/ProcessValues.h"
#include "game/shell/startup/RenderBackEnds.h"
#include "game/shell/startup/RendererLanguageBits.h"
#include "game/shell/startup/ShellTexts.h"
#include "game/shell/window/GameWindow.h"
#include "game/shell/window/WindowDevice.h"
#include "online/DLCManager.h"
#include "platform/registry/SettingsFile.h"
#include "platform/store/StoreClient.h"
#include "platform/system/InstanceActivation.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/MessageBox.h"
#include "platform/system/TerminationSignals.h"
#include "platform/threads/Thread.h"
#include "platform/window/SdlInput.h"
#include "platform/window/SdlWindow.h"

namespace zyn {
namespace {
constexpr uint32_t kFatalErrorFlags = 128;
// How long a second start waits for the running instance to show its window. The running
// game answers from its message pump, which a long load or a frame on a busy machine can hold
// for seconds; only a game that never answers costs the player this wait.
constexpr int kActivationWaitMs = 5000;

void OnFatalError(const char* message) {
  if (PCGameShell* shell = GetPCGameShell()) shell->ShowFatalError(message, kFatalErrorFlags);
}

void OnGameOverlayActivated(bool shown, void*) {
  SetOverlayShown(shown);
  if (shown) {
    Input::Pause();
  } else {
    Input::Resume();
  }
}

bool ProcessorHasSse() { return __builtin_cpu_supports("sse2"); }

bool IsD3D11AllowedForData() {
  return strcasecmp(GetDataRootName(), "PC-W") == 0 || strcasecmp(GetDataRootName(), "PCDX11-DEV") == 0;
}

void Teardown(platform::InstanceLock* lock) {
  StopListeningForActivation();
  DestroyDLCManager();
  ShutdownFileSystems();
  StopRenderDeviceManagers();
  ShutdownJobSystem();
  SaveShellGraphicsSettings();
  platform::StoreClient::SetOverlayListener(nullptr, nullptr);
  platform::StoreClient::StopNetworking();
  platform::StoreClient::Shutdown();
  lock->Release();
  DestroyGameWindow();
  platform::ShutdownVideo();
  SetFatalErrorHandler(nullptr);
  delete GetPCGameShell();
  SetPCGameShell(nullptr);
  CloseLog();
}

// A benchmark run plays its input track (the ini may name another); a track that is missing
// or broken stops the start-up with its line and the reason, never leaving an idle player.
bool LoadBenchmarkInputTrack(const GraphicsSettings& settings) {
  const char* name = settings.inputTrack.empty() ? kBenchmarkInputTrack : settings.inputTrack.c_str();
  char path[512];
  std::string reason = "the path is too long";
  if (MakeDataFolderPath(path, sizeof(path), name) && LoadInputTrackReplay(path, &reason)) {
    Log("[Main] Input track \"%s\" loaded: the benchmark's player plays it", path);
    return true;
  }
  Log("[Main] The input track \"%s\" can't be played: %s; not starting", name, reason.c_str());
  fprintf(stderr, "Vallorn: can't play the input track \"%s\": %s; not starting.\n", name, reason.c_str());
  return false;
}
}  // namespace

std::string JoinCommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    const bool blank = strpbrk(argv[i], " \t") != nullptr;
    if (blank) line += '"';
    line += argv[i];
    if (blank) line += '"';
  }
  return line;
}

void ShowStartupMessage(int32_t id) {
  const std::string caption = GetShellText(0);
  const std::string text = GetShellText(id);
  Log("[Main] %s", text.c_str());
  platform::ShowMessageBox(caption.c_str(), text.c_str());
}

bool CreateWindowAndDevice() {
  PCGameShell* shell = GetPCGameShell();
  for (;;) {
    if (CreateGameWindow() && CreateRenderDevice(DeviceParamsFor(shell->GetSettings()))) {
      StartD3D9RenderDevice(GetWindowDevice().GetDeviceParams());
      return true;
    }
    DestroyGameWindow();
    ShowStartupMessage(kMessageWindowOrDevice);
    if (!ShowGraphicsSettingsDialog(&shell->GetSettings())) return false;
    SaveShellGraphicsSettings();
  }
}

int PCMain(char* commandLine) {
  ProcessValues& values = GetProcessValues();
  ReadVersionStrings();
  InstallCrashReport();
  platform::InstallTerminationSignals();  // before the window layer, which keeps handlers it finds
  // The lock comes before the log: the log is replaced at each start, and a second start
  // must not wipe the running game's.
  platform::InstanceLock lock;
  const platform::LockResult lockResult = lock.TryAcquire();
  if (lockResult == platform::LockResult::Unavailable) {
    fprintf(stderr, "Vallorn: can't check for another running instance: %s.\n", lock.Failure().c_str());
    return kExitStartFailure;
  }
  const bool otherInstance = lockResult == platform::LockResult::HeldByOther;
  if (!otherInstance && !OpenLog()) {
    fprintf(stderr, "Vallorn: can't create the log file in the state folder (check XDG_STATE_HOME and HOME); "
                    "running without one.\n");
  }
  Log("Starting Vallorn %s", values.versionText);
  platform::StoreClient::Init();
  if (const uint16_t port = platform::StoreClient::StartNetworking(); port != 0) {
    Log("Store peer network: user %llu on port %u", static_cast<unsigned long long>(platform::StoreClient::GetUserId()),
        port);
  } else {
    Log("Store peer network: not available");
  }
  platform::StoreClient::SetOverlayListener(&OnGameOverlayActivated, nullptr);

  // The shell: its monitors come from the window layer's desktop.
  platform::InitVideo();
  SetPCGameShell(new PCGameShell());
  GetDebugTextHooks().aspectRatio = [] {
    PCGameShell* shell = GetPCGameShell();
    return shell != nullptr ? shell->GetAspectRatio() : 0.0f;  // 0: no correction
  };
  ReadMonitorTable();
  SetFatalErrorHandler(&OnFatalError);
  SetDataRootHandler(&SetDataRoot);
  InstallResolveLanguageHook();  // language selection tells the section loader its masks
  InstallGameScriptLayer();

  ReadBenchmarkIniPath(commandLine, values.benchmarkIniPath, sizeof(values.benchmarkIniPath));
  LowerCommandLine(commandLine);
  values.mainThreadId = platform::GetCurrentThreadId();

  if (!platform::CheckParentalControls()) {
    ShowStartupMessage(kMessageParentalControls);
    Teardown(&lock);
    return kExitParentalControls;
  }
  char folder[1024];
  Log("[Main] Current directory: %s", getcwd(folder, sizeof(folder)) != nullptr ? folder : "");

  GraphicsSettings& settings = GetPCGameShell()->GetSettings();
  bool benchmarkIniFailed = false;
  const bool settingsMissing = !LoadGraphicsSettings(platform::SettingsFile(platform::SettingsFile::DefaultPath()),
                                                     kGraphicsSettingsKey, values.benchmarkIniPath, &settings,
                                                     &benchmarkIniFailed);
  if (benchmarkIniFailed) {
    // A benchmark asked for by a script must not turn into a game waiting for a player.
    Log("[Main] The benchmark ini \"%s\" can't be read: not starting", values.benchmarkIniPath);
    fprintf(stderr, "Vallorn: can't read the benchmark ini file \"%s\"; not starting.\n", values.benchmarkIniPath);
    Teardown(&lock);
    return kExitStartFailure;
  }
  ApplyCommandLineSwitches(commandLine, &settings, &values);

  MountBaseFileSystems();
  InitClock();
  SetDefaultLanguage(MapStoreLanguage(platform::StoreClient::GetCurrentGameLanguage()));
  MountGameArchives();
  if (settings.benchmark && !LoadBenchmarkInputTrack(settings)) {
    Teardown(&lock);
    return kExitStartFailure;
  }
  CreateDLCManager();
  const int32_t textLanguage = ReadTextLanguageSetting();
  const int32_t voiceLanguage = HasVoiceArchive(kLanguageJapanese) && GetDefaultLanguage() == kLanguageJapanese
                                    ? ReadJapaneseVoiceSetting()
                                    : -1;
  SetLanguages(GetDefaultLanguage(), voiceLanguage, textLanguage);
  LoadLocalizationTable();

  if (otherInstance) {
    // Another instance holds the lock: it is asked to show its window; only when it cannot
    // is the player told with the message box. Standard error always says why this ends.
    if (platform::ActivateRunningInstance(kActivationWaitMs)) {
      fprintf(stderr, "Vallorn: another instance is running (it holds \"%s\"); its window was brought to the front.\n",
              lock.Path().c_str());
    } else {
      ShowStartupMessage(kMessageOtherInstance);
    }
    Teardown(&lock);
    return kExitOtherInstance;
  }
  ListenForActivation();
  if (!ProcessorHasSse()) {
    ShowStartupMessage(kMessageNoSse);
    Teardown(&lock);
    return kExitNormal;
  }
  InstallRenderDeviceManagers();
  RenderDeviceSettings device = ToRenderDeviceSettings(settings);
  const bool chosen = ChooseRenderApi(IsD3D11AllowedForData(), &device, settingsMissing);
  TakeRenderDeviceSettings(device, &settings);  // the "RenderAPI" it reset, the rate it picked
  if (!chosen) {
    ShowStartupMessage(platform::IsRemoteSession() ? kMessageNoRendererRemote : kMessageNoRenderer);
    Teardown(&lock);
    return kExitNormal;
  }
  if (GetDeviceManager()->IsDebugRuntime()) {
    Log("Detected D3D debug runtime on users machine!");
    ShowStartupMessage(kMessageDebugRuntime);
  }
  const char* tenfoot = getenv("SteamTenfoot");
  if (tenfoot != nullptr && strcasecmp(tenfoot, "1") == 0) {
    values.bigPicture = true;
    Log("Steam Big Picture mode active.");
  }
  const bool skipLauncher = values.noLauncher || values.relaunchMediaCenter || settings.benchmark ||
                            values.bigPicture || platform::IsHeadless();
  if (!skipLauncher && !RunLauncher()) {
    Teardown(&lock);
    return kExitNormal;
  }
  InitJobSystem(true);
  // Sticky keys are a system setting of another platform: nothing here changes them.
  if (!CreateWindowAndDevice()) {
    Teardown(&lock);
    return kExitNormal;
  }
  ReportRenderApi();
  StartDX11RenderResources(settings);
  CreateProcessRenderDevice();
  GiveSectionLoaderRendererMasks();
  RunMainLoop(0);  // ends the process itself once the game has started
  const int result = GetBenchmarkExitCode();
  Teardown(&lock);
  return result;
}

}  // namespace zyn
