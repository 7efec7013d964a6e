#pragma once
#include <string>
#include <string_view>

namespace dh {
class Scene;
}

// A moment of the game that a picture waits for (--screenshot-at), told by the game's state
// alone (which scene runs, what the run controller, the arm, the offer, the pause control and
// the transition hold), never by where anything is drawn, so a new layout changes no moment.
// Written NAME or NAME+SECONDS: the picture is SECONDS of frames (of the frame step) after the
// first frame at which the moment holds.
class ShotMoment {
 public:
  enum class Kind {
    Menu,        // the menu shows its tab: its start routine is done and the screen is open
    Drive,       // the car drives at full speed, the screen open, the game not paused
    Puzzle,      // the puzzle's arm sweeps and waits for the tap
    Drop,        // the arm has let go and its balls are on the board
    Offer,       // the card offer is shown whole and takes taps
    Fight,       // a wave's zombies are placed and the car stands
    Boss,        // a boss of the running wave is up, in the 3D camera's view and near the car
    Paused,      // the pause panel is shown and the game stands still
    Win,         // the result panel of a won run is up (its button works)
    Loss,        // the result panel of a lost run is up
    GiveUp,      // the result panel of a run given up is up
    Transition,  // a scene change's transition has covered half the screen
  };

  // The names as written, for --help: "menu, drive, ..., transition".
  static std::string Names();
  // Reads NAME or NAME+SECONDS (SECONDS a number from 0 to kMaxAfterSec). False with `error`
  // saying what is wrong (one short line).
  static bool Parse(std::string_view text, ShotMoment& out, std::string& error);
  static constexpr double kMaxAfterSec = 3600.0;
  // How long a picture waits for its moment unless told: an hour of play.
  static constexpr double kDefaultWaitSec = 3600.0;

  Kind kind = Kind::Menu;
  double afterSec = 0.0;

  std::string_view Name() const;
  // As written: "fight+2.5", "menu".
  std::string Text() const;
  // Whether the moment holds in `scene` (the active one) now.
  bool Reached(const dh::Scene* scene) const;
  // Moments a hidden window reaches only with the bot's hands (the run beyond its first
  // puzzle, a result, the transition), with a pause (--pause-at) or a give-up (--give-up-at).
  bool NeedsBot() const;
  bool NeedsPause() const { return kind == Kind::Paused; }
  bool NeedsGiveUp() const { return kind == Kind::GiveUp; }
  // Moments of the run scene.
  bool InRun() const { return kind != Kind::Menu && kind != Kind::Transition; }
};
