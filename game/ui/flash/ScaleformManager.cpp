/*
 * Loads Flash movies, hands out their instances and carries both through each frame. A record that
 * passes RecordIsChecked becomes a ScaleformMovie in movies_, and CreateInstance builds instances
 * on it. A released resource only marks its movie; Update later drops the movies found unused,
 * updates the rest in draw order and, on the 2D pass, sets the UI band. InitLoader has to run
 * before the first load, as LoadMovie returns null without a loader. movies_ holds one reference
 * to each movie, while fontMovie_ is a bare pointer to one of them.
 */
#include "game/ui/flash/ScaleformManager.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/log/Log.h"
#include "engine/core/log/LogChannel.h"
#include "engine/file/Language.h"
#include "engine/resource/DTPDataSection.h"
#include "game/ui/flash/CustomImageCreator.h"
#include "game/ui/flash/FlashUiHooks.h"
#include "game/ui/flash/FxPlayerFileOpenerFromDRM.h"
#include "game/ui/flash/GSoundRendererZYN.h"
#include "game/ui/flash/NsScaleformMovieController.h"
#include "game/ui/flash/ScaleformAllocator.h"
#include "game/ui/flash/ScaleformMovieInstance.h"
#include "game/ui/flash/ScaleformRecordChecks.h"
#include "game/ui/flash/ScaleformStates.h"

namespace zyn {
namespace {

// Only the room set aside at the start; the list may grow past it.
constexpr uint32_t kReservedMovies = 10;
constexpr uint32_t kFlashChannelLevel = 2;
constexpr const char* kFlashChannels[] = {"Scaleform",        "ScaleformLog",         "ScaleformError",
                                          "ScaleformWarning", "ScaleformScriptError", "ScaleformScriptWarning"};
constexpr uint32_t kFontCacheTextures = 1;
// The image creator's state flag word.
constexpr uint32_t kImageCreatorFlags = 1;
constexpr uint32_t kFontCacheUpdateSize = 256;
constexpr int32_t kDefaultFontLanguage = 0;
// Update compares whole movie names with these, ignoring case, to decide whether the UI band may
// be enabled.
constexpr const char* kFullScreenMenus[] = {"Global_Menus\\pause", "Menus\\Extras\\Credits",
                                            "Basecamp\\uiplus_campsite_navigation", "Multiplayer\\Multiplayer",
                                            "Multiplayer_Menus\\Results\\Results"};

// The kit allocator is installed with the first manager and lives until exit.
void InstallKitAllocator() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  flashkit::InitMemorySystem(new ScaleformAllocator, ScaleformHeapDesc());
}

// Style 0 and anything above 4 keep the font's original style.
flashkit::FontMap::Style FontStyle(uint8_t style) {
  switch (style) {
    case 1: return flashkit::FontMap::kNormal;
    case 2: return flashkit::FontMap::kBold;
    case 3: return flashkit::FontMap::kItalic;
    case 4: return flashkit::FontMap::kBoldItalic;
    default: return flashkit::FontMap::kOriginal;
  }
}

}  // namespace

ScaleformManager::ScaleformManager() : controllerFactory_(&NewScaleformController) {
  InstallKitAllocator();
  movies_.Reserve(kReservedMovies);
  SetResourceTypeHandler(kMovieResourceType, this, kRegisteredFlag);
}

// The handler is withdrawn first, so no resource release reaches the manager while its movies go.
// The movies are released here in the body, while the renderer and the loader, which are members,
// still exist.
ScaleformManager::~ScaleformManager() {
  SetResourceTypeHandler(kMovieResourceType, nullptr, kWithdrawnFlag);
  fontMovie_ = nullptr;
  for (ScaleformMovie* movie : movies_) movie->Release();
  movies_.Clear();
}

