#pragma once
// The layered player's part of an object source: its animation set (written as the object's
// "AnimComponent" component definition) and the clips it plays (written as animation sections
// of the object's section file, ahead of the object).
//
//   anim-set DEFAULT-ID [never-blend]      the set, with the default animation
//   clip ID FRAMES STEP [root]             the next clip: frames, time units a frame, root motion
//   key BONE COMPONENT V0 .. Vn            one full-rate curve of the current clip (FRAMES values);
//                                          components 0-2 rotation vector, 4-6 translation, 8-10 scale
//   request once|loop|hold BLEND-IN START [ID ...]     the set's next request row (no id: empty)
//   alarm FRAME OPCODE ARGUMENT            an alarm instruction of the current clip at FRAME (hundreds
//                                          of time units), for its owner to carry out itself
//   program START TICK STOP WORD ..        the set's next program: its code, the three entry words
//                                          first (each the index of a later word)
//
//   if (packer::ReadLayeredAnimLine(keyword, in, &object.layered, &handled, &problem)) ...

#include <cstdint>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tools/packer/anim/AnimClipWriter.h"
#include "tools/packer/anim/AnimSetWriter.h"
#include "tools/packer/archives/ByteLayout.h"
#include "tools/packer/archives/SectionFileWriter.h"

namespace packer {

/// A clip as the source gives it: curves by bone, then by component.
struct LayeredClipSource {
  uint16_t id = 0;
  uint16_t frames = 0;
  int16_t step = 100;
  bool root = false;
  std::map<uint16_t, std::map<uint32_t, std::vector<float>>> curves;
};

struct LayeredAnimContents {
  AnimSetSource set;
  std::vector<LayeredClipSource> clips;
};

/// Reads one statement of the list above into `layered` (made by "anim-set"). `handled` tells
/// whether the keyword is one of them; false with the problem when the line is bad.
bool ReadLayeredAnimLine(const std::string& keyword, std::istringstream& in, std::optional<LayeredAnimContents>* layered,
                         bool* handled, std::string* problem);

/// "ID FRAMES STEP [root]": a new clip at the end of `clips`.
bool ReadClipHeader(std::istringstream& in, std::vector<LayeredClipSource>* clips, std::string* problem);
/// "BONE COMPONENT V0 .. Vn": one full-rate curve of the last of `clips`.
bool ReadClipKeys(std::istringstream& in, std::vector<LayeredClipSource>* clips, std::string* problem);

/// The clip record of a source.
AnimClipWriter LayeredClipWriter(const LayeredClipSource& clip);
/// Appends the set to an object's data, its pointer words as the layout's relocations; its offset.
uint32_t AppendLayeredSet(ByteLayout& out, const AnimSetSource& set);
/// One animation section (type 2, id = the clip's) for each clip.
std::vector<SectionFileSection> ClipSections(const std::vector<LayeredClipSource>& clips);
std::vector<SectionFileSection> LayeredClipSections(const LayeredAnimContents& layered);

}  // namespace packer
