/*
 * Turns the raw events of an inner device into events of logical buttons and axes, following
 * binding lists that start from built-in defaults and are then overridden by the saved settings. A
 * list ends at the first entry that names its own button or axis, so an unbound one refers to
 * itself. ReadEvents drains the inner device into source records, merges them into button outputs,
 * steps the virtual sticks from those outputs and then merges the axes; each stage needs the one
 * before it. Source records hold a current and a previous value, and their difference is what
 * counts as a change.
 */
#include "game/shell/input/InputRemapDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log/Log.h"
#include "engine/core/math/Scalar.h"
#include "platform/processor/PortableMath.h"
#include "engine/file/LocalizedText.h"
#include "game/shell/input/InputClock.h"

namespace zyn {
namespace {

// A stickModeValue_ above this picks the direct mode of StepStick; exactly 2 still gives the eased
// mode.
constexpr float kDirectModeThreshold = 2.0f;
// Deflection added per 1/30 s: from rest to full takes 1 / 0.09, about 11.1 steps or 0.37 s.
constexpr float kDirectStep = 0.09f;
// Speed change per 1/30 s: from 1.0 down to kWalkSpeed is 0.65 / 0.0534375, about 12.2 steps or
// 0.41 s.
constexpr float kSpeedStep = 0.0534375f;
constexpr float kWalkSpeed = 0.35f;
// Fraction of a turn per 1/30 s, about 3.5 degrees. The maximum is twice this, and kTurnRateStep
// reaches it from here in five steps.
constexpr float kBaseTurnRate = 0.00964375f;
constexpr float kMaxTurnRate = 0.0192875f;
constexpr float kTurnRateStep = kBaseTurnRate * 0.2f;
constexpr float kFastTurn = 0.15f;           // remaining turn that keeps the rate rising
// Counted in reads of the device, not in time.
constexpr uint32_t kReleaseFramesToReset = 5;
constexpr int kHelpKeyButton = 26;
constexpr int kHelpKeySource = 187;          // F1

struct DefaultBinding {
  int logical;
  int source;
};

// Keyboard defaults (combination numbers: key index + 128).
constexpr DefaultBinding kKeyboardDefaults[] = {
    {16, 333}, {17, 331}, {18, 336}, {19, 328}, {16, 160}, {17, 158}, {18, 159}, {19, 145}, {20, 157},
    {1, 146},  {0, 161},  {2, 170},  {3, 185},  {6, 144},  {7, 185},  {8, 174},  {9, 172},  {10, 129},
    {11, 143}, {23, 147}, {24, 148}, {25, 149}, {26, 187}, {12, 130}, {13, 131}, {14, 132}, {15, 133},
    {32, 156}, {33, 185}, {34, 129}, {35, 142}, {36, 143}, {37, 328}, {38, 336}, {39, 331}, {40, 333},
    {41, 130}, {42, 131}, {42, 132}, {44, 133}, {45, 134}, {46, 135}, {47, 136}, {48, 137}, {49, 138},
    {50, 139}, {51, 187}, {52, 188}, {53, 189}, {54, 190}, {55, 191}, {56, 192}, {57, 329}, {58, 337},
    {59, 284},
};

// Mouse defaults (mouse button + 96).
constexpr DefaultBinding kMouseDefaults[] = {{5, 97}, {4, 98}, {7, 100}, {21, 103}, {22, 104}};

struct PadDefaults {
  const char* names[2];
  int buttons[12];  // pad button for logical 0..11, -1 none
  int axes[4];      // pad axis for logical axes 0..3
  int invertedAxis; // logical axis inverted, -1 none
};

constexpr PadDefaults kPadDefaults[] = {
    {{"ff0c06a3-0000-0000-0000-504944564944", nullptr}, {1, 0, 3, 2, 6, 7, 4, 5, 8, 9, 11, 10}, {0, 1, 2, 3}, -1},
    {{"010906a3-0000-0000-0000-504944564944", nullptr}, {1, 0, 3, 2, 6, 7, 4, 5, 8, 9, 11, 10}, {0, 1, 3, 2}, -1},
    {{"88660925-0000-0000-0000-504944564944", "00010e8f-0000-0000-0000-504944564944"},
     {0, 3, 1, 2, 6, 7, 4, 5, 10, 11, 8, 9}, {0, 1, 3, 2}, -1},
    {{"06676666-0000-0000-0000-504944564944", nullptr}, {0, 3, 1, 2, 6, 7, 4, 5, 10, 11, 8, 9}, {0, 1, 2, 3}, -1},
    {{"Xbox 360 Controller", nullptr}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 1, 2, 3}, -1},
    {{"028e045e-0000-0000-0000-504944564944", nullptr}, {3, 2, 1, 0, 4, 5, -1, 8, -1, 9, 7, 6}, {0, 1, 3, 4}, 3},
};

// Target angle (fraction of a turn) by direction bits: left 1, right 2, up 4, down 8.
float TargetAngle(int bits) {
  switch (bits) {
    case 1: return 0.5f;
    case 2: return 0.0f;
    case 4: return 0.25f;
    case 5: return 0.375f;
    case 6: return 0.125f;
    case 8: return 0.75f;
    case 9: return 0.625f;
    case 10: return 0.875f;
    default: return 0.0f;
  }
}

// A decimal number below `limit`; false for anything else (signs, letters, empty, too large).
bool ParseIndex(std::string_view text, uint32_t limit, uint32_t* out) {
  // At most nine digits keep the value below 1,000,000,000, so it cannot overflow 32 bits before
  // the limit is tested.
  if (text.empty() || text.size() > 9) return false;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + uint32_t(c - '0');
  }
  if (value >= limit) return false;
  *out = value;
  return true;
}

