#include "game/ui/MenuLayer.h"

namespace zyn {

namespace {
UiMenuStateManager* g_menuStateManager = nullptr;
MenuManager* g_menuManager = nullptr;
TextChatDisplayManager* g_textChat = nullptr;
}  // namespace

void UiMenuStateManager::Create() {
  static UiMenuStateManager manager;
  if (g_menuStateManager == nullptr) g_menuStateManager = &manager;
}

void UiMenuStateManager::Update() {
  if (pendingIndex == kMenuPendingExitAll) ExitAllStates();
  pendingIndex = kMenuStateNone;
}

void UiMenuStateManager::PushState(int32_t id, float /*blendTime*/) {
  if (depth_ == kStackDepth) return;  // the real stack is the menu layer's; this one only keeps ids
  stack_[depth_++] = id;
  currentIndex = static_cast<uint16_t>(id);
}

void UiMenuStateManager::ExitAllStates() {
  depth_ = 0;
  currentIndex = kMenuStateNone;
}

bool UiMenuStateManager::IsOnStack(int32_t id) const {
  for (int32_t i = 0; i < depth_; ++i)
    if (stack_[i] == id) return true;
  return false;
}

bool UiMenuStateManager::CloseState(int32_t id) {
  for (int32_t i = 0; i < depth_; ++i) {
    if (stack_[i] != id) continue;
    for (int32_t j = i + 1; j < depth_; ++j) stack_[j - 1] = stack_[j];
    --depth_;
    currentIndex = depth_ > 0 ? static_cast<uint16_t>(stack_[depth_ - 1]) : kMenuStateNone;
    return true;
  }
  return false;
}

void MenuManager::Create() {
  static MenuManager manager;
  if (g_menuManager == nullptr) g_menuManager = &manager;
}

void TextChatDisplayManager::Create() {
  static TextChatDisplayManager manager;
  if (g_textChat == nullptr) g_textChat = &manager;
}

UiMenuStateManager* GetUiMenuStateManager() { return g_menuStateManager; }
void SetUiMenuStateManager(UiMenuStateManager* manager) { g_menuStateManager = manager; }
MenuManager* GetMenuManager() { return g_menuManager; }
void SetMenuManager(MenuManager* manager) { g_menuManager = manager; }
TextChatDisplayManager* GetTextChatDisplayManager() { return g_textChat; }
void SetTextChatDisplayManager(TextChatDisplayManager* manager) { g_textChat = manager; }

}  // namespace zyn
