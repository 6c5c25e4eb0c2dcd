/*
 * Feeds made-up platform events to the game window and checks what they do to the settings, input,
 * cursor, typed text and render device. OnWindowEvent takes an event in, and most of its effects
 * appear only when PumpWindowMessages or the shell's ServiceStep handles the queue, so the order
 * of event, pump and check matters. The shell pointer, window state and device managers are
 * global, so the fixture sets them up before each test and takes them down afterwards. The
 * letterbox arithmetic needs no window and is checked from a table.
 */
#include "game/shell/window/GameWindow.h"

#include <gtest/gtest.h>

#include "engine/camera/CameraSystem.h"
#include "engine/render/DeviceManager.h"
#include "game/shell/input/Input.h"
#include "game/shell/shell/PCGameShell.h"
#include "game/shell/window/TypedText.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/flash/ScaleformTexture.h"
#include "platform/d3d/D3DSystem.h"
#include "platform/window/SdlWindow.h"
#include "tests/game/shell/settings/SettingsTestSupport.h"
#include "tests/game/shell/startup/RenderApiTestSupport.h"
#include "tests/support/QuietServices.h"
#include "tests/support/TempFolder.h"

namespace {

class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp skips the test body, but TearDown still runs, so TearDown has to
    // cope with a setup that stopped halfway.
    ASSERT_TRUE(platform::InitVideo());
    ::test::UseStandardDesktop();
    int32_t api = 0;
    ASSERT_TRUE(::test::ChooseRenderApiAs(true, api));
    zyn::SetPCGameShell(&shell_);
    shell_.GetSettings().fullscreen = false;
    ASSERT_TRUE(zyn::CreateGameWindow());
    window_ = zyn::GetGameWindow();
    ASSERT_NE(window_, 0u);
    zyn::PumpWindowMessages();  // what the creation itself reported
  }
  void TearDown() override {
    zyn::ResetGameWindowState();
    // The global pointer refers to a member of this fixture, so it must be cleared before the
    // fixture is destroyed.
    zyn::SetPCGameShell(nullptr);
    zyn::StopRenderDeviceManagers();
  }
  // The two numbers in the event stay zero, so a handler that needs a size or position has to ask
  // the window. Text too long for the event's buffer is cut and still terminated.
  platform::WindowEvent Event(platform::WindowEventKind kind, const char* text = "") {
    platform::WindowEvent event{kind, window_, 0, 0, {}};
    snprintf(event.text, sizeof(event.text), "%s", text);
    return event;
  }

  ::test::TempFolder folder_;
  ::test::ScopedEnv config_{"XDG_CONFIG_HOME", folder_.Path().c_str()};
  ::test::ScopedEnv video_{"SDL_VIDEODRIVER", "dummy"};
  // Declared after the environment overrides, so the temporary config folder and the dummy video
  // driver are in force before the shell is built and until it is gone.
  zyn::PCGameShell shell_;
  uint32_t window_ = 0;
};

TEST_F(GameWindowTest, AltEnterTogglesFullScreenAtMostOncePerPump) {
  const bool before = shell_.GetSettings().fullscreen;
  for (int i = 0; i < 3; ++i) zyn::OnWindowEvent(Event(platform::WindowEventKind::AltEnter));
  zyn::PumpWindowMessages();
  EXPECT_NE(shell_.GetSettings().fullscreen, before);
  // The limit is per pump: a press after the first pump counts again and turns the setting back.
  zyn::OnWindowEvent(Event(platform::WindowEventKind::AltEnter));
  zyn::PumpWindowMessages();
  EXPECT_EQ(shell_.GetSettings().fullscreen, before);
  zyn::SetAltEnterAllowed(false);
  zyn::OnWindowEvent(Event(platform::WindowEventKind::AltEnter));
  zyn::PumpWindowMessages();
  EXPECT_EQ(shell_.GetSettings().fullscreen, before);
}

