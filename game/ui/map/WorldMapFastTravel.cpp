// The fast-travel list of the map movie: the regions in display order with their found and
// total collectibles, camps and challenges, the camps one can travel to and the region's
// challenges, then the map's travel state, its special displays, the completion and the
// zoom and targeting settings.
#include <algorithm>
#include <vector>

#include "engine/file/LocalizedText.h"
#include "game/player/regions/RegionManager.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "game/ui/map/BaseCampRegistry.h"
#include "game/ui/map/MissionObjective.h"
#include "game/ui/map/MissionObjectiveManager.h"
#include "game/ui/map/WorldMap.h"
#include "game/ui/map/WorldMapServices.h"

namespace zyn {
namespace {

using flashkit::Value;

// The menu texts of the list's head, after its title.
constexpr const char* kStatisticTexts[] = {
    "Map_region_basecamps_found", "Map_region_docs_found",     "Map_region_relics_found",
    "Map_region_challenges_completed", "Map_region_secrets_found", "Map_region_drelms_raided",
    "Map_region_maps_found",      "Map_region_food_plants_found", "Map_region_dlc_drelms_raided",
    "Map_region_location_unknown"};
constexpr uint32_t kStatisticCount = sizeof kStatisticTexts / sizeof kStatisticTexts[0];
// Four leading values (title, empty text, region count, player's index) go before the 10 texts, so
// the head has 14 arguments.
constexpr uint32_t kHeadArguments = 4 + kStatisticCount;

// The region counters of each collectible the list counts.
constexpr RegionCounter kRelicCounter = kRegionCounterA;
constexpr RegionCounter kDocumentCounter = kRegionCounterB;
constexpr RegionCounter kSecretCounter = kRegionCounterC;
constexpr RegionCounter kMapCounter = kRegionCounterD;
constexpr RegionCounter kFoodPlantCounter = kRegionCounterE;

// The map's travel states.
constexpr double kTravelOpen = 0.0;
constexpr double kTravelRegionQuiet = 1.0;
constexpr double kTravelBlocked = 2.0;
constexpr double kTravelOwnState = 3.0;

// A special display shows from this stage of its region on.
constexpr int32_t kPlaneWreckStage = 6;
constexpr int32_t kVesselBackEndStage = 4;

// Integers convert to double on the way in, so counts and a -1 index reach the movie as numbers; a
// 32-bit integer fits a double exactly.
Value Number(double n) { return Value(n); }

// Any state other than charted or discovered reads as hidden.
const char* CampStateText(int32_t state) {
  if (state == kCampCharted) return "complete";
  return state == kCampDiscovered ? "available" : "hidden";
}

// The camps of a region that the registry knows.
std::vector<BaseCampEntry*> RegionCamps(const RegionDataRecord& region) {
  // Keeps the region's order and drops ids without an entry or a record, so the result can be
  // shorter than baseCamps.count. Callers rely on this and read campRecord without a null test.
  // The vector does not own the entries it points to.
  std::vector<BaseCampEntry*> camps;
  for (uint32_t i = 0; i < region.baseCamps.count; ++i) {
    BaseCampEntry* camp = GetBaseCampRegistry().FindEntry(region.baseCamps.entries.Get()[i]);
    if (camp != nullptr && camp->campRecord != nullptr) camps.push_back(camp);
  }
  return camps;
}

// Looks at the record's flag alone, not at the camp's state, so in stand-alone mode a region whose
// only such camp is undiscovered is still listed, with no camp items.
bool HasFastTravelCamp(const RegionDataRecord& region) {
  for (const BaseCampEntry* camp : RegionCamps(region))
    if (camp->campRecord->fastTravelCamp != 0) return true;
  return false;
}

// The null test has to come first, since the second half reads the first character.
bool IsDownloadable(const CampRecord& record) {
  return record.contentName.Get() != nullptr && record.contentName.Get()[0] != '\0';
}

}  // namespace

// Sends the head, then one InitFastTravelRegion call per listed region, then the settings. A
// region's place in the sorted and filtered list is its category number in the later calls, so the
// player's index in the head must be taken from that same list.
void WorldMap::InitFastTravel() {
  if (Movie() == nullptr) return;
  RegionManager& regions = RegionManager::GetInstance();
  // Regions in display order; those hidden, without an id, or (stand-alone) without a camp
  // one can travel to are left out.
  std::vector<uint32_t> order;
  for (uint32_t i = 0; i < regions.GetRegionCount(); ++i) order.push_back(i);
  // The stable sort leaves regions with equal display numbers in index order: numbers 3, 1, 1 for
  // indexes 0, 1, 2 give the order 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return regions.GetRecord(regions.GetRegionKey(a))->display < regions.GetRecord(regions.GetRegionKey(b))->display;
  });
  std::vector<uint32_t> listed;
  for (uint32_t index : order) {
    const uint32_t key = regions.GetRegionKey(index);
    const RegionRecord* record = regions.GetRecord(key);
    const RegionDataRecord* data = regions.GetRegionData(key);
    // The data test also protects InitFastTravelRegion, which dereferences the region data
    // unchecked.
    if (record->hiddenOnMap != 0 || regions.GetRegionId(key) == 0 || data == nullptr) continue;
    if (mode_ == kModeFastTravel && !HasFastTravelCamp(*data)) continue;
    listed.push_back(key);
  }
  const uint32_t playerRegion = PlayerRegion();
  // Stays -1 when the player's region is not among the listed ones.
  int32_t playerIndex = -1;
  for (uint32_t k = 0; k < listed.size(); ++k)
    if (listed[k] == playerRegion) playerIndex = static_cast<int32_t>(k);

  WorldMapServices& game = GetWorldMapServices();
  Value head[kHeadArguments] = {Value(game.MenuText("Basecamp_FastTravel")), Value(""),
                                Number(static_cast<double>(listed.size())), Number(playerIndex)};
  for (uint32_t i = 0; i < kStatisticCount; ++i) head[4 + i] = Value(game.MenuText(kStatisticTexts[i]));
  InvokeOnRoot("InitFastTravel", head, kHeadArguments);
  for (uint32_t k = 0; k < listed.size(); ++k) InitFastTravelRegion(k, listed[k]);
  InitFastTravelSettings();
}

