#pragma once
// The graphics settings screen as the menu manager reaches it when Alt+Enter toggled full
// screen outside the menus (MenuManager::RefreshGraphicsOptionItems): the screen registers
// itself while it exists.
//
//   zyn::GraphicsOptionsListenerSlot() = this;      // the screen, once made
//   if (auto* screen = zyn::GraphicsOptionsListenerSlot()) screen->OnFullscreenToggled();

namespace zyn {

class GraphicsOptionsListener {
 public:
  virtual ~GraphicsOptionsListener() = default;
  /// The live record's full-screen flags changed outside the screen.
  virtual void OnFullscreenToggled() = 0;
};

/// The registered graphics screen (null: none).
GraphicsOptionsListener*& GraphicsOptionsListenerSlot();

}  // namespace zyn