// The comma-separated entries of a value that parse as indexes below `limit`; the others
// are logged and skipped.
std::vector<uint32_t> ParseList(const std::string& text, uint32_t limit, const std::string& valueName) {
  std::vector<uint32_t> out;
  if (text.empty()) return out;
  size_t start = 0;
  // The start may equal the size, so a trailing comma yields one last empty entry: "5,x,7," gives
  // 5 and 7 and logs both "x" and the empty entry.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view entry = std::string_view(text).substr(start, end - start);
    uint32_t value;
    if (ParseIndex(entry, limit, &value)) {
      out.push_back(value);
    } else {
      Log("Controls: ignored entry \"%.*s\" of value %s", int(entry.size()), entry.data(), valueName.c_str());
    }
    start = end + 1;
  }
  return out;
}

std::string JoinList(const std::vector<uint32_t>& values) {
  std::string text;
  for (uint32_t v : values) {
    if (!text.empty()) text += ',';
    text += std::to_string(v);
  }
  return text;
}

}  // namespace

// Keeps inner and settings without owning them, so both must outlive their use here. Null settings
// leave just the defaults in force. The button and axis counts are asked for once and size the
// tables, so an inner device must not grow its numbering later.
InputRemapDevice::InputRemapDevice(InputDevice* inner, platform::SettingsFile* settings)
    : buttonCount_(uint32_t(inner->GetButtonCount())),
      axisCount_(uint32_t(inner->GetAxisCount())),
      buttonSources_(new SourceRecord[buttonCount_]()),
      axisSources_(new SourceRecord[axisCount_]()),
      buttonOutputs_(new SourceRecord[buttonCount_]()),
      inner_(inner),
      buttonBindings_(new ButtonBinding[size_t(buttonCount_) * kBindingsPerButton]()),
      axisBindings_(new uint32_t[size_t(axisCount_) * kSourcesPerAxis]()),
      inverted_(new uint8_t[axisCount_]()),
      settings_(settings) {
  ResetBindings();
  LoadBindings(kControlsKeyPath);
}

InputRemapDevice::~InputRemapDevice() {
  delete[] buttonSources_;
  delete[] axisSources_;
  delete[] buttonOutputs_;
  delete[] buttonBindings_;
  delete[] axisBindings_;
  delete[] inverted_;
}

// Points every entry at its own button or axis, which the readers take as the end of the list, so
// all lists become empty.
void InputRemapDevice::ResetBindings() {
  for (uint32_t b = 0; b < buttonCount_; ++b) {
    ButtonBinding* list = Bindings(int(b));
    for (int i = 0; i < kBindingsPerButton; ++i) list[i] = {uint16_t(b), 1, 0};
  }
  for (uint32_t a = 0; a < axisCount_; ++a) {
    uint32_t* list = AxisEntries(int(a));
    for (int i = 0; i < kSourcesPerAxis; ++i) list[i] = a;
    inverted_[a] = 0;
  }
  // Gives the stick slots back; otherwise each LoadBindings would take another one until
  // AddVirtualStick refused.
  stickCount_ = 0;
  RefreshLocalizedStrings();
}

