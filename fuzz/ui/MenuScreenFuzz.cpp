// A menu screen driven by its panel's answers: the generic screen enters over a movie whose
// "GetNumNavItems", item accessibility and positions and back-button id come from the input,
// then takes direction presses and repeats, selects, mouse presses, roll-overs and roll-outs on
// any target and item, toggles of its navigation switches, exits and re-entries, in the order
// the input gives. No crash, no hang, no access outside the screen's arrays may follow.
//
// Input: byte 0 the item count answer (see CountAnswer), byte 1 the back-button id (0xFF: no
// number), byte 2 how many items are described (at most 120), then three bytes {flags, x, y}
// for each: flag bit 0 inaccessible, bit 1 no x number, bit 2 a non-boolean accessibility
// answer; x and y signed. The rest are operations of two bytes {op, argument}.
//   cmake --build build/fuzz --target fuzz_menu_screen
//   build/fuzz/fuzz/fuzz_menu_screen -max_total_time=180 -timeout=10 -detect_leaks=0
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource/DTPDataSection.h"
#include "game/ui/MenuLayer.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/menus/MenuStateHost.h"
#include "game/ui/menus/UiMenuStateGeneric.h"
#include "game/ui/menus/UiMenuStateManagerImpl.h"
#include "tools/packer/flash/FlashMovieWriter.h"
#include "tools/packer/flash/ScaleformRecordWriter.h"

namespace {

constexpr uint32_t kDataId = 4100;
constexpr uint32_t kDesignDataType = 7;
constexpr int32_t kScreen = 9;  // the controls options: movie 64, "controls_mc"
constexpr const char* kPanel = "_root.controls_mc.";
constexpr size_t kMaxItemsDescribed = 120;
constexpr size_t kItemsAt = 3;
constexpr uint64_t kStepMs = 120;
constexpr const char* kTargets[] = {"NavButton", "MenuLabel", "ListboxItem", "ok_cancel", "Tab", "", "ButtonGrid"};
constexpr int32_t kCodes[] = {273, 274, 277, 278, 281, 282, 285, 286, 289, 83};

// The count answer of byte 0: small counts, the array's bound and beyond, negatives, a
// fraction, no number and non-finite values.
flashkit::Value CountAnswer(uint8_t byte) {
  switch (byte >> 5) {
    case 0: case 1: case 2: return flashkit::Value(static_cast<double>(byte & 0x3F));
    case 3: return flashkit::Value(100.0 + (byte & 0x1F));
    case 4: return flashkit::Value(-static_cast<double>(byte & 0x1F) - 0.5);
    case 5: return flashkit::Value(std::numeric_limits<double>::quiet_NaN());
    case 6: return flashkit::Value(std::numeric_limits<double>::infinity());
    default: return flashkit::Value("many");
  }
}

// The items byte 2 describes, as far as the input holds them.
size_t DescribedItems(const uint8_t* data, size_t size) {
  if (size < kItemsAt) return 0;
  size_t items = data[2] % (kMaxItemsDescribed + 1);
  while (items > 0 && kItemsAt + items * 3 > size) --items;
  return items;
}

// The movie the screen loads: its panel answers whatever the input set.
class FuzzMovies {
 public:
  FuzzMovies() {
    zyn::SetResolveSection(kDesignDataType, &designData_);
    packer::FlashMovieHeader header;
    const std::vector<uint8_t> data =
        packer::WriteScaleformMovieData(packer::WriteFlashMovie(header, "clip _root\nclip _root.controls_mc\n"), {});
    bool existed = false;
    designData_.AllocateTyped(kDataId, static_cast<uint8_t>(zyn::ScaleformManager::kMovieResourceType), 0,
                              static_cast<uint32_t>(data.size()), &existed);
    std::memcpy(designData_.GetData(static_cast<zyn::ResolveHandle>(kDataId)), data.data(), data.size());
    designData_.Construct(static_cast<zyn::ResolveHandle>(kDataId), zyn::ResolveSectionRecord{});
    packer::ScaleformMovieSource source;
    source.name = "Menus\\fuzz";
    source.desc.dataId = kDataId;
    packer::ByteLayout layout;
    const uint32_t at = packer::AppendScaleformMovieDesc(layout, source);
    section_.reset(new uint8_t[layout.bytes.size()]);
    std::memcpy(section_.get(), layout.bytes.data(), layout.bytes.size());
    layout.FixUpPointers(section_.get());
    zyn::GetScaleformManager().AddRecordSection(section_.get(), static_cast<uint32_t>(layout.bytes.size()));
    zyn::GetScaleformManager().InitLoader();
    record_ = reinterpret_cast<const zyn::ScaleformMovieDesc*>(section_.get() + at);
  }
  const zyn::ScaleformMovieDesc* Record() const { return record_; }

