/*
 * Turns one editable copy of the graphics settings into lists, checks and sliders, and writes the
 * player's picks back into it. Most calls end in a refill: RefreshEditor rebuilds the display
 * list, and SelectDisplay then fixes the feature level that decides which later entries exist.
 * Filling is not read-only, because values the chosen display can't offer are lowered in the copy
 * on the way. FillResolutions feeds SelectResolution, which in turn fills the refresh rates. Open
 * editors are chained through next_, so a window move or adapter change can be pushed into each of
 * them.
 */
#include "game/shell/settings/PCConfigBase.h"

#include <algorithm>

#include "engine/core/text/SafeFormat.h"
#include "engine/render/DeviceManager.h"
#include "engine/render/dx11/PCDX11DeviceManager.h"
#include "game/shell/settings/RenderDeviceSettingsConversion.h"
#include "game/shell/window/WindowDevice.h"

namespace zyn {
namespace {
// Main thread only, as the dialogs and menu screens that own editors.
PCConfigBase* g_firstEditor = nullptr;

// The code compares these with >= and <, so it relies on a higher feature level having a larger
// number.
constexpr uint32_t kLevel9 = platform::d3d::kFeatureLevel9_1;
constexpr uint32_t kLevel10 = platform::d3d::kFeatureLevel10_0;
constexpr uint32_t kLevel11 = platform::d3d::kFeatureLevel11_0;

// Client area sizes, without the window frame; FillResolutions subtracts the frame before it
// compares and SelectResolution adds it again.
constexpr int32_t kWindowedSizes[][2] = {{800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}};
// Texture filter list index 1 to 6 and the value each stands for; index 0 is value 1.
constexpr int32_t kTextureFilters[] = {1, 2, 3, 4, 6, 10, 18};
// Texture quality list index 0 to 3 and the mip bias each stands for.
constexpr int32_t kTextureBiases[] = {2, 0, -1, -2};

// A reference to the shared list, not a copy: listedModes_ keeps pointers to modes inside it, so
// they hold only as long as those vectors are left alone.
const std::vector<platform::d3d::Adapter>& Adapters() { return platform::d3d::GetD3DSystem().adapters; }

// A value that is not in the table gives 0, so an unknown stored value shows as the first entry of
// its list.
int32_t IndexOf(const int32_t* values, size_t count, int32_t value) {
  for (size_t i = 0; i < count; ++i) {
    if (values[i] == value) return static_cast<int32_t>(i);
  }
  return 0;
}
}  // namespace

// Nothing is drawn yet: controls_ is still null here, so the owner calls SetControls and then
// RefreshEditor. Level 11 is a placeholder until SelectDisplay sets the real one. The text source
// is kept as a pointer and has to outlive the editor.
PCConfigBase::PCConfigBase(const GraphicsSettings& settings, bool displayForm, const PCConfigTextSource* texts)
    : settings_(settings), displayForm_(displayForm), texts_(texts), featureLevel_(kLevel11), next_(g_firstEditor) {
  g_firstEditor = this;
}

// Walks the links rather than the editors, so removing the head and removing one from the middle
// are the same assignment.
PCConfigBase::~PCConfigBase() {
  for (PCConfigBase** link = &g_firstEditor; *link != nullptr; link = &(*link)->next_) {
    if (*link == this) {
      *link = next_;
      break;
    }
  }
}

PCConfigBase* PCConfigBase::FirstEditor() { return g_firstEditor; }

// Without a text source each label is empty, and so are the format strings taken from here.
std::string PCConfigBase::Text(int32_t id) const {
  if (texts_ == nullptr) return "";
  return displayForm_ ? texts_->GetDisplayText(id) : texts_->GetText(id);
}

// Each entry's data is its position, so for these lists the index a control reports can be stored
// as the setting.
GraphicsChoices PCConfigBase::Items(std::initializer_list<int32_t> textIds) const {
  GraphicsChoices items;
  for (int32_t id : textIds) items.push_back(GraphicsChoice{Text(id), static_cast<int32_t>(items.size())});
  return items;
}

GraphicsOptionsView& PCConfigBase::Controls() {
  static GraphicsOptionsView drawsNothing;
  return controls_ != nullptr ? *controls_ : drawsNothing;
}

// Decides which pair of settings fields names the display: d3d11AdapterId with d3d11OutputId, or
// adapterId alone.
bool PCConfigBase::UsesD3D11() const { return IsDX11Available() && settings_.renderApi != kRenderApiD3D9; }

// The order matters: the display is selected first because the lists further down depend on
// featureLevel_. Modes that level lacks are lowered in settings_ itself, so GetSettings can return
// less than was put in.
void PCConfigBase::RefreshEditor() {
  selectedDisplay_ = 0;
  selectedResolution_ = 0;
  featureLevel_ = kLevel9;
  displays_.clear();

  const auto& adapters = Adapters();
  int32_t selected = 0;
  for (size_t a = 0; a < adapters.size(); ++a) {
    const int32_t adapter = static_cast<int32_t>(a);
    // Direct3D 11 lists one entry per output, Direct3D 9 one per adapter. An adapter with two
    // outputs thus gives displays 1 and 2 here but a single entry in the other branch. An adapter
    // without outputs adds nothing here.
    if (UsesD3D11()) {
      for (size_t o = 0; o < adapters[a].outputs.size(); ++o) {
        const int32_t output = static_cast<int32_t>(o);
        if (adapter == settings_.d3d11AdapterId && output == settings_.d3d11OutputId) {
          selected = static_cast<int32_t>(displays_.size());
        }
        displays_.push_back(DisplayEntry{SafeFormat(Text(19).c_str(), {output + 1, adapters[a].description}),
                                         adapters[a].outputs[o].monitor, adapter, output});
      }
    } else {
      // The entry stands for the whole adapter, so its first output supplies the monitor, or 0
      // when it has none. Output -1 marks the entry for FillResolutions.
      const platform::MonitorHandle monitor = adapters[a].outputs.empty() ? 0 : adapters[a].outputs[0].monitor;
      displays_.push_back(
          DisplayEntry{SafeFormat(Text(19).c_str(), {adapter + 1, adapters[a].description}), monitor, adapter, -1});
      selected = settings_.adapterId;
    }
  }
  // A saved adapter may no longer exist; the first display then takes its place and SelectDisplay
  // writes it into the settings.
  if (selected < 0 || static_cast<size_t>(selected) >= displays_.size()) selected = 0;
  GraphicsChoices displayItems;
  for (const DisplayEntry& entry : displays_) {
    displayItems.push_back(GraphicsChoice{entry.label, static_cast<int32_t>(displayItems.size())});
  }
  Controls().FillDisplay(Text(18), displayItems, selected);
  // Has to come before the feature level tests below. With no displays at all, index 0 is out of
  // range there and the level stays at 9.
  SelectDisplay(selected);

  Controls().SetFullscreenCheck(Text(21), settings_.fullscreen);
  Controls().EnableExclusiveCheck(settings_.fullscreen);
  Controls().EnableDisplayChoice(settings_.fullscreen);
  SetExclusiveFullscreen(settings_.exclusiveFullscreen);
  FillResolutions();
  Controls().SetExclusiveCheck(Text(20), settings_.exclusiveFullscreen);
  // Worked out again because FillResolutions may have put another size into settings_, and the
  // stereo test in SetStereo is given those settings.
  SetExclusiveFullscreen(settings_.exclusiveFullscreen);

  Controls().SetUpBrightnessSlider(Text(53), 0.7f, 1.7f, settings_.brightness, 0.05f);
  Controls().SetStereoCheck(Text(54), settings_.stereo);
  SetStereo(settings_.stereo);
  Controls().SetUpStereoDepthSlider(Text(55), 0.0f, 1.0f, settings_.stereoDepth, 0.05f);
  Controls().SetUpStereoStrengthSlider(Text(56), 0.0f, 1.0f, settings_.stereoStrength, 0.05f);

  // Entry 0 is the automatic choice. The order here, in aspectValues and in kValues of
  // SetAspectChoice must stay the same, since only the index travels between them.
  GraphicsChoices aspects = Items({13});
  for (const char* text : {"4:3", "5:4", "16:9", "16:10"}) {
    aspects.push_back(GraphicsChoice{text, static_cast<int32_t>(aspects.size())});
  }
  const int32_t aspectValues[] = {kAspectAutomatic, kAspect4x3, kAspect5x4, kAspect16x9, kAspect16x10};
  Controls().FillAspectRatio(Text(22), aspects, IndexOf(aspectValues, 5, settings_.aspectRatio));

  Controls().FillVSync(Text(40), Items({6, 41, 42}), settings_.vsyncMode);

  FillQualityCombo();
  FillHairList();
  FillTextureLists();

  QualitySettings& quality = settings_.quality;
  GraphicsChoices antiAliasing = Items({6, 16});
  // The two SSAA entries need level 11. Below it a stored mode of 2 or 3 becomes 1, so the
  // selection always has an entry; the shadow, SSAO and depth of field lists follow the same
  // pattern.
  if (featureLevel_ >= kLevel11) {
    antiAliasing.push_back(GraphicsChoice{"2x SSAA", 2});
    antiAliasing.push_back(GraphicsChoice{"4x SSAA", 3});
  } else if (quality.antiAliasingMode > 1) {
    quality.antiAliasingMode = 1;
  }
  Controls().FillAntiAliasing(Text(15), antiAliasing, quality.antiAliasingMode);

  GraphicsChoices shadows = Items({6, 9});
  if (featureLevel_ >= kLevel11) {
    shadows.push_back(GraphicsChoice{Text(11), 2});
  } else if (quality.shadowMode > 1) {
    quality.shadowMode = 1;
  }
  Controls().FillShadows(Text(30), shadows, quality.shadowMode);

  GraphicsChoices shadowResolutions = Items({7, 9});
  if (featureLevel_ >= kLevel10) shadowResolutions.push_back(GraphicsChoice{Text(10), 2});
  // Caps the value at the last listed entry: a stored 2 stays 2 at level 10 or above and becomes 1
  // at level 9.
  quality.shadowResolution = std::min(quality.shadowResolution, featureLevel_ >= kLevel10 ? 2 : 1);
  Controls().FillShadowResolution(Text(47), shadowResolutions, quality.shadowResolution);

  GraphicsChoices ssao = Items({6, 9});
  if (featureLevel_ >= kLevel11) {
    ssao.push_back(GraphicsChoice{Text(11), 2});
  } else if (quality.ssaoMode == 2) {
    quality.ssaoMode = 1;
  }
  Controls().FillSsao(Text(48), ssao, quality.ssaoMode);

  GraphicsChoices depthOfField = Items({6, 9});
  if (featureLevel_ >= kLevel11) {
    depthOfField.push_back(GraphicsChoice{Text(11), 2});
  } else if (quality.dofQuality > 1) {
    quality.dofQuality = 1;
  }
  Controls().FillDepthOfField(Text(49), depthOfField, quality.dofQuality);

  Controls().FillReflections(Text(50), Items({6, 9, 10}), quality.reflectionQuality);

  // Values 0 to 4 are list positions; anything else shows as entry 2, and the stored value is left
  // as it is.
  const int32_t lod = quality.lodScale;
  Controls().FillLevelOfDetail(Text(46), Items({7, 8, 9, 10, 11}), lod == 0 || lod == 1 || lod == 3 || lod == 4 ? lod : 2);

  Controls().SetPostProcessCheck(Text(23), quality.postProcess);
  Controls().SetMotionBlurCheck(Text(61), settings_.motionBlur);
  Controls().SetScreenEffectsCheck(Text(62), settings_.screenEffects);
  Controls().SetHighPrecisionCheck(Text(45), quality.highPrecisionTargets);
}

// Shows which preset the current values add up to. A preset the feature level doesn't list shows
// as custom, so the combo never names a level the player could not pick here.
void PCConfigBase::FillQualityCombo() {
  int32_t current = settings_.DetectQualityPreset();
  GraphicsChoices items{{Text(7), 0}, {Text(9), 1}};
  if (featureLevel_ >= kLevel10) {
    items.push_back(GraphicsChoice{Text(10), 2});
  } else if (current == 2) {
    current = kQualityCustom;
  }
  if (featureLevel_ >= kLevel11) {
    items.push_back(GraphicsChoice{Text(11), 3});
    items.push_back(GraphicsChoice{Text(12), 4});
  } else if (current == 3 || current == 4) {
    current = kQualityCustom;
  }
  items.push_back(GraphicsChoice{Text(14), kQualityCustom});
  // Position and data differ for the custom entry, so the match goes by data. At level 10 the list
  // holds 0, 1, 2 and custom, which puts custom at position 3, the number of a preset that isn't
  // listed.
  int32_t selected = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].data == current) selected = static_cast<int32_t>(i);
  }
  Controls().FillQualityLevel(Text(24), items, selected);
}