void ScaleformManager::InitLoader() {
  for (const char* channel : kFlashChannels)
    if (LogChannel* c = GetLogChannel(channel); c != nullptr) c->SetLevel(kFlashChannelLevel);
  fontConfiguration_ = GetFlashUiHooks().FontConfiguration();
  fontLanguage_ = kNoFontLanguage;  // a new loader has no fonts yet
  // The opener is made before the loader, which takes it in its constructor.
  fileOpener_ = flashkit::Ptr<FxPlayerFileOpenerFromDRM>::Adopt(new FxPlayerFileOpenerFromDRM(*this));
  loader_ = flashkit::Ptr<flashkit::Loader>::Adopt(new flashkit::Loader(fileOpener_.Get()));
  // The temporary Ptr gives up its reference at the end of the statement, so from then on the
  // sound renderer lives by the loader's own. The image creator and the translator below are
  // handed over the same way.
  loader_->SetAudio(flashkit::Ptr<GSoundRendererZYN>::Adopt(new GSoundRendererZYN).Get(),
                    GSoundRendererZYN::kMaxTimeDifference, GSoundRendererZYN::kCheckFrameInterval,
                    GSoundRendererZYN::kSyncType);
  // Without a font configuration the kit's own cache settings stay, InstallFonts does nothing and
  // Update returns at once.
  if (fontConfiguration_ != nullptr) {
    flashkit::FontCacheConfig cache;
    cache.textureWidth = fontConfiguration_->textureWidth;
    cache.textureHeight = fontConfiguration_->textureHeight;
    cache.maxSlotHeight = fontConfiguration_->maxSlotHeight;
    cache.slotPadding = fontConfiguration_->slotPadding;
    cache.textureCount = kFontCacheTextures;
    cache.updateWidth = cache.updateHeight = kFontCacheUpdateSize;
    cache.glyphCacheValue = fontConfiguration_->glyphCacheValue;
    loader_->SetFontCacheConfig(cache);
  }
  // Views display through the renderer; it draws nothing until it is attached to a device.
  display_ = flashkit::Ptr<ScaleformKitDisplay>::Adopt(new ScaleformKitDisplay(&renderer_));
  renderConfig_ = flashkit::Ptr<flashkit::RenderConfig>::Adopt(new flashkit::RenderConfig(display_.Get(), 0));
  // The flag is added to those the config already has, so its defaults survive.
  renderConfig_->SetFlags(renderConfig_->GetFlags() | flashkit::RenderConfig::kEdgeAntialias);
  loader_->SetRenderConfig(renderConfig_.Get());
  loader_->SetImageCreator(flashkit::Ptr<CustomImageCreator>::Adopt(
                               new CustomImageCreator(kImageCreatorFlags, fileOpener_.Get(), &renderer_))
                               .Get());
  // This may load a font movie through loader_, so it comes after the opener, the render config
  // and the image creator are in place.
  InstallFonts();
  loader_->SetTranslator(flashkit::Ptr<ScaleformTranslator>::Adopt(new ScaleformTranslator(fileOpener_.Get())).Get());
}