TEST_F(GameWindowTest, DisplayChangesRefreshFlashDynamicTexturesOnlyUnderDirect3D9) {
  // The count is static and carries on from earlier tests, so it is compared with its value at the
  // start and not with zero.
  const uint64_t refreshes = zyn::ScaleformTexture::RefreshCount();
  ASSERT_EQ(zyn::GetRenderApiChoice(), zyn::kRenderApiChoiceD3D11);
  zyn::ApplyDisplaySettings();
  EXPECT_EQ(zyn::ScaleformTexture::RefreshCount(), refreshes);
  int32_t api = zyn::kRenderApiD3D9;
  ASSERT_TRUE(::test::ChooseRenderApiAs(true, api));
  zyn::ApplyDisplaySettings();
  EXPECT_EQ(zyn::ScaleformTexture::RefreshCount(), refreshes + 1);
}

TEST_F(GameWindowTest, TypedTextReachesTheRingInOrder) {
  zyn::ClearTypedCharacters();
  zyn::OnWindowEvent(Event(platform::WindowEventKind::Text, "h"));
  // The two UTF-8 bytes C3 A9 are one character: (3 << 6) + 0x29 = 0xE9. They must reach the ring
  // as a single entry.
  zyn::OnWindowEvent(Event(platform::WindowEventKind::Text, "\xc3\xa9"));
  EXPECT_EQ(zyn::PopTypedCharacter(), 0);  // nothing before the pump handles them
  zyn::PumpWindowMessages();
  EXPECT_EQ(zyn::PopTypedCharacter(), u'h');
  EXPECT_EQ(zyn::PopTypedCharacter(), u'\u00e9');
  EXPECT_EQ(zyn::PopTypedCharacter(), 0);
}

// ServiceStep handles the queue itself, so no separate pump is needed: the step after the close
// request is the one that returns false.
TEST_F(GameWindowTest, ClosingTheWindowQuitsAtThePump) {
  EXPECT_TRUE(shell_.ServiceStep(1.0f));
  zyn::OnWindowEvent(Event(platform::WindowEventKind::CloseRequested));
  EXPECT_FALSE(shell_.ServiceStep(1.0f));
  EXPECT_TRUE(shell_.IsQuitRequested());
  EXPECT_FALSE(shell_.ServiceStep(1.0f));  // for good
}

// A menu layer that can ask the player takes the close over; Alt+Enter has it refresh its
// graphics options.
class AskingMenus : public ::test::QuietMenuManager {
 public:
  bool AskQuitToWindows() override {
    ++asked;
    // Returning true tells the close handler that the menus have taken the request, so the shell
    // goes on running.
    return true;
  }
  void RefreshGraphicsOptionItems() override { ++refreshed; }
  int asked = 0;
  int refreshed = 0;
};

TEST_F(GameWindowTest, MenusThatAskTakeTheCloseOverAndSeeAltEnter) {
  AskingMenus menus;
  // Declared after menus, so it is destroyed first and the service slot never refers to a dead
  // object.
  zyn::ScopedService<zyn::MenuManager> useMenus(zyn::MenuManagerSlot(), menus);
  zyn::OnWindowEvent(Event(platform::WindowEventKind::CloseRequested));
  EXPECT_TRUE(shell_.ServiceStep(1.0f));  // asked, not quit
  EXPECT_EQ(menus.asked, 1);
  EXPECT_FALSE(shell_.IsQuitRequested());
  zyn::OnWindowEvent(Event(platform::WindowEventKind::AltEnter));
  zyn::PumpWindowMessages();
  EXPECT_EQ(menus.refreshed, 1);
}

// Direct3D 11 in exclusive full screen: the swap chain holds the output only while the
// game is in front.
TEST_F(GameWindowTest, ActivationInExclusiveFullScreenTellsTheSwapChain) {
  ASSERT_EQ(zyn::GetRenderApiChoice(), zyn::kRenderApiChoiceD3D11);
  // Both flags are set before the device is created, because DeviceParamsFor builds the parameters
  // from the settings.
  shell_.GetSettings().fullscreen = true;
  shell_.GetSettings().exclusiveFullscreen = true;
  ASSERT_TRUE(zyn::CreateRenderDevice(zyn::DeviceParamsFor(shell_.GetSettings())));
  zyn::WindowDevice* manager = &zyn::GetWindowDevice();
  // There is no pump between the event and the check: the swap chain follows the focus inside
  // OnWindowEvent, unlike the effects that wait in the queue.
  zyn::OnWindowEvent(Event(platform::WindowEventKind::FocusGained));
  EXPECT_TRUE(manager->IsSwapChainFullscreen());
  zyn::OnWindowEvent(Event(platform::WindowEventKind::FocusLost));
  EXPECT_FALSE(manager->IsSwapChainFullscreen());
  zyn::PumpWindowMessages();
}

