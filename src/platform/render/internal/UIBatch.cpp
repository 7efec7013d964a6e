/*
 * Gathers the UI as quads in screen pixels, y up from the lower left, and draws them in batches.
 * Begin empties the batch; the Add calls turn pictures, texts and rectangles into corners, a shape
 * and a fill, and all end in Quad. Quad stores four vertices and notes the work in a list of runs,
 * each either a stretch of quads for one shader variant and texture or a scissored clear. Flush
 * uploads the vertices in shares of kMaxQuads, replays the runs in the order they were opened and
 * empties both lists.
 */
#include "platform/render/internal/UIBatch.h"

#include "platform/render/internal/GLApi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/render/internal/GlyphAtlas.h"
#include "platform/render/internal/Palette.h"

namespace dh {

namespace {

// Sizes the vertex buffer (65,536 vertices) and the index buffer (98,304 indices) alike, and is
// also the step by which Flush cuts up the vertices.
constexpr std::size_t kMaxQuads = 16384;  // per draw call; more are drawn in several

// Quad's caller puts the kind into shape.x, and the fragment shader tests it by plain number, 7
// for the hole for example. A renumbering here has to be carried into the shader's text, and the
// menu's icons must stay one unbroken range for VariantFor.
enum ShapeKind {
  kSolid = 0,
  kRounded = 1,
  kCircle = 2,
  kRing = 3,
  kTriangle = 4,
  kStar = 5,
  kGlyph = 6,
  kHole = 7,
  kPadlock = 8,
  // The run's icons, numbered apart from the shapes above.
  kRunBall = 32,
  kRunHeart = 33,
  kRunFuelCan = 34,
  kRunFlag = 35,
  kRunSkull = 36,
  kRunCoinStack = 37,
  kRunLevelUp = 38,
  kRunBolt = 39,
  kRunShield = 40,
  kRunEye = 41,
  kRunDrop = 42,
  kRunCrosshair = 43,
  kRunMedCross = 44,
  kRunBullet = 45,
  kRunGun = 46,
  // The menu's icons, drawn by a variant of their own.
  kCoin = 50,
  kGasCan = 51,
  kTabGarage = 52,
  kTabHome = 53,
  kTabSettings = 54,
  kTabUpgrades = 55,
  // A picture a camera drew, read from its texture.
  kView = 56
};

// AddImage finds a run icon's kind by adding the picture's distance from Ball to kRunBall. Gun
// must therefore be 46 - 32 = 14 places after Ball. Only the distance between the two ends is
// checked, so the order in between has to be kept by hand.
static_assert(int(PictureShape::Gun) - int(PictureShape::Ball) == kRunGun - kRunBall,
              "the run icons keep their order in the shader");
// The same rule for the menu's icons, which AddImage counts from Coin: TabUpgrades has to be 55 -
// 50 = 5 places after it.
static_assert(int(PictureShape::TabUpgrades) - int(PictureShape::Coin) == kTabUpgrades - kCoin,
              "the menu's icons keep their order in the shader");

// Turns pixels into clip space: on a screen 1000 wide, x 250 becomes 250 / 1000 * 2 - 1 = -0.5.
// The flat outputs aren't interpolated; Quad writes the same values to all four corners, so it
// doesn't matter which vertex of a triangle supplies them.
const char* kVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in vec2 aSize;
layout(location = 6) in vec3 aFill;
layout(location = 7) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;
flat out vec2 vSize;
flat out vec3 vFill;
flat out vec4 vClip;
void main() {
  vUv = aUv; vLocal = aLocal; vColor = aColor; vShape = aShape; vSize = aSize; vFill = aFill; vClip = aClip;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Five variants by SHAPES, each drawing only what it must: a software rasteriser runs every
// branch of a shader for every pixel, so the plain shapes (most of the screen) must not pay
// for the rare ones. 0: rectangles, rounded rectangles, circles, rings, the transition's
// hole, with the straight fills; 1: glyphs, with the straight fills; 2: all the shapes up to
// the padlock, the run's icons and glyphs, with every fill; 3: the menu's icons, with every
// fill; 4: the
// pictures cameras drew, from their texture (bound as uAtlas), with the straight fills.
const char* kFragment = R"(in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
flat in vec2 vSize;
flat in vec3 vFill;
flat in vec4 vClip;
uniform sampler2D uAtlas;
out vec4 fragColor;

float Cover(float d) { return clamp(0.5 - d, 0.0, 1.0); }  // d: signed distance in pixels

#if SHAPES == 2 || SHAPES == 3
float Box(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
#endif

#if SHAPES == 2
float Triangle(vec2 p, float r) {
  const float k = 1.7320508;
  p.x = abs(p.x) - r;
  p.y = p.y + r / k;
  if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
  p.x -= clamp(p.x, -2.0 * r, 0.0);
  return -length(p) * sign(p.y);
}

float Star(vec2 p, float points, float inner) {
  float an = 3.14159265 / points;
  float bn = mod(atan(p.x, p.y), 2.0 * an) - an;
  vec2 q = length(p) * vec2(abs(sin(bn)), cos(bn));
  vec2 a = vec2(0.0, 1.0), b = vec2(sin(an), cos(an)) * inner;
  vec2 ab = b - a, aq = q - a;
  float h = clamp(dot(aq, ab) / dot(ab, ab), 0.0, 1.0);
  float d = length(aq - ab * h);
  return (ab.x * aq.y - ab.y * aq.x) < 0.0 ? -d : d;
}

// A closed padlock in the -1..1 square: a rounded body with a keyhole, and a shackle whose
// legs go down into the body.
float Padlock(vec2 p) {
  float body = Box(p - vec2(0.0, -0.3), vec2(0.74, 0.54), 0.16);
  vec2 q = p - vec2(0.0, 0.3);
  float shackle = q.y > 0.0 ? abs(length(q) - 0.42) - 0.12
                            : length(vec2(abs(q.x) - 0.42, q.y - clamp(q.y, -0.45, 0.0))) - 0.12;
  float keyhole = min(length(p - vec2(0.0, -0.22)) - 0.14, Box(p - vec2(0.0, -0.44), vec2(0.06, 0.2), 0.0));
  return max(min(body, shackle), -keyhole);
}

// --- the run's icons (kinds 32 and up) in the -1..1 square. Each returns a signed distance
// in that square's units; `tone` darkens or lights a part of the one colour, `white` mixes a
// highlight in. ---
float Seg(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}

vec2 Turn(vec2 p, float deg) {  // the point as seen by a shape turned `deg` counter-clockwise
  float a = radians(deg), c = cos(a), s = sin(a);
  return vec2(c * p.x + s * p.y, -s * p.x + c * p.y);
}

float Polygon(vec2 p, vec2 v[8], int n) {
  float d = dot(p - v[0], p - v[0]);
  float s = 1.0;
  for (int i = 0; i < n; ++i) {
    int j = i == 0 ? n - 1 : i - 1;
    vec2 e = v[j] - v[i], w = p - v[i];
    vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    d = min(d, dot(b, b));
    bvec3 c = bvec3(p.y >= v[i].y, p.y < v[j].y, e.x * w.y > e.y * w.x);
    if (all(c) || all(not(c))) s = -s;
  }
  return s * sqrt(d);
}

float BallIcon(vec2 e, inout float tone, inout float white) {
  tone = mix(0.68, 1.05, clamp(0.55 - 0.55 * dot(e, vec2(0.6, -0.8)), 0.0, 1.0));
  white = 0.8 * (1.0 - smoothstep(0.05, 0.3, length(e - vec2(-0.32, 0.36))));
  return length(e) - 0.92;
}

float HeartIcon(vec2 e) {
  vec2 p = vec2(abs(e.x), e.y + 0.83) * 0.66;
  vec2 t = p - 0.5 * max(p.x + p.y, 0.0);
  float d = p.y + p.x > 1.0 ? length(p - vec2(0.25, 0.75)) - 0.35355339
                            : sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)), dot(t, t))) *
                                  sign(p.x - p.y);
  return d / 0.66;
}

