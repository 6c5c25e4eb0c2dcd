#include "engine/core/log/LogChannel.h"

#include <cstring>

#include "engine/core/FatalError.h"

namespace zyn {
namespace {
// Zero-initialised before any static constructor runs, so channels may register from
// static initialisers in any order.
uint32_t g_liveChannels;
LogChannel* g_channels[kLogChannelSlots];
uint8_t g_effectiveLevels[kLogChannelSlots];

// Writes the channel's effective level, then that of every registered child, recursively.
void Recompute(LogChannel* channel) {
  const uint32_t level = channel->GetLevel();
  const LogChannel* parent = channel->GetParent();
  const uint32_t effective = level != 0 ? level : (parent != nullptr ? parent->GetEffectiveLevel() : 0);
  g_effectiveLevels[channel->GetId()] = static_cast<uint8_t>(effective);
  for (LogChannel* child : g_channels) {
    if (child != nullptr && child->GetParent() == channel) Recompute(child);
  }
}
}  // namespace

LogChannel::LogChannel(const char* name, LogChannel* parent, uint32_t level)
    : id_(0), parent_(parent), name_(name), level_(level) {
  if (g_liveChannels >= kLogChannelSlots) {
    FatalError("Log channel registry full (%u channels) registering \"%s\"\n", kLogChannelSlots, name ? name : "");
  }
  ++g_liveChannels;
  // The count is the candidate; from there the first free slot, wrapping from 1023 to 0.
  uint32_t candidate = g_liveChannels % kLogChannelSlots;
  while (g_channels[candidate] != nullptr) candidate = (candidate + 1) % kLogChannelSlots;
  id_ = candidate;
  g_channels[id_] = this;
  Recompute(this);
}

LogChannel::~LogChannel() {
  --g_liveChannels;
  g_channels[id_] = nullptr;
  g_effectiveLevels[id_] = 0;
}

void LogChannel::SetLevel(uint32_t level) {
  level_ = level;
  Recompute(this);
}

uint32_t LogChannel::GetEffectiveLevel() const { return g_effectiveLevels[id_]; }

LogChannel* GetLogChannel(const char* name) {
  if (name == nullptr) return nullptr;
  for (LogChannel* channel : g_channels) {
    if (channel != nullptr && channel->GetName() != nullptr && strcmp(channel->GetName(), name) == 0) return channel;
  }
  return nullptr;
}

LogChannel* GetLogChannelById(uint32_t id) { return id < kLogChannelSlots ? g_channels[id] : nullptr; }

uint32_t GetLogChannelCount() { return g_liveChannels; }

}  // namespace zyn