// The second entry exists only at level 11; SelectDisplay sets hairQuality to 0 before calling
// this on lower levels, so the selection fits the list.
void PCConfigBase::FillHairList() {
  GraphicsChoices items = Items({9});
  if (featureLevel_ >= kLevel11) items.push_back(GraphicsChoice{Text(60), 1});
  Controls().FillHairQuality(Text(59), items, settings_.quality.hairQuality == 1 ? 1 : 0);
}

// Stored values are translated to positions: a mip bias of -1 selects entry 2 of the qualities,
// and a filter value of 6 selects entry 4 of the filters.
void PCConfigBase::FillTextureLists() {
  Controls().FillTextureQuality(Text(31), Items({7, 9, 10, 11}), IndexOf(kTextureBiases, 4, settings_.quality.textureMipBias));
  Controls().FillTextureFilter(Text(33), Items({34, 35, 36, 37, 38, 39, 32}),
                    IndexOf(kTextureFilters, 7, settings_.quality.bestTextureFilter));
}

// Stores the display in the settings and derives the feature level from its adapter. Level 9 is
// the starting point and remains for Direct3D 9 or an index out of range.
void PCConfigBase::SelectDisplay(int32_t index) {
  featureLevel_ = kLevel9;
  if (index >= 0 && static_cast<size_t>(index) < displays_.size()) {
    selectedDisplay_ = index;
    const DisplayEntry& entry = displays_[index];
    const auto& adapters = Adapters();
    if (UsesD3D11()) {
      settings_.d3d11AdapterId = entry.adapter;
      settings_.d3d11OutputId = entry.output;
      featureLevel_ = adapters[entry.adapter].featureLevel;
      // The Direct3D 11 back end run at level 10 limits the choices to level 10, whatever the
      // adapter reports.
      if (settings_.renderApi == kRenderApiD3D11Level10) featureLevel_ = kLevel10;
    } else {
      settings_.adapterId = entry.adapter;
    }
  }
  // The values are cleared, not just hidden: going back to a level 11 display doesn't bring them
  // back.
  if (featureLevel_ < kLevel11) {
    settings_.quality.tessellation = false;
    settings_.quality.hairQuality = 0;
  }
  Controls().SetTessellationCheck(Text(51), settings_.quality.tessellation);
  Controls().EnableTessellationCheck(featureLevel_ >= kLevel11);
  FillHairList();
  Controls().EnableHairQualityChoice(featureLevel_ >= kLevel11);
  FillResolutions();
}