float FuelCanIcon(vec2 e, inout float tone) {
  vec2 p = e - vec2(0.1, -0.08);
  float body = max(Box(p, vec2(0.6, 0.82), 0.14), (p.x + p.y - 1.1) * 0.7071);
  body = max(body, -Box(p - vec2(0.16, 0.58), vec2(0.2, 0.07), 0.05));
  float spout = Box(Turn(e - vec2(-0.4, 0.74), 35.0), vec2(0.08, 0.2), 0.03);
  vec2 q = p - vec2(0.0, -0.14);
  if (abs(q.x) < 0.42 && abs(q.y) < 0.5 && abs(abs(q.x) * 1.19 - abs(q.y)) < 0.09) tone = 0.72;
  return min(body, spout);
}

float FlagIcon(vec2 e, inout float tone) {
  float pole = Box(e - vec2(-0.72, 0.0), vec2(0.06, 0.95), 0.03);
  vec2 c = e - vec2(0.08, 0.46);
  c.y -= 0.06 * sin(c.x * 5.0);  // the cloth waves
  float cloth = Box(c, vec2(0.72, 0.42), 0.03);
  if (cloth < pole) {
    vec2 cell = floor((c + vec2(0.72, 0.42)) / vec2(0.24, 0.28));
    tone = mod(cell.x + cell.y, 2.0) < 1.0 ? 1.0 : 0.22;
  }
  return min(pole, cloth);
}

float SkullIcon(vec2 e) {
  float d = min(length(e - vec2(0.0, 0.16)) - 0.74, Box(e - vec2(0.0, -0.56), vec2(0.42, 0.3), 0.12));
  d = max(d, -(length(vec2(abs(e.x) - 0.3, e.y - 0.08)) - 0.2));
  d = max(d, -Triangle(vec2(e.x, -(e.y + 0.24)), 0.1));
  float teeth = min(Box(vec2(abs(e.x) - 0.15, e.y + 0.74), vec2(0.03, 0.13), 0.0),
                    Box(vec2(e.x, e.y + 0.74), vec2(0.03, 0.13), 0.0));
  return max(d, -teeth);
}

float CoinStackIcon(vec2 e, inout float tone) {
  float d = 1e5;
  for (int i = 0; i < 5; ++i) {
    float x = (i == 1 || i == 3) ? 0.08 : -0.05;
    d = min(d, Box(e - vec2(x, -0.72 + 0.3 * float(i)), vec2(0.68, 0.12), 0.12));
  }
  tone = mix(0.72, 1.08, smoothstep(-0.12, 0.12, mod(e.y + 0.72 + 0.15, 0.3) - 0.15));
  return d;
}

float LevelUpIcon(vec2 e) {
  vec2 p = vec2(abs(e.x), e.y);
  return min(Seg(p, vec2(0.0, 0.78), vec2(0.7, 0.12)), Seg(p, vec2(0.0, 0.06), vec2(0.7, -0.6))) - 0.16;
}

float BoltIcon(vec2 e) {
  vec2 v[8] = vec2[8](vec2(0.2, 0.98), vec2(-0.52, -0.08), vec2(-0.06, -0.08), vec2(-0.28, -0.98),
                      vec2(0.54, 0.16), vec2(0.06, 0.16), vec2(0.0), vec2(0.0));
  return Polygon(e, v, 6);
}

float ShieldIcon(vec2 e, inout float tone) {
  vec2 v[8] = vec2[8](vec2(-0.74, 0.82), vec2(0.74, 0.82), vec2(0.7, -0.04), vec2(0.0, -0.92),
                      vec2(-0.7, -0.04), vec2(0.0), vec2(0.0), vec2(0.0));
  tone = e.x < 0.0 ? 1.0 : 0.78;
  return Polygon(e, v, 5) - 0.05;
}

float EyeIcon(vec2 e) {
  float lens = max(length(e - vec2(0.0, 0.95)) - 1.35, length(e + vec2(0.0, 0.95)) - 1.35);
  return max(lens, -(abs(length(e) - 0.27) - 0.1));
}

float DropIcon(vec2 e, inout float white) {
  vec2 p = vec2(abs(e.x), e.y + 0.36);
  const float r1 = 0.56, r2 = 0.03, h = 1.28;
  float b = (r1 - r2) / h, a = sqrt(1.0 - b * b);
  float k = dot(p, vec2(-b, a));
  white = 0.6 * (1.0 - smoothstep(0.03, 0.16, length(e - vec2(-0.22, -0.3))));
  if (k < 0.0) return length(p) - r1;
  if (k > a * h) return length(p - vec2(0.0, h)) - r2;
  return dot(p, vec2(a, b)) - r1;
}

float CrosshairIcon(vec2 e) {
  vec2 a = abs(e);
  float ticks = min(Box(a - vec2(0.0, 0.7), vec2(0.07, 0.26), 0.0), Box(a - vec2(0.7, 0.0), vec2(0.26, 0.07), 0.0));
  return min(min(abs(length(e) - 0.62) - 0.09, ticks), length(e) - 0.12);
}

float BulletIcon(vec2 e, inout float tone) {
  float casing = min(Box(e - vec2(0.0, -0.36), vec2(0.3, 0.5), 0.03),
                     Box(e - vec2(0.0, -0.88), vec2(0.36, 0.07), 0.02));
  vec2 q = vec2(e.x / 0.3, (e.y - 0.14) / 0.82);
  float head = max((length(q) - 1.0) * 0.3, 0.14 - e.y);
  tone = head < casing ? 1.08 : (abs(e.y - 0.14) < 0.04 ? 0.6 : 0.84);
  return min(casing, head);
}

