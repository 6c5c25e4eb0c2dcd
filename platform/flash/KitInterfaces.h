#pragma once
// The interfaces the host implements for the kit, and the small states it hands the loader
// (font library, font map, render configuration). The kit calls them on the host's thread,
// inside the loader's and the views' operations.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/flash/KitObject.h"
#include "platform/flash/KitValue.h"
#include "platform/flash/RenderTypes.h"

namespace flashkit {

class MovieView;

/// A file the kit reads a movie from (the host serves movies from memory).
class File : public RefCounted {
 public:
  virtual const char* GetFilePath() = 0;
  virtual bool IsValid() = 0;
  virtual bool IsWritable() = 0;
  virtual int32_t Tell() = 0;
  virtual int64_t LTell() = 0;
  virtual int32_t GetLength() = 0;
  virtual int64_t LGetLength() = 0;
  virtual int32_t GetErrorCode() = 0;
  virtual int32_t Write(const uint8_t* buffer, int32_t count) = 0;
  /// Reads up to count bytes; returns the count read (zero or below copies nothing).
  virtual int32_t Read(uint8_t* buffer, int32_t count) = 0;
  virtual int32_t SkipBytes(int32_t count) = 0;
  virtual int32_t BytesAvailable() = 0;
  virtual bool Flush() = 0;
  /// Origin 0 from the start, 1 from the position, 2 back from the end.
  virtual int32_t Seek(int32_t offset, int32_t origin) = 0;
  virtual int64_t LSeek(int64_t offset, int32_t origin) = 0;
  virtual bool ChangeSize(int32_t size) = 0;
  virtual int32_t CopyFromStream(File* source, int32_t count) = 0;
  virtual bool Close() = 0;
};

/// Opens the files movies are loaded from.
class FileOpener : public RefCounted {
 public:
  /// A new file (the caller owns the reference), or null when there is none for the URL.
  virtual File* OpenFile(const char* url) = 0;
};

/// Receives the calls a movie makes to its host.
class ExternalInterface : public RefCounted {
 public:
  virtual void Callback(MovieView* view, const char* method, const Value* args, uint32_t count) = 0;
};

/// What the translator is asked: a UTF-16 key; it may give a UTF-8 translation.
struct TranslateInfo {
  const char16_t* key = nullptr;
  std::string translation;
  bool translated = false;
};

/// Replaces the texts of a movie's text fields.
class Translator : public RefCounted {
 public:
  /// The capability bits the translator supports.
  virtual uint32_t GetCaps() const { return 0; }
  virtual void Translate(TranslateInfo* info) = 0;
};

/// Receives the kit's own messages about a movie.
class Log : public RefCounted {
 public:
  virtual void LogMessage(const char* text) = 0;
};

/// The sound renderer the kit's audio state plays movie sounds through.
class SoundRenderer : public RefCounted {
 public:
  virtual bool GetRenderCaps(uint32_t* caps) = 0;
  virtual int32_t CreateSampleData(int32_t format) = 0;
  virtual void* CreateSampleChannel() = 0;
  virtual int32_t GetSampleCount() = 0;
  virtual int32_t PlaySample(void* sample) = 0;
  virtual float GetMasterVolume() = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual float Update() = 0;
  virtual void Mute(bool on) = 0;
  virtual void ReleaseResources() = 0;
};

/// The renderer a view draws through; the kit hands it each visible display object.
class Renderer : public RefCounted {
 public:
  virtual void BeginDisplay(const MovieView& view) = 0;
  virtual void DrawClip(const MovieView& view, const char* path) = 0;
  virtual void EndDisplay(const MovieView& view) = 0;
};

/// Loads the images a movie names ("img://" URLs and the like); installed per movie.
class ImageLoader : public RefCounted {
 public:
  /// A new image object for the URL (the caller's reference), or null: the kit then loads
  /// it its own way.
  virtual ImageInfo* LoadImage(const char* url) = 0;
};

/// What the kit asks an image creator for: an image it decoded (kind 1), an image file a
/// movie names (kind 2, with the size the movie gives it) or an empty image.
struct ImageCreateInfo {
  static constexpr uint32_t kFromImage = 1;
  static constexpr uint32_t kFromFile = 2;
  uint32_t kind = 0;
  const Image* image = nullptr;
  const char* fileName = nullptr;
  uint16_t width = 0;
  uint16_t height = 0;
};

/// Creates the host's images for the loader.
class ImageCreator : public RefCounted {
 public:
  /// A new image object (the caller's reference), or null.
  virtual ImageInfo* CreateImage(const ImageCreateInfo& info) = 0;
};

/// The render configuration: the renderer and the kit's render flags.
class RenderConfig final : public RefCounted {
 public:
  static constexpr uint32_t kEdgeAntialias = 16;
  RenderConfig(Renderer* renderer, uint32_t flags) : renderer_(renderer), flags_(flags) {}
  Renderer* GetRenderer() const { return renderer_.Get(); }
  uint32_t GetFlags() const { return flags_; }
  void SetFlags(uint32_t flags) { flags_ = flags; }

 private:
  Ptr<Renderer> renderer_;
  uint32_t flags_;
};

/// The fonts shared by every movie: those of the movies added to it.
class FontLib final : public RefCounted {
 public:
  void AddFont(const char* name) { fonts_.emplace_back(name); }
  const std::vector<std::string>& Fonts() const { return fonts_; }

 private:
  std::vector<std::string> fonts_;
};

/// Font names movies use, mapped to the fonts to use.
class FontMap final : public RefCounted {
 public:
  enum Style : uint32_t { kNormal = 1, kBold = 2, kItalic = 3, kBoldItalic = 4, kOriginal = 0 };
  struct Entry {
    std::string name;
    std::string mappedName;
    Style style;
    float scale;
  };
  void MapFont(const char* name, const char* mappedName, Style style, float scale) {
    entries_.push_back({name, mappedName, style, scale});
  }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace flashkit