// Makes one InitCategory call with the region's counts, then one InitItem call per listed camp and
// one InitChallengeItem call per known challenge, all tagged with the same category. The key must
// be one that has both a record and region data.
void WorldMap::InitFastTravelRegion(uint32_t category, uint32_t regionKey) {
  RegionManager& regions = RegionManager::GetInstance();
  WorldMapServices& game = GetWorldMapServices();
  const RegionRecord& record = *regions.GetRecord(regionKey);
  const RegionDataRecord& data = *regions.GetRegionData(regionKey);
  const std::vector<BaseCampEntry*> camps = RegionCamps(data);
  const bool anyCamp = mode_ != kModeFastTravel;
  const uint32_t forward = GetBaseCampRegistry().ForwardBaseCamp();

  // The camps fall into three separate groups: downloadable drelms, other drelms and the rest.
  // listable runs across all three.
  uint32_t dlcAvailable = 0, dlcRaided = 0, drelms = 0, drelmsRaided = 0, others = 0, othersFound = 0, listable = 0;
  bool holdsForward = false;
  for (const BaseCampEntry* camp : camps) {
    const CampRecord& camped = *camp->campRecord;
    const bool available = IsCampAvailable(*camp);
    holdsForward = holdsForward || camp->campId == forward;
    // Downloadable drelms enter both numbers only while their content is available: of three, two
    // available and one of those charted, the movie gets 1 of 2.
    if (camped.drelm != 0 && IsDownloadable(camped)) {
      dlcAvailable += available ? 1 : 0;
      dlcRaided += available && camp->state == kCampCharted ? 1 : 0;
    } else if (camped.drelm != 0) {
      // Availability plays no part in these two counts, and a drelm that is merely discovered does
      // not count as raided.
      ++drelms;
      drelmsRaided += camp->state == kCampCharted ? 1 : 0;
    } else {
      // Here discovery is enough: one charted, one discovered and one undiscovered camp give 2 of
      // 3.
      ++others;
      othersFound += camp->state != kCampUndiscovered ? 1 : 0;
    }
    if (camp->state != kCampUndiscovered && available && (anyCamp || camped.fastTravelCamp != 0)) ++listable;
  }
  // An id the manager does not know adds nothing here but still counts in the total sent,
  // data.objectives.count: five ids, one unknown and three complete, give 3 of 5.
  uint32_t challengesDone = 0;
  MissionObjectiveManager& objectives = GetMissionObjectiveManager();
  for (uint32_t i = 0; i < data.objectives.count; ++i) {
    const MissionObjective* challenge = objectives.FindObjective(data.objectives.entries.Get()[i]);
    challengesDone += challenge != nullptr && challenge->State() == MissionObjective::kComplete ? 1 : 0;
  }
  // The arguments below pair each found value with the total of the same counter. They are passed
  // by position, so their order must not change.
  auto found = [&](RegionCounter counter) { return Number(regions.GetCounter(regionKey, counter)); };
  auto total = [&](RegionCounter counter) { return Number(regions.GetCounterTotal(regionKey, counter)); };
  const Value args[] = {Number(category),
                        Number(listable),
                        Value(regions.GetRegionName(regionKey)),
                        Value("Description"),
                        Number(othersFound),
                        Number(others),
                        found(kDocumentCounter),
                        total(kDocumentCounter),
                        found(kRelicCounter),
                        total(kRelicCounter),
                        Number(challengesDone),
                        Number(data.objectives.count),
                        found(kSecretCounter),
                        total(kSecretCounter),
                        Number(drelmsRaided),
                        Number(drelms),
                        found(kMapCounter),
                        total(kMapCounter),
                        Number(record.mapValues[0]),
                        Number(record.mapValues[1]),
                        found(kFoodPlantCounter),
                        total(kFoodPlantCounter),
                        Number(regions.ResolveIndex(regionKey)),
                        Value(regionKey == PlayerRegion()),
                        Value(holdsForward),
                        Number(record.display),
                        Number(dlcRaided),
                        Number(dlcAvailable),
                        Value(regions.GetRegionFlag(regionKey) != 0)};
  // Adding or dropping a value stops the build until this number is changed; the 29 in the call
  // has to change with it.
  static_assert(sizeof args / sizeof args[0] == 29);
  InvokeOnRoot("InitCategory", args, 29);

  const int32_t playerCampsite = Player() != nullptr ? game.PlayerCampsiteNumber(*Player()) : 0;
  const bool gateSet = game.IsPersistentSet(settings_.travelGate.scope, settings_.travelGate.symbol);
  // Counts just the camps that pass the filter, so item numbers run from 0 without gaps.
  uint32_t item = 0;
  for (const BaseCampEntry* camp : camps) {
    const CampRecord& camped = *camp->campRecord;
    if (camp->state == kCampUndiscovered || (!anyCamp && camped.fastTravelCamp == 0)) continue;
    // markerIndex is the number DropCampMarkers gave the camp, which is why Open drops the markers
    // before it calls InitFastTravel. The braced list is evaluated left to right, and item goes up
    // once per camp.
    const Value itemArgs[] = {Number(category),
                              Number(item++),
                              Value(GetLocalizedString(camped.nameTextKey)),
                              Value(GetLocalizedString(camped.detailTextKey)),
                              Value(CampKind(*camp)),
                              Value(CampStateText(camp->state)),
                              Number(camped.travelValue),
                              Number(camp->markerIndex),
                              Number(0),
                              Number(0),
                              Value(camped.campsiteNumber == playerCampsite),
                              Value(camp->campId == forward && !gateSet)};
    InvokeOnRoot("InitItem", itemArgs, sizeof itemArgs / sizeof itemArgs[0]);
  }
  // Unknown objectives are skipped before a number is taken: ids known, unknown, known become
  // items 0 and 1.
  uint32_t challengeItem = 0;
  for (uint32_t i = 0; i < data.objectives.count; ++i) {
    const MissionObjective* challenge = objectives.FindObjective(data.objectives.entries.Get()[i]);
    if (challenge == nullptr) continue;
    const Value challengeArgs[] = {Number(category), Number(challengeItem++),
                                   Value(GetLocalizedString(challenge->Data().TitleId())), Number(challenge->count),
                                   Number(challenge->Data().TotalCount())};
    InvokeOnRoot("InitChallengeItem", challengeArgs, sizeof challengeArgs / sizeof challengeArgs[0]);
  }
}