// In the free mode the cursor shows while the camera asks for it, in front and captured.
TEST_F(GameWindowTest, FreeCursorModeFollowsTheCamerasCursorFlag) {
  // The game has to be in front first, or the free mode would not show the cursor whatever the
  // camera asks.
  zyn::OnWindowEvent(Event(platform::WindowEventKind::FocusGained));
  zyn::SetCursorMode(0, 0);
  zyn::GetCameraSystem().SetCursorVisible(true);
  // Changing the camera's flag is followed by a refresh each time, as the refresh is what carries
  // the flag over to the platform cursor.
  zyn::RefreshCursorState();
  EXPECT_TRUE(platform::IsCursorShown());
  zyn::GetCameraSystem().SetCursorVisible(false);
  zyn::RefreshCursorState();
  EXPECT_FALSE(platform::IsCursorShown());
  zyn::SetCursorMode(1, 0);
  zyn::GetCameraSystem().SetCursorVisible(true);
  zyn::RefreshCursorState();
  EXPECT_FALSE(platform::IsCursorShown());  // the confined mode never shows it
  // The camera system is global, so its flag is put back for the tests that follow.
  zyn::GetCameraSystem().SetCursorVisible(false);
  zyn::PumpWindowMessages();
}

// A window resized near 16:9 snaps to it, keeping the side the user dragged.
TEST_F(GameWindowTest, ResizingNearSixteenByNineSnapsToIt) {
  platform::Rect client = platform::GetWindowClientRect(window_);
  client.right = client.left + 1280;
  client.bottom = client.top + 700;  // 1.83: near 16:9, height kept for a width drag
  platform::SetWindowClientRect(window_, client);
  // Handles whatever the size change itself reported, so that the event sent next is handled on
  // its own.
  zyn::PumpWindowMessages();
  zyn::OnWindowEvent(Event(platform::WindowEventKind::Resized));
  const platform::Rect snapped = platform::GetWindowClientRect(window_);
  // Multiplying across asks for the exact ratio without rounding. 1280x720 passes with 11520 on
  // both sides, while 1244x700 would fail with 11200 against 11196.
  EXPECT_EQ(snapped.Height() * 16, snapped.Width() * 9) << snapped.Width() << "x" << snapped.Height();
  zyn::PumpWindowMessages();
}

// A size change resizes the back end to the client size the window has when it is handled.
TEST_F(GameWindowTest, ASizeChangeResizesTheBackEndToTheClientSize) {
  ASSERT_TRUE(zyn::CreateRenderDevice(zyn::DeviceParams{window_, 1024, 1024, 60, false, false, 0, 0}));
  platform::Rect client = platform::GetWindowClientRect(window_);
  // 800x450 is exactly 16:9, so the snap has nothing to change and the back end must end up with
  // this very size. It also differs from the 1024x1024 the device starts with.
  client.right = client.left + 800;
  client.bottom = client.top + 450;
  platform::SetWindowClientRect(window_, client);
  zyn::PumpWindowMessages();
  zyn::OnWindowEvent(Event(platform::WindowEventKind::Resized));
  zyn::PumpWindowMessages();
  const zyn::DeviceParams& params = zyn::GetWindowDevice().GetDeviceParams();
  EXPECT_EQ(params.width, 800);
  EXPECT_EQ(params.height, 450);
}

