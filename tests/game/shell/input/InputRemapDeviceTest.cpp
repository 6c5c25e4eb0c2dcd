/*
 * Checks how InputRemapDevice turns the sources of an inner device into logical buttons and axes.
 * A scripted device queues source events, Make builds the remapper over it and a scratch settings
 * file, and Read advances the clock and picks one event out of the result. The tests cover binding
 * lists, defaults chosen by device name, user settings and saving, then the virtual stick driven
 * by the movement keys. Source numbers share one range, with pad buttons starting at 64 and
 * keyboard keys at 128.
 */
#include "game/shell/input/InputRemapDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/game/shell/input/InputTestSupport.h"

namespace {

using inputtest::ManualClock;
using inputtest::ScriptedInputDevice;

// A keyboard source is 128 plus the scan code, so Space (0x39, 57) is source 185 and W (0x11, 17)
// is 145. The tests below also use such sums directly, for example 172 for 128 + 0x2C.
constexpr int kSpace = 128 + 0x39;
constexpr int kW = 128 + 0x11, kA = 128 + 0x1E, kS = 128 + 0x1F, kD = 128 + 0x20;
constexpr int kLeftControl = 128 + 0x1D;
constexpr const char* kKey = zyn::kControlsKeyPath;

// The remapper is given raw pointers to inner and settings, so remap is declared after both and is
// destroyed before them.
class InputRemapDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name is part of the path, so tests do not read each other's bindings. A file
    // left by an earlier run is removed before SettingsFile is given the path.
    path = inputtest::ScratchPath(std::string("remap_") +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ini");
    std::remove(path.c_str());
    settings = std::make_unique<platform::SettingsFile>(path);
  }
  void TearDown() override { std::remove(path.c_str()); }
  // Call this after setting inner.name and writing any settings, because the bindings that result
  // depend on both. A second call replaces the remapper, so references from an earlier call are
  // then dangling.
  zyn::InputRemapDevice& Make() {
    remap = std::make_unique<zyn::InputRemapDevice>(&inner, settings.get());
    return *remap;
  }
  // One read; returns the value of one event (NaN when absent).
  float Read(uint32_t kind, uint32_t index, uint32_t milliseconds = 33) {
    // Time moves before the read, so stick easing and ramps see the given step. NaN stands for "no
    // event" because 0 is a real value, and since NaN equals nothing, an EXPECT_EQ on a missing
    // event fails. If several events match, the last one counts.
    clock.Advance(milliseconds);
    count = remap->ReadEvents(events, 512, false);
    float value = std::nanf("");
    for (uint32_t i = 0; i < count; ++i) {
      if (events[i].kind == kind && events[i].index == index) value = events[i].value;
    }
    return value;
  }
  float Button(int logical) { return Read(zyn::kInputEventButton, uint32_t(logical)); }
  std::vector<int> Sources(int button) {
    zyn::InputRemapDevice::ButtonBinding bound[zyn::kBindingsPerButton];
    const int n = remap->GetBindings(button, bound);
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(bound[i].source);
    return out;
  }

  ManualClock clock;
  ScriptedInputDevice inner{385, 20};
  std::string path;
  std::unique_ptr<platform::SettingsFile> settings;
  std::unique_ptr<zyn::InputRemapDevice> remap;
  zyn::InputEvent events[512];
  uint32_t count = 0;
};

TEST_F(InputRemapDeviceTest, BindingListsHoldFourInOrder) {
  inner.name = "Unknown";
  zyn::InputRemapDevice& r = Make();
  // Clears the defaults, so the count to four starts from an empty list.
  r.ResetBindings();
  EXPECT_TRUE(r.AddBinding(60, 200, false));
  EXPECT_FALSE(r.AddBinding(60, 200, false)) << "already bound";
  EXPECT_TRUE(r.AddBinding(60, 201, false));
  EXPECT_TRUE(r.AddBinding(60, 202, true));
  EXPECT_TRUE(r.AddBinding(60, 203, false));
  EXPECT_FALSE(r.AddBinding(60, 204, false)) << "a fifth source";
  EXPECT_FALSE(r.AddBinding(60, 60, false)) << "the button itself is the end marker";
  // Removal closes the gap and keeps the order: 200, 201, 202, 203 becomes 200, 202, 203.
  EXPECT_TRUE(r.RemoveBinding(60, 201));
  EXPECT_FALSE(r.RemoveBinding(60, 201));
  EXPECT_EQ(Sources(60), std::vector<int>({200, 202, 203}));
  EXPECT_EQ(Sources(61), std::vector<int>());
}

