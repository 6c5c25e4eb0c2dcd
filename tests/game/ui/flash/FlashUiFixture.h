/*
 * Carries a test from a few lines of movie text to a record the manager can open. Movie writes the
 * text as a Flash movie, places it in the design data under an id, and then builds a record naming
 * that id and registers it with the manager. The hooks and the design data section are installed
 * for as long as the fixture lives. The manager is shared by all tests, so whatever a test adds to
 * it or switches on it has to be undone in the destructor.
 */
#pragma once
// The Flash UI's test bench: hooks that record what the UI asks of the game, design data to
// place movie data resources in, a record section for movie records, and the manager set up
// over them (and emptied again after each test).

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/resource/DTPDataSection.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/NsScaleformMovieController.h"
#include "game/ui/flash/ScaleformManager.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "tests/engine/resource/RecordingSection.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/flash/FlashMovieWriter.h"
#include "tools/packer/flash/ScaleformRecordWriter.h"

namespace zyn::test {

// Works through its public fields: a test sets the ones that answer the UI's questions and reads
// the ones that note its requests. Several answers are fixed, such as the back buffer's height or
// being offline.
class RecordingFlashHooks final : public FlashUiHooks {
 public:
  const ScaleformMovieDesc* FindMovieDefinitionByName(const char*) override { return nullptr; }
  void ForgetMovie(IScaleformMovieInstance*) override { ++forgotten; }
  bool HasStringTable() override { return true; }
  const char* LocalizeString(const char* key) override {
    auto found = strings.find(key);
    // An unknown key comes back as its own text. A found string points into the map, so it holds
    // only until that entry is changed or removed.
    return found == strings.end() ? key : found->second.c_str();
  }
  int32_t CurrentMenuStateId() override { return menuState; }
  bool InMainMenuState() override { return inMainMenu; }
  // Pause is the one known state, with id 7; other names give -1, which is also the starting value
  // of menuState.
  int32_t FindMenuStateId(const char* name) override { return std::strcmp(name, "Pause") == 0 ? 7 : -1; }
  void SetSkillSelection(int32_t a, int32_t b) override { selection = {a, b}; }
  bool FullScreenUiActive() override { return fullScreen; }
  const ScaleformMovieDesc* RequestFontMovie(uint16_t) override { return fontObjectMovie; }
  const ScaleformFontConfiguration* FontConfiguration() override { return fontConfiguration; }
  const ScaleformMovieDesc* FontMovieRecord() override { return fontMovie; }
  void SetLevelLoadBlocked(bool blocked) override { levelLoadBlocked = blocked; }
  void RequestStateTransition() override { ++stateTransitions; }
  bool IsPauseActive() override { return paused; }
  // Holds are counted, so two calls to AddPauseHold need two to RemovePauseHold before the pause
  // is free again.
  bool IsPauseHeld() override { return pauseHolds > 0; }
  void AddPauseHold() override { ++pauseHolds; }
  void RemovePauseHold() override { --pauseHolds; }
  bool IsGamePaused() override { return gamePaused; }
  float GameFrameUnits() override { return frameUnits; }
  bool IsOnline() override { return false; }
  bool MouseKeyboardActive() override { return true; }
  bool TextPromptsEnabled() override { return textPrompts; }
  bool InputSuspended() override { return inputSuspended; }
  void CursorPosition(float* u, float* v) override { *u = cursorU, *v = cursorV; }
  // Reading an input the test never set adds it to the map as 0.
  float InputValue(int32_t, int32_t input) override { return inputs[input]; }
  bool InputDevicePresent(int32_t slot) override { return slot == 0; }
  void SetSeizePromptFlag(bool on) override { seizePrompt = on; }
  void ButtonDisplayText(int32_t action, char* out, uint32_t capacity) override {
    // Action 12 gives [12]. snprintf cuts the text to the capacity and ends it with a null.
    std::snprintf(out, capacity, "[%d]", action);
  }
  // With the 16:9 ratio below, this height makes the screen 1280 wide.
  int32_t BackBufferHeight() override { return 720; }
  float DisplayAspectRatio() override { return 16.0f / 9.0f; }
  FlashDisplayArea DisplayArea() override { return area; }
  void SetUiBand(const FlashUiBand& b) override { band = b; }
  void SetColorCorrection(const char* name, float time, int32_t curve, int32_t slot) override {
    // std::to_string writes a float with six decimals, so a time of 0 reads 0.000000 in the
    // expected lines.
    overrides.push_back("color " + std::string(name) + " " + std::to_string(time) + " " + std::to_string(curve) + " " +
                        std::to_string(slot));
  }
  // The first argument is left out of the log, so a test cannot see it; the same goes for the
  // fourth number of SetBlurVignette.
  void ReleaseColorCorrection(float, int32_t curve, int32_t slot) override {
    overrides.push_back("release color " + std::to_string(curve) + " " + std::to_string(slot));
  }
  void SetBlurVignette(float a, float b, float c, float, int32_t curve, int32_t slot) override {
    overrides.push_back("blur " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                        std::to_string(curve) + " " + std::to_string(slot));
  }
  void ReleaseBlurVignette(float, int32_t, int32_t) override { overrides.push_back("release blur"); }
  void ApplyGraphicsOverride(const char* name, float, int32_t curve) override {
    overrides.push_back("graphics " + std::string(name) + " " + std::to_string(curve));
  }