// Copies the entries in front of the self-reference that ends the list, or all kBindingsPerButton
// of them when the list is full and has no end entry. An invalid button counts as unbound. The
// editing methods work from this copy.
int InputRemapDevice::GetBindings(int button, ButtonBinding out[kBindingsPerButton]) const {
  if (button < 0 || uint32_t(button) >= buttonCount_) return 0;
  const ButtonBinding* list = Bindings(button);
  int count = 0;
  while (count < kBindingsPerButton && list[count].source != button) {
    out[count] = list[count];
    ++count;
  }
  return count;
}

int InputRemapDevice::GetAxisSources(int axis, uint32_t out[kSourcesPerAxis]) const {
  if (axis < 0 || uint32_t(axis) >= axisCount_) return 0;
  const uint32_t* list = AxisEntries(axis);
  int count = 0;
  while (count < kSourcesPerAxis && list[count] != uint32_t(axis)) {
    out[count] = list[count];
    ++count;
  }
  return count;
}

// Refuses a source equal to the button, since that entry would read as the end of the list and
// hide whatever follows it. Duplicates, numbers out of range and full lists are refused as well,
// and the list stays as it was.
bool InputRemapDevice::AddBinding(int button, int source, bool pad) {
  if (button < 0 || uint32_t(button) >= buttonCount_ || source < 0 || uint32_t(source) >= buttonCount_ ||
      source == button) {
    return false;
  }
  ButtonBinding current[kBindingsPerButton];
  const int count = GetBindings(button, current);
  for (int i = 0; i < count; ++i) {
    if (current[i].source == source) return false;
  }
  if (count == kBindingsPerButton) return false;
  ButtonBinding* list = Bindings(button);
  list[count] = {uint16_t(source), 0, uint8_t(pad ? 1 : 0)};
  // Puts the end entry back behind the new one. A list that has just become full has no room for
  // it and ends by its length.
  if (count + 1 < kBindingsPerButton) list[count + 1] = {uint16_t(button), 1, 0};
  RefreshLocalizedStrings();
  return true;
}

bool InputRemapDevice::RemoveBinding(int button, int source) {
  ButtonBinding current[kBindingsPerButton];
  const int count = GetBindings(button, current);
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i) {
    if (current[i].source == source) found = i;
  }
  if (found < 0) return false;
  ButtonBinding* list = Bindings(button);
  for (int i = found; i + 1 < count; ++i) list[i] = list[i + 1];
  list[count - 1] = {uint16_t(button), 1, 0};
  // ReadEvents changes an output only when the button or one of its sources moves, so a key held
  // while it is unbound could otherwise leave the button down.
  buttonOutputs_[button] = {};
  RefreshLocalizedStrings();
  return true;
}

void InputRemapDevice::RemoveBindingsWhere(int button, bool pad) {
  ButtonBinding current[kBindingsPerButton];
  const int count = GetBindings(button, current);
  // Walks the copy, because RemoveBinding shifts the live list while the loop runs.
  for (int i = 0; i < count; ++i) {
    if ((current[i].padBinding != 0) == pad) RemoveBinding(button, current[i].source);
  }
}

// The entry is an axis index, a stick source or a button pair. Its range is not checked here;
// ReadEvents passes over entries that point outside its tables.
bool InputRemapDevice::AddAxisSource(int axis, uint32_t entry) {
  if (axis < 0 || uint32_t(axis) >= axisCount_ || entry == uint32_t(axis)) return false;
  uint32_t current[kSourcesPerAxis];
  const int count = GetAxisSources(axis, current);
  for (int i = 0; i < count; ++i) {
    if (current[i] == entry) return false;
  }
  if (count == kSourcesPerAxis) return false;
  uint32_t* list = AxisEntries(axis);
  list[count] = entry;
  if (count + 1 < kSourcesPerAxis) list[count + 1] = uint32_t(axis);
  return true;
}

bool InputRemapDevice::RemoveAxisSource(int axis, uint32_t entry) {
  uint32_t current[kSourcesPerAxis];
  const int count = GetAxisSources(axis, current);
  int found = -1;
  for (int i = 0; i < count && found < 0; ++i) {
    if (current[i] == entry) found = i;
  }
  if (found < 0) return false;
  uint32_t* list = AxisEntries(axis);
  for (int i = found; i + 1 < count; ++i) list[i] = list[i + 1];
  list[count - 1] = uint32_t(axis);
  return true;
}

