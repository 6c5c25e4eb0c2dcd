#pragma once
// A menu manager of its own over the Flash UI's test bench, with movies defined by id in one
// definition group and a look at the calls a movie received.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/ui/MenuManagerImpl.h"
#include "tests/game/ui/flash/FlashUiFixture.h"
#include "tests/support/PlacedLayout.h"
#include "tools/packer/archives/SectionFileReader.h"
#include "tools/packer/flash/FlashUiBankWriter.h"
#include "tools/packer/flash/MovieDefinitionGroupWriter.h"

namespace zyn::test {

class MenuManagerFixture : public FlashUiTest {
 protected:
  /// One group defining the listed movies, each over movie data of its own; `edit` may
  /// change each definition's record.
  void DefineMovies(const std::vector<int32_t>& movieIds,
                    const std::function<void(int32_t, ScaleformMovieDesc&)>& edit = {}) {
    packer::MovieDefinitionGroupSource source;
    source.groupId = 1;
    for (int32_t movieId : movieIds) {
      const uint32_t dataId = 3000 + static_cast<uint32_t>(movieId);
      packer::FlashMovieHeader header;
      header.frameCount = 10;
      const auto body = movieBodies_.find(movieId);
      PlaceMovieData(dataId, packer::WriteFlashMovie(header, body == movieBodies_.end() ? "" : body->second));
      packer::MovieDefinitionSource definition;
      definition.movieId = movieId;
      definition.movie.name = "Hud\\movie" + std::to_string(movieId);
      definition.movie.desc.dataId = dataId;
      if (edit) edit(movieId, definition.movie.desc);
      source.definitions.push_back(definition);
    }
    packer::ByteLayout layout;
    packer::AppendMovieDefinitionGroup(layout, source);
    group_ = std::make_unique<::test::PlacedLayout>(layout);
    ASSERT_TRUE(menus_.Groups().AddMovieGroup(group_->data(), static_cast<uint32_t>(group_->size()), 1,
                                              MovieDefinitionGroups::kNoObject));
  }
  /// The sample data's menu movies as the packer writes them: every movie of the Flash UI bank
  /// under its data id, and the movie definition groups of the HUD's and the front end's UI
  /// objects (`dataDir` is the source data folder).
  void DefineSampleMovies(const std::string& dataDir) {
    std::vector<uint8_t> bank;
    std::string error;
    ASSERT_TRUE(packer::ConvertFlashUiSource(ReadText(dataDir + "/ui/flashui.flashui.txt"), "flashui.flashui.txt",
                                             &bank, &error))
        << error;
    packer::SectionFileContents file;
    ASSERT_TRUE(packer::ReadSectionFile(bank, &file, &error)) << error;
    for (const packer::SectionFileSection& section : file.sections)
      if (section.subType == ScaleformManager::kMovieResourceType) PlaceMovieResource(section.id, section.data);
    for (const char* object : {"hudmenus", "frontendmenus"})
      AddSampleMovieGroup(dataDir + "/objects/" + object + ".object.txt");
  }
  static std::vector<std::string> Invokes(IScaleformMovieInstance* movie) {
    std::vector<std::string> paths;
    for (const flashkit::CallRecord& record : Full(movie)->View()->GetCallLog())
      if (record.kind == flashkit::CallRecord::kInvoke) paths.push_back(record.path);
    return paths;
  }
  static bool Visible(IScaleformMovieInstance* movie) {
    flashkit::Value value;
    movie->GetVariable(&value, "_root._visible", "");
    return value.GetBool();
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  /// Lists the movie group an object source's "record movie-group" lines describe.
  void AddSampleMovieGroup(const std::string& path) {
    std::istringstream lines(ReadText(path));
    packer::MovieDefinitionGroupSource source;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream in(line);
      std::string keyword;
      in >> keyword;
      if (keyword != "definition-group" && keyword != "define") continue;
      std::string problem;
      ASSERT_TRUE(packer::ReadMovieDefinitionGroupLine(keyword, in, &source, &problem)) << path << ": " << problem;
    }
    ASSERT_FALSE(source.definitions.empty()) << path;
    packer::ByteLayout layout;
    packer::AppendMovieDefinitionGroup(layout, source);
    sampleGroups_.push_back(std::make_unique<::test::PlacedLayout>(layout));
    ASSERT_TRUE(menus_.Groups().AddMovieGroup(sampleGroups_.back()->data(),
                                              static_cast<uint32_t>(sampleGroups_.back()->size()),
                                              static_cast<int32_t>(source.groupId), MovieDefinitionGroups::kNoObject));
  }

  /// The movie text of a movie id DefineMovies writes (none: empty).
  std::map<int32_t, std::string> movieBodies_;
  std::unique_ptr<::test::PlacedLayout> group_;
  std::vector<std::unique_ptr<::test::PlacedLayout>> sampleGroups_;
  MenuManagerImpl menus_;
};

}  // namespace zyn::test