// Direct3D 9 names adapters: a window moved onto any monitor of another adapter (not only
// its first) makes that adapter the settings' one.
TEST_F(GameWindowTest, MovingOntoAnyOutputOfAnotherAdapterChoosesItUnderDirect3D9) {
  const platform::Monitor monitors[] = {{1, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 531, 299, 60},
                                        {2, {1920, 0, 3840, 1080}, {1920, 0, 3840, 1080}, 531, 299, 60},
                                        {3, {3840, 0, 5760, 1080}, {3840, 0, 5760, 1080}, 531, 299, 60}};
  platform::SetMonitors(monitors, 3);
  // The reset comes after the monitors are set, so that the adapter list is built from the three
  // monitors above.
  platform::d3d::ResetD3DSystem();
  std::vector<platform::d3d::Adapter>& adapters = platform::d3d::GetD3DSystem().adapters;
  ASSERT_EQ(adapters.size(), 1u);
  // The copy is made while adapter 0 still has all three outputs. Trimming first would lose
  // monitors 2 and 3 from both adapters.
  adapters.push_back(adapters[0]);  // adapter 0: monitor 1; adapter 1: monitors 2 and 3
  adapters[0].outputs.resize(1);
  adapters[1].outputs.erase(adapters[1].outputs.begin());
  int32_t api = zyn::kRenderApiD3D9;
  ASSERT_TRUE(::test::ChooseRenderApiAs(true, api));
  ASSERT_TRUE(zyn::CreateRenderDevice(zyn::DeviceParamsFor(shell_.GetSettings())));
  shell_.GetSettings().adapterId = 0;
  // x = 4000 lies within monitor 3, which spans 3840 to 5760 and is the second output of adapter
  // 1. A search of first outputs only would not find it.
  platform::SetWindowClientRect(window_, {4000, 100, 4800, 550});  // on monitor 3
  zyn::OnWindowEvent(Event(platform::WindowEventKind::Moved));
  zyn::PumpWindowMessages();
  EXPECT_EQ(shell_.GetSettings().adapterId, 1);
}

TEST_F(GameWindowTest, ActivationResumesInputUnlessTheOverlayIsShown) {
  zyn::Input::Init();
  zyn::OnWindowEvent(Event(platform::WindowEventKind::FocusLost));
  zyn::PumpWindowMessages();
  EXPECT_TRUE(zyn::Input::IsPaused());
  // With the overlay shown, gaining focus leaves the input paused. The test hides the overlay and
  // sends a new activation before it expects input to resume.
  zyn::SetOverlayShown(true);
  zyn::OnWindowEvent(Event(platform::WindowEventKind::FocusGained));
  zyn::PumpWindowMessages();
  EXPECT_TRUE(zyn::Input::IsPaused());
  zyn::SetOverlayShown(false);
  zyn::OnWindowEvent(Event(platform::WindowEventKind::FocusGained));
  zyn::PumpWindowMessages();
  EXPECT_FALSE(zyn::Input::IsPaused());
  zyn::Input::Shutdown();
}

TEST_F(GameWindowTest, PlacementChangesReachTheSettingsOncePerPump) {
  zyn::WindowPlacement placement = shell_.GetSettings().placement;
  placement.normal = {10, 20, 810, 620};
  // Two moves end before one pump, and the settings must hold the later rectangle.
  zyn::QueueWindowMessage(zyn::WindowMessage::ExitSizeMove, 0, 0, &placement);
  placement.normal = {30, 40, 830, 640};
  zyn::QueueWindowMessage(zyn::WindowMessage::ExitSizeMove, 0, 0, &placement);
  zyn::PumpWindowMessages();
  EXPECT_EQ(shell_.GetSettings().placement.normal, (zyn::PlacementRect{30, 40, 830, 640}));
}

TEST_F(GameWindowTest, CursorModeLockKeepsTheModePending) {
  // The second argument sets the lock along with the mode. While it holds, a new mode is only
  // remembered. Releasing the lock applies that mode and returns true, and a release with no lock
  // held returns false.
  zyn::SetCursorMode(0, 1);
  EXPECT_EQ(zyn::GetCursorMode(), 0);
  zyn::SetCursorMode(2, 0);  // locked: pending only
  EXPECT_EQ(zyn::GetCursorMode(), 0);
  EXPECT_TRUE(zyn::ReleaseCursorModeLock());
  EXPECT_EQ(zyn::GetCursorMode(), 2);
  EXPECT_FALSE(zyn::ReleaseCursorModeLock());
}

