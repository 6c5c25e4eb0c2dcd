#pragma once
// The Flash UI manager: the one owner of the kit's loader and the states installed on it,
// of the loaded movies (kept in draw order) and of every movie instance. It is the handler of
// movie resources (design data of type 52): a released resource makes its movie go.
//
//   ScaleformManager& flash = zyn::GetScaleformManager();   // first use installs the kit allocator
//   flash.AddRecordSection(bank, bankSize);                 // records are checked against it
//   flash.InitLoader();
//   IScaleformMovieInstance* menu = flash.CreateMovieInstance(desc, nullptr, OnMenuCall, 0);
//   flash.Update(false);  flash.Update(true);               // the 2D and the 3D pass of a frame
//
// A record that does not lie whole inside a section handed over with AddRecordSection, or
// whose movie data does not read, is refused and logged. Main thread only.

#include <climits>
#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/resource/ResolveSection.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformKitDisplay.h"
#include "game/ui/flash/ScaleformMovie.h"
#include "game/ui/flash/ScaleformMovieDesc.h"
#include "game/ui/flash/ScaleformRenderer.h"
#include "platform/flash/Loader.h"

namespace zyn {

class FxPlayerFileOpenerFromDRM;

/// What the Flash UI did, for the log's Flash line.
struct ScaleformCounters {
  uint64_t moviesLoaded = 0;
  uint64_t moviesRefused = 0;
  uint64_t instancesCreated = 0;
  uint64_t fadesStarted = 0;
};

class ScaleformManager final : public ResourceTypeHandler {
 public:
  static constexpr uint32_t kMovieResourceType = 52;
  static constexpr uint8_t kRegisteredFlag = 0;
  static constexpr uint8_t kWithdrawnFlag = 1;
  static constexpr uint32_t kLayerCount = 15;
  static constexpr uint32_t kMaxLoadingName = 255;
  static constexpr uint32_t kRenderOptionFlag = 256;
  /// The installed font language before any: no language id, not even -1 ("none chosen yet"),
  /// so the fonts install while the player has chosen no language.
  static constexpr int32_t kNoFontLanguage = INT32_MIN;

  ScaleformManager();
  ~ScaleformManager() override;
  ScaleformManager(const ScaleformManager&) = delete;
  ScaleformManager& operator=(const ScaleformManager&) = delete;

  void OnLoaded(uint32_t) override {}
  void OnConstruct(uint32_t) override {}
  void OnRelease(uint32_t id) override { OnResourceReleased(id); }
  /// Marks the movie whose record's data id is `id` as remove requested.
  void OnResourceReleased(uint32_t id);

  /// Sets up the loader and its states; once, before the first movie loads.
  void InitLoader();
  /// The shared font movie (loaded when its data is there), or null.
  ScaleformMovie* LoadFontMovie();
  /// The movie of a record (loaded on first use), or null.
  ScaleformMovie* LoadMovie(const ScaleformMovieDesc* record);
  /// The movie whose record, or whose copy of it, is at `record`.
  ScaleformMovie* FindMovie(const ScaleformMovieDesc* record) const;
  /// The first movie whose record name equals `name` ignoring case.
  ScaleformMovie* FindMovieByName(const char* name) const;
  /// The movie data resource of a movie name (see the file opener), and its bytes.
  const void* FindMovieData(const char* name, uint32_t* size) const;

  IScaleformMovieInstance* CreateMovieInstance(const ScaleformMovieDesc* record, void* user,
                                               ScaleformCallHandler handler, uint32_t value);
  IScaleformMovieInstance* CreateInstance(const ScaleformMovieDesc* record, void* user, ScaleformCallHandler handler,
                                          uint32_t value);
  void CloseInstance(IScaleformMovieInstance* instance);
  /// An instance of the record's movie for a creator that keeps none of its own: with the
  /// record's child-movie byte set, a live instance of that record (not one fading out) is
  /// handed out again; else, or when there is none, a new one. Null when it does not load.
  IScaleformMovieInstance* CreateMovie(const ScaleformMovieDesc* record);
  /// Whether any movie lists the instance among its live instances.
  bool IsInstanceAlive(const IScaleformMovieInstance* instance) const;
  bool IsInstanceAlive(uint32_t id) const { return FindInstance(id) != nullptr; }
  /// The live instance of an id, or null.
  IScaleformMovieInstance* FindInstance(uint32_t id) const;