TEST_F(InputRemapDeviceTest, DefaultsAndOneKeyFeedingSeveralButtons) {
  inner.name = "Unknown";
  Make();
  EXPECT_EQ(Sources(3), std::vector<int>({kSpace}));
  EXPECT_EQ(Sources(16), std::vector<int>({333, 160}));
  EXPECT_EQ(Sources(42), std::vector<int>({131, 132}));
  EXPECT_EQ(Sources(5), std::vector<int>({97}));
  EXPECT_EQ(Sources(26), std::vector<int>({187}));
  EXPECT_EQ(Sources(0), std::vector<int>({161})) << "no pad defaults for Unknown";
  inner.Button(kSpace, 1.0f);
  clock.Advance(33);
  count = remap->ReadEvents(events, 512, false);
  // The events array holds the logical buttons in index order, so events[logical] can be looked up
  // directly in the lines below.
  EXPECT_EQ(count, 385u + 0u) << "one event per logical button; no axis changed";
  for (int logical : {3, 7, 33}) EXPECT_EQ(events[logical].value, 1.0f) << logical;
  EXPECT_EQ(events[4].value, 0.0f);
}

// The button takes the value of whichever source changed last; it is not an OR of its sources.
// With 200 and 201 both down, releasing 201 gives 0, and a read without changes keeps that 0. Only
// a new event from 200 sets the button to 1 again.
TEST_F(InputRemapDeviceTest, ReleasingOneSourceReleasesTheButtonUntilAnotherChanges) {
  inner.name = "Unknown";
  zyn::InputRemapDevice& r = Make();
  r.ResetBindings();
  r.AddBinding(40, 200, false);
  r.AddBinding(40, 201, false);
  inner.Button(200, 1.0f);
  EXPECT_EQ(Button(40), 1.0f);
  inner.Button(201, 1.0f);
  EXPECT_EQ(Button(40), 1.0f);
  inner.Button(201, 0.0f);
  EXPECT_EQ(Button(40), 0.0f) << "B let go although A is still held";
  EXPECT_EQ(Button(40), 0.0f);
  inner.Button(200, 0.0f);
  EXPECT_EQ(Button(40), 0.0f);
  inner.Button(200, 1.0f);
  EXPECT_EQ(Button(40), 1.0f);
}

TEST_F(InputRemapDeviceTest, PadDefaultsFollowThePadName) {
  struct Case {
    const char* name;
    int logical0, logical7, logical10;  // source pad buttons (-1: none)
    uint32_t axis3;
    bool axis3Inverted;
  } cases[] = {
      {"Xbox 360 Controller", 0, 7, 10, 8 + 3, false},
      {"ff0c06a3-0000-0000-0000-504944564944", 1, 5, 11, 8 + 3, false},
      {"00010e8f-0000-0000-0000-504944564944", 0, 5, 8, 8 + 2, false},
      {"028e045e-0000-0000-0000-504944564944", 3, 8, 7, 8 + 4, true},
  };
  for (const Case& c : cases) {
    inner.name = c.name;
    Make();
    zyn::InputRemapDevice::ButtonBinding bound[4];
    // Skips keyboard bindings, which may come earlier in the same list, and turns the source back
    // into a pad button number: source 71 gives 7.
    auto padSource = [&](int logical) {
      const int n = remap->GetBindings(logical, bound);
      for (int i = 0; i < n; ++i) {
        if (bound[i].padBinding) return bound[i].source - 64;
      }
      return -1;
    };
    EXPECT_EQ(padSource(0), c.logical0) << c.name;
    EXPECT_EQ(padSource(7), c.logical7) << c.name;
    EXPECT_EQ(padSource(10), c.logical10) << c.name;
    uint32_t axes[3];
    ASSERT_GE(remap->GetAxisSources(3, axes), 1) << c.name;
    EXPECT_EQ(axes[0], c.axis3) << c.name;
    EXPECT_EQ(remap->IsInverted(3), c.axis3Inverted) << c.name;
  }
}

