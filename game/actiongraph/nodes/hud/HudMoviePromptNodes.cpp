// The nodes that show a prompt or a message on one of the player's own HUD movies, which the
// menu manager opens, keeps and closes: they hold nothing themselves.
//
//   506 UIPlusActionPrompt    (the action prompt movie)
//   507 UIPlusMessagePrompt   (the pickup message or the message movie)

#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/ui/HudPlayerRecord.h"
#include "game/ui/MenuManagerImpl.h"
#include "game/ui/flash/IScaleformMovieInstance.h"
#include "platform/flash/KitValue.h"

namespace zyn::nodes {

/// HUD movie codes of these prompts.
inline constexpr int32_t kHudActionPromptMovie = kHudMovieWeaponA;
inline constexpr int32_t kHudPickupMessageMovie = kHudMovieWeaponB;
inline constexpr int32_t kHudMessageMovie = kHudMovieWeaponBAlias;

namespace {

/// The prompt nodes' inputs and outputs that open and close their movie.
struct PromptPins {
  uint32_t show, hide, shown, hidden;
};

/// Opens the player's HUD movie and lets `display` fill it when the show input was written, and
/// closes it when the hide input was; each signals its output.
template <typename Display>
void ShowOrHidePrompt(ActionGraphNode& node, PromptPins pins, uint32_t playerId, int32_t code, Display display) {
  MenuManagerImpl& menus = GetMenuManagerImpl();
  if (Written(node, pins.show)) {
    menus.OpenHudMovie(playerId, code);
    if (IScaleformMovieInstance* movie = menus.GetHudMovie(playerId, code)) {
      display(*movie);
      Signal(node, pins.shown);
    }
  }
  if (Written(node, pins.hide)) {
    menus.CloseHudMovie(playerId, code);
    Signal(node, pins.hidden);
  }
}

}  // namespace

class UIPlusActionPrompt final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  enum Input : uint32_t { kLabel = 0, kShow = 1, kHide = 2, kPlayer = 3 };
  enum Output : uint32_t { kShown = 0, kHidden = 1 };
  static constexpr int32_t kFirstButton = -1;
  static constexpr int32_t kButtonCount = 4;
  /// Where the prompt stands against the player, and how it turns.
  static constexpr double kOffset[3] = {100.0, -50.0, -1000.0};
  static constexpr double kRotation[3] = {0.0, 15.0, 0.0};

  UIPlusActionPrompt(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2),
        button_(Read<int32_t>(data, 8)),
        combat_(Read<uint32_t>(data, 12) != 0),
        hideFlag_(Read<uint32_t>(data, 16)),
        number_(Read<float>(data, 20)) {
    BindStringInput(kLabel, &label_, DataText(graph, data, 0));
    BindSignalInput(kShow);
    BindSignalInput(kHide);
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    const Instance* player = Resolve(*this, player_);
    if (player == nullptr) return;
    ShowOrHidePrompt(*this, {kShow, kHide, kShown, kHidden}, player->uniqueId, kHudActionPromptMovie,
                     [this](IScaleformMovieInstance& movie) { Display(movie); });
  }

 private:
  void Display(IScaleformMovieInstance& movie) const {
    static constexpr const char* kCombatClips[kButtonCount] = {"combat_a", "combat_b", "combat_x", "combat_y"};
    static constexpr const char* kActionClips[kButtonCount] = {"action_a", "action_b", "action_x", "action_y"};
    flashkit::Value args[4];
    const int32_t clip = button_ - kFirstButton;
    if (clip >= 0 && clip < kButtonCount) args[0].SetString(combat_ ? kCombatClips[clip] : kActionClips[clip]);
    args[1].SetBoolean(hideFlag_ == 0);
    args[2].SetNumber(number_);
    args[3].SetString(combat_ || label_ == nullptr ? "" : label_->Text());
    movie.Invoke("_root.DisplayPrompt", nullptr, args, 4, "");
    for (int i = 0; i < 3; ++i) args[i].SetNumber(kOffset[i]);
    movie.Invoke("_root.OffsetPosition", nullptr, args, 3, "");
    // The label stays in the fourth argument, as the movie's call expects four.
    for (int i = 0; i < 3; ++i) args[i].SetNumber(kRotation[i]);
    movie.Invoke("_root.OffsetRotation", nullptr, args, 4, "");
  }

  AGRCString* label_ = nullptr;
  AGInstanceRef player_;
  int32_t button_;
  bool combat_;
  uint32_t hideFlag_;
  float number_;
};

class UIPlusMessagePrompt final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  enum Input : uint32_t { kPlayer = 0, kTitle = 1, kText = 2, kShow = 3, kHide = 4 };
  enum Output : uint32_t { kShown = 0, kHidden = 1 };

  UIPlusMessagePrompt(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 2), pickup_(Read<uint32_t>(data, 12) != 0) {
    BindUnsignedInput(kPlayer, &player_.introId, Read<uint32_t>(data, 0));
    BindStringInput(kTitle, &title_, DataText(graph, data, 4));
    BindStringInput(kText, &text_, DataText(graph, data, 8));
    BindSignalInput(kShow);
    BindSignalInput(kHide);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, kPlayer)) player_.cached = {0, 0};
    if (reason != kActivateInputWritten) return;
    const Instance* player = Resolve(*this, player_);
    if (player == nullptr) return;
    const int32_t code = pickup_ ? kHudPickupMessageMovie : kHudMessageMovie;
    ShowOrHidePrompt(*this, {kShow, kHide, kShown, kHidden}, player->uniqueId, code,
                     [this](IScaleformMovieInstance& movie) {
                       const flashkit::Value args[3] = {flashkit::Value(pickup_ ? "pickup_mc" : "message_confirm"),
                                                        flashkit::Value(title_ != nullptr ? title_->Text() : ""),
                                                        flashkit::Value(text_ != nullptr ? text_->Text() : "")};
                       movie.Invoke(pickup_ ? "_root.DisplayPickup" : "_root.DisplayMessage", nullptr, args, 3, "");
                     });
  }

 private:
  AGInstanceRef player_;
  AGRCString* title_ = nullptr;
  AGRCString* text_ = nullptr;
  bool pickup_;
};

namespace {

const int32_t kHudMoviePromptRegistered[] = {
    Add<UIPlusActionPrompt>(506),
    Add<UIPlusMessagePrompt>(507),
};

}  // namespace

}  // namespace zyn::nodes
