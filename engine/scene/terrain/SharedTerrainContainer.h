#pragma once
// The shared terrain instances of a cell group's own shared placements, or of one attached
// terrain group: their storage, the count of cells listing them, and what the container
// applies to an instance's render instance once it is made (nothing, for a plain container).
//
//   zyn::SharedTerrainContainer shared(scene);
//   shared.Resize(count, zyn::SharedTerrainInstance{});
//   cell->AddSharedInstance(&shared.Instance(0));         // counted in GetListingCount
//
// The instances are resized only before any cell lists them: cells keep their addresses.

#include <cstdint>
#include <vector>

#include "engine/scene/terrain/SharedTerrainInstance.h"

namespace zyn {

class Scene;

class SharedTerrainContainer {
 public:
  explicit SharedTerrainContainer(Scene* scene) : scene_(scene) {}
  /// Gives up every instance's render instance.
  virtual ~SharedTerrainContainer();
  SharedTerrainContainer(const SharedTerrainContainer&) = delete;
  SharedTerrainContainer& operator=(const SharedTerrainContainer&) = delete;

  /// Called right after an instance's render instance is made.
  virtual void ApplyToInstance(SharedTerrainInstance& instance);

  /// n instances: growing past the capacity takes storage for exactly n, the new ones copied
  /// from the template; shrinking destroys the surplus and keeps the storage.
  void Resize(uint32_t n, const SharedTerrainInstance& templateInstance);
  uint32_t GetCount() const { return static_cast<uint32_t>(instances_.size()); }
  uint32_t GetCapacity() const { return static_cast<uint32_t>(instances_.capacity()); }
  SharedTerrainInstance& Instance(uint32_t index) { return instances_[index]; }
  Scene* GetScene() const { return scene_; }
  uint32_t GetListingCount() const { return listingCount_; }
  void AddListing() { ++listingCount_; }
  void RemoveListing() { --listingCount_; }

 private:
  uint32_t listingCount_ = 0;
  Scene* scene_;
  std::vector<SharedTerrainInstance> instances_;
};

}  // namespace zyn
