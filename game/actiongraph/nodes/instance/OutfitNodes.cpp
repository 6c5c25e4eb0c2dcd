// Instance nodes for outfits through the outfit manager: applying a named outfit, and
// preloading, releasing and switching outfits with the manager's reports delivered a frame
// later.
//
//   149 AGInstanceSwapOutfit      150 AGInstanceManageOutfit

#include <memory>

#include "engine/core/events/EventMessages.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

/// Applies the outfit its data names to an instance.
class AGInstanceSwapOutfit final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGInstanceSwapOutfit(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(1, &name_, Read<uint32_t>(data, 4));
    BindSignalInput(2);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    // Writing input 0 or 1 alone only refreshes the bound id or name; the outfit is applied when
    // input 2 is written.
    if (reason != kActivateInputWritten || !Written(*this, 2)) return;
    Instance* instance = Resolve(*this, ref_);
    // Output 0 tells that the call was made, not that the outfit took; an id that resolves to
    // nothing gives no output.
    if (instance == nullptr) return;
    ActionGraphServicesSlot().Get().ApplyNamedOutfit(*instance, name_);
    Signal(*this, 0);
  }

 private:
  AGInstanceRef ref_;
  uint32_t name_ = 0;
};

/// Preloads, releases or switches an instance's outfit, and reports the manager's answers to
/// its requests (every answer in the listening mode) on the next frame.
class AGInstanceManageOutfit final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  static constexpr uint32_t kNoInstance = 0;
  enum Mode : uint32_t { kPreload = 0, kRelease = 1, kSwitch = 2, kListen = 3 };

  // Bytes 10 and 11 of the record are not read.
  AGInstanceManageOutfit(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 7),
        mode_(Read<uint32_t>(data, 0)),
        outfit_(Read<int32_t>(data, 4)),
        alternate_(Flag(data, 8)),
        alsoPreload_(Flag(data, 9)) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 12));
    BindSignalInput(1);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      listener_ = std::make_unique<Listener>(*this);
    } else if (reason == kActivateUpdate) {
      Deliver();
    } else if (reason == kActivateInputWritten && Written(*this, 1)) {
      Request();
    }
  }

 private:
  class Listener final : public EventListener {
   public:
    // The manager reports to no instance in particular; the report names its instance.
    explicit Listener(AGInstanceManageOutfit& node)
        : EventListener("evOutfitManager", kNoInstance, nullptr, kUnsetUserWord, kUnsetUserWord,
                        kRegistered | kImmediate),
          node_(node) {}
    void HandleEvent(EventId, Msg* msg) override {
      const void* payload = msg != nullptr ? msg->GetPayload() : nullptr;
      if (payload != nullptr) node_.Take(*static_cast<const OutfitReport*>(payload));
    }

   private:
    AGInstanceManageOutfit& node_;
  };

  // Works out the target from the instance's present outfit, then makes the manager calls of the
  // mode; nothing is signalled here, since the outputs come from Deliver after a report.
  void Request() {
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr || mode_ == kListen) return;
    ActionGraphServices& outfits = ActionGraphServicesSlot().Get();
    int32_t set = 0;
    int32_t current = 0;
    bool flag = false;
    if (!outfits.GetInstanceOutfit(*instance, &set, &current, &flag)) return;
    const uint32_t object = instance->objectData != nullptr ? instance->objectData->objectId : 0;
    // A negative outfit in the record means the present one: with -1 and current 2, target is 2
    // and isCurrent holds; with 3, target is 3 and it does not.
    const int32_t target = outfit_ >= 0 ? outfit_ : current;
    const bool isCurrent = target == current;
    if (mode_ == kPreload) {
      pendingPreload_ = outfits.PreloadOutfit(object, set, target, alternate_);
    } else if (mode_ == kRelease) {
      outfits.ReleaseOutfitPreload(object, set, target, alternate_);
    } else if (mode_ == kSwitch) {
      bool released = false;
      // Going from outfit 1 to 3 gives up both preload variants of 1 before the switch, and the
      // flag tells SetOutfit so.
      if (!isCurrent) {
        outfits.ReleaseOutfitPreload(object, set, current, false);
        outfits.ReleaseOutfitPreload(object, set, current, true);
        released = true;
      }
      // Staying on the same outfit but asking for its alternate: the plain variant is preloaded as
      // well, so a preload and a switch id can be pending together.
      if (isCurrent && alternate_ && alsoPreload_) pendingPreload_ = outfits.PreloadOutfit(object, set, target, false);
      pendingSwitch_ = outfits.SetOutfit(*instance, set, target, alternate_, true, released);
      // The reverse case, same outfit and plain variant: the alternate's preload is given up once
      // the switch has been asked for.
      if (isCurrent && !alternate_) outfits.ReleaseOutfitPreload(object, set, current, true);
    }
  }
  // A request id of 0 (nothing started) never matches a report.
  void Take(const OutfitReport& report) {
    // Each new request overwrites the id of its kind, so only the latest switch and the latest
    // preload are matched.
    const bool ours = report.requestId != 0 && (report.requestId == pendingSwitch_ || report.requestId == pendingPreload_);
    if (mode_ != kListen && !ours) return;
    // Reports that come before the next update merge into one delivery: a load and a failure both
    // stay set, while set, outfit and variant are the last report's. A report without an instance
    // leaves the earlier id.
    loaded_ = loaded_ || report.loaded != 0;
    failed_ = failed_ || report.failed != 0;
    reportAlternate_ = report.alternate != 0;
    set_ = report.set;
    reportOutfit_ = report.outfit;
    if (report.instance != nullptr) reportId_ = report.instance->uniqueId;
    StartUpdates();
  }
  void Deliver() {
    Signal(*this, 0);
    SendBool(*this, 1, loaded_);
    SendBool(*this, 2, failed_);
    SendBool(*this, 3, reportAlternate_);
    SendInt(*this, 4, set_);
    SendInt(*this, 5, reportOutfit_);
    SendUnsigned(*this, 6, reportId_);
    // Cleared so that the merged flags of this delivery do not show in the next one; Take starts
    // the updates again.
    loaded_ = failed_ = reportAlternate_ = false;
    set_ = reportOutfit_ = 0;
    reportId_ = 0;
    StopUpdates();
  }

  uint32_t mode_;
  int32_t outfit_;
  bool alternate_;
  bool alsoPreload_;
  AGInstanceRef ref_;
  uint32_t pendingSwitch_ = 0;
  uint32_t pendingPreload_ = 0;
  bool loaded_ = false;
  bool failed_ = false;
  bool reportAlternate_ = false;
  int32_t set_ = 0;
  int32_t reportOutfit_ = 0;
  uint32_t reportId_ = 0;
  // Declared last, so it is destroyed first and cannot call Take on fields already gone.
  std::unique_ptr<Listener> listener_;
};

namespace {

const int32_t kOutfitRegistered[] = {
    Add<AGInstanceSwapOutfit>(149),
    Add<AGInstanceManageOutfit>(150),
};

}  // namespace

}  // namespace zyn::nodes
