#pragma once
// The packer's NPC definition for a few data lines, each pointer word replaced by its
// target's offset with the top bit set: a fuzz target relocates the marked words into the
// section it builds, so a mutated input still points inside it.
//
//   packer::ByteLayout layout = PackMarkedNpcData("npc alliance 2\n");
//   if ((word & kNpcDataAddressMark) != 0) word = base + (word & ~kNpcDataAddressMark);

#include <cstdint>
#include <sstream>
#include <string>

#include "tools/packer/objects/NpcDataWriter.h"

inline constexpr uint32_t kNpcDataAddressMark = 0x80000000u;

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
  for (const packer::RecordPointer& p : layout.pointers) layout.Put<uint32_t>(p.offset, kNpcDataAddressMark | p.target);
  return layout;
}