// A pad whose name has no layout of its own gets button n on logical n, but only where the device
// gives that button a name. Buttons 2 and 9 are named here, so logical 1 keeps just its keyboard
// binding. Axis 1 likewise gets pad axis 1, source 8 + 1 = 9, as its second source.
TEST_F(InputRemapDeviceTest, OtherPadsBindTheirNamedButtons) {
  struct NamedPad : ScriptedInputDevice {
    NamedPad() : ScriptedInputDevice(385, 20) { name = "Some Pad"; }
    const char* GetButtonName(int button) override { return button == 64 + 2 || button == 64 + 9 ? "x" : nullptr; }
  } pad;
  // A null settings file is accepted and leaves the defaults in force.
  zyn::InputRemapDevice r(&pad, nullptr);
  zyn::InputRemapDevice::ButtonBinding bound[4];
  EXPECT_EQ(r.GetBindings(2, bound), 2);  // the keyboard's Left Shift, then pad button 2
  EXPECT_EQ(bound[1].source, 64 + 2);
  EXPECT_EQ(r.GetBindings(9, bound), 2);
  EXPECT_EQ(r.GetBindings(1, bound), 1);
  uint32_t axes[3];
  ASSERT_EQ(r.GetAxisSources(1, axes), 2);
  EXPECT_EQ(axes[1], 9u);
}

TEST_F(InputRemapDeviceTest, UserBindingsReplaceDefaultsAndBadEntriesAreRejected) {
  inner.name = "Xbox 360 Controller";
  // Keyboard and mouse lists sit in the common key, while pad lists sit in a subkey named after
  // the device. Each list replaces only the defaults of its own kind.
  const std::string padKey = std::string(kKey) + "\\" + platform::SettingsFile::EscapeKeyName(inner.name);
  settings->WriteString(kKey, "3", "");
  // Only 200 and 202 survive: -5 is negative, abc is no number, one entry is empty, 999 is past
  // the 385 buttons, and " 201" starts with a space. One bad entry does not discard the rest of
  // the list.
  settings->WriteString(kKey, "0", "-5,abc,200,,999, 201,202");
  // The next three names are not button indexes either: x is no number, and -1 and 400 lie outside
  // 0 to 384.
  settings->WriteString(kKey, "x", "200");
  settings->WriteString(kKey, "-1", "200");
  settings->WriteString(kKey, "400", "200");
  settings->WriteString(padKey, "1", "70");
  settings->WriteString(padKey, "A0", "12,-3");
  settings->WriteString(padKey, "Inverted", "1,25");
  Make();
  EXPECT_EQ(Sources(3), std::vector<int>({64 + 3})) << "an empty value removes the keyboard default";
  // Defaults that remain come first and user entries are appended. The keyboard default 161 is
  // gone, pad source 64 stays, then 200 and 202 follow.
  EXPECT_EQ(Sources(0), std::vector<int>({64, 200, 202})) << "pad default kept; bad entries skipped";
  EXPECT_EQ(Sources(1), std::vector<int>({146, 70})) << "pad list replaced, keyboard kept";
  uint32_t axes[3];
  ASSERT_EQ(remap->GetAxisSources(0, axes), 2);
  EXPECT_EQ(axes[0], zyn::kStickXSource | 0u) << "the virtual stick stays";
  EXPECT_EQ(axes[1], 12u);
  EXPECT_TRUE(remap->IsInverted(1));
  EXPECT_FALSE(remap->IsInverted(3));
  EXPECT_EQ(Sources(26), std::vector<int>({187}));
}

