#pragma once
// The downloadable-content manager's content check. The least slice so far: content
// without a name belongs to the game; named content is there once its pack is mounted.
//
//   zyn::GetDLCManager().MarkContentMounted("vintrel");      // the mount pass
//   bool shown = zyn::GetDLCManager().IsContentAvailable(name, flag);

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

class DLCManager {
 public:
  /// True when the content named `contentName` (null or empty: the game's own) is there.
  bool IsContentAvailable(const char* contentName, uint32_t contentFlag) const;
  /// Records that a mounted pack brings the content `contentName`.
  void MarkContentMounted(const char* contentName);
  /// Forgets every mounted content.
  void ClearMountedContent();
  /// The content state a network level load checks: 1 while content the session needs
  /// is missing (the load then stops), 0 otherwise.
  int32_t GetContentState() const { return contentState; }

  int32_t contentState = 0;

 private:
  std::vector<std::string> mounted_;
};

/// The game's one manager.
DLCManager& GetDLCManager();

}  // namespace zyn