// Null in windowed mode, where listedModes_ is empty, and when the output lists no modes.
const platform::d3d::DisplayMode* PCConfigBase::SelectedMode() const {
  if (selectedResolution_ < 0 || static_cast<size_t>(selectedResolution_) >= listedModes_.size()) return nullptr;
  return listedModes_[selectedResolution_];
}

// Builds either display modes or window sizes, then passes the selection to SelectResolution,
// which writes it into the settings. A saved size that is not available is therefore replaced by
// the listed one.
void PCConfigBase::FillResolutions() {
  GraphicsChoices items;
  int32_t selected = 0;
  listedModes_.clear();
  windowedSizes_.clear();
  if (settings_.fullscreen) {
    const platform::d3d::Output* output = nullptr;
    const platform::Monitor* monitor = nullptr;
    if (static_cast<size_t>(selectedDisplay_) < displays_.size()) {
      const DisplayEntry& entry = displays_[selectedDisplay_];
      const auto& outputs = Adapters()[entry.adapter].outputs;
      const size_t o = entry.output < 0 ? 0 : static_cast<size_t>(entry.output);
      if (o < outputs.size()) output = &outputs[o];
      monitor = platform::FindMonitor(entry.monitor);
    }
    if (output != nullptr) {
      size_t count = output->modes.size();
      // Without exclusive mode the list ends at the first mode equal to the monitor's current
      // size. If no mode equals it, the full list stays.
      if (!settings_.IsExclusiveFullscreen() && monitor != nullptr) {
        for (size_t i = 0; i < output->modes.size(); ++i) {
          if (output->modes[i].width == monitor->bounds.Width() && output->modes[i].height == monitor->bounds.Height()) {
            count = i + 1;
            break;
          }
        }
      }
      for (size_t i = 0; i < count; ++i) {
        const platform::d3d::DisplayMode& mode = output->modes[i];
        const std::string text = mode.spansMonitors
                                     ? SafeFormat("%d x %d (%s)", {int{mode.width}, int{mode.height},
                                                                   mode.surroundGroup ? "Surround" : "Eyefinity"})
                                     : SafeFormat("%d x %d", {int{mode.width}, int{mode.height}});
        // Keeps the last mode that fits inside the saved size in both directions. With 1280 x 720,
        // 1920 x 1080 and 2560 x 1440 listed, a saved 1920 x 1200 selects index 1; if nothing
        // fits, index 0 stays.
        if (mode.width <= settings_.fullscreenWidth && mode.height <= settings_.fullscreenHeight) {
          selected = static_cast<int32_t>(i);
        }
        items.push_back(GraphicsChoice{text, static_cast<int32_t>(i)});
        listedModes_.push_back(&mode);
      }
    }
    Controls().FillResolution(Text(27), items, selected);
  } else {
    const platform::WindowFrame frame = platform::GetWindowFrame();
    const PlacementRect& rect = settings_.placement.normal;
    // The placement holds the outer rectangle. With a frame of 8 left, 8 right, 31 top and 8
    // bottom, an outer 1296 x 759 gives 1280 x 720, entry 2 of the fixed sizes.
    const int32_t clientWidth = rect.right - rect.left - frame.left - frame.right;
    const int32_t clientHeight = rect.bottom - rect.top - frame.top - frame.bottom;
    selected = -1;
    for (const auto& size : kWindowedSizes) {
      if (size[0] == clientWidth && size[1] == clientHeight) selected = static_cast<int32_t>(windowedSizes_.size());
      items.push_back(GraphicsChoice{SafeFormat("%d x %d", {size[0], size[1]}), static_cast<int32_t>(items.size())});
      windowedSizes_.push_back(WindowSize{size[0], size[1]});
    }
    // A size the player dragged gets its own entry after the four fixed ones, so selecting it
    // again keeps the window as it is.
    if (selected < 0) {
      selected = static_cast<int32_t>(windowedSizes_.size());
      items.push_back(GraphicsChoice{SafeFormat(Text(44).c_str(), {clientWidth, clientHeight}), selected});
      windowedSizes_.push_back(WindowSize{clientWidth, clientHeight});
    }
    // The maximized entry comes last and has no element in windowedSizes_. Its index equals that
    // vector's size, 4 or 5, which is how SelectResolution recognizes it.
    items.push_back(GraphicsChoice{Text(29), static_cast<int32_t>(items.size())});
    if (settings_.placement.showCommand == kShowMaximized) selected = static_cast<int32_t>(windowedSizes_.size());
    Controls().FillResolution(Text(43), items, selected);
  }
  SelectResolution(selected);
}

