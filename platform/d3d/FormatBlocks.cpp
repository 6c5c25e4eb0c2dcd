/*
 * Looks up a DXGI format's block size in a table of number ranges and derives row pitches and row
 * counts from it.
 */
#include "platform/d3d/FormatBlocks.h"

namespace platform::d3d {
namespace {
struct FormatRange {
  uint32_t first;
  uint32_t last;
  FormatBlock block;
};
// DXGI numbering: families of one size lie in runs.
constexpr FormatRange kRanges[] = {
    {1, 4, {1, 16}},   {5, 8, {1, 12}},    {9, 22, {1, 8}},    {23, 47, {1, 4}},  {48, 59, {1, 2}},
    {60, 65, {1, 1}},  {67, 69, {1, 4}},   {70, 72, {4, 8}},   {73, 78, {4, 16}}, {79, 81, {4, 8}},
    {82, 84, {4, 16}}, {85, 86, {1, 2}},   {87, 93, {1, 4}},   {94, 99, {4, 16}}, {115, 115, {1, 2}},
};
}  // namespace

FormatBlock GetFormatBlock(uint32_t format) {
  // Both ends of a range are included; numbers in the gaps, such as 66, fall through to the
  // default.
  for (const FormatRange& range : kRanges) {
    if (format >= range.first && format <= range.last) return range.block;
  }
  return FormatBlock{1, 4};
}

uint32_t RowPitchOf(uint32_t format, uint32_t width) {
  const FormatBlock block = GetFormatBlock(format);
  // Rounds up to whole blocks: width 10 in format 71 gives (10 + 3) / 4 = 3 blocks, so 24 bytes.
  const uint32_t blocks = (width + block.blockWidth - 1) / block.blockWidth;
  return (blocks == 0 ? 1 : blocks) * block.bytesPerBlock;
}

uint32_t BlockRowsOf(uint32_t format, uint32_t height) {
  const FormatBlock block = GetFormatBlock(format);
  // Blocks are square, so blockWidth serves for the height too.
  const uint32_t rows = (height + block.blockWidth - 1) / block.blockWidth;
  return rows == 0 ? 1 : rows;
}

}  // namespace platform::d3d
