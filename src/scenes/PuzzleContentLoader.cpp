/*
 * Turns the puzzle JSON into a PuzzleContent and rejects a board on which balls could get stuck,
 * hit a wall or leave the world bounds. The board is read first, then the arm, then the layouts,
 * because each stage is checked against numbers from the one before. Gates and pegs are measured
 * against the walls, the bucket top and the arm's height, so both helpers need the half-filled
 * content passed in. Every failed check goes through ContentNode::Fail with the offending key.
 */
#include "scenes/PuzzleContentLoader.h"

#include <algorithm>
#include <string>

#include "puzzle/BallHolder.h"
#include "puzzle/RoboArmController.h"
#include "scenes/ContentError.h"
#include "scenes/ContentNode.h"
#include "scenes/TunableReader.h"

namespace {

constexpr const char* kFile = "puzzle.json";
// halfWidth and bottom are inner faces, so this is added outside them when the board's full extent
// is checked.
constexpr float kWallThickness = 0.5f;
// Room a ball needs to pass between two obstacles, with a margin so that none wedges.
constexpr float kPassage = 2.0f * PuzzleContent::kBallRadius + 0.1f;

// std::to_string writes six decimals, so 0.500000 becomes 0.5, and 3.000000 becomes "3." and then
// 3. The decimal point stops the trimming from eating the zeros of a number like 100.
std::string Num(float v) {
  std::string s = std::to_string(v);
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void ReadGates(const ContentNode& n, const PuzzleContent& c, PuzzleContent::Layout& layout) {
  ContentNode gates = n.Array("gates", 1);
  for (std::size_t i = 0; i < gates.Size(); ++i) {
    ContentNode g = gates[i];
    PuzzleContent::Gate gate;
    tunable::Read(g, gate);
    using Rules = MultiplierTunables;
    // Gate's own table lists only position and width, so the inherited rules are read one by one
    // through the base type.
    Rules& rules = gate;
    tunable::ReadOne(g, &Rules::myValue, rules);
    tunable::ReadOne(g, &Rules::isMoveable, rules);
    const float half = gate.width * 0.5f;
    if (gate.isMoveable) {
      // A fixed gate has no sweep to read.
      tunable::ReadOne(g, &Rules::minusX, rules);
      tunable::ReadOne(g, &Rules::plusX, rules);
      tunable::ReadOne(g, &Rules::moveDuration, rules);
      // minusX and plusX are board positions of the gate's centre, not offsets from position.x.
      // With halfWidth 5 and width 2, the sweep must stay within -4 to 4.
      if (gate.minusX >= gate.plusX)
        g.Fail("minusX", Num(gate.minusX) + " must lie left of plusX " + Num(gate.plusX));
      if (gate.minusX - half < -c.halfWidth)
        g.Fail("minusX", "the gate would sweep into the left wall at " + Num(-c.halfWidth));
      if (gate.plusX + half > c.halfWidth)
        g.Fail("plusX", "the gate would sweep into the right wall at " + Num(c.halfWidth));
    } else if (gate.position.x - half < -c.halfWidth || gate.position.x + half > c.halfWidth) {
      g.Fail("position", "the gate reaches past the walls at +-" + Num(c.halfWidth));
    }
    const float bucketTop = c.bottom + c.bucketHeight;
    // With the bucket top at -4 and showY at 4, the gate's centre must lie strictly between -3.5
    // and 2.5.
    if (gate.position.y <= bucketTop + 0.5f || gate.position.y >= c.arm.showY - 1.5f)
      g.Fail("position", "y must lie between the bucket (" + Num(bucketTop + 0.5f) +
                             ") and the drop point (" + Num(c.arm.showY - 1.5f) + ")");
    layout.gates.push_back(gate);
  }
}

// Pegs come in rows: `count` pegs from `x`, `spacing` apart, at height `y`.
void ReadPegs(const ContentNode& n, const PuzzleContent& c, PuzzleContent::Layout& layout) {
  if (!n.Has("pegRows")) return;
  ContentNode rows = n.Array("pegRows");
  const float bucketTop = c.bottom + c.bucketHeight;
  for (std::size_t i = 0; i < rows.Size(); ++i) {
    ContentNode r = rows[i];
    const float x = r.Float("x"), y = r.Float("y");
    const int count = r.IntIn("count", 1, 40);
    const float radius = r.FloatAbove("radius", 0.0f);
    // A single peg needs no spacing, and zero makes the row's right edge x + radius.
    const float spacing = count > 1 ? r.FloatAbove("spacing", 0.0f) : 0.0f;
    // Spacing runs from centre to centre, so both radii come off it: pegs of radius 0.15 need
    // about 0.8.
    if (count > 1 && spacing - 2.0f * radius < kPassage)
      r.Fail("spacing", "pegs " + Num(spacing) + " apart leave a ball no way through; at least " +
                            Num(kPassage + 2.0f * radius) + " needed");
    const float left = x - radius, right = x + spacing * float(count - 1) + radius;
    if (left - -c.halfWidth < kPassage || c.halfWidth - right < kPassage)
      r.Fail("x", "the row must leave " + Num(kPassage) + " between its pegs and the walls");
    if (y - radius <= bucketTop || y + radius >= c.arm.showY - 1.0f)
      r.Fail("y", "the row must lie between the bucket and the drop point");
    // Rows are flattened into one list here, so later checks no longer know which row a peg came
    // from.
    for (int k = 0; k < count; ++k) layout.pegs.push_back({{x + spacing * float(k), y}, radius});
  }
}

// A layout whose rows sit too close lets a ball wedge between them.
void CheckRowGaps(const ContentNode& n, const PuzzleContent::Layout& layout) {
  // Starting b after a compares each pair once and never a peg with itself. The gap is edge to
  // edge: pegs of radius 0.15 at (0, 0) and (0.4, 0.6) leave about 0.42, under the 0.5 needed, and
  // overlapping pegs give a negative gap.
  for (std::size_t a = 0; a < layout.pegs.size(); ++a)
    for (std::size_t b = a + 1; b < layout.pegs.size(); ++b) {
      const PuzzleContent::Peg& p = layout.pegs[a];
      const PuzzleContent::Peg& q = layout.pegs[b];
      if (glm::distance(p.position, q.position) - p.radius - q.radius < kPassage)
        n.Fail("pegRows", "pegs at (" + Num(p.position.x) + ", " + Num(p.position.y) + ") and (" +
                              Num(q.position.x) + ", " + Num(q.position.y) +
                              ") leave a ball no way through");
    }
}

}  // namespace

PuzzleContent PuzzleContentLoader::Read(const nlohmann::ordered_json& json, float boardUpY) {
  ContentNode root(json, kFile);
  PuzzleContent c;
  ContentNode board = root.Object("board");
  c.boardOrigin = {board.Float("x"), boardUpY};
  tunable::Read(board, c);
  tunable::Read(board, c.bucket);
  if (c.bottom >= c.top) board.Fail("bottom", "must lie below top");

  // Every part of the board, the arm's hidden height included, inside the bounds.
  const float outer = c.halfWidth + kWallThickness;
  if (c.boardOrigin.x - outer < BallHolder::kMinX || c.boardOrigin.x + outer > BallHolder::kMaxX)
    board.Fail("x", "the board from " + Num(c.boardOrigin.x - outer) + " to " +
                        Num(c.boardOrigin.x + outer) + " must lie inside x " +
                        Num(BallHolder::kMinX) + " to " + Num(BallHolder::kMaxX));
  // The hidden arm may stand above the walls, so the higher of the two counts. Both are local to
  // the board until boardUpY is added.
  const float highest = std::max(c.top, RoboArmController::kHiddenY);
  const float lowest = c.bottom - kWallThickness;
  const std::string upY = " (the board is up at run.json YPosPuzzleGame " + Num(boardUpY) + ")";
  if (boardUpY + lowest < BallHolder::kMinY)
    board.Fail("bottom", "the board reaches down to y " + Num(boardUpY + lowest) + upY +
                             ", below " + Num(BallHolder::kMinY));
  if (boardUpY + highest > BallHolder::kMaxY)
    board.Fail("top", "the board and its hidden arm reach up to y " + Num(boardUpY + highest) +
                          upY + ", above " + Num(BallHolder::kMaxY));

  ContentNode arm = root.Object("arm");
  tunable::Read(arm, c.arm);
  const RoboArmTunables& a = c.arm;
  // The 2.0 matches the margins in ReadGates, 0.5 above the bucket and 1.5 below the arm, so some
  // height is always left for a gate. Change them together.
  if (a.showY >= c.top || a.showY <= c.bottom + c.bucketHeight + 2.0f)
    arm.Fail("showY", "the arm must hang inside the board, above its gates");
  if (a.minusX >= a.plusX) arm.Fail("minusX", "must lie left of plusX");
  // A ball's edge can land 0.4 + 0.2 = 0.6 from the nozzle, so with halfWidth 5 the arm may travel
  // only between -4.4 and 4.4.
  const float reach = PuzzleContent::kDropSpread + PuzzleContent::kBallRadius;
  if (a.minusX - reach < -c.halfWidth) arm.Fail("minusX", "drops would land in the left wall");
  if (a.plusX + reach > c.halfWidth) arm.Fail("plusX", "drops would land in the right wall");

  ContentNode layouts = root.Array("layouts");
  if (layouts.Size() < PuzzleContent::kMinLayouts)
    root.Fail("layouts", std::to_string(layouts.Size()) +
                             " layouts are too few: a layout is never picked again within "
                             "four puzzles, so at least 4 are needed");
  for (std::size_t i = 0; i < layouts.Size(); ++i) {
    ContentNode n = layouts[i];
    PuzzleContent::Layout layout;
    layout.name = n.String("name");
    ReadGates(n, c, layout);
    ReadPegs(n, c, layout);
    CheckRowGaps(n, layout);
    c.layouts.push_back(std::move(layout));
  }
  return c;
}
