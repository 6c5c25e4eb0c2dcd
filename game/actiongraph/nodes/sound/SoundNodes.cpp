// Sound nodes that drive the mix: a sound group's three levels (volume, the second level and
// the third), its override slots, meter and channel level, the effect chain of its group,
// and the reverb. Sound groups are the entries of the mix table; the second level is its
// level two (neutral 0) and the third its pitch (neutral 1). Times are seconds.
//
//   390 AGSoundGroupNode   391 AGSoundGroupIDNode   392 AGSoundGroupDSPNode   400 AGSoundReverb
//   401 AGSoundReverbPreset

#include <cstring>

#include "engine/sound/GlobalSoundInfo.h"
#include "engine/sound/SoundMixTable.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

namespace {

constexpr float kNeutralLevels[3] = {1.0f, 0.0f, 1.0f};
// An override slot's factor when it is free or released.
constexpr float kSlotNeutral = 1.0f;
// Override slot states (the mix table's layer states): taken and fading in, releasing.
constexpr uint8_t kSlotInUse = 1;
constexpr uint8_t kSlotReleasing = 3;

// Starts the fade of an override slot's factor.
void FadeSlot(SoundDuckLayer& slot, float target, float seconds) {
  slot.fade->target = target;
  slot.fade->seconds = seconds;
  slot.fade->active = true;
}

}  // namespace

/// Reads, fades and resets one level of a sound group, through an override slot for the
/// volume's slot kind; reads the group's meter and its loudest channel.
class AGSoundGroupNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  static constexpr uint32_t kMeterKind = 12;
  static constexpr uint32_t kChannelKind = 13;
  static constexpr uint32_t kSlotKind = 1;
  static constexpr uint32_t kSharedSlotMode = 1;
  // Kinds 2, 6 and 10 shift a level by a change over a time that nothing sets.
  static constexpr float kShiftChange = 0.0f;
  static constexpr float kShiftTime = 0.0f;

  AGSoundGroupNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 3),
        kind_(Read<uint32_t>(data, 0)),
        sharedSlot_(Read<uint32_t>(data, 20) == kSharedSlotMode) {
    BindSignalInput(0);
    BindUnsignedInput(1, &group_, Read<uint32_t>(data, 4));
    for (uint32_t i = 2; i < 6; ++i) BindSignalInput(i);
    if (Fades()) {
      BindFloatInput(2, &fadeTime_, Read<float>(data, 8));
      BindFloatInput(3, &goal_, Read<float>(data, 12));
      BindFloatInput(5, &releaseTime_, Read<float>(data, 16));
    } else if (kind_ < kMeterKind && kind_ % 4 == 3) {
      BindFloatInput(2, &fadeTime_, Read<float>(data, 8));
    } else if (kind_ == kChannelKind) {
      BindBoolInput(2, &withSubGroups_, Flag(data, 8));
    }
  }

  ~AGSoundGroupNode() override {
    if (SoundDuckLayer* slot = OwnSlot()) {
      slot->state = kSlotReleasing;
      FadeSlot(*slot, kSlotNeutral, releaseTime_);
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    SoundMixTable& table = GetSoundMixTable();
    SoundMixEntry* entry = table.Entry(Group());
    if (entry == nullptr) return;
    if (kind_ == kMeterKind) {
      if (Written(*this, 2)) meterOn_ = true;
      if (Written(*this, 3)) meterOn_ = false;
    }
    if (Written(*this, 0)) Act(table, *entry);
    if (Written(*this, 4)) {
      Release(table);
      Signal(*this, 1);
    }
  }

 private:
  bool Fades() const { return kind_ < kMeterKind && kind_ % 4 == 1; }
  // The level a kind below 12 names: 0 volume, 1 second, 2 third.
  uint32_t Level() const { return kind_ / 4; }
  int32_t Group() const { return static_cast<int32_t>(group_); }
  static float& LevelOf(SoundMixEntry& entry, uint32_t level) {
    return level == 0 ? entry.live.volume : level == 1 ? entry.live.levelTwo : entry.live.pitch;
  }
  static void FadeLevel(SoundMixTable& table, int32_t group, uint32_t level, float value, float seconds) {
    if (level == 0) table.SetVolume(group, value, seconds);
    else if (level == 1) table.SetLevelTwo(group, value, seconds);
    else table.SetPitch(group, value, seconds);
  }

  void Act(SoundMixTable& table, SoundMixEntry& entry) {
    if (kind_ == kMeterKind) {
      if (meterOn_) SendFloat(*this, 0, table.GetLevel(Group()));
      return;
    }
    if (kind_ == kChannelKind) {
      SendFloat(*this, 0, table.GetAudibility(Group(), withSubGroups_ != 0));
      return;
    }
    if (kind_ > kChannelKind) return;
    switch (kind_ % 4) {
      case 0:
        SendFloat(*this, 0, LevelOf(entry, Level()));
        return;
      case 1:
        if (kind_ == kSlotKind) {
          FadeThroughSlot(table);
        } else {
          FadeLevel(table, Group(), Level(), goal_, fadeTime_);
        }
        break;
      case 2:
        FadeLevel(table, Group(), Level(), LevelOf(entry, Level()) + kShiftChange, kShiftTime);
        break;
      default:
        FadeLevel(table, Group(), Level(), kNeutralLevels[Level()], fadeTime_);
        break;
    }
    Signal(*this, 0);
  }

  // The shared slot, or the node's own (taken at 1.0 on first use; none when the row is full).
  void FadeThroughSlot(SoundMixTable& table) {
    SoundDuckLayer* slot = nullptr;
    if (sharedSlot_) {
      slot = table.Layer(Group(), 0);
    } else if ((slot = OwnSlot()) == nullptr) {
      const uint64_t key = GetPersistentKey();
      const auto low = static_cast<int32_t>(static_cast<uint32_t>(key));
      const auto high = static_cast<int32_t>(static_cast<uint32_t>(key >> 32));
      const uint32_t layer = table.FindLayer(Group(), low, high);
      slot = table.Layer(Group(), layer);
      if (slot == nullptr || layer == 0) return;
      slot->key[0] = low;
      slot->key[1] = high;
      slot->factor = kSlotNeutral;
      slot->state = kSlotInUse;
      ownGroup_ = Group();
      ownSlot_ = layer;
    }
    if (slot != nullptr) FadeSlot(*slot, goal_, fadeTime_);
  }

  void Release(SoundMixTable& table) {
    if (kind_ == kSlotKind) {
      SoundDuckLayer* slot = sharedSlot_ ? table.Layer(Group(), 0) : OwnSlot();
      if (slot == nullptr) return;
      if (!sharedSlot_) slot->state = kSlotReleasing;
      FadeSlot(*slot, kSlotNeutral, releaseTime_);
      return;
    }
    // The shifting kinds' release has no time of its own either.
    switch (kind_) {
      case 2: table.SetVolume(Group(), kNeutralLevels[0], kShiftTime); break;
      case 5: table.SetLevelTwo(Group(), kNeutralLevels[1], releaseTime_); break;
      case 6: table.SetLevelTwo(Group(), kNeutralLevels[1], kShiftTime); break;
      case 9: table.SetPitch(Group(), kNeutralLevels[2], releaseTime_); break;
      case 10: table.SetPitch(Group(), kNeutralLevels[2], kShiftTime); break;
      default: break;
    }
  }

  // The node's own slot while it still holds it (the row may have given it away).
  SoundDuckLayer* OwnSlot() const {
    if (ownGroup_ < 0) return nullptr;
    SoundDuckLayer* slot = GetSoundMixTable().Layer(ownGroup_, ownSlot_);
    const uint64_t key = GetPersistentKey();
    if (slot == nullptr || slot->key[0] != static_cast<int32_t>(static_cast<uint32_t>(key)) ||
        slot->key[1] != static_cast<int32_t>(static_cast<uint32_t>(key >> 32))) {
      return nullptr;
    }
    return slot;
  }

  uint32_t kind_;
  bool sharedSlot_;
  uint32_t group_ = 0;
  float fadeTime_ = 0.0f;
  float goal_ = 0.0f;
  float releaseTime_ = 0.0f;
  uint8_t withSubGroups_ = 0;
  bool meterOn_ = false;
  int32_t ownGroup_ = -1;
  uint32_t ownSlot_ = 0;
};