// Runs on each Update to follow a change of language, and returns early when nothing changed.
// fontLanguage_ is written only at the very end, so an attempt that fails on the way is made again
// on the next Update.
void ScaleformManager::InstallFonts() {
  if (fontConfiguration_ == nullptr || !loader_) return;
  const int32_t language = GetCurrentLanguage();
  if (language == fontLanguage_) return;
  const ScaleformFontEntry* chosen = nullptr;
  const ScaleformFontEntry* fallback = nullptr;
  for (uint32_t i = 0; i < fontConfiguration_->entryCount; ++i) {
    const ScaleformFontEntry& entry = fontConfiguration_->entries.Get()[i];
    // There is no break: the last entry for the language wins, whereas the first entry for the
    // default language is kept as fallback.
    if (static_cast<int32_t>(entry.language) == language) chosen = &entry;
    if (entry.language == kDefaultFontLanguage && fallback == nullptr) fallback = &entry;
  }
  int32_t installedLanguage = language;
  if (chosen == nullptr) {
    chosen = fallback;
    installedLanguage = kDefaultFontLanguage;
    // Say the language is 5 and has no entry: the fonts of language 0 go in and fontLanguage_
    // becomes 0. On the next Update 5 still differs from 0, and this test is what stops the same
    // fonts from being installed again.
    if (chosen == nullptr || fontLanguage_ == kDefaultFontLanguage) return;
  }
  if (chosen->objectId == 0) return;
  const ScaleformMovieDesc* record = GetFlashUiHooks().RequestFontMovie(chosen->objectId);
  if (record == nullptr) return;
  ScaleformMovie* movie = LoadMovie(record);
  if (movie == nullptr || movie->Definition() == nullptr) return;
  flashkit::Ptr<flashkit::FontLib> fonts = flashkit::Ptr<flashkit::FontLib>::Adopt(new flashkit::FontLib);
  flashkit::Loader::AddFontsFrom(fonts.Get(), *movie->Definition());
  loader_->SetFontLib(fonts.Get());
  flashkit::Ptr<flashkit::FontMap> map = flashkit::Ptr<flashkit::FontMap>::Adopt(new flashkit::FontMap);
  for (uint32_t m = 0; m < chosen->mappingCount; ++m) {
    const ScaleformFontMapping& mapping = chosen->mappings.Get()[m];
    map->MapFont(mapping.name.Get(), mapping.mappedName.Get(), FontStyle(mapping.style), 1.0f);
  }
  loader_->SetFontMap(map.Get());
  fontLanguage_ = installedLanguage;
}

// Only a success is remembered. While the data is absent or the load fails, the answer is null and
// the next call tries again.
ScaleformMovie* ScaleformManager::LoadFontMovie() {
  if (fontMovie_ != nullptr) return fontMovie_;
  const ScaleformMovieDesc* record = GetFlashUiHooks().FontMovieRecord();
  if (record == nullptr || FindDTPData(record->dataId) == nullptr) return nullptr;
  fontMovie_ = LoadMovie(record);
  return fontMovie_;
}

// The first section that holds the record's start address decides, and the whole record is then
// checked against that section alone. The range is half open: with base 0x1000 and size 0x200, a
// start at 0x11FF is inside and one at 0x1200 is not.
bool ScaleformManager::RecordIsChecked(const ScaleformMovieDesc* record) const {
  for (const RecordSection& section : recordSections_) {
    const auto* base = static_cast<const uint8_t*>(section.base);
    const auto* at = reinterpret_cast<const uint8_t*>(record);
    if (at >= base && at < base + section.size) return ScaleformMovieDescInside(*record, section.base, section.size);
  }
  return false;
}

ScaleformMovie* ScaleformManager::LoadMovie(const ScaleformMovieDesc* record) {
  if (record == nullptr || !loader_) return nullptr;
  // Compares addresses only, so nothing is read from a record before it has been checked.
  if (ScaleformMovie* found = FindMovie(record); found != nullptr) return found;
  if (!RecordIsChecked(record)) {
    ++counters_.moviesRefused;
    Log("[Flash] movie record at %p refused: it does not lie whole inside its data", static_cast<const void*>(record));
    return nullptr;
  }
  // The ScaleformMovie constructor loads the movie data by name, before the movie is in movies_.
  // These two fields let FindMovieData find the record in the meantime, so they must be set before
  // the constructor runs.
  std::snprintf(loadingName_, sizeof(loadingName_), "%s", record->name.Get());
  loadingRecord_ = record;
  ScaleformMovie* movie = new ScaleformMovie(*this, *record, record->name.Get());
  // This is the manager's own reference. It is given back below when the load failed, otherwise by
  // Update, CloseAllMovies or the destructor.
  movie->AddRef();
  if (movie->Definition() == nullptr) {
    ++counters_.moviesRefused;
    Log("[Flash] movie \"%s\" refused: %s", loadingName_, loader_->LastError().c_str());
    movie->Release();
    return nullptr;
  }
  movies_.PushBack(movie);
  ++counters_.moviesLoaded;
  // An empty name ends the loading state for FindMovieData, so loadingRecord_ can keep its value.
  loadingName_[0] = '\0';
  SetMaterialTable(record->materialTable.Get());
  SortMovies();
  return movie;
}