// Also runs from FillResolutions, so it must accept the current state without changing it. The
// windowed branch keeps the top left corner and moves the right and bottom edges; the maximized
// branch leaves the normal rectangle alone for a later restore.
void PCConfigBase::SelectResolution(int32_t index) {
  selectedResolution_ = index;
  if (settings_.fullscreen) {
    if (const platform::d3d::DisplayMode* mode = SelectedMode()) {
      settings_.fullscreenWidth = mode->width;
      settings_.fullscreenHeight = mode->height;
    }
  } else if (index >= 0 && static_cast<size_t>(index) < windowedSizes_.size()) {
    const platform::WindowFrame frame = platform::GetWindowFrame();
    PlacementRect& rect = settings_.placement.normal;
    rect.right = rect.left + windowedSizes_[index].width + frame.left + frame.right;
    rect.bottom = rect.top + windowedSizes_[index].height + frame.top + frame.bottom;
    settings_.placement.showCommand = kShow;
  } else if (static_cast<size_t>(index) == windowedSizes_.size()) {
    settings_.placement.showCommand = kShowMaximized;
  }

  GraphicsChoices rates;
  int32_t selected = 0;
  const platform::d3d::DisplayMode* mode = settings_.fullscreen ? SelectedMode() : nullptr;
  // Exclusive mode lists the rates of the chosen mode. Otherwise one entry shows the monitor's own
  // rate, or 60 when the monitor is not found or reports 0.
  if (settings_.IsExclusiveFullscreen() && mode != nullptr) {
    for (uint8_t rate : mode->refreshRates) {
      if (rate == settings_.fullscreenRefreshRate) selected = static_cast<int32_t>(rates.size());
      rates.push_back(GraphicsChoice{SafeFormat("%d Hz", {int{rate}}), static_cast<int32_t>(rates.size())});
    }
  } else {
    const platform::Monitor* monitor =
        static_cast<size_t>(selectedDisplay_) < displays_.size() ? platform::FindMonitor(displays_[selectedDisplay_].monitor) : nullptr;
    const int rate = monitor != nullptr && monitor->refreshRate != 0 ? monitor->refreshRate : 60;
    rates.push_back(GraphicsChoice{SafeFormat("%d Hz", {rate}), 0});
  }
  Controls().FillRefreshRate(Text(25), rates, selected);
}

