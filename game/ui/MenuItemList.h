#pragma once
// The option widgets of the options screens: spinners (an index into a list of options) and
// sliders (a value in a range, stepped, optionally snapped), made from the screen's table of
// descriptors and addressed by id.
//
//   list.Build(kDescriptors, kDescriptorCount);            // once, when the screen opens
//   list.SetSpinnerRange(kSubtitles, 0, 2, current);        // two options
//   list.StepItem(kSubtitles, true);                        // the pad or the mouse steps it
//   list.Clear();

#include <cstdint>

namespace zyn {

/// One entry of a screen's descriptor table.
struct MenuItemDescriptor {
  uint32_t id;
  uint32_t kind;  ///< kMenuItemSpinner, kMenuItemSlider; anything else makes no item
};
static_assert(sizeof(MenuItemDescriptor) == 8);

inline constexpr uint32_t kMenuItemSpinner = 0;
inline constexpr uint32_t kMenuItemSlider = 1;

class MenuItem {
 public:
  explicit MenuItem(uint32_t id) : id_(id) {}
  virtual ~MenuItem() = default;
  /// The item's query (the spinner answers 0).
  virtual int32_t Query() const = 0;
  /// One step up or down.
  virtual void Step(bool up) = 0;
  uint32_t Id() const { return id_; }
  bool IsEnabled() const { return enabled_ != 0; }
  void SetEnabled(bool on) { enabled_ = on ? 1 : 0; }

 private:
  uint32_t id_;
  uint8_t enabled_ = 1;
};

class MenuItemSpinner final : public MenuItem {
 public:
  using MenuItem::MenuItem;
  int32_t Query() const override { return 0; }
  /// Up or down by one within 0..count-1; it does not wrap.
  void Step(bool up) override;
  int32_t Value() const { return value_; }
  int32_t Count() const { return count_; }
  void SetRange(int32_t count, int32_t value) {
    count_ = count;
    value_ = value;
  }

 private:
  int32_t value_ = 0;
  int32_t count_ = 0;
};

class MenuItemSlider final : public MenuItem {
 public:
  static constexpr float kDefaultStep = 0.1f;
  using MenuItem::MenuItem;
  int32_t Query() const override { return 0; }
  /// Up or down by the step within minimum..maximum.
  void Step(bool up) override;
  /// The value, rounded to a multiple of the step while snapping; not clamped.
  void SetValue(float value);
  /// The range, the value and the step as the options screen gives them (see the .cpp).
  void SetRange(float minimum, float maximum, float value, float step, bool snap);
  float Value() const { return value_; }
  float Minimum() const { return minimum_; }
  float Maximum() const { return maximum_; }
  float StepSize() const { return step_; }
  bool Snaps() const { return snap_ != 0; }

 private:
  float value_ = 0.0f;
  float minimum_ = 0.0f;
  float maximum_ = 1.0f;
  float step_ = kDefaultStep;
  uint8_t snap_ = 0;
};

class MenuItemList {
 public:
  MenuItemList() = default;
  MenuItemList(const MenuItemList&) = delete;
  MenuItemList& operator=(const MenuItemList&) = delete;
  ~MenuItemList() { Clear(); }

  /// Makes one item per descriptor (null for an unknown kind); only when the list is empty.
  void Build(const MenuItemDescriptor* descriptors, uint32_t count);
  void Clear();
  /// Every spinner of the id gets the value and the option count.
  void SetSpinnerRange(uint32_t id, uint32_t unused, int32_t optionCount, int32_t value);
  /// Every slider of the id gets the range, the value, the step and the snapping.
  void SetSliderRange(uint32_t id, uint32_t unused, float minimum, float maximum, float value, float step, bool snap);
  /// The first (last) index of an enabled item, -1 when none.
  int32_t FirstEnabledIndex() const;
  int32_t LastEnabledIndex() const;
  /// The index of the descriptor with the id, -1 when none.
  int32_t IndexOfId(uint32_t id) const;
  /// The item at the index, null outside the list (and for a descriptor of no item).
  MenuItem* GetItem(int32_t index) const;
  void SetItemEnabled(uint32_t id, bool on);
  void StepItem(uint32_t id, bool up);
  uint32_t Count() const { return count_; }

 private:
  uint32_t count_ = 0;
  MenuItem** items_ = nullptr;
  const MenuItemDescriptor* descriptors_ = nullptr;
};

}  // namespace zyn