// A side view, muzzle right; the stock and grips are a shade darker than the metal.
float GunIcon(vec2 e, int look, inout float tone) {
  float metal, wood;
  if (look == 1) {  // sniper: long thin barrel, scope
    metal = min(min(Box(e - vec2(0.46, 0.1), vec2(0.5, 0.035), 0.0), Box(e - vec2(-0.08, 0.08), vec2(0.34, 0.11), 0.03)),
                min(Box(e - vec2(-0.05, 0.34), vec2(0.3, 0.07), 0.06), Box(e - vec2(-0.05, 0.23), vec2(0.05, 0.06), 0.0)));
    wood = min(Box(Turn(e - vec2(-0.66, 0.02), -8.0), vec2(0.26, 0.12), 0.05),
               Box(Turn(e - vec2(-0.24, -0.16), -15.0), vec2(0.08, 0.2), 0.04));
  } else if (look == 2) {  // grenade launcher: a fat tube
    metal = min(Box(e - vec2(0.24, 0.12), vec2(0.56, 0.18), 0.07), Box(e - vec2(0.86, 0.12), vec2(0.06, 0.21), 0.02));
    wood = min(min(Box(Turn(e - vec2(-0.08, -0.22), -15.0), vec2(0.09, 0.22), 0.04),
                   Box(e - vec2(0.36, -0.16), vec2(0.07, 0.14), 0.04)),
               Box(e - vec2(-0.58, 0.08), vec2(0.26, 0.1), 0.05));
  } else if (look == 3) {  // flare gun: a short wide barrel on a big grip
    metal = min(min(Box(e - vec2(0.2, 0.2), vec2(0.36, 0.14), 0.05), Box(e - vec2(0.6, 0.2), vec2(0.08, 0.2), 0.03)),
                Box(e - vec2(-0.26, 0.18), vec2(0.16, 0.13), 0.03));
    wood = Box(Turn(e - vec2(-0.32, -0.24), -18.0), vec2(0.15, 0.32), 0.07);
  } else if (look == 4) {  // revolver: a cylinder behind the barrel
    metal = min(min(Box(e - vec2(0.38, 0.22), vec2(0.42, 0.06), 0.02), Box(e - vec2(-0.04, 0.17), vec2(0.19, 0.14), 0.08)),
                Box(e - vec2(-0.32, 0.2), vec2(0.14, 0.1), 0.03));
    wood = Box(Turn(e - vec2(-0.42, -0.18), -22.0), vec2(0.12, 0.3), 0.08);
    if (abs(e.y - 0.17) < 0.03 && abs(e.x + 0.04) < 0.16) tone = 0.7;
  } else if (look == 5) {  // SMG: short, with a long magazine
    metal = min(min(Box(e - vec2(0.55, 0.12), vec2(0.26, 0.05), 0.0), Box(e - vec2(0.02, 0.1), vec2(0.34, 0.15), 0.03)),
                min(Box(e - vec2(0.14, -0.34), vec2(0.08, 0.32), 0.02), Box(e - vec2(-0.56, 0.12), vec2(0.24, 0.04), 0.0)));
    wood = Box(Turn(e - vec2(-0.2, -0.2), -15.0), vec2(0.09, 0.22), 0.04);
  } else if (look == 6) {  // shotgun: long barrel over a pump
    metal = min(Box(e - vec2(0.36, 0.17), vec2(0.58, 0.06), 0.02), Box(e - vec2(-0.22, 0.1), vec2(0.22, 0.12), 0.03));
    wood = min(Box(e - vec2(0.38, 0.0), vec2(0.26, 0.07), 0.04), Box(Turn(e - vec2(-0.7, 0.0), -10.0), vec2(0.28, 0.13), 0.05));
  } else if (look == 7) {  // battle rifle: a carry handle over the receiver, a long magazine
    metal = min(min(Box(e - vec2(0.46, 0.1), vec2(0.48, 0.05), 0.0), Box(e - vec2(-0.05, 0.08), vec2(0.38, 0.13), 0.03)),
                min(Box(Turn(e - vec2(0.1, -0.26), 12.0), vec2(0.09, 0.27), 0.03),
                    max(Box(e - vec2(-0.06, 0.3), vec2(0.26, 0.1), 0.04), -Box(e - vec2(-0.06, 0.28), vec2(0.18, 0.05), 0.0))));
    wood = min(Box(Turn(e - vec2(-0.7, 0.02), -8.0), vec2(0.25, 0.12), 0.04),
               Box(Turn(e - vec2(-0.24, -0.16), -15.0), vec2(0.08, 0.2), 0.04));
  } else {  // rifle: barrel, magazine, stock
    metal = min(min(Box(e - vec2(0.44, 0.12), vec2(0.5, 0.05), 0.0), Box(e - vec2(-0.05, 0.08), vec2(0.38, 0.13), 0.03)),
                Box(Turn(e - vec2(0.08, -0.2), 10.0), vec2(0.08, 0.2), 0.03));
    wood = min(Box(Turn(e - vec2(-0.7, 0.02), -8.0), vec2(0.25, 0.12), 0.04),
               Box(Turn(e - vec2(-0.22, -0.16), -15.0), vec2(0.08, 0.2), 0.04));
  }
  if (wood < metal) tone = 0.72;
  return min(metal, wood);
}

float RunIcon(int kind, vec2 e, float param, inout float tone, inout float white) {
  if (kind == 32) return BallIcon(e, tone, white);
  if (kind == 33) return HeartIcon(e);
  if (kind == 34) return FuelCanIcon(e, tone);
  if (kind == 35) return FlagIcon(e, tone);
  if (kind == 36) return SkullIcon(e);
  if (kind == 37) return CoinStackIcon(e, tone);
  if (kind == 38) return LevelUpIcon(e);
  if (kind == 39) return BoltIcon(e);
  if (kind == 40) return ShieldIcon(e, tone);
  if (kind == 41) return EyeIcon(e);
  if (kind == 42) return DropIcon(e, white);
  if (kind == 43) return CrosshairIcon(e);
  if (kind == 44) return min(Box(e, vec2(0.3, 0.86), 0.08), Box(e, vec2(0.86, 0.3), 0.08));
  if (kind == 45) return BulletIcon(e, tone);
  // Guns are long and flat: drawn half again as tall, they read at a slot's size.
  return GunIcon(e * vec2(1.0, 0.62), int(param + 0.5), tone);
}
#endif

#if SHAPES == 3
// The menu's icons in the -1..1 square, y up. Each gives the distance to its outline (x) and
// to its inner marks (y), which are drawn in a darker shade; y > 0 everywhere: no marks.
float Segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a, ba = b - a;
  return length(pa - ba * clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0));
}