void ScaleformManager::SetMaterialTable(const ScaleformMaterialTable* table) { renderer_.materialTable = table; }

// Lower drawOrder comes first. std::sort is not stable, so movies with equal drawOrder have no
// fixed order among themselves.
void ScaleformManager::SortMovies() {
  std::sort(movies_.begin(), movies_.end(),
            [](const ScaleformMovie* a, const ScaleformMovie* b) { return a->Record().drawOrder < b->Record().drawOrder; });
}

// Identity goes by address: two records with equal contents at different places are two movies.
ScaleformMovie* ScaleformManager::FindMovie(const ScaleformMovieDesc* record) const {
  for (ScaleformMovie* movie : movies_)
    if (movie->SourceRecord() == record || &movie->Record() == record) return movie;
  return nullptr;
}

ScaleformMovie* ScaleformManager::FindMovieByName(const char* name) const {
  if (name == nullptr) return nullptr;
  for (ScaleformMovie* movie : movies_)
    if (strcasecmp(movie->Record().name.Get(), name) == 0) return movie;
  return nullptr;
}

// Asks the record being loaded first, then the loaded movies, and last the game's hook. The size
// is set to 0 up front, so a name that is not found leaves no stale size behind.
const void* ScaleformManager::FindMovieData(const char* name, uint32_t* size) const {
  *size = 0;
  const ScaleformMovieDesc* record = nullptr;
  if (loadingRecord_ != nullptr && loadingName_[0] != '\0' && strcasecmp(name, loadingName_) == 0) {
    record = loadingRecord_;
  } else if (ScaleformMovie* movie = FindMovieByName(name); movie != nullptr) {
    record = &movie->Record();
  } else {
    record = GetFlashUiHooks().FindMovieDefinitionByName(name);
  }
  if (record == nullptr) return nullptr;
  return FindDTPData(record->dataId, size);
}

IScaleformMovieInstance* ScaleformManager::CreateMovieInstance(const ScaleformMovieDesc* record, void* user,
                                                               ScaleformCallHandler handler, uint32_t value) {
  return CreateInstance(record, user, handler, value);
}

IScaleformMovieInstance* ScaleformManager::CreateInstance(const ScaleformMovieDesc* record, void* user,
                                                          ScaleformCallHandler handler, uint32_t value) {
  ScaleformMovie* movie = FindMovie(record);
  if (movie == nullptr) movie = LoadMovie(record);
  if (movie == nullptr || movie->Definition() == nullptr) return nullptr;
  // The hold is added only when none is in place, so a second pausing movie does not stack
  // another.
  if (movie->Record().pausesGame != 0 && !GetFlashUiHooks().IsPauseHeld()) GetFlashUiHooks().AddPauseHold();
  // Takes back an unused mark, since a movie still marked when it has no instances is dropped by
  // Update.
  movie->ClearUnused();
  if (movie->Record().childMovie != 0) childMoviesClosed_ = false;
  ++counters_.instancesCreated;
  return new ScaleformMovieInstance(&renderer_, movie, user, handler, value);
}

IScaleformMovieInstance* ScaleformManager::CreateMovie(const ScaleformMovieDesc* record) {
  if (record != nullptr && record->childMovie != 0)
    if (const ScaleformMovie* movie = FindMovie(record))
      for (IScaleformMovieInstance* live : movie->Instances())
        if (!movie->IsFading(live)) return live;
  return CreateInstance(record, nullptr, nullptr, 0);
}

// The instance is still read after Close, so Close must not delete it; its movie does that later
// in UpdateFades. The downcast holds because CreateInstance builds only ScaleformMovieInstance
// objects.
void ScaleformManager::CloseInstance(IScaleformMovieInstance* instance) {
  if (instance == nullptr) return;
  instance->Close(true);
  if (instance->Record()->pausesGame != 0) {
    auto* full = static_cast<ScaleformMovieInstance*>(instance);
    if (full->ShowCount() > 0) full->SetShowCount(full->ShowCount() - 1);
    if (GetFlashUiHooks().IsPauseHeld()) GetFlashUiHooks().RemovePauseHold();
  }
}

