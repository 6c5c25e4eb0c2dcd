/*
 * Turns keys and pointer positions into a selection and runs the chosen entry. Enter and clicks
 * both end in Run, which either sets the state that ends the menu or calls out through
 * LauncherActions. Support takes one more step: the player's country code is matched to a
 * continent and then to a few single countries to find the page.
 */
#include "game/shell/launcher/LauncherModel.h"

#include <strings.h>

namespace zyn {
namespace {
// Only the Americas change which support site opens; every other listed country gives the
// same answer as an unlisted one, so the other continents' rows are left out.
struct CountryRow {
  const char* continent;
  const char* country;
};
constexpr CountryRow kCountries[] = {
    {"NA", "AG"}, {"NA", "AI"}, {"NA", "AN"}, {"NA", "AW"}, {"NA", "BB"}, {"NA", "BL"}, {"NA", "BM"},
    {"NA", "BQ"}, {"NA", "BS"}, {"NA", "BZ"}, {"NA", "CA"}, {"NA", "CR"}, {"NA", "CU"}, {"NA", "CW"},
    {"NA", "DM"}, {"NA", "DO"}, {"NA", "GD"}, {"NA", "GL"}, {"NA", "GP"}, {"NA", "GT"}, {"NA", "HN"},
    {"NA", "HT"}, {"NA", "JM"}, {"NA", "KN"}, {"NA", "KY"}, {"NA", "LC"}, {"NA", "MF"}, {"NA", "MQ"},
    {"NA", "MS"}, {"NA", "MX"}, {"NA", "NI"}, {"NA", "PA"}, {"NA", "PM"}, {"NA", "PR"}, {"NA", "SV"},
    {"NA", "SX"}, {"NA", "TC"}, {"NA", "TT"}, {"NA", "UM"}, {"NA", "US"}, {"NA", "VC"}, {"NA", "VG"},
    {"NA", "VI"}, {"SA", "AR"}, {"SA", "BO"}, {"SA", "BR"}, {"SA", "CL"}, {"SA", "CO"}, {"SA", "EC"},
    {"SA", "FK"}, {"SA", "GF"}, {"SA", "GY"}, {"SA", "PE"}, {"SA", "PY"}, {"SA", "SR"}, {"SA", "UY"},
    {"SA", "VE"},
};

// Indexed by LauncherAction. The three nulls are Play, Settings and ContentFolder, which Run
// handles in cases of their own; an action that reaches Run's default needs a page here at its
// number.
constexpr const char* kPages[] = {nullptr, nullptr, nullptr, kVideoChannelPage, kBannerPage, kWebSitePage};
}  // namespace

const char* FindContinent(const std::string& country) {
  for (const CountryRow& row : kCountries) {
    if (strcasecmp(row.country, country.c_str()) == 0) return row.continent;
  }
  return "";
}

const char* GetSupportSite(const std::string& country) {
  // The continent is tested first: "br" gives "SA" and so the North American page. An empty or
  // unlisted code matches nothing and falls through to the European one.
  const std::string continent = FindContinent(country);
  if (continent == "NA" || continent == "SA") return kSupportNorthAmerica;
  if (strcasecmp(country.c_str(), "JP") == 0) return kSupportJapan;
  if (strcasecmp(country.c_str(), "RU") == 0) return kSupportRussia;
  if (strcasecmp(country.c_str(), "PL") == 0) return kSupportPoland;
  return kSupportEurope;
}

LauncherModel::LauncherModel(const std::vector<std::string>& labels, bool hasContentFolder, LauncherActions* actions)
    : actions_(actions) {
  for (int32_t action = 0; action <= static_cast<int32_t>(LauncherAction::Quit); ++action) {
    // Leaving this entry out shifts the later ones: VideoChannel, action 3, then sits at index 2.
    // Hence an index into entries_ must not be used as an action number.
    if (action == static_cast<int32_t>(LauncherAction::ContentFolder) && !hasContentFolder) continue;
    // With too few labels the entry is still added, only with an empty text.
    const std::string label = static_cast<size_t>(action) < labels.size() ? labels[action] : std::string();
    entries_.push_back(LauncherEntry{static_cast<LauncherAction>(action), label, LauncherRect{0, 0, 0, 0}});
  }
}

bool LauncherModel::Select(int32_t index) {
  if (index == selected_) return false;
  const int32_t count = static_cast<int32_t>(entries_.size());
  // With eight entries, -1 becomes 7 and 8 becomes 0. The selection changes only here, so it stays
  // a valid index.
  if (index < 0) {
    index = count - 1;
  } else if (index >= count) {
    index = 0;
  }
  selected_ = index;
  return true;
}

bool LauncherModel::OnKey(LauncherKey key) {
  switch (key) {
    case LauncherKey::Enter: Run(selected_); return true;
    case LauncherKey::Escape: state_ = LauncherState::Quit; return true;
    case LauncherKey::Up: Select(selected_ - 1); return true;
    case LauncherKey::Down: Select(selected_ + 1); return true;
    case LauncherKey::Other: return false;
  }
  return false;
}

int32_t LauncherModel::EntryAt(int32_t x, int32_t y) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].rect.Contains(x, y)) return static_cast<int32_t>(i);
  }
  // No entry is hit in the gaps, nor anywhere before LayOut has run.
  return -1;
}

void LauncherModel::OnMouseMove(int32_t x, int32_t y) {
  const int32_t index = EntryAt(x, y);
  // Over empty space the last selection stays.
  if (index >= 0) Select(index);
}

void LauncherModel::OnMouseUp(int32_t x, int32_t y) {
  const int32_t index = EntryAt(x, y);
  if (index < 0) return;
  Select(index);
  Run(index);
}

void LauncherModel::Run(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
  const LauncherAction action = entries_[index].action;
  switch (action) {
    case LauncherAction::Play: state_ = LauncherState::Play; break;
    case LauncherAction::Quit: state_ = LauncherState::Quit; break;
    case LauncherAction::Settings: actions_->OpenSettings(); break;
    case LauncherAction::ContentFolder: actions_->Open(std::string("./") + kContentFolderName); break;
    // The country is asked for only when this entry is run, not when the menu is built.
    case LauncherAction::Support: actions_->Open(GetSupportSite(actions_->GetCountry())); break;
    default: actions_->Open(kPages[static_cast<int32_t>(action)]); break;
  }
}

}  // namespace zyn