void InputRemapDevice::SetInverted(int axis, bool on) {
  if (axis >= 0 && uint32_t(axis) < axisCount_) inverted_[axis] = on ? 1 : 0;
}

bool InputRemapDevice::IsInverted(int axis) const {
  return axis >= 0 && uint32_t(axis) < axisCount_ && inverted_[axis] != 0;
}

// Takes the next free slot and binds it to both axes, with the slot number in the low bits of each
// entry. The five direction and walk arguments are logical buttons, so the stick follows whatever
// is bound to them.
bool InputRemapDevice::AddVirtualStick(int axisX, int axisY, int right, int left, int down, int up, int walk) {
  if (stickCount_ >= uint32_t(kMaxVirtualSticks)) return false;
  const uint32_t n = stickCount_++;
  VirtualStick& stick = sticks_[n];
  stick = {};
  stick.right = uint16_t(right);
  stick.left = uint16_t(left);
  stick.down = uint16_t(down);
  stick.up = uint16_t(up);
  stick.walk = uint16_t(walk);
  stick.speed = 1.0f;
  stick.turnRate = kBaseTurnRate;
  stick.snapNext = 1;
  AddAxisSource(axisX, kStickXSource | n);
  AddAxisSource(axisY, kStickYSource | n);
  return true;
}

void InputRemapDevice::ApplyPadDefaults() {
  const char* name = inner_->GetName();
  // Without a usable pad name no pad bindings are made at all.
  if (name == nullptr || std::strcmp(name, "Unknown") == 0) return;
  for (const PadDefaults& row : kPadDefaults) {
    const bool match = std::strcmp(name, row.names[0]) == 0 || (row.names[1] && std::strcmp(name, row.names[1]) == 0);
    if (!match) continue;
    for (int logical = 0; logical < 12; ++logical) {
      // Pad buttons start at 64 in the inner numbering and pad axes at 8, so a row whose first
      // button is 1 binds logical button 0 to source 65.
      if (row.buttons[logical] >= 0) AddBinding(logical, 64 + row.buttons[logical], true);
    }
    for (int axis = 0; axis < 4; ++axis) AddAxisSource(axis, uint32_t(8 + row.axes[axis]));
    if (row.invertedAxis >= 0) SetInverted(row.invertedAxis, true);
    return;
  }
  // A pad that is not in the table gets its named buttons among the first 16 under the same
  // logical numbers, and two axes.
  for (int n = 0; n < 16; ++n) {
    if (inner_->GetButtonName(64 + n)) AddBinding(n, 64 + n, true);
  }
  AddAxisSource(0, 8);
  AddAxisSource(1, 9);
}

// Adds to the lists without clearing them. Mouse entries go in first, then keyboard, then pad, so
// when a list fills up it is the later ones that are refused.
void InputRemapDevice::ApplyDefaults(bool mouse, bool keyboard, bool pad) {
  if (mouse) {
    for (const DefaultBinding& d : kMouseDefaults) AddBinding(d.logical, d.source, false);
  }
  if (keyboard) {
    AddVirtualStick(0, 1, 16, 17, 18, 19, 20);
    for (const DefaultBinding& d : kKeyboardDefaults) AddBinding(d.logical, d.source, false);
  }
  if (pad) ApplyPadDefaults();
}

// Pad bindings live in a subkey named after the pad, so pads with different names keep separate
// lists.
std::string InputRemapDevice::PadKeyPath(const char* keyPath) {
  const char* name = inner_->GetName();
  return std::string(keyPath) + "\\" + platform::SettingsFile::EscapeKeyName(name ? name : "Unknown");
}