// Under two slopes meeting at `apex` (falling `slope` per unit to each side), above `eaves`.
float Gable(vec2 p, vec2 apex, float slope, float eaves) {
  return max(dot(vec2(abs(p.x), p.y - apex.y), normalize(vec2(slope, 1.0))), eaves - p.y);
}

vec2 Coin(vec2 p) {
  float r = length(p);
  return vec2(r - 0.96, abs(r - 0.76) - 0.055);
}

vec2 GasCan(vec2 p) {
  float body = Box(p - vec2(0.08, -0.16), vec2(0.64, 0.78), 0.14);
  body = max(body, (p.y - p.x) * 0.7071 - 0.62);  // the shoulder the spout stands on
  vec2 s = p - vec2(-0.5, 0.56);
  float spout = Box(vec2(s.x + s.y, s.y - s.x) * 0.7071, vec2(0.1, 0.25), 0.04);
  float handle = max(Box(p - vec2(0.3, 0.74), vec2(0.3, 0.16), 0.08),
                     -Box(p - vec2(0.3, 0.72), vec2(0.17, 0.06), 0.04));
  vec2 a = vec2(-0.3, -0.72), b = vec2(0.46, 0.32);
  float cross = min(Segment(p, a, b), Segment(p, vec2(a.x, b.y), vec2(b.x, a.y))) - 0.07;
  float rim = abs(Box(p - vec2(0.08, -0.2), vec2(0.38, 0.52), 0.06)) - 0.045;
  return vec2(min(min(body, spout), handle), min(cross, rim));
}

vec2 Garage(vec2 p) {
  float shed = min(Box(p - vec2(0.0, -0.32), vec2(0.86, 0.6), 0.05),
                   max(Gable(p, vec2(0.0, 0.9), 0.62, 0.2), abs(p.x) - 0.98));
  float opening = Box(p - vec2(0.0, -0.52), vec2(0.6, 0.44), 0.02);
  float slats = max(Box(p - vec2(0.0, -0.54), vec2(0.5, 0.36), 0.0),
                    abs(mod(p.y + 0.9, 0.2) - 0.1) - 0.055);
  return vec2(min(max(shed, -opening), slats), 1.0);
}

vec2 House(vec2 p) {
  float roof = Gable(p, vec2(0.0, 0.94), 0.95, 0.06);
  float body = Box(p - vec2(0.0, -0.5), vec2(0.68, 0.46), 0.04);
  float chimney = Box(p - vec2(0.52, 0.62), vec2(0.1, 0.24), 0.02);
  float door = Box(p - vec2(0.0, -0.64), vec2(0.19, 0.34), 0.06);
  return vec2(max(min(min(roof, body), chimney), -door), 1.0);
}

vec2 Gear(vec2 p) {
  float r = length(p);
  float tooth = smoothstep(-0.3, 0.3, cos(atan(p.y, p.x) * 8.0));
  return vec2(max(r - (0.7 + 0.24 * tooth), 0.32 - r), abs(r - 0.52) - 0.05);
}

vec2 Upgrade(vec2 p) {
  float head = Gable(p, vec2(0.0, 0.96), 1.125, 0.06);
  float stem = Box(p - vec2(0.0, -0.28), vec2(0.28, 0.4), 0.02);
  float bar = Box(p - vec2(0.0, -0.86), vec2(0.72, 0.1), 0.05);
  return vec2(min(min(head, stem), bar), 1.0);
}

vec2 Icon(int kind, vec2 e) {
  if (kind == 50) return Coin(e);
  if (kind == 51) return GasCan(e);
  if (kind == 52) return Garage(e);
  if (kind == 53) return House(e);
  if (kind == 54) return Gear(e);
  return Upgrade(e);
}
#endif

void main() {
  vec2 fc = gl_FragCoord.xy;
  if (fc.x < vClip.x || fc.y < vClip.y || fc.x > vClip.z || fc.y > vClip.w) discard;

  int method = int(vFill.x + 0.5);
  bool reversed = vFill.z > 0.5;
  if (method == 1) {
    if ((reversed ? 1.0 - vLocal.x : vLocal.x) > vFill.y) discard;
  } else if (method == 2) {
    if ((reversed ? 1.0 - vLocal.y : vLocal.y) > vFill.y) discard;
  }
#if SHAPES == 2 || SHAPES == 3
  else if (method == 3) {
    vec2 d = vLocal - 0.5;
    float t = atan(d.x, d.y) / 6.2831853;  // clockwise from twelve o'clock
    if (t < 0.0) t += 1.0;
    if ((reversed ? 1.0 - t : t) > vFill.y) discard;
  }
#endif

  vec3 rgb = vColor.rgb;
  float tone = 1.0, white = 0.0;  // the run's icons shade their one colour
#if SHAPES == 1
  float cover = texture(uAtlas, vUv).r;
#else
  int kind = int(vShape.x + 0.5);
  vec2 halfSize = vSize * 0.5;
  vec2 p = vLocal * vSize - halfSize;
  float unit = max(min(halfSize.x, halfSize.y), 1.0);  // pixels per unit of the shapes' -1..1 square
  vec2 e = p / max(halfSize, vec2(1.0));
  float cover = 1.0;
#if SHAPES == 3
  vec2 icon = Icon(kind, e);
  cover = Cover(icon.x * unit);
  rgb *= mix(1.0, vShape.y, Cover(icon.y * unit));
#elif SHAPES == 4
  float r = min(vShape.y, min(halfSize.x, halfSize.y));
  vec2 q = abs(p) - halfSize + r;
  cover = Cover(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
  vec4 texel = texture(uAtlas, vUv);
  rgb *= texel.rgb;
  cover *= texel.a;
#else
  if (kind == 1) {
    float r = min(vShape.y, min(halfSize.x, halfSize.y));
    vec2 q = abs(p) - halfSize + r;
    cover = Cover(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
  } else if (kind == 2) {
    cover = Cover((length(e) - 1.0) * unit);
  } else if (kind == 3) {
    float l = length(e);
    cover = Cover(max(l - 1.0, (1.0 - vShape.y) - l) * unit);
  } else if (kind == 7) {
    cover = Cover(vShape.y - length(p));
  }
#if SHAPES == 2
  else if (kind == 4) {
    float c = cos(vShape.y), s = sin(vShape.y);
    vec2 r = vec2(c * e.x + s * e.y, -s * e.x + c * e.y);
    cover = Cover(Triangle(r + vec2(0.0, 0.2), 0.95) * unit);
  } else if (kind == 5) {
    cover = Cover(Star(e, vShape.y, vShape.z) * unit);
  } else if (kind == 6) {
    cover = texture(uAtlas, vUv).r;
  } else if (kind == 8) {
    cover = Cover(Padlock(e) * unit);
  } else if (kind >= 32) {
    cover = Cover(RunIcon(kind, e, vShape.y, tone, white) * unit);
  }
#endif
#endif
#endif
  float alpha = vColor.a * cover;
  if (alpha <= 0.002) discard;
  fragColor = vec4(mix(min(rgb * tone, vec3(1.0)), vec3(1.0), white), alpha);
}
)";

// The variant that draws a quad of a shape kind and fill method.
std::size_t VariantFor(int kind, FillMethod fill) {
  if (kind == kView) return 4;
  // Decided before the fill is looked at, because variant 3 knows the radial fill as well as the
  // straight ones.
  if (kind >= kCoin && kind <= kTabUpgrades) return 3;
  // Variants 0 and 1 hold only the two straight fills. A rectangle or glyph with another method
  // goes to variant 2, which can draw those kinds too; in variant 0 or 1 it would appear uncut.
  if (fill != FillMethod::None && fill != FillMethod::Horizontal && fill != FillMethod::Vertical)
    return 2;
  switch (kind) {
    case kSolid:
    case kRounded:
    case kCircle:
    case kRing:
    case kHole:
      return 0;
    case kGlyph:
      return 1;
    // Triangles, stars, the padlock and the run's icons, whose distance functions are compiled
    // into variant 2 alone.
    default:
      return 2;
  }
}

// A whole picture's corners in its own 0..1 square, and no atlas coordinates.
constexpr glm::vec2 kWhole[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
constexpr glm::vec2 kNoUv[4] = {};

// The two corners the shader compares gl_FragCoord with, the lower left one first.
glm::vec4 ClipOf(const UIRect& r) { return {r.min.x, r.min.y, r.Max().x, r.Max().y}; }

// The top of a text's first line in its box (own pixels, y up), for a block `block` high.
float FirstLineTop(TextAlignment a, float boxHeight, float block) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight:
      return boxHeight;
    case TextAlignment::MiddleLeft:
    case TextAlignment::Center:
    case TextAlignment::MiddleRight:
      // In a box 100 high, a block of 40 starts at 50 + 20 = 70 and ends at 30, equally far from
      // both edges. A block taller than the box sticks out equally above and below.
      return boxHeight * 0.5f + block * 0.5f;
    default:
      // The lower alignments: a first line starting at the block's own height puts the foot of the
      // last line on the box's lower edge.
      return block;
  }
}

