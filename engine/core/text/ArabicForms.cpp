/*
 * Maps Arabic letters to their contextual presentation forms and back through one table, kForms.
 * Shaping indexes the table directly by letter and picks a column from the two join flags; the
 * reverse direction searches every column for the form. A zero cell means the letter lacks that
 * form, and both directions have to keep such zeros from being taken for code points.
 */
#include "engine/core/text/ArabicForms.h"

namespace zyn {
namespace {

// A row with isolated and final forms but zero medial and initial describes a letter that joins
// only the one before it.
struct ArabicFormRow {
  uint16_t letter;
  uint16_t isolated;
  uint16_t final;
  uint16_t medial;
  uint16_t initial;
};

constexpr uint32_t kFirstFormLetter = 0x0622;
constexpr uint32_t kLastFormLetter = 0x064A;
constexpr uint32_t kFirstPresentationForm = 0xFE81;
constexpr uint32_t kLastPresentationForm = 0xFEF4;

// One row per letter from U+0622; letters without forms keep zeros.
constexpr ArabicFormRow kForms[] = {
    {0x0622, 0xFE81, 0xFE82, 0, 0},           {0x0623, 0xFE83, 0xFE84, 0, 0},
    {0x0624, 0xFE85, 0xFE86, 0, 0},           {0x0625, 0xFE87, 0xFE88, 0, 0},
    {0x0626, 0xFE89, 0xFE8A, 0xFE8C, 0xFE8B}, {0x0627, 0xFE8D, 0xFE8E, 0, 0},
    {0x0628, 0xFE8F, 0xFE90, 0xFE92, 0xFE91}, {0x0629, 0xFE93, 0xFE94, 0, 0},
    {0x062A, 0xFE95, 0xFE96, 0xFE98, 0xFE97}, {0x062B, 0xFE99, 0xFE9A, 0xFE9C, 0xFE9B},
    {0x062C, 0xFE9D, 0xFE9E, 0xFEA0, 0xFE9F}, {0x062D, 0xFEA1, 0xFEA2, 0xFEA4, 0xFEA3},
    {0x062E, 0xFEA5, 0xFEA6, 0xFEA8, 0xFEA7}, {0x062F, 0xFEA9, 0xFEAA, 0, 0},
    {0x0630, 0xFEAB, 0xFEAC, 0, 0},           {0x0631, 0xFEAD, 0xFEAE, 0, 0},
    {0x0632, 0xFEAF, 0xFEB0, 0, 0},           {0x0633, 0xFEB1, 0xFEB2, 0xFEB4, 0xFEB3},
    {0x0634, 0xFEB5, 0xFEB6, 0xFEB8, 0xFEB7}, {0x0635, 0xFEB9, 0xFEBA, 0xFEBC, 0xFEBB},
    {0x0636, 0xFEBD, 0xFEBE, 0xFEC0, 0xFEBF}, {0x0637, 0xFEC1, 0xFEC2, 0xFEC4, 0xFEC3},
    {0x0638, 0xFEC5, 0xFEC6, 0xFEC8, 0xFEC7}, {0x0639, 0xFEC9, 0xFECA, 0xFECC, 0xFECB},
    {0x063A, 0xFECD, 0xFECE, 0xFED0, 0xFECF}, {0x063B, 0, 0, 0, 0},
    {0x063C, 0, 0, 0, 0},                     {0x063D, 0, 0, 0, 0},
    {0x063E, 0, 0, 0, 0},                     {0x063F, 0, 0, 0, 0},
    {0x0640, 0, 0, 0, 0},                     {0x0641, 0xFED1, 0xFED2, 0xFED4, 0xFED3},
    {0x0642, 0xFED5, 0xFED6, 0xFED8, 0xFED7}, {0x0643, 0xFED9, 0xFEDA, 0xFEDC, 0xFEDB},
    {0x0644, 0xFEDD, 0xFEDE, 0xFEE0, 0xFEDF}, {0x0645, 0xFEE1, 0xFEE2, 0xFEE4, 0xFEE3},
    {0x0646, 0xFEE5, 0xFEE6, 0xFEE8, 0xFEE7}, {0x0647, 0xFEE9, 0xFEEA, 0xFEEC, 0xFEEB},
    {0x0648, 0xFEED, 0xFEEE, 0, 0},           {0x0649, 0xFEEF, 0xFEF0, 0, 0},
    {0x064A, 0xFEF1, 0xFEF2, 0xFEF4, 0xFEF3},
};
// FindRow uses letter minus U+0622 as the index, so the rows must stay gapless and in order, 41 in
// all. This checks the number of rows but not their order.
static_assert(sizeof(kForms) / sizeof(kForms[0]) == kLastFormLetter - kFirstFormLetter + 1);

// The letter's row, or null when it has none.
const ArabicFormRow* FindRow(uint32_t letter) {
  if (letter < kFirstFormLetter || letter > kLastFormLetter) return nullptr;
  const ArabicFormRow& row = kForms[letter - kFirstFormLetter];
  // Rows such as U+063B only hold a place for the index; null makes callers treat them like
  // letters outside the table.
  return row.isolated != 0 ? &row : nullptr;
}

}  // namespace

uint32_t ArabicPresentationForm(uint32_t letter, bool joinsPrevious, bool joinsNext, uint32_t previousLetter) {
  const ArabicFormRow* previous = FindRow(previousLetter);
  // A previous letter without a medial form cannot join forward, whatever the caller's flag says.
  // With both flags set, U+0628 after U+0627 gets its initial form U+FE91, while after U+0644 it
  // gets the medial U+FE92.
  if (previous == nullptr || previous->medial == 0) joinsPrevious = false;
  const ArabicFormRow* row = FindRow(letter);
  if (row == nullptr) return letter;
  uint32_t form = row->isolated;
  if (joinsPrevious && joinsNext)
    form = row->medial;
  else if (joinsPrevious)
    form = row->final;
  else if (joinsNext)
    form = row->initial;
  // U+0627 with only joinsNext set selects the zero initial cell, so the letter itself is
  // returned.
  return form != 0 ? form : letter;
}

bool IsArabicShapingLetter(uint32_t codePoint) {
  if (codePoint >= 0x0600 && codePoint <= 0x06FF) {
    switch (codePoint) {
      case 0x060C: case 0x060D: case 0x060F: case 0x061F: case 0x0621: case 0x066D:
        return false;
      default:
        // U+064B to U+0655 are combining marks, which sit on a letter and take no part in joining.
        return codePoint < 0x064B || codePoint > 0x0655;
    }
  }
  return (codePoint >= 0x0750 && codePoint <= 0x077F) || (codePoint >= 0x08A0 && codePoint <= 0x08FF) ||
         (codePoint >= 0xFB50 && codePoint <= 0xFDFF) || (codePoint >= 0xFE70 && codePoint <= 0xFEFF);
}

uint32_t ArabicBaseLetter(uint32_t codePoint) {
  // Besides saving the search, this range test keeps code point 0 from matching the zero cells of
  // the first row and coming back as U+0622.
  if (codePoint < kFirstPresentationForm || codePoint > kLastPresentationForm) return codePoint;
  for (const ArabicFormRow& row : kForms)
    if (codePoint == row.isolated || codePoint == row.final || codePoint == row.medial || codePoint == row.initial)
      return row.letter;
  return codePoint;
}

}  // namespace zyn
