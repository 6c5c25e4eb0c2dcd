/*
 * Keeps the values of an options screen's spinners and sliders and steps them on request. Build
 * makes the items in the order of the descriptor table, and the calls by id then search that table
 * and act on the item at the same index. Repeated ids are all updated, while IndexOfId answers the
 * first.
 */
#include "game/ui/MenuItemList.h"

#include <algorithm>
#include <cmath>

namespace zyn {
namespace {

// Adding a half before truncating rounds values of zero or more to the nearest step: 0.4 with step
// 0.25 gives 1.6, then 2.1, then 2 steps, so 0.5.
float SnapToStep(float value, float step) { return step * std::trunc(value / step + 0.5f); }

}  // namespace

void MenuItemSpinner::Step(bool up) {
  // With no options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  const int32_t last = std::max(count_ - 1, 0);
  value_ = std::clamp(value_ + (up ? 1 : -1), 0, last);
}

void MenuItemSlider::Step(bool up) {
  value_ = std::clamp(value_ + (up ? step_ : -step_), minimum_, maximum_);
}

void MenuItemSlider::SetValue(float value) { value_ = snap_ != 0 ? SnapToStep(value, step_) : value; }

// The value is clamped into the new range first, then replaced by the given value (rounded
// to the old step when the old settings snap), and rounded again once the new step and
// snapping are in place; the given value itself is never clamped.
void MenuItemSlider::SetRange(float minimum, float maximum, float value, float step, bool snap) {
  minimum_ = minimum;
  maximum_ = maximum;
  value_ = std::clamp(value_, minimum, maximum);
  SetValue(value);
  snap_ = snap ? 1 : 0;
  step_ = step;
  if (snap_ != 0) value_ = SnapToStep(value_, step_);
}

// The table is kept by pointer and read by later calls, so it must outlive its use here. A second
// call does nothing until Clear has run.
void MenuItemList::Build(const MenuItemDescriptor* descriptors, uint32_t count) {
  if (items_ != nullptr || descriptors == nullptr) return;
  descriptors_ = descriptors;
  count_ = count;
  items_ = new MenuItem*[count];
  for (uint32_t i = 0; i < count; ++i) {
    switch (descriptors[i].kind) {
      case kMenuItemSpinner: items_[i] = new MenuItemSpinner(descriptors[i].id); break;
      case kMenuItemSlider: items_[i] = new MenuItemSlider(descriptors[i].id); break;
      // The null entry keeps items and descriptors at matching indices.
      default: items_[i] = nullptr; break;
    }
  }
}

// Zeroing the count keeps later loops away from the old table, and the null pointer lets Build run
// again.
void MenuItemList::Clear() {
  for (uint32_t i = 0; i < count_; ++i) delete items_[i];
  delete[] items_;
  items_ = nullptr;
  count_ = 0;
}

// The kind test makes the cast valid, since Build chose the item's class from the same field.
void MenuItemList::SetSpinnerRange(uint32_t id, uint32_t, int32_t optionCount, int32_t value) {
  for (uint32_t i = 0; i < count_; ++i)
    if (descriptors_[i].id == id && descriptors_[i].kind == kMenuItemSpinner)
      static_cast<MenuItemSpinner*>(items_[i])->SetRange(optionCount, value);
}

void MenuItemList::SetSliderRange(uint32_t id, uint32_t, float minimum, float maximum, float value, float step,
                                  bool snap) {
  for (uint32_t i = 0; i < count_; ++i)
    if (descriptors_[i].id == id && descriptors_[i].kind == kMenuItemSlider)
      static_cast<MenuItemSlider*>(items_[i])->SetRange(minimum, maximum, value, step, snap);
}

int32_t MenuItemList::FirstEnabledIndex() const {
  for (uint32_t i = 0; i < count_; ++i)
    if (items_[i] != nullptr && items_[i]->IsEnabled()) return static_cast<int32_t>(i);
  return -1;
}

int32_t MenuItemList::LastEnabledIndex() const {
  // The index is tested before it is decremented, so an empty list ends at once instead of
  // wrapping below zero.
  for (uint32_t i = count_; i-- > 0;)
    if (items_[i] != nullptr && items_[i]->IsEnabled()) return static_cast<int32_t>(i);
  return -1;
}

int32_t MenuItemList::IndexOfId(uint32_t id) const {
  for (uint32_t i = 0; i < count_; ++i)
    if (descriptors_[i].id == id) return static_cast<int32_t>(i);
  return -1;
}

MenuItem* MenuItemList::GetItem(int32_t index) const {
  return index < 0 || static_cast<uint32_t>(index) >= count_ ? nullptr : items_[index];
}

void MenuItemList::SetItemEnabled(uint32_t id, bool on) {
  for (uint32_t i = 0; i < count_; ++i)
    if (descriptors_[i].id == id && items_[i] != nullptr) items_[i]->SetEnabled(on);
}

void MenuItemList::StepItem(uint32_t id, bool up) {
  for (uint32_t i = 0; i < count_; ++i)
    if (descriptors_[i].id == id && items_[i] != nullptr) items_[i]->Step(up);
}

}  // namespace zyn