// Rebuilds everything in three steps: built-in defaults, removal of the defaults for each button
// or axis the settings name, then the saved lists. A value with empty text therefore leaves its
// button unbound, which is how a binding the user removed stays removed after SaveBindings and a
// reload.
void InputRemapDevice::LoadBindings(const char* keyPath) {
  ResetBindings();
  ApplyDefaults(true, true, true);
  if (settings_ && settings_->KeyExists(keyPath)) {
    const std::string padKey = PadKeyPath(keyPath);
    const bool padKeyOpen = settings_->KeyExists(padKey);
    const std::vector<std::string> names = settings_->ValueNames(keyPath);
    const std::vector<std::string> padNames = padKeyOpen ? settings_->ValueNames(padKey) : std::vector<std::string>();
    uint32_t n;
    // The user's lists replace the defaults of the buttons and axes they name.
    for (const std::string& name : names) {
      // All named lists are cleared before any is filled, so two names for one number, such as "5"
      // and "05", merge their entries instead of the second wiping out the first.
      if (ParseIndex(name, buttonCount_, &n)) RemoveBindingsWhere(int(n), false);
    }
    for (const std::string& name : padNames) {
      if (name.size() > 1 && name[0] == 'A' && ParseIndex(std::string_view(name).substr(1), axisCount_, &n)) {
        uint32_t sources[kSourcesPerAxis];
        const int count = GetAxisSources(int(n), sources);
        for (int i = 0; i < count; ++i) {
          // Stick entries stay, because SaveBindings does not write them and the keyboard defaults
          // above have just created them.
          if (sources[i] < kStickXSource) RemoveAxisSource(int(n), sources[i]);
        }
      } else if (name == "Inverted") {
        // The value lists all inverted axes at once, so its mere presence drops the default
        // inversion, even when it is empty.
        for (uint32_t a = 0; a < axisCount_; ++a) inverted_[a] = 0;
      } else if (ParseIndex(name, buttonCount_, &n)) {
        RemoveBindingsWhere(int(n), true);
      }
    }
    std::string text;
    for (const std::string& name : names) {
      if (!ParseIndex(name, buttonCount_, &n) || !settings_->ReadString(keyPath, name, &text)) continue;
      for (uint32_t source : ParseList(text, buttonCount_, name)) AddBinding(int(n), int(source), false);
    }
    for (const std::string& name : padNames) {
      if (!settings_->ReadString(padKey, name, &text)) continue;
      if (name.size() > 1 && name[0] == 'A' && ParseIndex(std::string_view(name).substr(1), axisCount_, &n)) {
        for (uint32_t source : ParseList(text, axisCount_, name)) AddAxisSource(int(n), source);
      } else if (name == "Inverted") {
        for (uint32_t axis : ParseList(text, axisCount_, name)) inverted_[axis] = 1;
      } else if (ParseIndex(name, buttonCount_, &n)) {
        for (uint32_t source : ParseList(text, buttonCount_, name)) AddBinding(int(n), int(source), true);
      }
    }
  }
  ButtonBinding bound[kBindingsPerButton];
  // A help button left without any binding, even by a saved empty list, gets F1 back.
  if (uint32_t(kHelpKeyButton) < buttonCount_ && GetBindings(kHelpKeyButton, bound) == 0) {
    AddBinding(kHelpKeyButton, kHelpKeySource, false);
  }
}

// Writes every button and axis, also those with empty lists, since LoadBindings would otherwise
// bring their defaults back. Pad bindings go to the pad's own subkey, which is written only if the
// first write succeeds.
bool InputRemapDevice::SaveBindings(const char* keyPath) {
  if (settings_ == nullptr) return false;
  const std::string padKey = PadKeyPath(keyPath);
  std::vector<std::pair<std::string, std::string>> keyValues, padValues;
  for (uint32_t b = 0; b < buttonCount_; ++b) {
    ButtonBinding bound[kBindingsPerButton];
    const int count = GetBindings(int(b), bound);
    std::vector<uint32_t> plain, pad;
    for (int i = 0; i < count; ++i) (bound[i].padBinding ? pad : plain).push_back(bound[i].source);
    keyValues.emplace_back(std::to_string(b), JoinList(plain));
    padValues.emplace_back(std::to_string(b), JoinList(pad));
  }
  std::vector<uint32_t> inverted;
  for (uint32_t a = 0; a < axisCount_; ++a) {
    uint32_t sources[kSourcesPerAxis];
    const int count = GetAxisSources(int(a), sources);
    std::vector<uint32_t> plain;
    for (int i = 0; i < count; ++i) {
      if (sources[i] < kStickXSource) plain.push_back(sources[i]);
    }
    std::string name = "A";  // appended, not "A" + ...: g++ 12 at -O3 misreads that as an overlapping copy
    name += std::to_string(a);
    padValues.emplace_back(name, JoinList(plain));
    if (inverted_[a]) inverted.push_back(a);
  }
  padValues.emplace_back("Inverted", JoinList(inverted));
  return settings_->WriteStrings(keyPath, keyValues) && settings_->WriteStrings(padKey, padValues);
}

