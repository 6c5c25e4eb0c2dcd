#include "engine/render/resources/TextureReload.h"

namespace zyn {
namespace {

/// No texture section table: nothing to reload.
class NoTextureSections final : public ITextureSections {
 public:
  void ReloadAll() override {}
};

NoTextureSections g_none;
ITextureSections* g_sections = &g_none;  // creator thread only

}  // namespace

ITextureSections& GetTextureSections() { return *g_sections; }

void ReloadTextures() { g_sections->ReloadAll(); }

ScopedTextureSections::ScopedTextureSections(ITextureSections* sections) : previous_(g_sections) {
  g_sections = sections;
}

ScopedTextureSections::~ScopedTextureSections() { g_sections = previous_; }

}  // namespace zyn