TEST_F(GameWindowTest, MonitorTableSnapsPhysicalRatiosAndFallsBackToTheFirst) {
  const zyn::MonitorInfo info = zyn::FindMonitorInfo(1);
  EXPECT_EQ(info.widthPixels, 1920);
  EXPECT_FLOAT_EQ(info.physicalRatio, 1.78f);  // 531 / 299
  // No monitor has the handle 77, so the lookup gives the first entry and the caller still gets a
  // filled one.
  EXPECT_EQ(zyn::FindMonitorInfo(77).handle, 1u);
}

TEST_F(GameWindowTest, ShellQuitRulesFollowTheBlockMask) {
  // While a bit is blocked, an ordinary request does not mark the shell as quitting and the step
  // goes on.
  shell_.BlockQuit(4);
  shell_.RequestQuit();
  EXPECT_FALSE(shell_.IsQuitRequested());
  EXPECT_TRUE(shell_.ServiceStep(1.0f));
  // This request is made while bit 4 is still blocked and is not lost: the first step after the
  // block is lifted ends the game.
  shell_.RequestQuitNow();
  shell_.UnblockQuit(4);
  EXPECT_FALSE(shell_.ServiceStep(1.0f));
}

}  // namespace

namespace {

TEST(LetterboxTest, ViewportKeepsSixteenByNineOutsideTheUsualRatios) {
  struct Case {
    int32_t width;
    int32_t height;
    zyn::LetterboxViewport expected;
  };
  // 1024x1024 is too tall: the picture is 1024 x 9 / 16 = 576 high, with (1024 - 576) / 2 = 224
  // above it. 2560x1080 is too wide: 1080 x 16 / 9 = 1920, with 320 at each side. 1280x1024 counts
  // as a usual ratio and is left whole.
  const Case cases[] = {
      {1280, 1024, {1280, 1024, 0, 0, 1280, 1024, false}},
      {1920, 1080, {1920, 1080, 0, 0, 1920, 1080, false}},
      {1024, 1024, {1024, 1024, 0, 224, 1024, 576, true}},
      {2560, 1080, {2560, 1080, 320, 0, 1920, 1080, true}},
  };
  for (const Case& c : cases) {
    zyn::LetterboxViewport viewport{};
    zyn::UpdateLetterbox(&viewport, c.width, c.height);
    EXPECT_EQ(viewport.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(viewport.y, c.expected.y);
    EXPECT_EQ(viewport.width, c.expected.width);
    EXPECT_EQ(viewport.height, c.expected.height);
    EXPECT_EQ(viewport.letterboxed, c.expected.letterboxed);
  }
}

TEST_F(GameWindowTest, AspectSettingWinsOverTheWindowAndWindowedSizesLetterbox) {
  ASSERT_TRUE(zyn::CreateRenderDevice(zyn::DeviceParams{window_, 1024, 1024, 60, false, false, 0, 0}));
  // The back end is square, so 1.7778 can only come from the setting.
  shell_.GetSettings().aspectRatio = zyn::kAspect16x9;
  EXPECT_NEAR(shell_.GetAspectRatio(), 1.7778f, 1e-4f);
  EXPECT_FALSE(zyn::GetWindowDevice().IsLetterboxEnabled());
  EXPECT_TRUE(shell_.IsWidescreen());

  zyn::GetWindowDevice().SetLetterboxEnabled(true);
  shell_.GetSettings().aspectRatio = 0;
  platform::SetWindowClientRect(window_, platform::Rect{0, 0, 1024, 1024});
  // Called after the setting and the window size have both changed, so that it works from the new
  // values.
  shell_.ResetAspect();
  // 531 x 299 mm over 1920 x 1080 pixels: pixels are very nearly square.
  EXPECT_NEAR(shell_.GetPhysicalAspect(), 1.0f, 0.01f);
  // The aspect is that of the letterboxed 1024x576 picture and not of the square window. The
  // tolerance leaves room for pixels that are not perfectly square.
  EXPECT_NEAR(shell_.GetAspectRatio(), 16.0f / 9.0f, 0.02f);
  EXPECT_EQ(zyn::GetWindowDevice().GetViewport().y, 224);
}

}  // namespace