// 0 left, 1 centre, 2 right.
int Column(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft:
      return 0;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight:
      return 2;
    default:
      return 1;
  }
}

// The weights add up to 1, so white gives 1 while pure blue gives 0.114. AddText uses this to tell
// light text, which may have a shadow, from dark text, which goes without.
float Luminance(const glm::vec4& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

// Needs the GL context to be current still. Names that are 0 are skipped.
UIBatch::~UIBatch() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Needs a current GL context. Builds one program per value of SHAPES from the same source, then
// the buffers they share. It returns false at the first program that fails, before any buffer is
// made.
bool UIBatch::Init() {
  for (std::size_t v = 0; v < kVariants; ++v) {
    // The define chooses the shader's branches when it is compiled, so the index of a program in
    // programs_ has to be the number VariantFor returns for it.
    const std::string defines = "#define SHAPES " + std::to_string(v) + "\n";
    if (!programs_[v].Build("ui", kVertex, kFragment, defines.c_str())) return false;
    programs_[v].Use();
    // Every variant that samples reads texture unit 0; Flush decides whether the glyph atlas or a
    // camera's picture is bound there.
    programs_[v].Set(programs_[v].Location("uAtlas"), 0);
    screenLocs_[v] = programs_[v].Location("uScreen");
  }

  glGenVertexArrays(1, &vao_);
  // The attribute layout and the element buffer bound below are recorded in this vertex array, so
  // Flush gets both back by binding it. The GL_ARRAY_BUFFER binding isn't part of that record,
  // which is why Flush binds vbo_ itself before it uploads.
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Reserves room for one full share without filling it; the vertices come with each Flush.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
               GL_STREAM_DRAW);
  struct Attr {
    int size;
    std::size_t offset;
  };
  // The position in this table is the attribute's location, so the order must be that of locations
  // 0 to 7 in kVertex. Each entry gives the number of floats and where they start within a Vertex;
  // a new field needs a line here and an input there.
  const Attr attrs[] = {{2, offsetof(Vertex, pos)},   {2, offsetof(Vertex, uv)},
                        {2, offsetof(Vertex, local)}, {4, offsetof(Vertex, color)},
                        {4, offsetof(Vertex, shape)}, {2, offsetof(Vertex, size)},
                        {3, offsetof(Vertex, fill)},  {4, offsetof(Vertex, clip)}};
  for (GLuint i = 0; i < sizeof attrs / sizeof attrs[0]; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, attrs[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(attrs[i].offset));
  }
  std::vector<std::uint32_t> indices;
  indices.reserve(kMaxQuads * 6);
  // Corners go around the quad, so the triangles 0-1-2 and 0-2-3 share its diagonal. Quad 5 owns
  // vertices 20 to 23 and gets the indices 20, 21, 22, 20, 22, 23. The pattern doesn't depend on
  // what is drawn, so it is uploaded once and Flush only picks a part of it.
  for (std::uint32_t q = 0; q < kMaxQuads; ++q)
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  // Unbound before anything else runs, or a later element buffer binding would replace ibo_ in
  // this vertex array.
  glBindVertexArray(0);
  // Starting room only, 1024 quads here; both lists grow when a screen needs more, and clearing
  // them later keeps the room they have gained.
  vertices_.reserve(4096);
  runs_.reserve(256);
  return true;
}

// Has to come before the Add calls: AddHole and AddRect take their extent and clip from screen_,
// and Flush passes it to the shaders. Each side is at least 1 because the vertex shader divides by
// it, so a window of 0 x 0 counts as 1 x 1.
void UIBatch::Begin(int screenW, int screenH) {
  screen_ = {float(std::max(screenW, 1)), float(std::max(screenH, 1))};
  vertices_.clear();
  runs_.clear();
  quads_ = 0;
  drawCalls_ = 0;
}

