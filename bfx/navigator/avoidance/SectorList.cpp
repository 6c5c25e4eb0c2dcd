/*
 * Keeps the blocked headings sorted, merged and searchable. Sectors go in through InsertSector,
 * MergeSectors then joins them in one pass, and IsHeadingBlocked reads the result. The lookup
 * checks the stretch past pi for the last sector alone, so it needs a merged list whose lower
 * bounds do not pass pi.
 */
#include "bfx/navigator/avoidance/SectorList.h"

#include <cmath>

namespace bfx {

float WrapAngle(float angle) {
  float wrapped = angle - kFullTurn * std::floor(angle / kFullTurn);
  // The floor step gives an angle from 0 up to 2 pi, so 3.5 becomes about -2.78, while -pi comes
  // out as pi.
  if (wrapped > kHalfTurn) wrapped -= kFullTurn;
  return wrapped;
}

void InsertSector(Array<AvoidanceSector>* sectors, AvoidanceSector sector) {
  if (sector.upper < sector.lower) sector.upper += kFullTurn;
  int32_t at = 0;
  while (at < sectors->Count() && (*sectors)[at].lower <= sector.lower) ++at;
  sectors->Push(sector);
  for (int32_t i = sectors->Count() - 1; i > at; --i) (*sectors)[i] = (*sectors)[i - 1];
  (*sectors)[at] = sector;
}

void MergeSectors(Array<AvoidanceSector>* sectors) {
  Array<AvoidanceSector>& list = *sectors;
  if (list.Count() == 0) return;
  int32_t kept = 0;
  AvoidanceSector current = list[0];
  for (int32_t i = 1; i < list.Count(); ++i) {
    const AvoidanceSector next = list[i];
    if (next.lower > current.upper) {
      list[kept++] = current;
      current = next;
    } else {
      current.lower = next.lower < current.lower ? next.lower : current.lower;
      current.upper = next.upper > current.upper ? next.upper : current.upper;
    }
  }
  list[kept++] = current;
  while (list.Count() > kept) list.PopBack();

  if (list.Count() < 2 || list[list.Count() - 1].upper < kHalfTurn) return;
  AvoidanceSector& last = list[list.Count() - 1];
  int32_t folded = 0;
  // With a last sector from 2.5 to 3.5 and a first from -3 to -2.5, -3 + 2 pi is about 3.28, so
  // the first is folded in and the last then ends near 3.78.
  while (folded < list.Count() - 1 && list[folded].lower + kFullTurn <= last.upper) {
    const float wrappedUpper = list[folded].upper + kFullTurn;
    if (wrappedUpper > last.upper) last.upper = wrappedUpper;
    ++folded;
  }
  if (folded == 0) return;
  for (int32_t i = folded; i < list.Count(); ++i) list[i - folded] = list[i];
  for (int32_t i = 0; i < folded; ++i) list.PopBack();
}

bool IsHeadingBlocked(float angle, const Array<AvoidanceSector>& sectors) {
  if (sectors.Count() == 0) return false;
  const float a = WrapAngle(angle);
  for (const AvoidanceSector& sector : sectors) {
    if (sector.upper != sector.lower && sector.lower <= a && a <= sector.upper) return true;
  }
  const AvoidanceSector& last = sectors[sectors.Count() - 1];
  return last.upper > kHalfTurn && last.lower <= a + kFullTurn && a + kFullTurn <= last.upper;
}

}  // namespace bfx