// An empty value removes the default of button 3 in the test above, but button 26 gets its key
// back: 187 is 128 + 0x3B, the F1 scan code. The help button therefore cannot be left unbound
// through the settings.
TEST_F(InputRemapDeviceTest, HelpKeyFallsBackToF1) {
  inner.name = "Unknown";
  settings->WriteString(kKey, "26", "");
  Make();
  EXPECT_EQ(Sources(26), std::vector<int>({187}));
}

TEST_F(InputRemapDeviceTest, DeviceNameIsOneEscapedKeyComponent) {
  // The backslashes would split the name into several key components if it were used unescaped.
  inner.name = "..\\..\\Evil]Pad";
  zyn::InputRemapDevice& r = Make();
  // The last argument marks a pad binding, which is why the entry is looked up under the device's
  // subkey and not under the common key.
  r.AddBinding(61, 70, true);
  ASSERT_TRUE(r.SaveBindings(kKey));
  const std::string escaped = std::string(kKey) + "\\" + platform::SettingsFile::EscapeKeyName(inner.name);
  EXPECT_EQ(escaped.find("\\..\\"), std::string::npos);
  EXPECT_TRUE(settings->KeyExists(escaped));
  std::string text;
  ASSERT_TRUE(settings->ReadString(escaped, "61", &text));
  EXPECT_EQ(text, "70");
}

TEST_F(InputRemapDeviceTest, SavedBindingsLoadBack) {
  inner.name = "Xbox 360 Controller";
  zyn::InputRemapDevice& r = Make();
  // Button 3 starts with 185 and 67. After these edits it holds 67, 172 and 75, which are saved as
  // two lists: 172 in the common key, and 67 and 75 in the pad's key.
  r.RemoveBinding(3, kSpace);
  r.AddBinding(3, 128 + 0x2C, false);
  r.AddBinding(3, 64 + 11, true);
  r.RemoveAxisSource(2, 8 + 2);
  r.AddAxisSource(2, 8 + 5);
  r.SetInverted(2, true);
  ASSERT_TRUE(r.SaveBindings(kKey));
  std::string text;
  ASSERT_TRUE(settings->ReadString(kKey, "3", &text));
  EXPECT_EQ(text, "172");
  // A second SettingsFile on the same path shows that SaveBindings reached the disk and not just
  // the first object's memory.
  platform::SettingsFile reread(path);
  zyn::InputRemapDevice loaded(&inner, &reread);
  // From here r is dangling; only loaded may be used.
  remap.reset();
  zyn::InputRemapDevice::ButtonBinding bound[4];
  ASSERT_EQ(loaded.GetBindings(3, bound), 3);
  EXPECT_EQ(bound[0].source, 172) << "keyboard and mouse lists first, then the pad's";
  EXPECT_EQ(bound[1].source, 64 + 3);
  EXPECT_EQ(bound[2].source, 64 + 11);
  uint32_t axes[3];
  ASSERT_EQ(loaded.GetAxisSources(2, axes), 1);
  EXPECT_EQ(axes[0], 8u + 5u);
  EXPECT_TRUE(loaded.IsInverted(2));
}

TEST_F(InputRemapDeviceTest, ButtonNamesPreferPadSources) {
  struct Named : ScriptedInputDevice {
    Named() : ScriptedInputDevice(385, 20) { name = "Unknown"; }
    const char* GetButtonName(int button) override {
      if (button == 200) return "KEY";
      if (button == 70) return "PAD";
      return nullptr;
    }
    bool IsPadButton(int button) override { return button >= 64 && button < 96; }
  } named;
  zyn::InputRemapDevice r(&named, nullptr);
  r.ResetBindings();
  // Source 199 has no name, so the search moves on to 200. Once pad source 70 is bound, its name
  // wins although it was added last.
  r.AddBinding(50, 199, false);
  r.AddBinding(50, 200, false);
  EXPECT_STREQ(r.GetButtonName(50), "KEY") << "the first named source";
  r.AddBinding(50, 70, true);
  EXPECT_STREQ(r.GetButtonName(50), "PAD");
  EXPECT_TRUE(r.IsPadButton(50));
  EXPECT_FALSE(r.IsPadButton(51));
}

