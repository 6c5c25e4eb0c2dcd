#pragma once
// The markups an instance's model carries: the component ties the instance to the markups
// the markup manager made from its model's markup table. "MarkupComponentArray" holds at
// most 200; adding one registers every markup of the instance, removing one drops them when
// the instance's current model has markup data.
//
//   zyn::MarkupComponent* markups = zyn::CreateMarkupComponent(*door, markupCount);
//   zyn::RemoveMarkupComponent(*door);

#include <cstdint>
#include <vector>

#include "engine/core/statics/Service.h"
#include "engine/instance/componentcore/SavableComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

class Instance;
class MarkupComponent;
struct Markup;

/// The markup manager as markup components see it; the world installs its manager (the
/// least one makes no markups).
class InstanceMarkups {
 public:
  virtual ~InstanceMarkups() = default;
  /// Makes and registers every markup of the component's owner, filling its entries.
  virtual void RegisterAll(MarkupComponent& component) = 0;
  /// True when the owner's current model record has markup data.
  virtual bool ModelHasMarkups(Instance& owner) = 0;
  /// Drops every markup of the component's owner.
  virtual void DropAll(MarkupComponent& component) = 0;
};
ServiceSlot<InstanceMarkups>& InstanceMarkupsSlot();

class MarkupComponent final : public ISavableComponent {
 public:
  Instance* owner = nullptr;
  std::vector<Markup*> entries;  ///< the owner's markups, as the manager registers them
};

inline constexpr uint32_t kMarkupComponentCapacity = 200;
using MarkupComponentStore = SparseArray<MarkupComponent, kMarkupComponentCapacity>;
/// "MarkupComponentArray".
MarkupComponentStore& MarkupComponentArray();
/// Adds the instance's component with room for `markupCount` markups and registers them;
/// null when full or already there.
MarkupComponent* CreateMarkupComponent(Instance& instance, uint32_t markupCount);
/// The instance's component, or null.
MarkupComponent* FindMarkupComponent(const Instance* instance);
/// Drops the instance's markups (when its model has markup data) and destroys its component;
/// nothing without one.
void RemoveMarkupComponent(Instance& instance);

}  // namespace zyn