// Ignored outside exclusive mode, where the single entry is information and not a choice.
void PCConfigBase::SelectRefreshRate(int32_t index) {
  const platform::d3d::DisplayMode* mode = settings_.fullscreen ? SelectedMode() : nullptr;
  if (!settings_.IsExclusiveFullscreen() || mode == nullptr) return;
  if (index >= 0 && static_cast<size_t>(index) < mode->refreshRates.size()) {
    settings_.fullscreenRefreshRate = mode->refreshRates[index];
  }
}

// The flag is stored first because the calls below read it. The exclusive wish is passed on
// unchanged, just to update the controls that depend on both.
void PCConfigBase::SetFullscreen(bool flag) {
  settings_.fullscreen = flag;
  Controls().EnableExclusiveCheck(flag);
  Controls().EnableDisplayChoice(flag);
  SetExclusiveFullscreen(settings_.exclusiveFullscreen);
  FillResolutions();
}

void PCConfigBase::SetExclusiveFullscreen(bool flag) {
  settings_.exclusiveFullscreen = flag;
  const bool exclusive = settings_.IsExclusiveFullscreen();
  Controls().EnableRefreshRateChoice(exclusive);
  // Outside exclusive mode the v-sync choice needs level 10 or above.
  Controls().EnableVSyncChoice(exclusive || featureLevel_ >= kLevel10);
  // Leaving exclusive mode switches stereo off in the settings, and returning to it does not
  // switch it on again.
  SetStereo(settings_.stereo && exclusive);
}

