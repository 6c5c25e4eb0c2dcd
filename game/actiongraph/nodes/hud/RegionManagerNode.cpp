// The node that reads and sets a single-player region's tier and state, counts what was found
// in it (collectibles of five categories, secrets, collectible maps and a count without total)
// and tells the HUD of a secret or map found.
//
//   318 MiscRegionManagerNode
//
// The node's kind picks its one operation and its ports. A region's tier is its stage, its
// state word its second stage value; categories 1 to 5 are counters A to E, secrets counter F,
// maps counter G and the count without total counter H.

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/events/ActionGraphValue.h"
#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/player/regions/RegionData.h"
#include "game/player/regions/RegionManager.h"
#include "game/ui/MenuManagerImpl.h"

namespace zyn::nodes {

// Writing the act input runs one operation, chosen by a kind read once from the node data, which
// also fixes the port counts. Activate first drops instance handles whose id was rewritten, then
// calls Act, which works on RegionManager with key_ and sends the results through the outputs.
// Counting kinds increment before they report, so the count is read back after the new find.
// Secret and map finds also go through Announce, which broadcasts to a listener instance. Tiers,
// states and counters live in RegionManager; the node keeps its parameters and instance
// references.
class MiscRegionManagerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  enum Input : uint32_t { kAct = 0, kRegion = 1, kInstance = 2 };
  // These numbers are stored in the node data, so renumbering them would change what existing
  // graphs do. From 8 to 17 they run in pairs, an even kind counting and the odd kind after it
  // reading the same counter.
  enum Kind : int32_t {
    kSetTier = 0, kCompareTier = 1, kRegionOfInstance = 2, kReport = 3, kStateIs = 4, kSetState = 5,
    kStateOutput = 6, kHoldsInstance = 7, kFirstCategoryCount = 8, kLastCategoryRead = 17,
    kCountSecret = 18, kReadSecrets = 19, kCountMap = 20, kReadMaps = 21, kCountUntotalled = 22, kReadUntotalled = 23,
  };
  // Must not exceed the port count OutputsOf gives kStateOutput, because the state itself is used
  // as the output index.
  static constexpr int32_t kStateOutputs = 4;
  static constexpr uint32_t kSumOutput = 3;
  /// The announcement's text, the region name in place of its marker, at most this long.
  static constexpr const char* kRegionMarker = "[LOC]";
  static constexpr size_t kAnnouncementBytes = 256;

