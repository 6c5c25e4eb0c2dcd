#pragma once
// The launcher's menu as logic: its entries, the selection, the keys and mouse that move
// it, what each entry does, and where the entries stand. The launcher window draws it and
// feeds it input; tests drive it without a window.
//
//   zyn::LauncherModel model(labels, hasContentFolder, &actions);
//   model.LayOut(dpiX, dpiY, measure);          // entry rectangles
//   model.OnKey(zyn::LauncherKey::Down);        // input from the window
//   if (model.GetState() == zyn::LauncherState::Play) ...

#include <cstdint>
#include <string>
#include <vector>

namespace zyn {

enum class LauncherState : int32_t { Running = 1, Play = 2, Quit = 3 };

enum class LauncherAction : int32_t {
  Play = 0,
  Settings = 1,
  ContentFolder = 2,
  VideoChannel = 3,
  Banner = 4,
  WebSite = 5,
  Support = 6,
  Quit = 7,
};

enum class LauncherKey { Enter, Escape, Up, Down, Other };

/// The folder of the special-edition content, in the current directory.
constexpr const char* kContentFolderName = "Vintrel Edition Content";

/// What the launcher's entries reach outside the menu.
class LauncherActions {
 public:
  virtual ~LauncherActions() = default;
  /// Opens the graphics settings dialog and saves the settings when it is confirmed.
  virtual void OpenSettings() = 0;
  /// Opens a web page in the default browser, or a folder in the file manager.
  virtual void Open(const std::string& target) = 0;
  /// The store's country code of the player ("US"); empty when unknown.
  virtual std::string GetCountry() = 0;
};

struct LauncherRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
  /// Left and top inclusive, right and bottom exclusive.
  bool Contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
  bool operator==(const LauncherRect&) const = default;
};

struct LauncherEntry {
  LauncherAction action;
  std::string label;
  LauncherRect rect;
};

/// Size of a drawn label, from the window's font.
struct LabelSize {
  int32_t width;
  int32_t height;
};

class LauncherModel {
 public:
  /// Labels of the eight actions in action order; the content-folder entry only when the
  /// folder exists.
  LauncherModel(const std::vector<std::string>& labels, bool hasContentFolder, LauncherActions* actions);

  /// Places the entries top to bottom, right-aligned, from the screen's dots per inch.
  template <typename Measure>
  void LayOut(int32_t dpiX, int32_t dpiY, Measure measure) {
    const int32_t right = dpiX * 730 / 96;
    const int32_t gap = dpiY / 48;
    int32_t top = dpiY * 183 / 96;
    for (LauncherEntry& entry : entries_) {
      const LabelSize size = measure(entry.label);
      entry.rect = LauncherRect{right - size.width, top, right, top + size.height};
      top = entry.rect.bottom + gap;
    }
  }

  /// Selects the entry; below 0 selects the last, past the end the first. True when the
  /// selection changed (the window then redraws).
  bool Select(int32_t index);
  /// A key: Enter runs the selected entry, Escape quits, Up and Down move the selection.
  /// False for keys the launcher does not take.
  bool OnKey(LauncherKey key);
  /// The pointer moved: the entry under it is selected.
  void OnMouseMove(int32_t x, int32_t y);
  /// A click: the entry under it is selected and run.
  void OnMouseUp(int32_t x, int32_t y);
  /// The window was closed.
  void OnClose() { state_ = LauncherState::Quit; }
  /// Runs the entry's action.
  void Run(int32_t index);

  LauncherState GetState() const { return state_; }
  int32_t GetSelected() const { return selected_; }
  const std::vector<LauncherEntry>& GetEntries() const { return entries_; }

 private:
  int32_t EntryAt(int32_t x, int32_t y) const;

  std::vector<LauncherEntry> entries_;
  int32_t selected_ = 0;
  LauncherState state_ = LauncherState::Running;
  LauncherActions* actions_;
};

/// The continent code of a country ("NA", "SA" ...); empty when it is not listed.
const char* FindContinent(const std::string& country);
/// The technical support page for a country.
const char* GetSupportSite(const std::string& country);

/// The pages the launcher opens.
constexpr const char* kVideoChannelPage = "https://video.orrelund.example/vallorn";
constexpr const char* kBannerPage = "https://www.orrelund.example/banner?id=vallorn-pc";
constexpr const char* kWebSitePage = "https://vallorn.orrelund.example/";
constexpr const char* kSupportNorthAmerica = "https://support-na.orrelund.example/";
constexpr const char* kSupportJapan = "https://support-jp.orrelund.example/";
constexpr const char* kSupportRussia = "https://support.ru-distributor.example/vallorn";
constexpr const char* kSupportPoland = "https://support.pl-distributor.example/vallorn";
constexpr const char* kSupportEurope = "https://support-eu.orrelund.example/";

}  // namespace zyn