// Passes the options on to each inner axis bound to this one. Stick entries are left out because
// they name no inner axis.
void InputRemapDevice::SetStickOptions(int axis, bool deadZone, bool rescale) {
  uint32_t sources[kSourcesPerAxis];
  const int count = GetAxisSources(axis, sources);
  for (int i = 0; i < count; ++i) {
    if (sources[i] < kStickXSource) inner_->SetStickOptions(int(sources[i]), deadZone, rescale);
  }
}

bool InputRemapDevice::IsPadButton(int button) {
  if (button < 0 || uint32_t(button) >= buttonCount_) return false;
  if (inner_->IsPadButton(button)) return true;
  ButtonBinding bound[kBindingsPerButton];
  const int count = GetBindings(button, bound);
  for (int i = 0; i < count; ++i) {
    if (inner_->IsPadButton(bound[i].source)) return true;
  }
  return false;
}

const char* InputRemapDevice::GetButtonName(int button) {
  if (button < 0 || uint32_t(button) >= buttonCount_) return nullptr;
  ButtonBinding bound[kBindingsPerButton];
  const int count = GetBindings(button, bound);
  if (count == 0) return inner_->GetButtonName(button);
  // Names of pad sources are preferred over the others whatever their place in the list; the
  // second loop then takes the first source that has a name.
  for (int i = 0; i < count; ++i) {
    if (inner_->IsPadButton(bound[i].source)) {
      if (const char* name = inner_->GetButtonName(bound[i].source)) return name;
    }
  }
  for (int i = 0; i < count; ++i) {
    if (const char* name = inner_->GetButtonName(bound[i].source)) return name;
  }
  return nullptr;
}

// Reads the merged output, so the stick keys can be rebound like other buttons. An analog trigger
// counts as down from half its travel.
bool InputRemapDevice::IsDown(int button) const {
  return button >= 0 && uint32_t(button) < buttonCount_ && buttonOutputs_[button].current >= 0.5f;
}

