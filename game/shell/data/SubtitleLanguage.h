#pragma once
// The game's subtitle language setting: the language whose subtitle lines cinematics show,
// or -1 when subtitles are off (then only language-0 lines of cinematic streams show). The
// profile's subtitle option sets it; the cinematic host reads it. Main thread only.
//
//   zyn::SetSubtitleLanguageSetting(zyn::GetCurrentLanguage());   // subtitles on
//   if (zyn::GetSubtitleLanguageSetting() == zyn::kSubtitlesOff) ...

#include <cstdint>

namespace zyn {

inline constexpr int16_t kSubtitlesOff = -1;

/// Keeps a language number (kSubtitlesOff: off); kept as the 16-bit setting it is.
void SetSubtitleLanguageSetting(int32_t language);
/// The setting; kSubtitlesOff until set.
int16_t GetSubtitleLanguageSetting();

}  // namespace zyn