  std::map<std::string, std::string> strings;
  int32_t menuState = -1;
  bool inMainMenu = false;
  bool fullScreen = false;
  const ScaleformMovieDesc* fontObjectMovie = nullptr;
  const ScaleformFontConfiguration* fontConfiguration = nullptr;
  const ScaleformMovieDesc* fontMovie = nullptr;
  bool levelLoadBlocked = false;
  int stateTransitions = 0;
  int pauseHolds = 0;
  bool paused = false;
  bool gamePaused = false;
  float frameUnits = 1.0f;
  bool textPrompts = true;
  // Input starts out suspended, so a test that needs input must clear this first.
  bool inputSuspended = true;
  float cursorU = 0.5f, cursorV = 0.5f;
  std::map<int32_t, float> inputs;
  bool seizePrompt = false;
  FlashDisplayArea area;
  FlashUiBand band;
  std::pair<int32_t, int32_t> selection{0, 0};
  std::vector<std::string> overrides;
  int forgotten = 0;
};

// Tests derive from this to get a manager that is ready to load movies. Members are built before
// the constructor's body and destroyed after the destructor's body, so the hooks and the design
// data are in place during both.
class FlashUiTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kDesignDataType = 7;

  FlashUiTest() {
    packer::ScaleformFontConfigurationSource fonts;
    fonts.entries.push_back({0, 0, {}});
    packer::ByteLayout layout;
    packer::AppendScaleformFontConfiguration(layout, fonts);
    // The section is kept as a member because the font configuration given to the hooks points
    // into it.
    fontSection_ = std::make_unique<::test::PlacedLayout>(layout);
    hooks_.fontConfiguration = fontSection_->As<ScaleformFontConfiguration>(0);
    // Comes last, so the loader starts with the hooks installed and the font configuration set.
    manager().InitLoader();
  }
  ~FlashUiTest() override {
    // Movies close first, while the records and movie data they were made from still exist. The
    // record sections are then withdrawn before sections_ frees their memory.
    manager().CloseAllMovies();
    for (const auto& section : sections_) manager().RemoveRecordSection(section->data());
    // ReleaseMovieData does not remove an id from placed_, so the check keeps a resource that a
    // test has already released from being released twice.
    for (uint32_t id : placed_)
      if (HasDTPData(id)) designData_.ReleaseResource(static_cast<ResolveHandle>(id));
    // The manager outlives the fixture. A controller factory, a stopped update or a suspended
    // layer left behind would carry over into the next test.
    manager().SetControllerFactory(&NewScaleformController);
    manager().SetUpdateEnabled(true);
    for (uint32_t layer = 0; layer < ScaleformManager::kLayerCount; ++layer) manager().SetLayerSuspended(layer, false, 1);
  }

  static ScaleformManager& manager() { return GetScaleformManager(); }

  /// Places a movie data resource (type 52) with the movie's bytes under `id`.
  void PlaceMovieData(uint32_t id, const std::vector<uint8_t>& movie) {
    // Every movie placed this way carries the same one-entry table, Icon with 3.
    PlaceMovieResource(id, packer::WriteScaleformMovieData(movie, {{"Icon", 3}}));
  }
  /// Places a movie data resource's bytes, as the packer wrote them, under `id`.
  void PlaceMovieResource(uint32_t id, const std::vector<uint8_t>& data) {
    bool existed = false;
    // The steps go in this order: allocate room under the id, copy the bytes in, then construct,
    // so that construction finds the data complete. The id itself serves as the resource's handle.
    designData_.AllocateTyped(id, static_cast<uint8_t>(ScaleformManager::kMovieResourceType), 0,
                              static_cast<uint32_t>(data.size()), &existed);
    std::memcpy(designData_.GetData(static_cast<ResolveHandle>(id)), data.data(), data.size());
    designData_.Construct(static_cast<ResolveHandle>(id), ResolveSectionRecord{});
    placed_.push_back(id);
  }
  void ReleaseMovieData(uint32_t id) { designData_.ReleaseResource(static_cast<ResolveHandle>(id)); }

  /// A record in a section the manager accepts, over movie data placed under `dataId`.
  const ScaleformMovieDesc* Record(packer::ScaleformMovieSource source) {
    packer::ByteLayout layout;
    const uint32_t at = packer::AppendScaleformMovieDesc(layout, source);
    // The vector holds pointers to the layouts, so a section stays at its address when more are
    // added. Both the manager and the returned record rely on that address.
    sections_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    manager().AddRecordSection(sections_.back()->data(), static_cast<uint32_t>(sections_.back()->size()));
    return sections_.back()->As<ScaleformMovieDesc>(at);
  }
  /// A record and its movie in one step.
  const ScaleformMovieDesc* Movie(const char* name, uint32_t dataId, const char* body, uint16_t frames = 1,
                                  packer::ScaleformMovieSource source = {}) {
    packer::FlashMovieHeader header;
    header.frameCount = frames;
    PlaceMovieData(dataId, packer::WriteFlashMovie(header, body));
    // The name and data id passed in replace those in source; its other settings go into the
    // record as they are.
    source.name = name;
    source.desc.dataId = dataId;
    return Record(source);
  }
  static ScaleformMovieInstance* Full(IScaleformMovieInstance* instance) {
    // The cast is unchecked, so the instance must really be a ScaleformMovieInstance. A null stays
    // null.
    return static_cast<ScaleformMovieInstance*>(instance);
  }

  // The order of these members matters. Each scoped registration follows the object it refers to,
  // so it is destroyed first and never names an object that is already gone.
  RecordingFlashHooks hooks_;
  ScopedService<FlashUiHooks> useHooks_{FlashUiHooksSlot(), hooks_};
  DTPDataSection designData_;
  ScopedSectionHandler designHandler_{kDesignDataType, &designData_};
  std::unique_ptr<::test::PlacedLayout> fontSection_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> sections_;
  std::vector<uint32_t> placed_;
};

}  // namespace zyn::test