/// Sends the sound group index of its data.
class AGSoundGroupIDNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGSoundGroupIDNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 0, 1), group_(Read<int32_t>(data, 0)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart || reason == kActivateInputWritten) SendInt(*this, 0, group_);
  }

 private:
  int32_t group_;
};

/// Adds, removes and bypasses one effect in a sound group's chain and sets its parameters.
class AGSoundGroupDSPNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  static constexpr uint32_t kFirstParameterInput = 6;
  static constexpr uint32_t kParameters = 17;  // the highest parameter an input sets is 16
  static constexpr uint32_t kUnknownTypeInputs = 21;
  static constexpr uint32_t kDefaultsAt = 12;

  AGSoundGroupDSPNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, kFirstParameterInput, 0),
        type_(Read<int32_t>(data, 0)),
        ports_(PortsOf(type_)) {
    const uint32_t inputs = ports_.count != kUnknown ? kFirstParameterInput + ports_.count : kUnknownTypeInputs;
    ResizePorts(inputs, 0);
    for (uint32_t i = 0; i < 4; ++i) BindSignalInput(i);
    BindUnsignedInput(4, &group_, Read<uint32_t>(data, 4));
    BindUnsignedInput(5, &position_, Read<uint32_t>(data, 8));
    if (ports_.count == kUnknown) return;
    // One default word per parameter input; a tail the graph block does not hold gives 0.
    const bool defaults = TailFits(graph, data + kDefaultsAt, uint64_t{4} * ports_.count);
    for (uint32_t i = 0; i < ports_.count; ++i) {
      const uint32_t word = defaults ? Read<uint32_t>(data, kDefaultsAt + 4 * i) : 0;
      const uint32_t parameter = ports_.parameters[i];
      if (i == ports_.unsignedInput) {
        BindUnsignedInput(kFirstParameterInput + i, &unsigned_, word);
        parameters_[parameter] = static_cast<float>(unsigned_);
      } else {
        float value;
        memcpy(&value, &word, sizeof value);
        BindFloatInput(kFirstParameterInput + i, &parameters_[parameter], value);
      }
    }
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    SoundMixTable& table = GetSoundMixTable();
    const auto group = static_cast<int32_t>(group_);
    if (ports_.count != kUnknown && ports_.unsignedInput < ports_.count) {
      parameters_[ports_.parameters[ports_.unsignedInput]] = static_cast<float>(unsigned_);
    }
    if (Written(*this, 0)) table.InsertEffect(group, type_, static_cast<int32_t>(position_), parameters_);
    if (Written(*this, 1)) table.RemoveEffect(group, type_);
    if (Written(*this, 2)) table.BypassEffect(group, type_, false);
    if (Written(*this, 3)) table.BypassEffect(group, type_, true);
    if (ports_.count == kUnknown) return;
    for (uint32_t i = 0; i < ports_.count; ++i) {
      if (!Written(*this, kFirstParameterInput + i)) continue;
      const uint32_t parameter = ports_.parameters[i];
      table.SetEffectParameter(group, type_, static_cast<int32_t>(parameter), parameters_[parameter]);
    }
  }

 private:
  static constexpr uint32_t kUnknown = 0xFF;
  static constexpr uint32_t kNoUnsigned = 0xFF;
  static constexpr uint32_t kMostInputs = 15;

  // The parameter each parameter input sets, and which input (if any) is unsigned.
  struct Ports {
    uint32_t count;
    uint8_t parameters[kMostInputs];
    uint32_t unsignedInput;
  };

  // The sound-engine kit's effect types and parameter indices, as they stand.
  static Ports PortsOf(int32_t type) {
    switch (type) {
      case 0: return {0, {}, kNoUnsigned};
      case 3: case 5: return {2, {0, 1}, kNoUnsigned};                          // low-pass, high-pass
      case 6: return {4, {0, 1, 3, 4}, kNoUnsigned};                            // echo
      case 7: case 17: return {4, {0, 1, 2, 3}, kNoUnsigned};                   // flange, compressor
      case 8: case 19: return {1, {0}, kNoUnsigned};                            // distortion, simple low-pass
      case 9: case 10: return {3, {0, 1, 2}, kNoUnsigned};                      // normalize, equaliser
      case 11: return {2, {0, 1}, 1};                                           // pitch shift
      case 12: case 21: return {8, {0, 1, 2, 3, 4, 5, 6, 7}, kNoUnsigned};      // chorus, tremolo
      case 13: return {6, {0, 1, 2, 3, 4, 5}, 5};                               // reverb
      case 18: return {15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, kNoUnsigned};  // SFX reverb
      case 20: return {9, {0, 1, 2, 3, 4, 5, 6, 7, 16}, kNoUnsigned};           // delay
      default: return {kUnknown, {}, kNoUnsigned};
    }
  }

  int32_t type_;
  Ports ports_;
  uint32_t group_ = 0;
  uint32_t position_ = 0;
  uint32_t unsigned_ = 0;
  float parameters_[kParameters] = {};
};

