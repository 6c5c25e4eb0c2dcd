// Parses arbitrary text as a date in the four forms: no crash, no hang, no read past the
// text; a parsed date is normal, and its ISO form reads back as the same date.
//
//   cmake --build build/fuzz --target fuzz_date_parse
//   build/fuzz/fuzz/fuzz_date_parse -max_total_time=300 -detect_leaks=0 /tmp/corpus-date

#include <cstdint>
#include <cstdlib>

#include "fuzz/online/MallocAllocator.h"
#include "online/feldra/core/ZDateTime.h"

namespace {

bool IsNormal(const Feldra::ZDateTime& date) {
  return date.month >= 1 && date.month <= 12 && date.day >= 1 && date.day <= 31 && date.seconds >= 0 &&
         date.seconds < Feldra::ZDateTime::kSecondsPerDay;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  feldra_fuzz::InstallMallocAllocator();
  if (size > 256) return 0;
  Feldra::ZDateTime date;
  date.Parse(Feldra::ZString(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size)));
  if (!IsNormal(date)) std::abort();
  if (date.year >= 0 && date.year <= 9999) {
    Feldra::ZDateTime again;
    again.Parse(date.FormatIso());
    if (again.year != date.year || again.month != date.month || again.day != date.day || again.seconds != date.seconds)
      std::abort();
  }
  (void)date.ToSeconds();
  return 0;
}
