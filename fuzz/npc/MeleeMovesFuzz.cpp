// An NPC definition from the input (its marked pointer words relocated into the
// block), checked, and when accepted its melee block worked over: the band and the move choice
// for situations drawn from the input's last bytes, with and without a current move and
// follow-up, and each follow-up's usability.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/LowBlock.h"
#include "game/npc/NpcData.h"
#include "game/npc/actions/MeleeMoveChoice.h"

namespace {

constexpr size_t kSituationBytes = 16;
constexpr uint32_t kMaxSituations = 8;

float FloatFrom(const uint8_t* at, float scale) { return static_cast<float>(static_cast<int8_t>(*at)) * scale; }

MeleeSituation SituationFrom(const uint8_t* b) {
  MeleeSituation s;
  s.rushing = (b[0] & 1) != 0;
  s.flying = (b[0] & 2) != 0;
  s.onRetryTime = (b[0] & 4) != 0;
  s.targetInteraction = (b[0] & 8) != 0;
  s.ignoreAngles = (b[0] & 16) != 0;
  s.fresh = (b[0] & 32) != 0;
  s.distance = FloatFrom(b + 1, 8.0f);
  s.facingDegrees = FloatFrom(b + 2, 1.5f);
  s.sideDegrees = FloatFrom(b + 3, 1.5f);
  s.elevationDegrees = FloatFrom(b + 4, 1.0f);
  s.currentMove = static_cast<int8_t>(b[5]);
  s.followUpIndex = static_cast<int8_t>(b[6]);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(NpcData) + kSituationBytes) return 0;
  const size_t sectionSize = size - kSituationBytes;
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto* npc = reinterpret_cast<const NpcData*>(block.get());
  const char* why = nullptr;
  if (!CheckNpcData(npc, block.get(), sectionSize, &why)) return 0;
  const NpcMeleeBlock& melee = npc->meleeAttack;
  const uint8_t* tail = data + sectionSize;
  uint64_t mask = 0;
  std::memcpy(&mask, tail + 8, sizeof mask);
  for (uint32_t i = 0; i < kMaxSituations; ++i) {
    uint8_t bytes[kSituationBytes];
    for (size_t k = 0; k < kSituationBytes; ++k) bytes[k] = static_cast<uint8_t>(tail[(k + i) % kSituationBytes] + i);
    const MeleeSituation s = SituationFrom(bytes);
    (void)ComputeMeleeBand(melee, s, mask);
    const int32_t chosen = ChooseMeleeMove(melee, s, mask);
    if (chosen >= 0 && static_cast<uint32_t>(chosen) >= melee.meleeMoveCount) __builtin_trap();
  }
  const NpcMeleeMove* moves = melee.meleeMoves.Get();
  for (uint32_t m = 0; moves != nullptr && m < melee.meleeMoveCount && m < 64; ++m) {
    for (int32_t f = -1; f <= static_cast<int32_t>(moves[m].followUpCount) && f < 64; ++f)
      (void)FollowUpUsable(moves[m], f, static_cast<float>(f) * 10.0f);
  }
  return 0;
}