// The first matching test wins, so the order matters: a blocked player in a region at stage 0 gets
// 2, not 1, and kModeStatusTravel gives 3 whatever the player's situation. The status map gives 3
// only until the travel gate is set, then goes on to the other tests.
int32_t WorldMap::FastTravelState() {
  WorldMapServices& game = GetWorldMapServices();
  const bool gateSet = game.IsPersistentSet(settings_.travelGate.scope, settings_.travelGate.symbol);
  if ((mode_ == kModeStatusMap && !gateSet) || mode_ == kModeStatusTravel) return static_cast<int32_t>(kTravelOwnState);
  if (Player() != nullptr && game.IsTravelBlocked(*Player())) return static_cast<int32_t>(kTravelBlocked);
  if (RegionManager::GetInstance().GetRegionStage(PlayerRegion()) == 0) return static_cast<int32_t>(kTravelRegionQuiet);
  return static_cast<int32_t>(kTravelOpen);
}

// InvokeOnMap and InvokeOnRoot do nothing without a movie, so only the direct call at the end
// needs its own null test.
void WorldMap::InitFastTravelSettings() {
  RegionManager& regions = RegionManager::GetInstance();
  const Value state = Number(FastTravelState());
  InvokeOnMap("InitFastTravelState", nullptr, &state, 1);
  // The movie gets a boolean: stage 5 sends false, stage 6 and later send true.
  const Value wreck(regions.GetRegionStage(settings_.specialRegions[0]) >= kPlaneWreckStage);
  InvokeOnMap("DisplayVHMainDayPlaneWreck", nullptr, &wreck, 1);
  const Value vessel(regions.GetRegionStage(settings_.specialRegions[1]) >= kVesselBackEndStage);
  InvokeOnMap("HideVesselBackEnd", nullptr, &vessel, 1);
  const Value percent = Number(regions.GetCompletionPercent());
  InvokeOnRoot("InitPlaythroughPercent", &percent, 1);
  InvokeOnRoot("InitCategoryInfo", nullptr, 0);

  // Integers first, then floats. The whole array is sent, so the three float places filled by hand
  // below have to match kZoomFloats.
  Value zoom[WorldMapSettings::kZoomIntegers + WorldMapSettings::kZoomFloats];
  for (uint32_t i = 0; i < WorldMapSettings::kZoomIntegers; ++i) zoom[i] = Number(settings_.zoomIntegers[i]);
  // The movie takes the zoom floats second, first, third.
  zoom[WorldMapSettings::kZoomIntegers + 0] = Number(settings_.zoomFloats[1]);
  zoom[WorldMapSettings::kZoomIntegers + 1] = Number(settings_.zoomFloats[0]);
  zoom[WorldMapSettings::kZoomIntegers + 2] = Number(settings_.zoomFloats[2]);
  InvokeOnMap("InitMapZoomSetting", nullptr, zoom, sizeof zoom / sizeof zoom[0]);
  // Same layout as the zoom values, but the floats keep the order of the settings.
  Value targeting[WorldMapSettings::kTargetingIntegers + WorldMapSettings::kTargetingFloats];
  for (uint32_t i = 0; i < WorldMapSettings::kTargetingIntegers; ++i)
    targeting[i] = Number(settings_.targetingIntegers[i]);
  for (uint32_t i = 0; i < WorldMapSettings::kTargetingFloats; ++i)
    targeting[WorldMapSettings::kTargetingIntegers + i] = Number(settings_.targetingFloats[i]);
  InvokeOnMap("InitMapTargetingSetting", nullptr, targeting, sizeof targeting / sizeof targeting[0]);

  IScaleformMovieInstance* movie = Movie();
  // Both status menu cases send the call: true for kModeStatusTravel, and an explicit false for
  // the others.
  if (mode_ == kModeFastTravel || movie == nullptr) return;
  const Value show(mode_ == kModeStatusTravel);
  // The path is written out because rootPath_ is _root.status_mc in these modes, and InvokeOnRoot
  // would look for the function there.
  movie->Invoke("_root.ShowFastTravel", nullptr, &show, 1, "");
}

}  // namespace zyn