/// Replaces the sound settings' reverb with the record of its data.
class AGSoundReverb final : public ActionGraphNode {
 public:
  static constexpr uint32_t kReverbAt = 8;
  static constexpr uint32_t kDataBytes = kReverbAt + sizeof(GlobalSoundInfo::reverb);

  AGSoundReverb(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data) : ActionGraphNode(graph, typeId, 1, 0) {
    memcpy(reverb_, data + kReverbAt, sizeof reverb_);
    BindSignalInput(0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 0)) SetSoundReverbSettings(reverb_);
  }

 private:
  float reverb_[sizeof(GlobalSoundInfo::reverb) / sizeof(float)];
};

/// Replaces the sound settings' reverb with a preset of the global sound data, by index; an
/// index past the presets changes nothing.
class AGSoundReverbPreset final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGSoundReverbPreset(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 0), preset_(Read<uint32_t>(data, 0)) {
    BindSignalInput(0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    const GlobalSoundInfo* info = GetGlobalSoundInfo();
    if (info == nullptr || preset_ >= info->reverbPresetCount || info->reverbPresets.Get() == nullptr) return;
    SetSoundReverbSettings(info->reverbPresets.Get() + preset_ * kReverbFloats);
  }

 private:
  uint32_t preset_;
};

namespace {

const int32_t kSoundRegistered[] = {
    Add<AGSoundGroupNode>(390),
    Add<AGSoundGroupIDNode>(391),
    Add<AGSoundGroupDSPNode>(392),
    Add<AGSoundReverb>(400),
    Add<AGSoundReverbPreset>(401),
};

}  // namespace

}  // namespace zyn::nodes