// The frames argument is elapsed time in units of 1/30 s, which keeps the motion independent of
// the read rate. Direct mode ramps each axis on its own; the eased mode turns the keys into an
// angle and a speed, so diagonals are no longer than straight directions.
void InputRemapDevice::StepStick(VirtualStick& stick, float frames) {
  const bool right = IsDown(stick.right), left = IsDown(stick.left);
  const bool down = IsDown(stick.down), up = IsDown(stick.up);
  if (stickModeValue_ > kDirectModeThreshold) {
    auto axis = [frames](float& value, float& memory, bool positive, bool negative) {
      if (!positive && !negative) {
        value = 0.0f;
        memory = 0.0f;
      } else if (!negative) {
        // The memory holds the sign of the last direction, so a reversal starts from the centre:
        // at 0.9 to the right, pressing left instead gives 0 and then -0.09 after one step.
        if (memory < 0.0f) value = 0.0f;
        value = std::clamp(value + kDirectStep * frames, -1.0f, 1.0f);
        memory = 1.0f;
      } else {
        // Also taken when both keys are held, so left wins over right and up over down in this
        // mode.
        if (memory > 0.0f) value = 0.0f;
        value = std::clamp(value - kDirectStep * frames, -1.0f, 1.0f);
        memory = -1.0f;
      }
    };
    axis(stick.x, stick.xMemory, right, left);
    axis(stick.y, stick.yMemory, down, up);
    return;
  }
  if (!(right || left || down || up)) {
    ++stick.releaseFrames;
    stick.snapNext = 1;
    // A gap of up to five reads keeps the speed and turn rate, so a short release while walking
    // does not jump back to full speed.
    if (stick.releaseFrames > kReleaseFramesToReset) {
      stick.speed = 1.0f;
      stick.turnRate = kBaseTurnRate;
    }
    stick.x = stick.y = 0.0f;
    return;
  }
  stick.releaseFrames = 0;
  const float step = frames * kSpeedStep;
  if (IsDown(stick.walk)) {
    const bool firstFrame = buttonOutputs_[stick.walk].previous < 0.5f;
    // The lock flips once per press, on the read where the walk key goes down, and only while a
    // direction is held. Speed falls while the key is down in either case; after its release the
    // lock decides whether it stays low.
    if (firstFrame && !walkToggleDisabled_) stick.walkLock ^= 1;
    stick.speed = std::max(kWalkSpeed, stick.speed - step);
  } else if (walkToggleDisabled_ || !stick.walkLock) {
    stick.speed = std::min(1.0f, stick.speed + step);
  } else {
    stick.speed = std::max(kWalkSpeed, stick.speed - step);
  }
  int bits = 0;
  if (left && right) {
    // With opposite keys held, the one whose output changed later wins; equal times go to right
    // here and to down below.
    bits |= buttonOutputs_[stick.left].time > buttonOutputs_[stick.right].time ? 1 : 2;
  } else {
    bits |= left ? 1 : right ? 2 : 0;
  }
  if (up && down) {
    bits |= buttonOutputs_[stick.up].time > buttonOutputs_[stick.down].time ? 4 : 8;
  } else {
    bits |= up ? 4 : down ? 8 : 0;
  }
  const float target = TargetAngle(bits);
  // Opposite keys, the first press after a release and disabled easing all point the stick
  // straight at the target instead of turning it there.
  if ((left && right) || (up && down) || stick.snapNext || noAngleEasing_) {
    stick.angle = target;
    stick.snapNext = 0;
  } else {
    float remaining = target - stick.angle;
    // Takes the short way round: from 0.875 to 0.125 the difference is -0.75, which becomes +0.25.
    if (remaining > 0.5f) remaining -= 1.0f;
    if (remaining < -0.5f) remaining += 1.0f;
    const float change = frames * kTurnRateStep;
    // A far target speeds the turn up step by step, and within 0.15 of a turn it slows back to the
    // base rate.
    if (std::fabs(remaining) >= kFastTurn) {
      stick.turnRate = std::min(kMaxTurnRate, stick.turnRate + change);
    } else {
      stick.turnRate = std::max(kBaseTurnRate, stick.turnRate - change);
    }
    const float move = frames * stick.turnRate;
    // Landing on the target when the step would reach it prevents swinging past it and back.
    if (move >= std::fabs(remaining)) {
      stick.angle = target;
    } else {
      stick.angle += remaining > 0.0f ? move : -move;
      // Keeps the angle in 0..1, which the single correction of the difference above relies on.
      if (stick.angle < 0.0f) stick.angle += 1.0f;
      if (stick.angle >= 1.0f) stick.angle -= 1.0f;
    }
  }
  stick.x = zyn::Cos(stick.angle * kTwoPi) * stick.speed;
  // The sign makes up negative: up is angle 0.25 with sine 1, so y is -speed. Up and right
  // together (0.125) give about 0.71 and -0.71 at full speed.
  stick.y = -zyn::Sin(stick.angle * kTwoPi) * stick.speed;
}

