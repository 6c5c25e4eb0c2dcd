#pragma once
// The packer's NPC definition for a few data lines, each pointer word replaced by its
// target's offset with the top bit set: a fuzz target relocates the marked words into the
// section it builds, so a mutated input still points inside it.
//
//   packer::ByteLayout layout = PackMarkedNpcData("npc alliance 2\n");
//   block.RelocateMarkedWords(size);   // fuzz::LowBlock, once the bytes are in it

#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/LowBlock.h"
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