 private:
  zyn::DTPDataSection designData_;
  std::unique_ptr<uint8_t[]> section_;
  const zyn::ScaleformMovieDesc* record_ = nullptr;
};

class FuzzHost final : public zyn::MenuStateHost {
 public:
  FuzzHost(const zyn::ScaleformMovieDesc* record, const uint8_t* data, size_t size)
      : record_(record), data_(data), size_(size) {}
  uint64_t NowMs() override { return now; }
  float FrameSeconds() override { return 1.0f / 30.0f; }
  bool IsInputDown(int32_t code) override { return code == held; }
  bool MenusMayTakeInput() override { return true; }
  void SetCursorCapture(bool) override {}
  bool HudKeepsPointer() override { return false; }
  void PlayMenuSound(uint32_t) override {}
  void StartMenuSound(uint32_t, zyn::SoundHandle*) override {}
  void StartResultsMusic(int32_t, zyn::SoundHandle*) override {}
  void StopSound(zyn::SoundHandle*, int32_t) override {}
  zyn::IScaleformMovieInstance* LoadMenuMovie(int32_t) override {
    zyn::IScaleformMovieInstance* movie = zyn::GetScaleformManager().CreateMovieInstance(record_, nullptr, nullptr, 0);
    if (movie != nullptr) Answer(static_cast<zyn::ScaleformMovieInstance*>(movie)->View());
    return movie;
  }
  zyn::IScaleformMovieInstance* FindOpenMenuMovie(int32_t) override { return nullptr; }
  // The movie's calls are not routed: the input's mouse events reach the screen as the menu
  // manager hands them on (Mouse).
  int32_t RouteMovieCall(zyn::IScaleformMovieInstance*, const char*, const flashkit::Value*, uint32_t,
                         zyn::MenuScreenOperations*) override {
    return -1;
  }
  const char* LocalizeString(const char* key) override { return key; }
  void SetHudElementVisible(uint32_t, int32_t, bool) override {}
  void SetPlayerHudVisible(uint32_t, bool) override {}

  uint64_t now = 10000;
  int32_t held = 0;

 private:
  void Answer(flashkit::MovieView* view) const {
    const std::string panel(kPanel);
    view->SetCallLogging(false);
    view->SetAnswer((panel + "GetNumNavItems").c_str(), CountAnswer(size_ > 0 ? data_[0] : 0));
    if (size_ > 1 && data_[1] != 0xFF)
      view->SetAnswer((panel + "GetPcBackButtonId").c_str(), flashkit::Value(static_cast<double>(data_[1] % 8)));
    for (size_t item = 0; item < DescribedItems(data_, size_); ++item) {
      const uint8_t* described = data_ + kItemsAt + item * 3;
      const uint8_t flags = described[0];
      const std::string index = std::to_string(item);
      const flashkit::Value x(static_cast<double>(static_cast<int8_t>(described[1])));
      const flashkit::Value y(static_cast<double>(static_cast<int8_t>(described[2])));
      view->SetAnswerFor((panel + "GetNavItemPosX").c_str(), index.c_str(), (flags & 2) != 0 ? flashkit::Value("x") : x);
      view->SetAnswerFor((panel + "GetNavItemPosY").c_str(), index.c_str(), y);
      const flashkit::Value accessible = (flags & 4) != 0 ? flashkit::Value(1.0) : flashkit::Value((flags & 1) == 0);
      view->SetAnswerFor((panel + "GetNavItemIsAccessible").c_str(), index.c_str(), accessible);
    }
  }

  const zyn::ScaleformMovieDesc* record_;
  const uint8_t* data_;
  size_t size_;
};

// The mouse event as the menu manager hands it to the current screen.
void Mouse(zyn::UiMenuStateBase& screen, uint8_t op, uint8_t argument) {
  const char* target = kTargets[argument % (sizeof(kTargets) / sizeof(kTargets[0]))];
  const int32_t item = static_cast<int8_t>(argument) / 8;
  const int32_t kind = (argument & 1) != 0 ? 7773 : 0;
  if (item != screen.SelectionIndex()) screen.UpdateSelectionForItem(item);
  if (!screen.IsItemEnabled(item)) return;
  switch (op % 3) {
    case 0: screen.OnMouseEvent(kind, item, target); break;
    case 1: screen.OnListboxHighlight(kind, item, target); break;
    default: screen.OnMouseRollOut(kind, item, target); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static FuzzMovies movies;
  FuzzHost host(movies.Record(), data, size);
  {
    zyn::UiMenuStateManagerImpl states(host);
    zyn::ScopedService<zyn::UiMenuStateManager> use(zyn::UiMenuStateManagerSlot(), states);
    states.CreateStates();
    states.PushState(kScreen, 0.0f);
    states.Update();
    zyn::UiMenuStateBase& screen = *states.GetState(kScreen);
    for (size_t at = kItemsAt + DescribedItems(data, size) * 3; at + 1 < size; at += 2) {
      const uint8_t op = data[at], argument = data[at + 1];
      host.now += kStepMs;
      switch (op % 6) {
        case 0:  // a code held for a frame, then let go
          host.held = kCodes[argument % (sizeof(kCodes) / sizeof(kCodes[0]))];
          states.Update();
          host.held = 0;
          states.Update();
          break;
        case 1: Mouse(screen, argument, static_cast<uint8_t>(argument * 37)); break;
        case 2: screen.navigationEnabled = !screen.navigationEnabled; break;
        case 3: screen.listOrientation = argument & 1; break;
        case 4:  // away and back: the movie lingers or goes
          states.PushState(argument % 2 == 0 ? 12 : 8, 0.0f);
          states.Update();
          for (int frame = 0; frame < argument % 24; ++frame) states.Update();
          states.PopState(argument % 3 == 0, 0.0f);
          states.Update();
          break;
        default: static_cast<zyn::UiMenuStateGeneric&>(screen).GetNumNavItems(); break;
      }
    }
    states.RequestExitAll();
    states.ExitAllStates();
    states.Update();
    zyn::GetScaleformManager().CloseAllMovies();
  }
  return 0;
}