// Corners come as lower left, lower right, upper right, upper left of the unturned quad. `local`
// runs from 0 to 1 across the shape or text box and steers both the fill and the shape's outline.
// `uv` matters only to glyphs and camera pictures. shape.x is the ShapeKind, and the rest are that
// kind's own parameters. `size` is in pixels, so that edges can be smoothed over one pixel.
void UIBatch::Quad(const glm::vec2 pos[4], const glm::vec2 uv[4], const glm::vec2 local[4],
                   const glm::vec4& color, const glm::vec4& shape, glm::vec2 size,
                   const UIFill& fill, const UIRect& clip) {
  // Packs the fill as the shader reads it: the method's number, the part kept and the direction. A
  // horizontal fill of 0.25 keeps local x from 0 to 0.25, or from 0.75 to 1 when reversed.
  const glm::vec3 f(float(int(fill.method)), fill.amount, fill.reversed ? 1.0f : 0.0f);
  const glm::vec4 c = ClipOf(clip);
  // Taken before the vertices are added, so it is the index of the quad about to be stored, and a
  // run opened below starts there.
  const std::size_t quad = vertices_.size() / 4;
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({pos[i], uv[i], local[i], color, shape, size, f, c});
  // The kind travels as a float; adding a half before the cast rounds it to the nearest whole
  // number, as the shader does.
  const std::size_t variant = VariantFor(int(shape.x + 0.5f), fill.method);
  ++quads_;
  // An opaque plain rectangle standing upright is a scissored clear: a software rasteriser
  // fills that at memory speed, where blending and shading cost per pixel (a menu's
  // backdrop is a whole screen of it). Its pixels are those whose centres lie inside both
  // the rectangle and the clip, as the shader keeps them.
  const bool upright = pos[0].y == pos[1].y && pos[1].x == pos[2].x && pos[2].y == pos[3].y &&
                       pos[3].x == pos[0].x && pos[2].x > pos[0].x && pos[2].y > pos[0].y;
  // A clear neither blends nor cuts, so a rectangle at alpha 0.5 or one with a fill method goes on
  // to the shaders.
  if (upright && int(shape.x + 0.5f) == kSolid && color.a >= 1.0f &&
      fill.method == FillMethod::None) {
    // Pixel i has its centre at i + 0.5, so the first one inside an edge is ceil(edge - 0.5): an
    // edge at 10.3 starts at pixel 10, one at 10.6 at pixel 11.
    const glm::vec2 lo = glm::ceil(glm::max(pos[0], clip.min) - 0.5f);
    // One past the last pixel. The two limits round differently where an edge hits a centre: a far
    // edge at 20.5 gives 20 for the rectangle, which leaves pixel 20 out, but 21 for the clip,
    // because the shader discards only what lies beyond it.
    const glm::vec2 hi = glm::min(glm::ceil(pos[2] - 0.5f), glm::floor(clip.Max() - 0.5f) + 1.0f);
    if (hi.x > lo.x && hi.y > lo.y)
      runs_.push_back({kFillRun, quad, 1, glm::ivec4(glm::ivec2(lo), glm::ivec2(hi - lo)), color});
    return;
  }
  // A change of variant or texture opens a new run instead of joining an earlier one that would
  // match: quads that overlap and blend have to be drawn in the order they were added.
  if (runs_.empty() || runs_.back().variant != variant || runs_.back().texture != quadTexture_)
    runs_.push_back({variant, quad, 0, glm::ivec4(0), glm::vec4(0.0f), quadTexture_});
  ++runs_.back().count;
}

// Draws a picture as one shape quad and, if it has one, a glyph on top; without a picture it is a
// plain rectangle in `color`. The edges from corners[0] to corners[1] and corners[3] serve as the
// image's axes, so a turned image works like an upright one and its size is the length of those
// edges.
void UIBatch::AddImage(const glm::vec2 corners[4], const glm::vec4& color,
                       const PictureDef* picture, const UIFill& fill, const UIRect& clip,
                       GlyphAtlas& atlas, unsigned viewTexture) {
  const glm::vec2 ex = corners[1] - corners[0], ey = corners[3] - corners[0];
  const glm::vec2 size(glm::length(ex), glm::length(ey));
  // The glyph's axes are divided by these lengths further down, so a collapsed image has to stop
  // here.
  if (size.x < 0.01f || size.y < 0.01f) return;
  // An empty bar shows nothing at all, its glyph included.
  if (fill.method != FillMethod::None && fill.amount <= 0.0f) return;

  glm::vec4 shape(float(kSolid), 0, 0, 0);
  glm::vec4 tint = color;
  if (picture) {
    // Only the shape takes the picture's own colour. The glyph below starts again from `color`, so
    // it isn't tinted by the shape it lies on.
    tint = color * picture->color;
    switch (picture->shape) {
      case PictureShape::None:
        // A picture without a shape may still carry a glyph: alpha 0 leaves out the shape's quad
        // but lets the code go on to the text.
        tint.a = 0.0f;
        break;
      case PictureShape::Rect:
        break;
      case PictureShape::RoundedRect:
        // The radius is a share of the shorter side: 0.25 on an image of 200 x 80 is 20 pixels.
        // The shader caps it at half the shorter side, here 40, where the ends become half
        // circles.
        shape = {float(kRounded), picture->cornerRadius * std::min(size.x, size.y), 0, 0};
        break;
      case PictureShape::Circle:
        shape = {float(kCircle), 0, 0, 0};
        break;
      case PictureShape::Ring:
        // A share of the radius: 0.2 draws the band from 0.8 of the radius out to the edge.
        shape = {float(kRing), picture->ringThickness, 0, 0};
        break;
      case PictureShape::Triangle:
        // The shader turns the sampled point back by this angle, so a positive angle turns the
        // triangle itself counter-clockwise.
        shape = {float(kTriangle), glm::radians(picture->rotationDeg), 0, 0};
        break;
      case PictureShape::Star:
        // The shader divides pi by the number of points, so it must never be 0; anything under 2
        // becomes 2.
        shape = {float(kStar), float(std::max(picture->starPoints, 2)), picture->innerRadius, 0};
        break;
      case PictureShape::Padlock:
        shape = {float(kPadlock), 0, 0, 0};
        break;
      // All of these share one formula. The gun's look goes along in shape.y, which the shader
      // reads for the Gun alone, so it has no effect on the other icons.
      case PictureShape::Ball:
      case PictureShape::Heart:
      case PictureShape::FuelCan:
      case PictureShape::Flag:
      case PictureShape::Skull:
      case PictureShape::CoinStack:
      case PictureShape::LevelUp:
      case PictureShape::Bolt:
      case PictureShape::Shield:
      case PictureShape::Eye:
      case PictureShape::Drop:
      case PictureShape::Crosshair:
      case PictureShape::MedCross:
      case PictureShape::Bullet:
      case PictureShape::Gun:
        // The run's icons keep their enum order from kRunBall on.
        shape = {float(kRunBall + int(picture->shape) - int(PictureShape::Ball)),
                 float(int(picture->gun)), 0, 0};
        break;
      // detailShade multiplies the colour of an icon's inner marks: at 0.6 they are 60% as bright
      // as the rest, at 1 they can't be seen. The garage, house and upgrade icons have no marks
      // and ignore it.
      case PictureShape::Coin:
      case PictureShape::GasCan:
      case PictureShape::TabGarage:
      case PictureShape::TabHome:
      case PictureShape::TabSettings:
      case PictureShape::TabUpgrades:
        shape = {float(kCoin + (int(picture->shape) - int(PictureShape::Coin))),
                 picture->detailShade, 0, 0};
        break;
      case PictureShape::CameraView:
        if (!viewTexture) return;  // not drawn yet: nothing to show
        // Quad reads this member when it decides whether to open a run, which gives the view a run
        // with its own texture. It has to go back to 0 straight after, or the quads that follow
        // would sample the camera's picture.
        quadTexture_ = viewTexture;
        Quad(corners, kWhole, kWhole, tint,
             {float(kView), picture->cornerRadius * std::min(size.x, size.y), 0, 0}, size, fill,
             clip);
        quadTexture_ = 0;
        // Leaves before the text step, so a glyph set on a camera's view isn't drawn.
        return;
    }
  }
  if (tint.a > 0.0f) Quad(corners, kNoUv, kWhole, tint, shape, size, fill, clip);
  if (!picture || picture->glyph.empty()) return;

  // The glyph lies on the shape (centred unless moved) and is cut by the same fill.
  TextBox box{corners[0] + ex * picture->glyphOffset.x + ey * picture->glyphOffset.y, ex / size.x,
              ey / size.y, size};
  // The line height follows the image's height alone: a glyphScale of 0.5 on an image 120 wide and
  // 64 high gives lines of 32 pixels.
  TextStyle style{.lineHeightPx = picture->glyphScale * size.y,
                  .alignment = TextAlignment::Center,
                  .bold = picture->glyphBold,
                  .color = color * picture->glyphColor,
                  .shadow = false};
  AddText(atlas, picture->glyph, box, style, clip, &fill);
}

