#pragma once
// The packer's NPC definition for a few data lines, each pointer word replaced by its
// target's offset with the top bit set: a fuzz target relocates the marked words into the
// section it builds, so a mutated input still points inside it.
//
//   packer::ByteLayout layout = PackMarkedNpcData("npc alliance 2\n");
//   block.RelocateMarkedWords(size);   // fuzz::LowBlock, once the bytes are in it

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/LowBlock.h"
#include "game/npc/NpcData.h"
#include "tools/packer/objects/NpcDataWriter.h"

inline packer::ByteLayout PackMarkedNpcData(const char* lines) {
  packer::NpcDataContents contents;
  std::istringstream text(lines);
  for (std::string line; std::getline(text, line);) {
    std::istringstream in(line);
    std::string keyword, problem;
    bool known = false;
    in >> keyword;
    packer::ReadNpcDataLine(keyword, in, &contents, &known, &problem);
  }
  std::string problem;
  packer::FinishNpcData(&contents, &problem);
  packer::ByteLayout layout;
  packer::AppendNpcData(layout, contents);
  for (const packer::RecordPointer& p : layout.pointers) layout.Put<uint32_t>(p.offset, fuzz::LowBlock::kAddressMark | p.target);
  return layout;
}

/// The input less its last `tailBytes` as an NPC definition section in a low block, its marked
/// words relocated; `run(npcData, tail)` when the load check accepts it. Inputs too short for a
/// definition or longer than `maxSection` are passed over.
template <typename Run>
void RunOnCheckedNpcData(const uint8_t* data, size_t size, size_t tailBytes, size_t maxSection, Run&& run) {
  if (size < sizeof(NpcData) + tailBytes || size > maxSection) return;
  const size_t sectionSize = (size - tailBytes) & ~size_t{3};
  const fuzz::LowBlock block(data, sectionSize);
  block.RelocateMarkedWords(sectionSize);
  const auto& npcData = *reinterpret_cast<const NpcData*>(block.get());
  const char* why = nullptr;
  if (!CheckNpcData(&npcData, block.get(), sectionSize, &why)) return;
  run(npcData, data + (size - tailBytes));
}
