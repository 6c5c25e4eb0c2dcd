#pragma once
// The kit's loader: opens movie files through the host's file opener, reads them (plain or
// zlib) and makes movie definitions, and keeps the states the host installs for every movie
// (file opener, audio, render configuration, image creator, fonts, translator).
//
//   flashkit::Loader* loader = new flashkit::Loader(opener);
//   loader->SetTranslator(translator);
//   flashkit::MovieDef* def = loader->CreateMovie("file://menus\\pause", 0);  // null on failure
//
// Tests make loads fail with FailLoads.

#include <cstdint>
#include <string>

#include "platform/flash/KitInterfaces.h"
#include "platform/flash/KitObject.h"
#include "platform/flash/MovieDef.h"

namespace flashkit {

/// The audio state: the sound renderer and its synchronisation values.
struct AudioState {
  Ptr<SoundRenderer> renderer;
  float maxTimeDifference = 0.0f;
  uint32_t checkFrameInterval = 0;
  uint32_t syncType = 0;
};

/// The font cache's texture configuration.
struct FontCacheConfig {
  uint32_t textureWidth = 0, textureHeight = 0;
  uint32_t maxSlotHeight = 0, slotPadding = 0;
  uint32_t textureCount = 0;
  uint32_t updateWidth = 0, updateHeight = 0;
  uint32_t glyphCacheValue = 0;
};

class Loader final : public RefCounted {
 public:
  explicit Loader(FileOpener* opener) : opener_(opener) {}

  /// A new movie definition (the caller owns it), or null when the file is missing or broken.
  MovieDef* CreateMovie(const char* url, uint32_t loadConstants);
  /// The reason the last load failed ("" after a success).
  const std::string& LastError() const { return lastError_; }

  void SetFileOpener(FileOpener* opener) { opener_ = opener; }
  FileOpener* GetFileOpener() const { return opener_.Get(); }
  void SetAudio(SoundRenderer* renderer, float maxTimeDifference, uint32_t checkFrameInterval, uint32_t syncType);
  const AudioState& GetAudio() const { return audio_; }
  void SetRenderConfig(RenderConfig* config) { renderConfig_ = config; }
  RenderConfig* GetRenderConfig() const { return renderConfig_.Get(); }
  void SetImageCreator(ImageCreator* creator) { imageCreator_ = creator; }
  ImageCreator* GetImageCreator() const { return imageCreator_.Get(); }
  void SetFontLib(FontLib* fonts) { fontLib_ = fonts; }
  FontLib* GetFontLib() const { return fontLib_.Get(); }
  void SetFontMap(FontMap* map) { fontMap_ = map; }
  FontMap* GetFontMap() const { return fontMap_.Get(); }
  void SetTranslator(Translator* translator) { translator_ = translator; }
  Translator* GetTranslator() const { return translator_.Get(); }
  void SetFontCacheConfig(const FontCacheConfig& config) { fontCache_ = config; }
  const FontCacheConfig& GetFontCacheConfig() const { return fontCache_; }
  /// Adds the fonts a movie carries to a font library.
  static void AddFontsFrom(FontLib* fonts, const MovieDef& def);

  /// The next `count` loads fail as a broken file would.
  void FailLoads(uint32_t count) { failLoads_ = count; }
  uint32_t LoadCount() const { return loads_; }

 private:
  Ptr<FileOpener> opener_;
  AudioState audio_;
  Ptr<RenderConfig> renderConfig_;
  Ptr<ImageCreator> imageCreator_;
  Ptr<FontLib> fontLib_;
  Ptr<FontMap> fontMap_;
  Ptr<Translator> translator_;
  FontCacheConfig fontCache_;
  std::string lastError_;
  uint32_t failLoads_ = 0;
  uint32_t loads_ = 0;
};

}  // namespace flashkit
