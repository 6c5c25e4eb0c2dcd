#pragma once
// The Flash UI manager: the one owner of the loaded movies. It is also the resource-type
// handler of movie resources (design data of type 52), so a movie whose resource is
// released is asked to go away at its next update.
//
//   ScaleformManager& flash = zyn::GetScaleformManager();     // registers type 52 on first use
//   ScaleformMovie* menu = flash.AddMovie("Menus\\pause", dataId);
//   ... the movie's resource is released ...  menu->IsRemoveRequested() == true
//
// The Flash player is not built yet: a movie here is its name, the id of its data resource
// and its remove-requested mark.

#include <cstdint>

#include "engine/core/containers/Array.h"
#include "engine/resource/ResolveSection.h"

namespace zyn {

class ScaleformMovie {
 public:
  ScaleformMovie(const char* name, uint32_t dataId);

  const char* Name() const { return name_; }
  /// The id of the design-data resource that holds the movie.
  uint32_t DataId() const { return dataId_; }
  /// Set once the movie's resource is released.
  bool IsRemoveRequested() const { return removeRequested_; }
  void RequestRemove() { removeRequested_ = true; }

 private:
  static constexpr uint32_t kMaxName = 127;
  char name_[kMaxName + 1];
  uint32_t dataId_;
  bool removeRequested_ = false;
};

class ScaleformManager final : public ResourceTypeHandler {
 public:
  /// The resource type of movie data and its table flags while registered and after.
  static constexpr uint32_t kMovieResourceType = 52;
  static constexpr uint8_t kRegisteredFlag = 0;
  static constexpr uint8_t kWithdrawnFlag = 1;

  /// Registers as the handler of movie resources.
  ScaleformManager();
  /// Withdraws the registration and releases every movie.
  ~ScaleformManager() override;
  ScaleformManager(const ScaleformManager&) = delete;
  ScaleformManager& operator=(const ScaleformManager&) = delete;

  void OnLoaded(uint32_t id) override;
  void OnConstruct(uint32_t id) override;
  /// Marks every movie held in the released resource as remove requested.
  void OnRelease(uint32_t id) override { OnResourceReleased(id); }
  void OnResourceReleased(uint32_t id);

  /// Keeps a movie of the named resource; the name is cut to 127 characters.
  ScaleformMovie* AddMovie(const char* name, uint32_t dataId);
  /// The loaded movie whose name equals `name` ignoring case; null for none or a null name.
  ScaleformMovie* FindMovie(const char* name) const;

 private:
  Array<ScaleformMovie*> movies_;
};

/// The one manager, made on first use and destroyed at exit.
ScaleformManager& GetScaleformManager();

}  // namespace zyn