// The flag is stored before the device is asked, so the query describes the requested state, and
// is taken back when stereo is not available. The sliders follow the final value.
void PCConfigBase::SetStereo(bool flag) {
  settings_.stereo = flag;
  const PCDX11DeviceManager* manager = GetPCDX11DeviceManager();
  const bool available = settings_.IsExclusiveFullscreen() && featureLevel_ >= kLevel10 && manager != nullptr &&
                         GetRenderApiChoice() == kRenderApiChoiceD3D11 &&
                         manager->SupportsStereo(ToRenderDeviceSettings(settings_));
  Controls().EnableStereoCheck(available);
  if (!available) settings_.stereo = false;
  Controls().EnableStereoDepthSlider(settings_.stereo);
  Controls().EnableStereoStrengthSlider(settings_.stereo);
}

// Takes the entry's data, not its position. A preset can change many values at once, so everything
// is refilled, which also lowers what this display can't do.
void PCConfigBase::ApplyQualityLevel(int32_t level) {
  settings_.ApplyQualityPreset(level);
  if (level != kQualityCustom) RefreshEditor();
}

void PCConfigBase::SetAspectChoice(int32_t index) {
  constexpr int32_t kValues[] = {kAspectAutomatic, kAspect4x3, kAspect5x4, kAspect16x9, kAspect16x10};
  settings_.aspectRatio = index >= 1 && index <= 4 ? kValues[index] : kAspectAutomatic;
}