// Compares pointers and never reads through the argument, so the pointer of a deleted instance may
// be asked about. An instance that is fading out is still listed and counts as alive.
bool ScaleformManager::IsInstanceAlive(const IScaleformMovieInstance* instance) const {
  if (instance == nullptr) return false;
  for (const ScaleformMovie* movie : movies_)
    for (const IScaleformMovieInstance* live : movie->Instances())
      if (live == instance) return true;
  return false;
}

IScaleformMovieInstance* ScaleformManager::FindInstance(uint32_t id) const {
  if (id == 0) return nullptr;
  for (const ScaleformMovie* movie : movies_)
    for (IScaleformMovieInstance* live : movie->Instances())
      if (live->Id() == id) return live;
  return nullptr;
}

uint32_t ScaleformManager::NextInstanceId() {
  // Id 0 means no instance in FindInstance, so the counter skips it on wrapping: 0xFFFFFFFF is
  // followed by 1.
  if (++nextInstanceId_ == 0) ++nextInstanceId_;
  return nextInstanceId_;
}

// With the word at 6, mask 1 on gives 7 and mask 1 off gives 0, dropping the other bits too; mask
// 2 off gives 4. Layers from kLayerCount up are ignored.
void ScaleformManager::SetLayerSuspended(uint32_t layer, bool on, uint32_t mask) {
  if (layer >= kLayerCount) return;
  if (mask == 1) {
    layers_[layer] = on ? (layers_[layer] | 1u) : 0u;
  } else {
    layers_[layer] = on ? (layers_[layer] | mask) : (layers_[layer] & ~mask);
  }
}

// A layer from kLayerCount up excludes nothing, so all the layers change.
void ScaleformManager::SetOtherLayersSuspended(uint32_t layer, bool on, uint32_t mask) {
  for (uint32_t other = 0; other < kLayerCount; ++other)
    if (other != layer) SetLayerSuspended(other, on, mask);
}

void ScaleformManager::Update(bool pass3D) {
  if (fontConfiguration_ == nullptr) return;
  InstallFonts();

  bool removed = false;
  // The index stays put after a removal, because the last movie has moved into the freed place and
  // must be looked at too.
  for (uint32_t i = 0; i < movies_.Count();) {
    ScaleformMovie* movie = movies_[i];
    // The font movie stays loaded even when it is marked unused.
    if (!movie->IsUnused() || movie == fontMovie_) {
      ++i;
      continue;
    }
    // The mark is out of date when instances exist again, so it is cleared rather than acted on.
    if (!movie->Instances().IsEmpty()) {
      movie->ClearUnused();
      ++i;
      continue;
    }
    movies_[i] = movies_[movies_.Count() - 1];
    movies_.EraseAt(movies_.Count() - 1);
    movie->Release();
    removed = true;
  }
  // Filling the gap with the last movie broke the draw order.
  if (removed) SortMovies();

  for (uint32_t i = 0; i < movies_.Count(); ++i) {
    ScaleformMovie* movie = movies_[i];
    movie->RelayoutInstances();
    const ScaleformMovieDesc& record = movie->Record();
    // A suspended layer still runs its fades, so instances that were closed there go away. With
    // updates switched off, movies on layers that are not suspended do not even fade.
    if (LayerSuspension(record.layer) != 0 && record.ignoresSuspension == 0) {
      movie->UpdateFades();
    } else if (updateEnabled_) {
      // The true keeps movies that are drawn into a texture from updating here; their fades still
      // run.
      movie->Update(true, pass3D);
      for (const char* name : kFullScreenMenus)
        if (strcasecmp(movie->Name(), name) == 0) fullScreenMenu_ = true;
    }
  }
  if (!pass3D) UpdateUiBand();
}