  // The kind is read from the data again for the port counts because the base class is constructed
  // before kind_ exists.
  MiscRegionManagerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, InputsOf(Read<int32_t>(data, 0)), OutputsOf(Read<int32_t>(data, 0))),
        kind_(Read<int32_t>(data, 0)),
        announce_(Read<uint32_t>(data, 4) != 0),
        key_(Read<uint32_t>(data, 8)),
        value_(Read<int32_t>(data, 12)) {
    BindSignalInput(kAct);
    // For this kind the data word and the input name an instance, not a region; Act later
    // overwrites key_ with the region it finds.
    if (kind_ == kRegionOfInstance) BindUnsignedInput(kRegion, &regionInstance_.introId, key_);
    else BindUnsignedInput(kRegion, &key_, key_);
    if (InputsOf(kind_) > kInstance) BindUnsignedInput(kInstance, &instance_.introId, 0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // A cached handle belongs to the old id, so it is dropped even when the act input was not
    // written; otherwise a later act would still resolve the previous instance.
    if (kind_ == kRegionOfInstance && Written(*this, kRegion)) regionInstance_.cached = {0, 0};
    if (InputsOf(kind_) > kInstance && Written(*this, kInstance)) instance_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, kAct)) return;
    Act();
  }

 private:
  // Static, since it runs before the members are set. The constructor and Activate both use it to
  // decide whether the third input exists.
  static uint32_t InputsOf(int32_t kind) {
    return kind == kHoldsInstance || kind == kCountSecret || kind == kCountMap || kind == kReadMaps ? 3 : 2;
  }
  // Has to cover the highest output index each branch of Act uses: comparing tiers fires 0, 1 or 2
  // and sends the tier on 3, hence four.
  static uint32_t OutputsOf(int32_t kind) {
    switch (kind) {
      case kSetTier:
      case kSetState: return 1;
      case kCompareTier:
      case kStateOutput:
      case kCountSecret:
      case kReadSecrets:
      case kReadMaps: return 4;
      case kStateIs:
      case kHoldsInstance:
      case kCountUntotalled:
      case kReadUntotalled: return 2;
      default: return 3;
    }
  }

  void Act() {
    RegionManager& regions = RegionManager::GetInstance();
    if (kind_ >= kFirstCategoryCount && kind_ <= kLastCategoryRead) {
      // Kind 12 gives (12 - 8) / 2 = 2, counter C, and its even offset 4 increments; kind 13 also
      // gives 2, but its odd offset 5 reads without counting.
      const auto counter = static_cast<RegionCounter>(kRegionCounterA + (kind_ - kFirstCategoryCount) / 2);
      if ((kind_ - kFirstCategoryCount) % 2 == 0) regions.IncrementCounter(key_, counter);
      ReportCount(counter, true);
      return;
    }
    switch (kind_) {
      case kSetTier:
        regions.SetRegionStage(key_, value_);
        Signal(*this, 0);
        return;
      case kCompareTier: {
        const int32_t tier = regions.GetRegionStage(key_);
        // Output 0 means equal, 1 below and 2 above: with a value of 3, tier 2 fires output 1 and
        // tier 5 fires output 2.
        Signal(*this, tier == value_ ? 0 : tier < value_ ? 1 : 2);
        SendInt(*this, 3, tier);
        return;
      }
      case kRegionOfInstance: {
        const Instance* instance = Resolve(*this, regionInstance_);
        // An instance that does not resolve yields key 0, which is still sent and signalled, so
        // the graph continues either way.
        key_ = instance != nullptr ? regions.GetInstanceRegion(*instance) : 0;
        SendInt(*this, 1, static_cast<int32_t>(key_));
        SendText(*this, 2, regions.GetRegionName(key_));
        Signal(*this, 0);
        return;
      }
      case kReport:
        Signal(*this, 0);
        SendInt(*this, 1, static_cast<int32_t>(key_));
        SendText(*this, 2, regions.GetRegionName(key_));
        return;
      case kStateIs:
        Signal(*this, static_cast<int32_t>(regions.GetStageValue2(key_)) == value_ ? 0 : 1);
        return;
      case kSetState:
        regions.SetStageValue2(key_, static_cast<uint32_t>(value_));
        Signal(*this, 0);
        return;
      case kStateOutput: {
        const uint32_t state = regions.GetStageValue2(key_);
        // States 0 to 3 fire the output of the same number; a larger state fires nothing.
        if (state < kStateOutputs) Signal(*this, state);
        return;
      }
      case kHoldsInstance: {
        const Instance* instance = Resolve(*this, instance_);
        // An unresolved instance counts as outside and fires output 1.
        const bool inside = instance != nullptr && regions.GetInstanceRegion(*instance) == key_;
        Signal(*this, inside ? 0 : 1);
        return;
      }
      case kCountSecret:
      case kCountMap: {
        const RegionCounter counter = kind_ == kCountSecret ? kRegionCounterF : kRegionCounterG;
        // Comes before the announcement and the report, as both read the counter back from the
        // manager.
        regions.IncrementCounter(key_, counter);
        Announce(counter);
        ReportCount(counter, true);
        if (kind_ == kCountSecret) ReportSecretSum();
        return;
      }
      case kReadSecrets:
        ReportCount(kRegionCounterF, true);
        ReportSecretSum();
        return;
      case kReadMaps:
        ReportCount(kRegionCounterG, true);
        return;
      case kCountUntotalled:
        regions.IncrementCounter(key_, kRegionCounterH);
        ReportCount(kRegionCounterH, false);
        return;
      case kReadUntotalled:
        ReportCount(kRegionCounterH, false);
        return;
      default:
        return;
    }
  }

  // The signal goes out before the numbers. Without a total, output 2 must stay untouched, since
  // the untotalled kinds have just two outputs.
  void ReportCount(RegionCounter counter, bool withTotal) {
    RegionManager& regions = RegionManager::GetInstance();
    Signal(*this, 0);
    SendInt(*this, 1, static_cast<int32_t>(regions.GetCounter(key_, counter)));
    if (withTotal) SendInt(*this, 2, static_cast<int32_t>(regions.GetCounterTotal(key_, counter)));
  }
  // Summing over every region is work only a listener asks for.
  void ReportSecretSum() {
    // Indexing output 3 is valid because both kinds that call this have four outputs.
    if (outputs[kSumOutput].connections == nullptr) return;
    uint32_t found = 0;
    uint32_t total = 0;
    RegionManager::GetInstance().CountCaches(&found, &total);
    SendInt(*this, kSumOutput, static_cast<int32_t>(found));
  }

  // The HUD's collectible banner: the kind, the counts, the set's status and its name.
  void Announce(RegionCounter counter) {
    if (!announce_) return;
    Instance* listener = Resolve(*this, instance_);
    if (listener == nullptr) return;
    RegionManager& regions = RegionManager::GetInstance();
    const uint32_t found = regions.GetCounter(key_, counter);
    const uint32_t total = regions.GetCounterTotal(key_, counter);
    MenuManagerImpl& menus = GetMenuManagerImpl();
    // One of five found is started, three of five updated, five of five complete. A total of 0 or
    // 1 takes the single-find text, as one of one is not below its total.
    const char* status = found < total ? (found == 1 ? "collectible_set_started_vars" : "collectible_set_updated_vars")
                                       : (total < 2 ? "collectible_set_found_vars" : "collectible_set_complete_vars");
    const std::string statusText = WithRegionName(menus.LocalizeString(status), regions.GetRegionName(key_));
    Send(listener, "uiplus_collectable_type", AGValue::String("relic"));
    Send(listener, "uiplus_collectable_count", AGValue::Int(static_cast<int32_t>(found)));
    Send(listener, "uiplus_collectable_total", AGValue::Int(static_cast<int32_t>(total)));
    Send(listener, "uiplus_collectible_set_status", AGValue::String(statusText.c_str()));
    Send(listener, "uiplus_collectible_set_updated",
         AGValue::String(menus.LocalizeString(counter == kRegionCounterF ? "Map_region_secrets_found" : "collectible_maps_name")));
  }
  // The event carries the address of this local value, and the value is released whether or not
  // there is an event manager to broadcast it.
  void Send(Instance* listener, const char* event, AGValue value) const {
    if (EventManager* events = GetEventManager())
      events->BroadcastByName(event, listener, static_cast<int32_t>(sizeof value), &value, GetOwnerInstanceId());
    value.Release();
  }
  /// The text with its first region marker replaced by the name, cut to the banner's length.
  static std::string WithRegionName(const char* text, const char* name) {
    std::string result = text != nullptr ? text : "";
    const size_t at = result.find(kRegionMarker);
    if (at != std::string::npos) result.replace(at, std::strlen(kRegionMarker), name != nullptr ? name : "");
    // A text of 300 bytes is cut to 255, leaving room for the terminator within 256.
    if (result.size() >= kAnnouncementBytes) result.resize(kAnnouncementBytes - 1);
    return result;
  }

  int32_t kind_;
  bool announce_;
  // Bound to the region input for every kind but kRegionOfInstance, where it starts as the
  // instance id from the data.
  uint32_t key_;
  // The tier to set or compare, or the state to set or test; no input changes it.
  int32_t value_;
  AGInstanceRef regionInstance_;
  // The instance tested by kHoldsInstance, or the one that receives the announcement of a find.
  AGInstanceRef instance_;
};

namespace {

// The array exists for its initialiser, which registers the node type with its data size.
const int32_t kRegionManagerRegistered[] = {Register<MiscRegionManagerNode>(318, MiscRegionManagerNode::kDataBytes)};

}  // namespace

}  // namespace zyn::nodes
