#pragma once
// The game's own per-instance record beside the engine components: a saved 32-bit game flag
// word, two forced celebration states with their switch bits, and the instance's
// projectile-response definition with a per-frame cache of response choices. It lives on the
// game heap and the instance keeps the pointer; the game installs the creator of its own
// derived record (with the projectile rules), the engine's record serves until then.
//
//   zyn::CreateGameFlagComponent(*instance);         // birth: created, reset, stored
//   instance->gameFlags->ForceCelebrationState(5, true);

#include <cstdint>

#include "engine/instance/componentcore/SavableComponent.h"

namespace zyn {

class Instance;

class GameFlagComponent : public ISavableComponent {
 public:
  /// Entries of the response cache.
  static constexpr uint32_t kResponseCacheEntries = 20;
  /// Bit of the game flag word that mirrors the object header's flag 0x800000 at reset.
  static constexpr uint32_t kHeaderMirrorFlag = 0x8;
  static constexpr uint32_t kHeaderMirroredBit = 0x800000;
  /// The switch bits of the two forced states.
  static constexpr uint8_t kSwitchA = 0x1;
  static constexpr uint8_t kSwitchB = 0x2;
  /// The index word after reset.
  static constexpr int32_t kNoIndex = -1;

  /// One cached response choice: the game time it was made, the response, the hit's sub-group.
  struct ResponseChoice {
    int32_t gameTime;
    const void* response;
    int32_t subGroup;
  };

  GameFlagComponent() = default;
  /// Frees the response cache.
  ~GameFlagComponent() override;

  /// The game flag word.
  void SaveState(StateWriter& writer) override;
  /// Reads the game flag word back (unchanged when fewer than 4 bytes remain).
  void LoadState(StateReader& reader) override;

  /// Clears the record for an owner (or none); the game flag word's mirror bit follows the
  /// owner's object header. State A keeps its value.
  void Reset(Instance* instance);
  /// Stores the projectile-response definition; a definition gets a fresh response cache.
  void SetProjectileResponse(const void* definition);
  /// Sets one of the forced states by setting 0 to 11 (above 11: nothing), with its switch bit.
  void ForceCelebrationState(uint32_t setting, bool flag);
  /// The game flag word of an instance's record (`Instance::gameFlags`), 0 when it has none.
  static uint32_t GetFlags(const GameFlagComponent* component) { return component != nullptr ? component->gameFlags : 0; }

  uint32_t gameFlags = 0;
  uint32_t unusedWord = 0;
  int32_t index = kNoIndex;
  const void* projectileResponse = nullptr;
  int32_t stateA = 0;
  int32_t stateB = 0;
  uint8_t switchBits = 0;
  Instance* owner = nullptr;
  uint8_t celebrating = 0;  ///< the game marks a projectile celebration's target here
  uint32_t clearedWord = 0;
  ResponseChoice* responseCache = nullptr;
  uint32_t responseCacheCapacity = 0;
  uint32_t lastClearedWord = 0;

 private:
  void FreeResponseCache();
};

/// Makes the record of a new instance (the game's derived one once it installs its creator).
using GameFlagComponentCreator = GameFlagComponent* (*)();
void SetGameFlagComponentCreator(GameFlagComponentCreator creator);
/// Creates, resets and stores the instance's record (`gameFlags`); returns it.
GameFlagComponent* CreateGameFlagComponent(Instance& instance);
/// Deletes the instance's record and clears the pointer.
void DestroyGameFlagComponent(Instance& instance);

}  // namespace zyn