TEST_F(InputRemapDeviceTest, ButtonPairAxisAndInversion) {
  inner.name = "Unknown";
  zyn::InputRemapDevice& r = Make();
  r.ResetBindings();
  // In a button pair the first button pushes towards +1 and the second towards -1, so 201 alone
  // gives -1.
  r.AddAxisSource(5, zyn::MakeButtonPairSource(200, 201));
  inner.Button(201, 1.0f);
  EXPECT_EQ(Read(zyn::kInputEventAxis, 5), -1.0f);
  EXPECT_TRUE(std::isnan(Read(zyn::kInputEventAxis, 5))) << "no event while nothing changes";
  r.SetInverted(5, true);
  inner.Button(200, 1.0f);
  inner.Button(201, 0.0f);
  // The pair went from -1 to +1 and the inversion turns that into -1. An event arrives even though
  // the reported value is the same as last time.
  EXPECT_EQ(Read(zyn::kInputEventAxis, 5), -1.0f);
  r.SetInverted(5, false);
  inner.Axis(12, 0.25f);
  // With both buttons up the pair gives 0, so the 0.25 of axis 12 is the larger candidate.
  // Magnitude decides and the sign is kept, which is why -0.75 wins below.
  inner.Button(200, 0.0f);
  r.AddAxisSource(5, 12);
  EXPECT_EQ(Read(zyn::kInputEventAxis, 5), 0.25f);
  inner.Axis(12, -0.75f);
  EXPECT_EQ(Read(zyn::kInputEventAxis, 5), -0.75f) << "the candidate of larger magnitude";
}

class VirtualStickTest : public InputRemapDeviceTest {
 protected:
  void SetUp() override {
    InputRemapDeviceTest::SetUp();
    inner.name = "Unknown";
    Make();
    // One read with no key down puts the stick in its released state, so the first direction a
    // test presses snaps instead of easing.
    Read(zyn::kInputEventAxis, 0);
  }
  const zyn::InputRemapDevice::VirtualStick& Stick() { return remap->GetVirtualStick(0); }
};

// Angles are fractions of a turn, counted from right through up: D is 0, W is 0.25, and both
// together 0.125, or 45 degrees. Up is negative y, hence the minus sign before the sine. At full
// speed W and D give x = 0.7071 and y = -0.7071.
TEST_F(VirtualStickTest, DiagonalKeysGiveTheirAngle) {
  struct Case {
    std::vector<int> keys;
    float angle;
  } cases[] = {
      {{kW}, 0.25f}, {{kD}, 0.0f}, {{kA}, 0.5f}, {{kS}, 0.75f},
      {{kW, kD}, 0.125f}, {{kW, kA}, 0.375f}, {{kS, kA}, 0.625f}, {{kS, kD}, 0.875f},
  };
  for (const Case& c : cases) {
    for (int key : c.keys) inner.Button(uint32_t(key), 1.0f);
    Read(zyn::kInputEventAxis, 0);
    EXPECT_FLOAT_EQ(Stick().angle, c.angle) << "the first frame after a release snaps";
    EXPECT_NEAR(Stick().x, std::cos(c.angle * 6.2831853f) * Stick().speed, 1e-5f);
    EXPECT_NEAR(Stick().y, -std::sin(c.angle * 6.2831853f) * Stick().speed, 1e-5f);
    // The frame with every key up is needed: without it the next case would ease from this angle
    // and miss its exact value.
    for (int key : c.keys) inner.Button(uint32_t(key), 0.0f);
    Read(zyn::kInputEventAxis, 0);
  }
  inner.Button(kW, 1.0f);
  inner.Button(kD, 1.0f);
  EXPECT_NEAR(Read(zyn::kInputEventAxis, 0), 0.70710677f, 1e-5f);
  EXPECT_NEAR(Stick().y, -0.70710677f, 1e-5f);
  EXPECT_TRUE(std::isnan(Read(zyn::kInputEventAxis, 0))) << "no event while the stick stays";
}

