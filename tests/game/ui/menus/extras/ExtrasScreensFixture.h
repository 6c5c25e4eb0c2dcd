#pragma once
// The extras screens over real movies: the front end's shared menu movie (63) holds the hub,
// the extras movie (58) every extras page, the credits movie (70) the roll and the content
// store movie (71) its two screens, the tutorial skills movie (96) its screen, the publisher's video movie (97) its list. The extras services and the game services are fakes that
// note what the screens ask; files come from memory.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/file/FileSystem.h"
#include "engine/world/units/UnitActivationManager.h"
#include "game/ui/menus/extras/UiExtrasServices.h"
#include "tests/engine/resource/MemoryFileSystem.h"
#include "tests/game/ui/UiServiceFakes.h"
#include "tests/game/ui/menus/MenuScreenFixture.h"

namespace zyn::test {

// Notes the counted views; names the gallery groups' unit parts and the videos it is given.
class NotedExtras final : public UiExtrasServices {
 public:
  void CountExtrasView(ExtrasView view) override { views.push_back(view); }
  uint32_t CharacterGroupCount() override { return static_cast<uint32_t>(groups.size()); }
  UnitPart CharacterGroupPart(uint32_t index) override { return groups[index]; }
  bool HasRawMouse() override { return rawMouse; }
  bool IsGamepadMode() override { return gamepad; }
  uint32_t PublisherVideoCount() override { return static_cast<uint32_t>(videos.size()); }
  PublisherVideo PublisherVideoAt(uint32_t index) override { return videos[index]; }
  uint32_t GalleryGroupCount(ExtrasGallery gallery) override {
    return static_cast<uint32_t>(galleries[static_cast<int32_t>(gallery)].size());
  }
  const GalleryGroup* GalleryGroupAt(ExtrasGallery gallery, uint32_t index) override {
    const std::vector<GalleryGroup>& rows = galleries[static_cast<int32_t>(gallery)];
    return index < rows.size() ? &rows[index] : nullptr;
  }
  bool IsUnlocked(uint16_t unlockNumber) override { return unlocked.count(unlockNumber) != 0; }
  bool PlaceAtMarker(Instance& character, const char* markerName) override {
    placed.emplace_back(&character, markerName);
    return true;
  }
  int32_t ModelViewCameraValue(const Instance&) override { return modelViewValue; }

  std::vector<ExtrasView> views;
  std::vector<PublisherVideo> videos;
  std::vector<UnitPart> groups;
  std::map<int32_t, std::vector<GalleryGroup>> galleries;
  std::set<uint16_t> unlocked;
  std::vector<std::pair<const Instance*, std::string>> placed;
  int32_t modelViewValue = 0;
  bool rawMouse = false;
  bool gamepad = false;
};

class ExtrasScreensFixture : public MenuScreenFixture {
 protected:
  ExtrasScreensFixture() {
    const std::map<int32_t, std::vector<const char*>> clips = {
        {63, {"menu_mc"}},
        {58, {"cinematics_mc", "credits_mc", "video_gallery_mc", "concept_art_mc", "character_gallery_mc",
              "CharacterSceneViewer_mc", "image_gallery_mc", "Video_Player_mc"}},
        {70, {"credits_mc"}},
        {71, {"State_DLC_Store_mc", "State_DLC_EnumerateOffers_mc"}},
        {96, {"State_TutorialSkills_mc"}},
        {97, {"morvane_videos_mc"}}};
    for (const auto& [number, names] : clips) {
      std::string body = "clip _root\n";
      for (const char* clip : names)
        body += std::string("clip _root.") + clip + "\nfunction _root." + clip + ".GetNumNavItems 3\n";
      movieBodies_[number] = body;
    }
    DefineMovies({63, 58, 70, 71, 96, 97});
    hubMovie_ = menus_.LoadMovie(63, kAnyPlayerFilter, nullptr, 0);
    host_.findOpenMovie = [this](int32_t number) { return number == 63 ? hubMovie_ : nullptr; };
    GetUnitActivationManager().Reset();
    previousFiles_ = GetFileSystem();
    SetFileSystem(&files_);  // images and movie files are looked for here
  }
  ~ExtrasScreensFixture() override {
    states_.ExitAllStates();
    SetFileSystem(previousFiles_);
    GetUnitActivationManager().Reset();
  }

  MemoryFileSystem files_;
  FileSystem* previousFiles_ = nullptr;
  IScaleformMovieInstance* hubMovie_ = nullptr;
  NotedExtras extras_;
  ScopedService<UiExtrasServices> extrasInForce_{UiExtrasServicesSlot(), extras_};
  FakeUiGameServices game_;
  ScopedService<UiGameServices> gameInForce_{UiGameServicesSlot(), game_};
};

}  // namespace zyn::test