// `fill` may be null for text that isn't cut. The text isn't wrapped to the box: lines break only
// at a newline, and what is too long runs over the edge until `clip` stops it.
void UIBatch::AddText(GlyphAtlas& atlas, std::string_view text, const TextBox& box,
                      const TextStyle& style, const UIRect& clip, const UIFill* fill) {
  // Besides dropping text too small to read, this keeps zero and negative line heights out of the
  // layout.
  if (text.empty() || style.lineHeightPx < 3.0f || style.color.a <= 0.0f) return;
  if (style.shadow && Luminance(style.color) > 0.45f) {
    // One pixel for lines up to 18 high, then growing with the text: lines of 36 pixels get a
    // shadow 2 pixels away.
    const float d = std::max(1.0f, style.lineHeightPx / 18.0f);
    glm::vec4 shade = Palette::kTextShadow;
    // The shadow fades together with its text.
    shade.a *= style.color.a;
    // Goes in first so that the text lies over it. The shift is added in screen pixels after the
    // box's axes are applied, so the shadow falls to the lower right even when the text is turned.
    Glyphs(atlas, text, box, style, shade, {d, -d}, clip, fill);
  }
  Glyphs(atlas, text, box, style, style.color, {0.0f, 0.0f}, clip, fill);
}

// Gives the width in pixels of the widest line. Glyphs measures each line with it and then moves
// its pen by the same rules: scaled kerning before a character, scaled advance after it. A change
// to one must be made in the other, or centred and right-aligned text would shift.
float UIBatch::MeasureWidth(GlyphAtlas& atlas, std::string_view text, const TextStyle& style) {
  const int bucket = atlas.BucketFor(style.lineHeightPx);
  // The atlas gives its metrics at the bucket's size, and this brings them to the wanted one: a
  // line skip of 40 for lines of 30 pixels makes every measure 0.75 as large.
  const float scale = style.lineHeightPx / atlas.LineSkip(style.bold, bucket);
  float widest = 0.0f, width = 0.0f;
  char32_t previous = 0;
  // The loop has no step of its own, as NextCodepoint moves `i` past the bytes it has read.
  for (std::size_t i = 0; i < text.size();) {
    char32_t cp = GlyphAtlas::NextCodepoint(text, i);
    if (cp == U'\n') {
      widest = std::max(widest, width);
      width = 0.0f;
      // No kerning reaches across a line break.
      previous = 0;
      continue;
    }
    const Glyph* g = atlas.Find(style.bold, bucket, cp);
    if (previous) width += atlas.Kerning(style.bold, bucket, previous, cp) * scale;
    if (g) width += g->advance * scale;
    // A character without a glyph adds no advance but still counts as the left half of the next
    // pair, just as in Glyphs.
    previous = cp;
  }
  // The last line has no newline to close it, so it is compared here; empty text gives 0.
  return std::max(widest, width);
}

// Lays the text out in the box's own pixels, y up from its lower left corner, line by line from
// the top, and passes each visible glyph to GlyphQuad. AddText runs it once for the shadow and
// once for the text, so both get the same layout and differ only by `color` and `shift`.
void UIBatch::Glyphs(GlyphAtlas& atlas, std::string_view text, const TextBox& box,
                     const TextStyle& style, glm::vec4 color, glm::vec2 shift, const UIRect& clip,
                     const UIFill* fill) {
  const int bucket = atlas.BucketFor(style.lineHeightPx);
  const float line = style.lineHeightPx;
  const float scale = line / atlas.LineSkip(style.bold, bucket);
  int lines = 1;
  // A newline at the very end counts as one more, empty line and so moves centred and
  // bottom-aligned text up.
  for (char ch : text) lines += ch == '\n';
  const float block = float(lines) * line;

  const float top = FirstLineTop(style.alignment, box.size.y, block);
  const int column = Column(style.alignment);
  // Unturned text starts on whole pixels, which keeps it crisp.
  const bool upright = box.axisX == glm::vec2(1.0f, 0.0f) && box.axisY == glm::vec2(0.0f, 1.0f);
  const UIFill none{};
  const UIFill& cut = fill ? *fill : none;

  std::size_t start = 0;
  for (int row = 0; row < lines; ++row) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view lineText = text.substr(start, end - start);
    // After the last line this lies beyond the text, but there is exactly one line more than there
    // are newlines, so the loop is over by then.
    start = end + 1;

    const float width = MeasureWidth(atlas, lineText, style);
    float pen = column == 0 ? 0.0f : column == 1 ? (box.size.x - width) * 0.5f : box.size.x - width;
    float lineTop = top - float(row) * line;
    if (upright) {
      // The rounding has to happen on the screen, not in the box: with the box at 10.3 and the pen
      // at 20, round(30.3) - 10.3 = 19.7 puts the line on pixel 30. Only the start of the line is
      // rounded; the advances that follow may be fractions.
      pen = std::round(box.origin.x + pen) - box.origin.x;
      lineTop = std::round(box.origin.y + lineTop) - box.origin.y;
    }
    char32_t previous = 0;
    for (std::size_t i = 0; i < lineText.size();) {
      const char32_t cp = GlyphAtlas::NextCodepoint(lineText, i);
      const Glyph* g = atlas.Find(style.bold, bucket, cp);
      if (previous) pen += atlas.Kerning(style.bold, bucket, previous, cp) * scale;
      previous = cp;
      if (!g) continue;
      // A character without a bitmap, such as a space, needs no quad but still moves the pen.
      if (g->size.x > 0.0f) GlyphQuad(*g, {pen, lineTop}, scale, box, color, shift, clip, cut);
      pen += g->advance * scale;
    }
  }
}

