#pragma once
// Writes a destructible definition in the layout the destructible component reads
// (game/physics/components/DestructibleDefs.h): the 56-byte definition, its 272-byte shard records with
// their component-descriptor parts, dependent indexes, and the own definitions of destructible
// shards (written after, recursively). Pointer words are noted in the layout.
//
//   packer::DestructibleSource crate;
//   crate.shards.resize(3);
//   packer::ByteLayout bytes = packer::WriteDestructibleDef(crate);   // the definition at 0

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct DestructibleSource;

struct ShardSource {
  float jointBreakLoad = 0.0f;
  float breakTime = 1.0f;
  std::vector<uint32_t> dependents;
  std::array<uint8_t, 8> descriptorWord2{};
  std::array<uint8_t, 160> descriptorWord0{};
  bool hasWord21 = false;
  std::array<uint8_t, 72> descriptorWord21{};
  std::shared_ptr<DestructibleSource> ownDef;  ///< set: the shard is itself destructible
  bool objectFlag800 = false;
};

struct DestructibleSource {
  bool waitForTrigger = true;
  bool breakUnderLoad = false;
  float loadThreshold = 0.0f;
  bool breakOnHealth = false;
  int32_t healthThreshold = 0;
  uint32_t shardMode = 0;
  uint32_t pushOrFix = 0;
  float pushForce = 0.0f;        ///< free shards
  bool startTimers = false;      ///< attached shards
  bool fadeShards = false;
  uint32_t restTimerMode = 0;
  int32_t fadeDelay = 0;
  std::vector<ShardSource> shards;
};

ByteLayout WriteDestructibleDef(const DestructibleSource& source);

}  // namespace packer
