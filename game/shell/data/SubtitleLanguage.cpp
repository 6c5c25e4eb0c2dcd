/*
 * Holds one 16-bit value; the setter narrows its argument, so numbers from -32768 to 32767 read
 * back unchanged.
 */
#include "game/shell/data/SubtitleLanguage.h"

namespace zyn {
namespace {
int16_t g_subtitleLanguage = kSubtitlesOff;  // main thread only
}  // namespace

void SetSubtitleLanguageSetting(int32_t language) { g_subtitleLanguage = static_cast<int16_t>(language); }

int16_t GetSubtitleLanguageSetting() { return g_subtitleLanguage; }

}  // namespace zyn