  /// Mask 1: on sets bit 0, off clears the word; other masks set or clear their bits.
  void SetLayerSuspended(uint32_t layer, bool on, uint32_t mask);
  void SetOtherLayersSuspended(uint32_t layer, bool on, uint32_t mask);
  uint32_t LayerSuspension(uint32_t layer) const { return layer < kLayerCount ? layers_[layer] : 0; }
  void SetUpdateEnabled(bool on) { updateEnabled_ = on; }
  bool IsUpdateEnabled() const { return updateEnabled_; }
  /// The full-screen-menu flag of this frame (cleared by the 2D pass).
  void SetFullScreenMenu() { fullScreenMenu_ = true; }
  bool IsFullScreenMenu() const { return fullScreenMenu_; }

  void Update(bool pass3D);
  void CloseAllMovies();
  /// Closes the instances of every movie whose record marks it a child movie (the HUD's
  /// panels, not the screen-wide movies) and sets the closed flag; the movies stay loaded.
  void CloseChildMovies();
  /// Set by CloseChildMovies; cleared when an instance of a child movie opens again.
  bool ChildMoviesClosed() const { return childMoviesClosed_; }
  void BroadcastMouseEvent(const ScaleformMouseEvent& event);
  bool BroadcastInvoke(const char* path, flashkit::Value* result, const flashkit::Value* args, uint32_t count,
                       const char* prefix);
  void BroadcastSetVariable(const char* path, const flashkit::Value& value, const char* prefix);
  void SetRenderOption(bool on);

  /// Records in these bytes may be loaded; each is checked against them.
  void AddRecordSection(const void* section, uint32_t size);
  void RemoveRecordSection(const void* section);

  const Array<ScaleformMovie*>& Movies() const { return movies_; }
  flashkit::Loader* GetLoader() const { return loader_.Get(); }
  ScaleformRenderer& Renderer() { return renderer_; }
  const char* LoadingName() const { return loadingName_; }
  const ScaleformMovieDesc* LoadingRecord() const { return loadingRecord_; }
  int32_t FontLanguage() const { return fontLanguage_; }
  ScaleformCounters& Counters() { return counters_; }
  /// A fresh 32-bit instance id.
  uint32_t NextInstanceId();
  /// Builds the controller of a script resource (may be null); the script objects of the
  /// loaded movie controller classes unless replaced.
  using ControllerFactory = IScaleformController* (*)(uint32_t scriptResourceId);
  void SetControllerFactory(ControllerFactory factory) { controllerFactory_ = factory; }
  ControllerFactory GetControllerFactory() const { return controllerFactory_; }

 private:
  struct RecordSection {
    const void* base;
    uint32_t size;
  };
  bool RecordIsChecked(const ScaleformMovieDesc* record) const;
  void InstallFonts();
  void SortMovies();
  void SetMaterialTable(const ScaleformMaterialTable* table);
  void UpdateUiBand();

  Array<ScaleformMovie*> movies_;
  ScaleformRenderer renderer_;
  uint32_t layers_[kLayerCount] = {};
  bool updateEnabled_ = true;
  bool fullScreenMenu_ = false;
  bool childMoviesClosed_ = false;
  flashkit::Ptr<flashkit::Loader> loader_;
  flashkit::Ptr<FxPlayerFileOpenerFromDRM> fileOpener_;
  flashkit::Ptr<ScaleformKitDisplay> display_;
  flashkit::Ptr<flashkit::RenderConfig> renderConfig_;
  int32_t fontLanguage_ = kNoFontLanguage;
  const ScaleformFontConfiguration* fontConfiguration_ = nullptr;
  char loadingName_[kMaxLoadingName + 1] = {};
  const ScaleformMovieDesc* loadingRecord_ = nullptr;
  ScaleformMovie* fontMovie_ = nullptr;
  Array<RecordSection> recordSections_;
  ScaleformCounters counters_;
  uint32_t nextInstanceId_ = 0;
  ControllerFactory controllerFactory_;
};

/// The one manager, made on first use and destroyed at exit.
ScaleformManager& GetScaleformManager();

}  // namespace zyn
