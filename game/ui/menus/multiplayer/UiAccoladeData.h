#pragma once
// What the accolades screen reads: the multiplayer data's category tree, the accolade and
// achievement records of the "gr_base_mp" game object's rules component (loaded while the
// screen is open), the current profile's accolade counts and the store's achievement flags.
// The least answers are those of a game without that object: loading it fails, so the screen
// refuses to open, and nothing is counted or achieved.
//
//   if (!zyn::GetUiAccoladeData().RequestRulesObject(this)) ...   // no "gr_base_mp"
//   ... OnRulesObjectLoaded() ...   // at once when resident, else later

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

/// A picture of the tree or a record: the number the panel knows it by and its image name.
struct AccoladePicture {
  uint32_t id = 0;  ///< 0 none
  const char* imageName = nullptr;
};

/// One entry of an item list: kind 0 an accolade record, 1 an achievement record.
struct AccoladeItemRef {
  static constexpr int32_t kAccolade = 0;
  static constexpr int32_t kAchievement = 1;
  int32_t kind = kAccolade;
  uint32_t achievementIndex = 0;
  uint32_t accoladeIndex = 0;
};

struct AccoladeSubcategory {
  const char* name = nullptr;
  AccoladePicture picture;
  const AccoladeItemRef* items = nullptr;
  uint32_t itemCount = 0;
};

struct AccoladeCategory {
  const char* name = nullptr;
  AccoladePicture picture;
  int32_t displayNumber = 0;
  bool hasSubcategories = false;
  const AccoladeSubcategory* subcategories = nullptr;
  uint32_t subcategoryCount = 0;
  const AccoladeItemRef* items = nullptr;  ///< used when there are no subcategories
  uint32_t itemCount = 0;
};

struct AccoladeRecord {
  static constexpr int32_t kCounted = 1;
  static constexpr int32_t kAchievementLike = 2;
  static constexpr int32_t kCollection = 27;  ///< the group kind whose parts are listed
  static constexpr int32_t kNoStoreAchievement = -1;
  const char* title = nullptr;  ///< null: the record's text pair is missing
  const char* description = nullptr;
  int32_t displayNumbers[2] = {0, 0};
  int32_t type = kCounted;
  uint16_t requiredCount = 0;
  int32_t groupKind = 0;
  const uint32_t* parts = nullptr;
  uint32_t partCount = 0;
  int32_t storeAchievement = kNoStoreAchievement;  ///< 0-49
  AccoladePicture picture;  ///< the achievement-like accolade's own
};

struct AccoladeAchievementRecord {
  const char* title = nullptr;
  const char* description = nullptr;
  const char* extraText = nullptr;
  int32_t value = 0;
};

/// Told when the rules object has loaded.
class AccoladeRulesListener {
 public:
  virtual ~AccoladeRulesListener() = default;
  virtual void OnRulesObjectLoaded() = 0;
};

class UiAccoladeData {
 public:
  virtual ~UiAccoladeData() = default;
  /// Asks for "gr_base_mp"; false when the object list has none. The listener is told at once
  /// when the object is resident, else once it has loaded.
  virtual bool RequestRulesObject(AccoladeRulesListener* listener) = 0;
  /// Lets go of the object; a pending load tells nobody.
  virtual void ReleaseRulesObject() = 0;
  virtual uint32_t CategoryCount() = 0;
  virtual const AccoladeCategory* CategoryAt(uint32_t index) = 0;
  /// The loaded component's records; null past the tables or without the component.
  virtual const AccoladeRecord* AccoladeAt(uint32_t index) = 0;
  virtual const AccoladeAchievementRecord* AchievementAt(uint32_t index) = 0;
  /// The current profile's count of the accolade, and whether its own record holds it.
  virtual uint32_t ProfileAccoladeCount(uint32_t index) = 0;
  virtual bool ProfileHasAccolade(uint32_t index) = 0;
  /// The store's achieved flag of the named achievement; false when it cannot be read.
  virtual bool StoreAchievementAchieved(const char* name, bool* achieved) = 0;
};

/// No "gr_base_mp": nothing loads, nothing is counted.
class LeastUiAccoladeData final : public UiAccoladeData {
 public:
  bool RequestRulesObject(AccoladeRulesListener*) override { return false; }
  void ReleaseRulesObject() override {}
  uint32_t CategoryCount() override { return 0; }
  const AccoladeCategory* CategoryAt(uint32_t) override { return nullptr; }
  const AccoladeRecord* AccoladeAt(uint32_t) override { return nullptr; }
  const AccoladeAchievementRecord* AchievementAt(uint32_t) override { return nullptr; }
  uint32_t ProfileAccoladeCount(uint32_t) override { return 0; }
  bool ProfileHasAccolade(uint32_t) override { return false; }
  bool StoreAchievementAchieved(const char*, bool*) override { return false; }
};

ServiceSlot<UiAccoladeData>& UiAccoladeDataSlot();
/// UiAccoladeDataSlot().Get().
UiAccoladeData& GetUiAccoladeData();

}  // namespace zyn