void UIBatch::GlyphQuad(const Glyph& g, glm::vec2 pen, float scale, const TextBox& box,
                        const glm::vec4& color, glm::vec2 shift, const UIRect& clip,
                        const UIFill& fill) {
  // The bitmap's corners in the box's own pixels; the pen stands on the line's top.
  const float x0 = pen.x + g.offset.x * scale, x1 = x0 + g.size.x * scale;
  // The offset counts down from the line's top while the box's y points up, hence the
  // subtractions. With the pen at 100, an offset of 4 and a bitmap 12 high at scale 1, the glyph
  // reaches from 84 to 96.
  const float y1 = pen.y - g.offset.y * scale, y0 = y1 - g.size.y * scale;
  const glm::vec2 own[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  // The atlas holds bitmaps top row first.
  const glm::vec2 uv[4] = {{g.uvMin.x, g.uvMax.y},
                           {g.uvMax.x, g.uvMax.y},
                           {g.uvMax.x, g.uvMin.y},
                           {g.uvMin.x, g.uvMin.y}};
  glm::vec2 pos[4], local[4];
  for (int k = 0; k < 4; ++k) {
    // Own pixels go along the box's axes to the screen, which turns the glyph with its box.
    pos[k] = box.origin + box.axisX * own[k].x + box.axisY * own[k].y + shift;
    // The fill is measured over the whole text box, not glyph by glyph: a corner at 30 in a box
    // 120 wide gets 0.25, so a partial fill wipes across the text as one piece. A box without
    // width or height gets 0.5, which avoids dividing by zero.
    local[k] = {box.size.x > 0.0f ? own[k].x / box.size.x : 0.5f,
                box.size.y > 0.0f ? own[k].y / box.size.y : 0.5f};
  }
  Quad(pos, uv, local, color, {float(kGlyph), 0, 0, 0}, box.size, fill, clip);
}

// Covers the screen with `color` except for a circle around its centre. The shader takes the
// radius minus the distance from the centre as its signed distance: with a radius of 80, a pixel
// 50 away gives 30 and stays clear, while one 100 away gives -20 and is covered.
void UIBatch::AddHole(const glm::vec4& color, float radiusPx) {
  const glm::vec2 pos[4] = {{0, 0}, {screen_.x, 0}, screen_, {0, screen_.y}};
  Quad(pos, kNoUv, kWhole, color, {float(kHole), radiusPx, 0, 0}, screen_, UIFill{},
       UIRect{{0, 0}, screen_});
}

// Clipped by the screen alone. An opaque colour takes the clear in Quad, a see-through one is
// blended.
void UIBatch::AddRect(const UIRect& r, const glm::vec4& color) {
  const glm::vec2 pos[4] = {r.min, {r.Max().x, r.min.y}, r.Max(), {r.min.x, r.Max().y}};
  Quad(pos, kNoUv, kWhole, color, {float(kSolid), 0, 0, 0}, r.size, UIFill{},
       UIRect{{0, 0}, screen_});
}

// True when the first run is a clear of the whole screen, which paints over whatever the
// framebuffer held before. It has to be asked after the Add calls and before Flush, which empties
// the runs.
bool UIBatch::StartsByCovering(int screenW, int screenH) const {
  return !runs_.empty() && runs_[0].variant == kFillRun &&
         runs_[0].fill == glm::ivec4(0, 0, screenW, screenH);
}

// Sets neither framebuffer, viewport nor blending. The viewport must start at 0, 0 and have the
// size given to Begin, because the clip test and the scissor boxes count in window pixels. The
// shaders write colour not multiplied by alpha, so the caller's blend function has to do that.
void UIBatch::Flush(unsigned atlasTexture) {
  if (vertices_.empty()) return;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Uniforms belong to a program, so each variant needs the screen size. The loop leaves the last
  // program in use; every drawn run selects its own.
  for (std::size_t v = 0; v < kVariants; ++v) {
    programs_[v].Use();
    programs_[v].Set(screenLocs_[v], screen_);
  }
  const std::size_t total = vertices_.size() / 4;
  // Carried across the shares: the runs are walked once, and one that reaches over the end of a
  // share is taken up again in the next.
  std::size_t run = 0;
  for (std::size_t first = 0; first < total; first += kMaxQuads) {
    // 20,000 quads go in two shares, 16,384 and then 3,616.
    const std::size_t n = std::min(kMaxQuads, total - first);
    // Orphaning the buffer keeps the driver from waiting on the previous draw.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kMaxQuads * 4 * sizeof(Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(n * 4 * sizeof(Vertex)),
                    vertices_.data() + first * 4);
    // The runs' parts in this share of the buffer, in order.
    for (; run < runs_.size(); ++run) {
      const Run& r = runs_[run];
      // The part of the run within this share. A run of 1,000 quads from 16,000 on is drawn as
      // 16,000 to 16,384 in the first share and as 16,384 to 17,000 in the second. A run that
      // begins later comes out empty and waits.
      const std::size_t from = std::max(r.first, first),
                        to = std::min(r.first + r.count, first + n);
      // A clear stands for a single quad, so it can't be split between two shares and runs once.
      if (from < to && r.variant == kFillRun) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.fill.x, r.fill.y, r.fill.z, r.fill.w);
        glClearColor(r.color.r, r.color.g, r.color.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        // Switched off at once, or the scissor box would cut the draws that follow. Flush thus
        // leaves the scissor test off and the clear colour changed, whatever they were before, if
        // it met such a run.
        glDisable(GL_SCISSOR_TEST);
      } else if (from < to) {
        programs_[r.variant].Use();
        if (r.texture) glBindTexture(GL_TEXTURE_2D, r.texture);
        // The buffer holds this share alone, so the offset counts from its start: quad 16,400 is
        // quad 16 of the second share, and its indices begin 16 * 6 * 4 = 384 bytes in.
        glDrawElements(GL_TRIANGLES, GLsizei((to - from) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>((from - first) * 6 * sizeof(std::uint32_t)));
        // Runs without a texture of their own bind nothing and rely on the atlas being there.
        if (r.texture) glBindTexture(GL_TEXTURE_2D, atlasTexture);
        ++drawCalls_;
      }
      if (r.first + r.count > first + n) break;  // goes on in the next share
    }
  }
  glBindVertexArray(0);
  // Empties the lists but not the counters, which only Begin resets. More quads can be added and
  // flushed in the same frame, and the counts then cover them all.
  vertices_.clear();
  runs_.clear();
}

}  // namespace dh
