#pragma once
// What the menu manager asks of a menu screen when the screen's movie reports mouse events
// and commands: its selection, whether an item is enabled, and the handlers of the mouse and
// the movie's commands. The menu screens implement it; a movie made for no screen passes null.

#include <cstdint>

#include "platform/flash/KitValue.h"

namespace zyn {

class MenuScreenOperations {
 public:
  virtual ~MenuScreenOperations() = default;
  /// The screen's menu-state id.
  virtual int32_t Id() const = 0;
  virtual int32_t SelectionIndex() const = 0;
  virtual int32_t ItemCount() const = 0;
  /// Moves the selection to the item (before a mouse event on another item).
  virtual void UpdateSelectionForItem(int32_t item) = 0;
  virtual bool IsItemEnabled(int32_t item) = 0;
  virtual void OnButtonDown(int32_t inputCode, int32_t value) = 0;
  virtual void OnMouseEvent(int32_t button, int32_t item, const char* label) = 0;
  virtual void OnListboxHighlight(int32_t button, int32_t item, const char* label) = 0;
  virtual void OnMouseRollOut(int32_t button, int32_t item, const char* label) = 0;
  virtual void OnMouseReleased(int32_t button, int32_t item, const char* label) = 0;
  virtual void OnPanelCall(const char* name, const flashkit::Value* args, uint32_t count) = 0;
  virtual void PlayMenuSound(int32_t kind) = 0;
};

}  // namespace zyn
