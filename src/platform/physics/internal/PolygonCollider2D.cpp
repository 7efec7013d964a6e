/*
 * Turns a polygon outline into convex pieces for the base collider. SetPoints, which the
 * constructor also uses, stores the outline as given and hands it to Decompose, which cleans a
 * copy, makes it counter-clockwise and then either fans it (convex) or clips ears from it
 * (concave). Pieces travel as one flat vertex list plus a list of vertex counts, so both must stay
 * in step.
 */
#include "platform/physics/internal/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"

namespace dh {

namespace {

constexpr float kEpsilon = 1e-9f;

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Sine of the turn at b, walking a -> b -> c: > 0 turning left, about 0 going straight.
float Turn(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  float lengths = glm::length(b - a) * glm::length(c - b);
  return lengths > 0.0f ? Cross(b - a, c - b) / lengths : 0.0f;
}
constexpr float kStraight = 1e-6f;

// Sweeps until a full pass drops nothing, since removing a point changes the turn at its
// neighbours. A spike that doubles straight back also has a sine of 0 and goes too.
void DropStraightRuns(std::vector<glm::vec2>& p) {
  for (bool dropped = true; dropped && p.size() >= 3;) {
    dropped = false;
    for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      std::size_t n = p.size();
      if (std::abs(Turn(p[(i + n - 1) % n], p[i], p[(i + 1) % n])) > kStraight) continue;
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
      dropped = true;
    }
  }
}

// Positive for counter-clockwise: the square (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1;
// reversed it gives -1.
float SignedArea(const std::vector<glm::vec2>& p) {
  float a = 0.0f;
  for (std::size_t i = 0; i < p.size(); ++i) a += Cross(p[i], p[(i + 1) % p.size()]);
  return 0.5f * a;
}

bool IsConvex(const std::vector<glm::vec2>& p) {
  std::size_t n = p.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Turn(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0.0f) return false;
  return true;
}

// Inside or on the edge of the counter-clockwise triangle abc.
bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

// Counter-clockwise fans from vertex 0, at most kMaxPieceVertices each.
void Fan(const std::vector<glm::vec2>& p, std::vector<glm::vec2>& out,
         std::vector<std::uint8_t>& sizes) {
  const std::size_t n = p.size();
  const std::size_t step = Collider2D::kMaxPieceVertices - 2;
  for (std::size_t start = 1; start + 1 < n;) {
    std::size_t end = std::min(start + step, n - 1);
    out.push_back(p[0]);
    for (std::size_t i = start; i <= end; ++i) out.push_back(p[i]);
    sizes.push_back(static_cast<std::uint8_t>(end - start + 2));
    // The next piece starts at this one's last vertex, so the two share an edge. With a limit of
    // 8, ten points give 0..7, then 0, 7, 8, 9.
    start = end;
  }
}

// Ear clipping of a counter-clockwise simple polygon; false when no ear is left (the outline
// crosses itself).
bool Triangulate(const std::vector<glm::vec2>& p, std::vector<glm::vec2>& out,
                 std::vector<std::uint8_t>& sizes) {
  // Holds indices into p, so corners are told apart by index even where positions coincide. Each
  // round removes one entry or gives up, which bounds the loop.
  std::vector<std::size_t> ring(p.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = i;
  while (ring.size() > 3) {
    bool clipped = false;
    for (std::size_t i = 0; i < ring.size() && !clipped; ++i) {
      std::size_t ia = ring[(i + ring.size() - 1) % ring.size()], ib = ring[i],
                  ic = ring[(i + 1) % ring.size()];
      glm::vec2 a = p[ia], b = p[ib], c = p[ic];
      float turn = Turn(a, b, c);
      if (std::abs(turn) <= kStraight) {  // a straight run: the middle point adds nothing
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        clipped = true;
        break;
      }
      // A right turn is a reflex corner, which cannot be an ear.
      if (turn < 0.0f) continue;
      bool empty = true;
      for (std::size_t j : ring)
        if (j != ia && j != ib && j != ic && InTriangle(p[j], a, b, c)) empty = false;
      if (!empty) continue;
      out.insert(out.end(), {a, b, c});
      sizes.push_back(3);
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) return false;
  }
  glm::vec2 a = p[ring[0]], b = p[ring[1]], c = p[ring[2]];
  // A flat last triangle is left out, so success can come with no pieces; Decompose checks for
  // that.
  if (Turn(a, b, c) > kStraight) {
    out.insert(out.end(), {a, b, c});
    sizes.push_back(3);
  }
  return true;
}

}  // namespace

bool PolygonCollider2D::Decompose(const std::vector<glm::vec2>& outline,
                                  std::vector<glm::vec2>& pieces,
                                  std::vector<std::uint8_t>& pieceSizes) {
  pieces.clear();
  pieceSizes.clear();
  std::vector<glm::vec2> p;
  p.reserve(outline.size());
  for (glm::vec2 v : outline)
    if (p.empty() || glm::distance(p.back(), v) > 1e-6f) p.push_back(v);
  while (p.size() > 1 && glm::distance(p.front(), p.back()) <= 1e-6f) p.pop_back();
  if (p.size() < 3) return false;
  float area = SignedArea(p);
  if (std::abs(area) <= kEpsilon) return false;
  // The convexity test, the fan and the ear test all take left turns as convex, so this must come
  // before them.
  if (area < 0.0f) std::reverse(p.begin(), p.end());
  DropStraightRuns(p);
  if (p.size() < 3) return false;

  if (IsConvex(p)) {
    Fan(p, pieces, pieceSizes);
    return true;
  }
  if (Triangulate(p, pieces, pieceSizes) && !pieceSizes.empty()) return true;
  // Ears clipped before the failure are still in the lists.
  pieces.clear();
  pieceSizes.clear();
  return false;
}

PolygonCollider2D::PolygonCollider2D(PolygonCollider2DDef def) : Collider2D(MaterialOf(def)) {
  SetPoints(std::move(def.points));
}

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) {
  points_ = std::move(points);
  std::vector<glm::vec2> pieces;
  std::vector<std::uint8_t> sizes;
  if (!Decompose(points_, pieces, sizes))
    Log::Error("physics2d", "PolygonCollider2D: the outline of " + std::to_string(points_.size()) +
                                " points has no area or crosses itself; it has no shape");
  // After a failure both lists are empty, which replaces the earlier shape too.
  SetPolygons(std::move(pieces), std::move(sizes));
}

}  // namespace dh
