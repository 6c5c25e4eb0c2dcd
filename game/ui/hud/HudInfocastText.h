#pragma once
// The main menu's infocast line: a message item's texts joined by a separator as far as they
// fit, or the default (or player-offline) message's key for the menus to localize.
//
//   const char* key = FormatInfocastText(&item, out, sizeof out, " - ");
//   if (key != nullptr) copy the localized key's text instead

#include <cstdint>

namespace zyn {

/// An infocast item of the online services: its kind and its message texts.
struct HudInfocastItem {
  static constexpr int32_t kMessages = 1;
  static constexpr int32_t kPlayerOffline = 7;
  int32_t kind = 0;
  const char* const* texts = nullptr;
  uint32_t textCount = 0;
};

inline constexpr const char* kInfocastDefaultKey = "MainMenu_Infocast_DefaultMessage";
inline constexpr const char* kInfocastOfflineKey = "MainMenu_Infocast_PlayerOfflineMessage";

/// A message item (kind 1): out (size above 0) gets the first text when it fits, then the
/// separator and each further text while the whole stays below size; null is returned. Any
/// other item, or none: out is empty and the key of the message to show is returned.
const char* FormatInfocastText(const HudInfocastItem* item, char* out, uint32_t size, const char* separator);

}  // namespace zyn
