// How the conductor takes its settings: the level's block found by id or one given
// explicitly, checked before it becomes current; and what it answers from them, the markup
// links' traversal settings and link template among them.

#include "engine/core/log/Log.h"
#include "engine/resource/DTPDataSection.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/conductor/ConductorLinkTraversal.h"
#include "game/npc/conductor/EngagementRecord.h"

namespace {

/// An alarm's hold without settings.
constexpr float kDefaultAlarmSeconds = 5.0f;

}  // namespace

void BattleConductor::SetSettings(const void* data, uint32_t size) {
  const ConductorSettingsBlock* old = settings_;
  bool explicitly = data != nullptr;
  settingsFromLevel_ = data == nullptr;
  if (data == nullptr) {
    data = levelSettingsId_ != 0 ? zyn::FindDTPData(levelSettingsId_, &size) : nullptr;
    levelBlockSeen_ = data;
  }
  const char* why = nullptr;
  if (data != nullptr && !CheckConductorSettings(data, size, &why)) {
    zyn::Log("[NPC] conductor: settings refused (%s)", why);
    data = nullptr;
    explicitly = false;
  }
  settings_ = static_cast<const ConductorSettingsBlock*>(data);
  controlFlags = static_cast<uint8_t>(explicitly ? controlFlags | kExplicitSettings : controlFlags & ~kExplicitSettings);
  if (settings_ != nullptr && settings_ != old) baseAssaultLimit_ = settings_->baseAssaultLimit;
  // Tokens are sized from the settings on first use after a change.
  if (settings_ != old) {
    tokens_.reset();
    tokenCount_ = 0;
    tokensMade_ = false;
  }
  // Every request looks up its channel and the linked ones: index them by key once.
  for (const CooldownChannelDef*& def : channelDefs_) def = nullptr;
  if (settings_ == nullptr) return;
  const CooldownChannelDef* defs = ChannelDefsOf(*settings_);
  for (uint32_t i = settings_->channelDefCount; i-- > 0;)
    if (IsChannelKey(defs[i].key)) channelDefs_[defs[i].key] = &defs[i];
}

void BattleConductor::RefreshLevelSettings() {
  uint32_t size = 0;
  const void* level = levelSettingsId_ != 0 ? zyn::FindDTPData(levelSettingsId_, &size) : nullptr;
  // Checked and indexed only when the level's block is another than last seen, or the current
  // settings were given explicitly (a refused level block is not refused again every frame).
  if (level != levelBlockSeen_ || !settingsFromLevel_) SetSettings(nullptr, 0);
}

float BattleConductor::AlarmSeconds() const {
  return settings_ != nullptr ? settings_->alarmSeconds : kDefaultAlarmSeconds;
}

const CooldownChannelDef* BattleConductor::FindChannelDef(int32_t key) const {
  if (IsChannelKey(key)) return channelDefs_[key];
  if (settings_ == nullptr) return nullptr;
  const CooldownChannelDef* defs = ChannelDefsOf(*settings_);
  for (uint32_t i = 0; i < settings_->channelDefCount; ++i)
    if (defs[i].key == key) return &defs[i];
  return nullptr;
}

const zyn::LinkMarkupRecord* BattleConductor::GetSettingsSubBlock() const {
  return settings_ != nullptr ? LinkTemplateOf(*settings_) : nullptr;
}

namespace {

class ConductorLinkTraversal final : public zyn::LinkTraversal {
 public:
  const zyn::LinkTraversalSettings* GetSettings() override {
    const ConductorSettingsBlock* settings = BattleConductor::Get().Settings();
    return settings != nullptr ? &settings->linkTraversal : nullptr;
  }
  const zyn::LinkTraversalEntry* SelectLinkTraversal(const zyn::Vector3& from, const zyn::Vector3& to) override {
    zyn::LinkTraversalChoice choice;
    return zyn::SelectLinkTraversal(GetSettings(), &choice, from, to) ? choice.entry : nullptr;
  }
  const zyn::LinkMarkupRecord* GetLinkTemplate() override { return BattleConductor::Get().GetSettingsSubBlock(); }
};

}  // namespace

void InstallConductorLinkTraversal() {
  static ConductorLinkTraversal traversal;
  zyn::LinkTraversalSlot().Install(traversal);
}