TEST_F(VirtualStickTest, AngleEasesTowardsANewDirection) {
  inner.Button(kD, 1.0f);
  Read(zyn::kInputEventAxis, 0);
  ASSERT_EQ(Stick().angle, 0.0f);
  // D and W change within one frame, so the stick never sees a released frame and turns gradually
  // from 0 towards 0.25.
  inner.Button(kD, 0.0f);
  inner.Button(kW, 1.0f);
  Read(zyn::kInputEventAxis, 0);
  EXPECT_GT(Stick().angle, 0.0f) << "turning from right to up eases";
  EXPECT_LT(Stick().angle, 0.25f);
  inner.Button(kW, 0.0f);
  Read(zyn::kInputEventAxis, 0);
  inner.Button(kW, 1.0f);
  Read(zyn::kInputEventAxis, 0);
  EXPECT_EQ(Stick().angle, 0.25f) << "the first frame after a release snaps";
  inner.Button(kA, 1.0f);
  Read(zyn::kInputEventAxis, 0);
  EXPECT_GT(Stick().angle, 0.25f);
  EXPECT_LT(Stick().angle, 0.375f) << "eases towards up-left";
  // Thirty frames of 33 ms, about a second, are enough for the easing to reach its target.
  for (int i = 0; i < 30; ++i) Read(zyn::kInputEventAxis, 0);
  EXPECT_FLOAT_EQ(Stick().angle, 0.375f);
  remap->SetAngleEasing(false);
  inner.Button(kA, 0.0f);
  Read(zyn::kInputEventAxis, 0);
  EXPECT_EQ(Stick().angle, 0.25f) << "without easing the angle jumps";
}

TEST_F(VirtualStickTest, WalkSlowsAndReleasingSixFramesRestoresSpeed) {
  inner.Button(kW, 1.0f);
  inner.Button(kLeftControl, 1.0f);
  // The speed needs time to fall to 0.35, so the test lets about a second pass before checking it.
  for (int i = 0; i < 30; ++i) Read(zyn::kInputEventAxis, 0);
  EXPECT_FLOAT_EQ(Stick().speed, 0.35f);
  EXPECT_EQ(Stick().walkLock, 1) << "the walk key toggles on its first frame";
  inner.Button(kLeftControl, 0.0f);
  Read(zyn::kInputEventAxis, 0);
  EXPECT_FLOAT_EQ(Stick().speed, 0.35f) << "walk lock keeps it slow";
  // The count of released frames starts here. The frame after the walk key went up does not count,
  // because W was still down.
  inner.Button(kW, 0.0f);
  for (int i = 0; i < 5; ++i) Read(zyn::kInputEventAxis, 0);
  EXPECT_FLOAT_EQ(Stick().speed, 0.35f) << "five released frames";
  Read(zyn::kInputEventAxis, 0);
  EXPECT_FLOAT_EQ(Stick().speed, 1.0f) << "the sixth";
  EXPECT_EQ(Stick().x, 0.0f);
}

// The ramp is linear at 0.0027 per millisecond: 333 ms gives 0.8991, and another 333 ms would pass
// 1 and is clamped. Reversing drops the old value first, so 100 ms the other way gives -0.27 and
// not 0.73. Releasing the key returns the axis to 0 in one frame.
TEST_F(VirtualStickTest, DirectModeRampsEachAxis) {
  remap->SetStickModeValue(3.0f);
  inner.Button(kD, 1.0f);
  Read(zyn::kInputEventAxis, 0, 333);  // ten frames
  EXPECT_NEAR(Stick().x, 0.8991f, 1e-3f);
  Read(zyn::kInputEventAxis, 0, 333);
  EXPECT_EQ(Stick().x, 1.0f);
  inner.Button(kD, 0.0f);
  inner.Button(kA, 1.0f);
  Read(zyn::kInputEventAxis, 0, 100);
  EXPECT_NEAR(Stick().x, -0.27f, 1e-3f) << "restarts from 0 the other way";
  inner.Button(kA, 0.0f);
  Read(zyn::kInputEventAxis, 0);
  EXPECT_EQ(Stick().x, 0.0f);
}

}  // namespace