void PCConfigBase::SetVSyncChoice(int32_t index) { settings_.vsyncMode = index; }

// Like the quality setters below, refills the quality combo, because a single change can turn a
// preset into custom or complete one.
void PCConfigBase::SetShadowChoice(int32_t index) {
  settings_.quality.shadowMode = index;
  FillQualityCombo();
}

void PCConfigBase::SetAntiAliasingChoice(int32_t index) {
  settings_.quality.antiAliasingMode = index;
  FillQualityCombo();
}

void PCConfigBase::SetShadowResolutionChoice(int32_t index) {
  settings_.quality.shadowResolution = index;
  FillQualityCombo();
}

void PCConfigBase::SetSsaoChoice(int32_t index) {
  settings_.quality.ssaoMode = index;
  FillQualityCombo();
}

void PCConfigBase::SetDofChoice(int32_t index) {
  settings_.quality.dofQuality = index;
  FillQualityCombo();
}

void PCConfigBase::SetReflectionChoice(int32_t index) {
  settings_.quality.reflectionQuality = index;
  FillQualityCombo();
}

void PCConfigBase::SetLodChoice(int32_t index) {
  settings_.quality.lodScale = index >= 1 && index <= 4 ? index : 0;
  FillQualityCombo();
}

void PCConfigBase::SetTextureQualityChoice(int32_t index) {
  // Index 1, 2 and 3 give a bias of 0, -1 and -2; index 0 and anything out of range give 2.
  settings_.quality.textureMipBias = index >= 1 && index <= 3 ? kTextureBiases[index] : 2;
  FillQualityCombo();
}

void PCConfigBase::SetTextureFilterChoice(int32_t index) {
  settings_.quality.bestTextureFilter = index >= 1 && index <= 6 ? kTextureFilters[index] : 1;
  FillQualityCombo();
}

void PCConfigBase::SetHairQualityChoice(int32_t index) {
  settings_.quality.hairQuality = index == 1 ? 1 : 0;
  FillQualityCombo();
}

void PCConfigBase::SetPostProcess(bool flag) {
  settings_.quality.postProcess = flag;
  FillQualityCombo();
}

void PCConfigBase::SetMotionBlur(bool flag) {
  settings_.motionBlur = flag;
  FillQualityCombo();
}

void PCConfigBase::SetScreenEffects(bool flag) {
  settings_.screenEffects = flag;
  FillQualityCombo();
}

void PCConfigBase::SetHighPrecisionTargets(bool flag) {
  settings_.quality.highPrecisionTargets = flag;
  FillQualityCombo();
}

void PCConfigBase::SetTessellation(bool flag) {
  settings_.quality.tessellation = flag;
  FillQualityCombo();
}

// The refresh may adjust the new copy to the displays present, so GetSettings need not return
// exactly what was passed.
void PCConfigBase::SetSettings(const GraphicsSettings& settings) {
  settings_ = settings;
  RefreshEditor();
}

// next_ is read after the refresh, so a control must not destroy its editor while it is being
// filled.
void PCConfigBase::SetPlacementForAllEditors(const WindowPlacement& placement) {
  for (PCConfigBase* editor = g_firstEditor; editor != nullptr; editor = editor->next_) {
    editor->settings_.placement = placement;
    editor->RefreshEditor();
  }
}

void PCConfigBase::SetAdapterForAllEditors(int32_t adapter, int32_t output) {
  for (PCConfigBase* editor = g_firstEditor; editor != nullptr; editor = editor->next_) {
    // The API the game is running on picks the fields, not the one chosen in each editor's copy.
    // Direct3D 9 ignores the output.
    if (GetRenderApiChoice() == kRenderApiChoiceD3D11) {
      editor->settings_.d3d11AdapterId = adapter;
      editor->settings_.d3d11OutputId = output;
    } else {
      editor->settings_.adapterId = adapter;
    }
    editor->RefreshEditor();
  }
}

}  // namespace zyn