// Reports every button on each read, but an axis only when it or one of its sources changed or
// force is set. The caller needs room for buttonCount_ + axisCount_ events, because whatever
// exceeds the capacity is dropped.
uint32_t InputRemapDevice::ReadEvents(InputEvent* events, uint32_t capacity, bool force) {
  InputEvent batch[kInputEventBatch];
  for (;;) {
    const uint32_t count = inner_->ReadEvents(batch, kInputEventBatch, force);
    for (uint32_t i = 0; i < count && i < kInputEventBatch; ++i) {
      const InputEvent& e = batch[i];
      if (e.kind == kInputEventButton && e.index < buttonCount_) {
        // Later events for the same index overwrite earlier ones, so the merging below sees just
        // the last value of this read.
        buttonSources_[e.index].current = e.value;
        buttonSources_[e.index].time = e.timestamp;
      } else if (e.kind == kInputEventAxis && e.index < axisCount_) {
        axisSources_[e.index].current = inverted_[e.index] ? -e.value : e.value;
        axisSources_[e.index].time = e.timestamp;
      }
    }
    if (count < kInputEventBatch) break;
  }

  const uint32_t stamp = inner_->GetTimestamp();
  uint32_t n = 0;
  for (uint32_t b = 0; b < buttonCount_; ++b) {
    const SourceRecord& own = buttonSources_[b];
    float value = own.current;
    uint32_t time = own.time;
    // The output is recomputed only when the button's own input or a bound source moved, or when
    // force is set; otherwise it keeps its value and time. A source going from 0 to 1 gives max(0,
    // 1) = 1 and passes on its own timestamp.
    bool changed = own.current != own.previous;
    ButtonBinding bound[kBindingsPerButton];
    const int count = GetBindings(int(b), bound);
    for (int i = 0; i < count; ++i) {
      const SourceRecord& source = buttonSources_[bound[i].source];
      if (source.current != source.previous || force) {
        value = std::max(value, source.current);
        time = source.time;
        changed = true;
      }
    }
    SourceRecord& out = buttonOutputs_[b];
    // previous always holds last read's value, so a key's first frame down can be told.
    out.previous = out.current;
    if (changed) {
      out.current = value;
      out.time = time;
    }
    if (n < capacity) events[n++] = {kInputEventButton, b, out.time, out.current};
  }

  // Converts the counter's microseconds to units of 1/30 s: a lap of 16,667 ticks gives about 0.5.
  const float frames = float(stickWatch_.Lap(InputCounterTicks())) / float(kInputCounterTicksPerSecond) * 30.0f;
  // Sticks are stepped after the button outputs, which IsDown reads, and before the axes, which
  // pick up their x and y.
  for (uint32_t s = 0; s < stickCount_; ++s) StepStick(sticks_[s], frames);

  for (uint32_t a = 0; a < axisCount_; ++a) {
    const SourceRecord& own = axisSources_[a];
    float smallest = own.current, largest = own.current;
    bool changed = own.current != own.previous || force;
    uint32_t time = own.time;
    // Each source takes part in the extremes even when it is still; only one that moved, or force,
    // causes an event and sets its time.
    auto candidate = [&](float value, bool moved, uint32_t when) {
      smallest = std::min(smallest, value);
      largest = std::max(largest, value);
      if (moved || force) {
        changed = true;
        time = when;
      }
    };
    uint32_t sources[kSourcesPerAxis];
    const int count = GetAxisSources(int(a), sources);
    for (int i = 0; i < count; ++i) {
      const uint32_t entry = sources[i];
      // Tested before the stick flags, because the pair's numbers fill bits 0 to 30 and could look
      // like one. The low 16 bits push the axis positive, the next 15 negative: flag | 17 << 16 |
      // 16 makes button 16 positive and 17 negative.
      if (entry & kButtonPairSource) {
        const uint32_t positive = entry & 0xFFFF, negative = (entry >> 16) & 0x7FFF;
        if (positive >= buttonCount_ || negative >= buttonCount_) continue;
        const SourceRecord& p = buttonSources_[positive];
        const SourceRecord& q = buttonSources_[negative];
        candidate(p.current, p.current != p.previous, p.time);
        candidate(-q.current, q.current != q.previous, q.time);
      } else if ((entry & kStickYSource) == kStickYSource || (entry & kStickXSource)) {
        const uint32_t stick = entry & 0x3FFF;
        if (stick >= stickCount_) continue;
        const VirtualStick& v = sticks_[stick];
        const bool isY = (entry & kStickYSource) == kStickYSource;
        const float value = isY ? v.y : v.x;
        candidate(value, value != (isY ? v.yMemory : v.xMemory), stamp);
      } else if (entry < axisCount_) {
        const SourceRecord& source = axisSources_[entry];
        candidate(source.current, source.current != source.previous, source.time);
      }
    }
    if (!changed) continue;
    // The strongest deflection wins: an own value of 0 with sources at -0.8 and 0.3 gives -0.8.
    // Equal opposites such as -1 and 1 give the positive one.
    float value = std::fabs(smallest) > std::fabs(largest) ? smallest : largest;
    if (inverted_[a]) value = -value;
    if (n < capacity) events[n++] = {kInputEventAxis, a, time, value};
  }

  // Done last, since both the button merging and the button pairs of the axes compare current with
  // previous.
  for (uint32_t b = 0; b < buttonCount_; ++b) buttonSources_[b].previous = buttonSources_[b].current;
  for (uint32_t a = 0; a < axisCount_; ++a) axisSources_[a].previous = axisSources_[a].current;
  // In the eased mode the memories keep this read's position so that the next read can tell
  // whether the stick moved. Direct mode uses the same fields for the held direction, which
  // StepStick sets itself.
  if (stickModeValue_ <= kDirectModeThreshold) {
    for (uint32_t s = 0; s < stickCount_; ++s) {
      sticks_[s].xMemory = sticks_[s].x;
      sticks_[s].yMemory = sticks_[s].y;
    }
  }
  return n;
}

}  // namespace zyn
