#pragma once
// Named log channels with parents and levels, in a registry of 1024 slots.
//
//   zyn::LogChannel g_myChannel("MyThing", zyn::GetLogChannel(""), 0);  // a static, under the root
//   zyn::GetLogChannel("Scaleform")->SetLevel(2);
//   uint32_t level = zyn::GetLogChannel("Net_QoS")->GetEffectiveLevel();
//
// The program's channels are statics defined in LogChannels.cpp, constructed before
// main and destroyed at exit; find one by its name with GetLogChannel. A channel's
// effective level is its own level when that is not 0, otherwise its parent's effective
// level (0 without a parent). Levels gate nothing yet: the log writes every line.
// The registry is changed only on the main thread (static construction, SetLevel) and
// has no lock.

#include <cstdint>

namespace zyn {

class LogChannel {
 public:
  /// Registers the channel in the first free slot from its candidate id on; a full
  /// registry is fatal.
  LogChannel(const char* name, LogChannel* parent, uint32_t level);
  /// Unregisters the channel.
  ~LogChannel();
  LogChannel(const LogChannel&) = delete;
  LogChannel& operator=(const LogChannel&) = delete;

  /// Changes the channel's own level and recomputes the effective levels below it.
  void SetLevel(uint32_t level);

  /// The channel's slot in the registry, 0 to 1023.
  uint32_t GetId() const { return id_; }
  LogChannel* GetParent() const { return parent_; }
  const char* GetName() const { return name_; }
  /// The channel's own level (0: take the parent's).
  uint32_t GetLevel() const { return level_; }
  /// The level that holds for the channel after inheritance.
  uint32_t GetEffectiveLevel() const;

 private:
  uint32_t id_;
  LogChannel* parent_;
  const char* name_;
  uint32_t level_;
};

/// Slots in the channel registry.
constexpr uint32_t kLogChannelSlots = 1024;

/// The registered channel with that name (the root has the empty name), or null.
LogChannel* GetLogChannel(const char* name);
/// The channel in a registry slot, or null.
LogChannel* GetLogChannelById(uint32_t id);
/// The number of live channels.
uint32_t GetLogChannelCount();

}  // namespace zyn