// Centres a band across the display area's width, and enables it only while a full-screen menu is
// up on a letterboxed display.
void ScaleformManager::UpdateUiBand() {
  FlashUiHooks& hooks = GetFlashUiHooks();
  const FlashDisplayArea area = hooks.DisplayArea();
  FlashUiBand band;
  band.enabled = fullScreenMenu_ && area.letterboxed;
  band.left = area.left;
  band.right = area.left + area.width;
  // The band is four fifths of the width high, at least the area's height and at most the full
  // height. Width 1280, height 720 and full height 1100 give 1024, so top is (1100 - 1024) / 2 =
  // 38 and bottom 1062.
  const int32_t wide = std::max(static_cast<int32_t>(std::trunc(4.0 * area.width / 5.0)), area.height);
  const int32_t m = std::min(area.fullHeight, wide);
  band.top = (area.fullHeight - m) / 2;
  band.bottom = band.top + m;
  hooks.SetUiBand(band);
  // Cleared after use, so a menu has to raise the flag again in a later pass to keep the band.
  fullScreenMenu_ = false;
}

// Instances are closed while their movies still exist; the releases follow. fontMovie_ is reset
// because its movie loses the manager's reference with the others, and the layers start again
// unsuspended.
void ScaleformManager::CloseAllMovies() {
  for (ScaleformMovie* movie : movies_) movie->CloseAllInstances();
  fontMovie_ = nullptr;
  for (ScaleformMovie* movie : movies_) movie->Release();
  movies_.Clear();
  std::fill(std::begin(layers_), std::end(layers_), 0u);
}

void ScaleformManager::CloseChildMovies() {
  for (ScaleformMovie* movie : movies_)
    if (movie->Record().childMovie != 0) movie->CloseAllInstances();
  childMoviesClosed_ = true;
}

void ScaleformManager::BroadcastMouseEvent(const ScaleformMouseEvent& event) {
  for (ScaleformMovie* movie : movies_)
    for (IScaleformMovieInstance* instance : movie->Instances()) instance->SendMouseEvent(event);
}

// Every movie writes to the same result, and the return value is that of the last movie in draw
// order, or false when none is loaded.
bool ScaleformManager::BroadcastInvoke(const char* path, flashkit::Value* result, const flashkit::Value* args,
                                       uint32_t count, const char* prefix) {
  bool last = false;
  for (ScaleformMovie* movie : movies_) last = movie->InvokeAll(path, result, args, count, prefix);
  return last;
}

void ScaleformManager::BroadcastSetVariable(const char* path, const flashkit::Value& value, const char* prefix) {
  for (ScaleformMovie* movie : movies_) movie->SetVariableAll(path, value, prefix);
}

// Has no effect before InitLoader, and the choice is not kept for later. The other flags, edge
// antialiasing among them, are left alone.
void ScaleformManager::SetRenderOption(bool on) {
  if (!renderConfig_) return;
  const uint32_t flags = renderConfig_->GetFlags();
  renderConfig_->SetFlags(on ? (flags | kRenderOptionFlag) : (flags & ~kRenderOptionFlag));
}

// Several movies may share a data id, so the walk does not stop at the first. Nothing is deleted
// here; the instances go when the movie next updates.
void ScaleformManager::OnResourceReleased(uint32_t id) {
  for (ScaleformMovie* movie : movies_)
    if (movie->Record().dataId == id) movie->RequestRemove();
}

// Only the address and the size are kept, so the bytes must stay in place until
// RemoveRecordSection.
void ScaleformManager::AddRecordSection(const void* section, uint32_t size) { recordSections_.PushBack({section, size}); }

// Takes out one entry per call, so a section added twice must be removed twice. Movies already
// loaded stay.
void ScaleformManager::RemoveRecordSection(const void* section) {
  for (uint32_t i = 0; i < recordSections_.Count(); ++i)
    if (recordSections_[i].base == section) {
      recordSections_.EraseAt(i);
      return;
    }
}

ScaleformManager& GetScaleformManager() {
  static ScaleformManager manager;
  return manager;
}

}  // namespace zyn
