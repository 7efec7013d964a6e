/*
 * Draws one camera's view of the 3D world with OpenGL: shadow map, lit meshes, sky, see-through
 * meshes, then trails and particles. Collect turns the registered meshes into items_, and
 * OrderInstances sorts these and lays them out in instances_ as contiguous ranges per mesh slot.
 * After UploadInstances the draw steps only pick ranges of that one buffer through DrawRun. Lit
 * hands out shader variants keyed by their features and builds a variant the first time it is
 * asked for. Init must succeed before Draw, and Draw's order matters, because every step reads
 * ranges, uniforms or GL state left by the ones before it.
 */
#include "platform/render/internal/WorldPass.h"

#include "platform/render/RenderQuality.h"

#include "platform/render/internal/GLApi.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/internal/GLTextureSampling.h"
#include "platform/render/internal/Palette.h"
#include "platform/render/internal/PrimitiveGeometry.h"

namespace dh {

namespace {

constexpr float kShadowRadius = 45.0f;  // half the side of the sun's view, world units
constexpr float kShadowBack = 80.0f;    // how far behind the focus the sun's view starts

// The lit shader's variants are picked by SHADOWS, GRAIN (noise layers), POINT_LIGHTS, RIM
// and FOG, each defined to a number by the program's defines.
const char* kLitVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iEmission;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
#if SHADOWS
uniform mat4 uShadowMatrix;
out vec4 vShadow;
#endif
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
#if SHADOWS
  vShadow = uShadowMatrix * world;
#endif
  vColor = iColor;
  vEmission = iEmission;
  gl_Position = uViewProj * world;
}
)";

// An emission alpha of 1 marks an unlit surface, which skips grain, light and rim but still gets
// emission and fog. With one grain layer the constant 0.2 stands in for the second layer's mean
// (0.4 * 0.5), so both settings keep the same average brightness. Sunlit averages four taps half a
// texel off centre and calls anything outside the map lit; its small depth bias keeps surfaces
// from shadowing themselves. uSunDir points away from the sun, hence the minus signs.
const char* kLitFragment = R"(in vec3 vWorld;
in vec3 vNormal;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
out vec4 fragColor;

#if SHADOWS
in vec4 vShadow;
uniform float uShadowStrength;
uniform vec2 uShadowTexel;
uniform sampler2DShadow uShadowMap;
float Sunlit() {
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - 0.0008;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * uShadowTexel, z));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * uShadowTexel, z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * uShadowTexel, z));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * uShadowTexel, z));
  return s * 0.25;
}
#endif

#if GRAIN > 0
float Hash(vec2 p) {
  vec3 q = fract(vec3(p.xyx) * 0.1031);
  q += dot(q, q.yzx + 33.33);
  return fract((q.x + q.y) * q.z);
}

float Noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
#endif

#if POINT_LIGHTS > 0
uniform vec4 uPointPos[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
#endif

#if FOG
uniform vec3 uFogColor;
uniform vec2 uFog;
#endif

void main() {
  vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
  vec3 color = vColor.rgb;
  if (vEmission.a < 0.5) {
#if GRAIN > 0
    // Matte surfaces get a gentle mottling, so they read as grass and asphalt, not paint.
#if GRAIN > 1
    float grain = Noise(vWorld.xz * 0.35) * 0.6 + Noise(vWorld.xz * 2.1) * 0.4;
#else
    float grain = Noise(vWorld.xz * 0.35) * 0.6 + 0.2;
#endif
    color *= 1.0 + smoothstep(0.7, 0.95, n.y) * (grain - 0.5) * 0.16;
#endif
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    float facing = max(dot(n, -uSunDir), 0.0);
#if SHADOWS
    if (facing > 0.0) facing *= 1.0 - uShadowStrength * (1.0 - Sunlit());
#endif
    light += uSunColor * facing;
#if POINT_LIGHTS > 0
    for (int i = 0; i < POINT_LIGHTS; ++i) {
      vec3 d = uPointPos[i].xyz - vWorld;
      float fall = max(1.0 - length(d) / uPointPos[i].w, 0.0);
      light += uPointColor[i] * max(dot(n, normalize(d)), 0.0) * fall * fall;
    }
#endif
    color *= light;
#if RIM
    // A soft rim of sky light on upright surfaces lifts figures off the ground behind them.
    float rim = 1.0 - max(dot(n, normalize(uCameraPos - vWorld)), 0.0);
    color += uAmbientSky * (rim * rim * rim * 0.22) * (1.0 - smoothstep(0.5, 0.9, n.y));
#endif
  }
  color += vEmission.rgb;
#if FOG
  float fog = smoothstep(uFog.x, uFog.y, distance(vWorld, uCameraPos));
  color = mix(color, uFogColor, fog);
#endif
  fragColor = vec4(color, vColor.a);
}
)";

// Uses the same attribute locations as the lit shader, so the same vertex arrays and instance
// buffer serve both. Location 1, the normal, is left out because only depth is wanted.
const char* kDepthVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0); }
)";

// Empty on purpose: the shadow framebuffer has no colour attachment, and depth is written without
// the shader's help.
const char* kDepthFragment = R"(void main() {}
)";

// The vertex numbers 0, 1 and 2 become the corners (-1,-1), (3,-1) and (-1,3), which cover the
// screen without a vertex buffer. With z equal to w the depth comes out as 1, the value of a
// cleared depth buffer, so the sky shows only where no mesh was drawn.
const char* kSkyVertex = R"(uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;  // one triangle over the screen
  // The view ray from the near to the far plane: linear across the screen, so the corners'
  // rays interpolate into every pixel's.
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Directions below the horizon clamp to height 0 and get the plain horizon colour plus the sun's
// glow. SkyBottomRow relies on this when it leaves those rows as cleared.
const char* kSkyFragment = R"(in vec3 vDir;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uSunDir;
uniform vec3 uSunGlow;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vDir);
  vec3 c = mix(uHorizon, uZenith, pow(clamp(d.y, 0.0, 1.0), 0.55));
  float s = max(dot(d, -uSunDir), 0.0);
  c += uSunGlow * (pow(s, 300.0) * 0.8 + pow(s, 12.0) * 0.12);
  fragColor = vec4(c, 1.0);
}
)";

// Positions arrive in world space already, since AddTrail and AddParticles build the corners on
// the CPU; there is no model matrix here.
const char* kFxVertex = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
  vColor = aColor;
  vUv = aUv;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Opacity fades with the distance of vUv from zero. Sprites have corners at (1,1), length 1.41, so
// they come out round; trails keep y at 0 and fade only towards their two edges. Nearly invisible
// pixels are dropped before blending.
const char* kFxFragment = R"(in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vUv)));
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// The face OpenGL must keep. Primitives wind counter-clockwise by the right-hand rule; seen
// through the game's left-handed view such a face lies clockwise on screen.
GLenum FrontFaceFor(bool leftHandedView) { return leftHandedView ? GL_CW : GL_CCW; }

// The six clip planes in world space, taken from the matrix's rows. A point is inside when -w <= x
// <= w, so row3 + row0 and row3 - row0 must both give at least 0 for it, and likewise for y and z.
// GLM indexes by column first, which is why each row is gathered across four columns.
struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]),
        row1(m[0][1], m[1][1], m[2][1], m[3][1]), row2(m[0][2], m[1][2], m[2][2], m[3][2]),
        row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = row3 + row0, planes[1] = row3 - row0, planes[2] = row3 + row1;
    planes[3] = row3 - row1, planes[4] = row3 + row2, planes[5] = row3 - row2;
    // Scaled to unit normals, so the dot product in Sees is a distance in world units that can be
    // compared with a radius.
    for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-6f);
  }
  // Rejects a sphere only when it lies wholly outside one plane. One near a corner of the view can
  // pass while still out of sight, which costs a draw but never drops something visible.
  bool Sees(const glm::vec3& c, float r) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

}  // namespace

glm::mat4 WorldPass::ClipFromWorld(const Camera& camera) {
  return camera.ProjectionMatrix() * camera.ViewMatrix();
}

// Packs the features into one mixed-radix number, so two sets share a key only if they need the
// same shader. Shadows on with two grain layers gives 1 * 3 + 2 = 5, which is then multiplied by
// kMaxPointLights + 1 before the light count is added. Keys stay below 24 * (kMaxPointLights + 1).
// The clamps must match those in Lit, or a key could name a program built with other defines.
std::size_t WorldPass::LitFeatures::Key() const {
  const std::size_t g = std::size_t(std::clamp(grain, 0, 2));
  const std::size_t p = std::size_t(std::clamp(points, 0, kMaxPointLights));
  return (((std::size_t(shadows) * 3 + g) * (kMaxPointLights + 1) + p) * 2 + std::size_t(rim)) * 2 +
         std::size_t(fog);
}

// Each primitive owns kCuts neighbouring slots, but only the round ones use them all. A box or
// plane maps to its first slot whatever the detail, so InitMeshes builds it once and its instances
// share one draw.
std::size_t WorldPass::Slot(PrimitiveMesh mesh, MeshDetail detail) {
  const bool round = mesh == PrimitiveMesh::Cylinder || mesh == PrimitiveMesh::Sphere ||
                     mesh == PrimitiveMesh::Capsule;
  return std::size_t(mesh) * kCuts + (round ? std::size_t(detail) : 0);
}

// Makes GL calls, so the context must still be current. Handles are tested for 0 because the
// shadow objects, for one, are not created when the shadow size is 0.
WorldPass::~WorldPass() {
  for (Gpu& g : meshes_) {
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
  }
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  if (fxVbo_) glDeleteBuffers(1, &fxVbo_);
  if (fxVao_) glDeleteVertexArrays(1, &fxVao_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (shadowTex_) glDeleteTextures(1, &shadowTex_);
  if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
}

// Needs a current GL context. False means one of the four required programs failed to build, and
// no buffers have been made then. A shadowMapSize of 0 or less turns shadows off for the life of
// this pass.
bool WorldPass::Init(int shadowMapSize) {
  // Every feature at once proves the lit source; the quality's own variants are built now so
  // the first frames do not wait for them.
  if (!Lit(LitFeatures{true, 2, kMaxPointLights, true, true}) ||
      !depth_.Build("shadow", kDepthVertex, kDepthFragment) ||
      !sky_.Build("sky", kSkyVertex, kSkyFragment) ||
      !fxProgram_.Build("effects", kFxVertex, kFxFragment))
    return false;
  // The light count is a constant in the shader, so every count from 0 up to the limit needs a
  // program of its own. A limit of 2 gives 3 counts times 2 kinds of surface, six requests. Their
  // results are ignored here. Other combinations, such as the fogless ones of orthographic
  // cameras, are built when a camera first needs them.
  for (int points = 0; points <= std::clamp(RenderQuality::pointLights, 0, kMaxPointLights);
       ++points)
    for (bool ground : {false, true})
      Lit(LitFeatures{RenderQuality::shadows && shadowMapSize > 0,
                      ground ? RenderQuality::groundGrain : 0, points,
                      !ground && RenderQuality::rimLight, true});
  depthViewProj_ = depth_.Location("uViewProj");
  skyLoc_ = {sky_.Location("uInvViewProj"), sky_.Location("uHorizon"), sky_.Location("uZenith"),
             sky_.Location("uSunDir"), sky_.Location("uSunGlow")};
  fxViewProj_ = fxProgram_.Location("uViewProj");

  // InitEffects has to come before the reserve calls below, since it sets the fxCapacity_ that fx_
  // is reserved to.
  InitMeshes();
  InitEffects();
  InitShadowMap(shadowMapSize);
  items_.reserve(1024);
  instances_.reserve(2048);
  fx_.reserve(fxCapacity_);
  return true;
}

// Returns the program for a set of features, or nullptr if it did not build; Draw then leaves out
// what would have used it.
WorldPass::LitProgram* WorldPass::Lit(const LitFeatures& f) {
  LitProgram& lit = lit_[f.Key()];
  if (!lit.tried) {
    // Set before the build, so a variant that fails is not compiled again in every frame.
    lit.tried = true;
    char defines[160];
    // With one-digit numbers the text is 85 characters long, well inside the buffer. A further
    // define has to fit too, because snprintf would cut the text short without an error here.
    std::snprintf(defines, sizeof defines,
                  "#define SHADOWS %d\n#define GRAIN %d\n#define POINT_LIGHTS %d\n"
                  "#define RIM %d\n#define FOG %d\n",
                  int(f.shadows), std::clamp(f.grain, 0, 2),
                  std::clamp(f.points, 0, kMaxPointLights), int(f.rim), int(f.fog));
    if (lit.program.Build("lit", kLitVertex, kLitFragment, defines)) {
      const GLProgram& p = lit.program;
      // Filled by position, so the order must match the fields of loc. A variant compiles out the
      // uniforms it does not use; GL reports these as -1 and ignores writes to that location,
      // which lets UseLit set the same list for each variant.
      lit.loc = {
          p.Location("uViewProj"),    p.Location("uShadowMatrix"), p.Location("uSunDir"),
          p.Location("uSunColor"),    p.Location("uAmbientSky"),   p.Location("uAmbientGround"),
          p.Location("uPointPos"),    p.Location("uPointColor"),   p.Location("uCameraPos"),
          p.Location("uFogColor"),    p.Location("uFog"),          p.Location("uShadowStrength"),
          p.Location("uShadowTexel"), p.Location("uShadowMap")};
    }
  }
  return lit.program.Valid() ? &lit : nullptr;
}

// The exact number of lights found goes into the variant, so the shader's loop is as long as the
// arrays UseLit uploads and needs no count at run time.
WorldPass::LitFeatures WorldPass::FeaturesFor(const Camera& camera, bool shadows,
                                              const Lights& lights, bool ground) const {
  // The grain mottles only what lies flat and the rim only lights what stands up, so each
  // falls to the kind of mesh that shows it. Orthographic views (flat 2D boards) stand
  // close: no fog.
  return LitFeatures{shadows, ground ? RenderQuality::groundGrain : 0, lights.points,
                     !ground && RenderQuality::rimLight, !camera.Orthographic()};
}

// The instance buffer comes first because BindInstances records it in each mesh's vertex array.
// Later uploads replace the buffer's store but keep its name, so what the vertex arrays recorded
// stays valid.
void WorldPass::InitMeshes() {
  glGenBuffers(1, &instanceVbo_);
  instanceCapacity_ = 1024;
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(Instance)), nullptr,
               GL_STREAM_DRAW);

  const PrimitiveMesh kinds[] = {PrimitiveMesh::Box, PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere,
                                 PrimitiveMesh::Capsule, PrimitiveMesh::Plane};
  for (PrimitiveMesh kind : kinds)
    for (MeshDetail detail : {MeshDetail::Fine, MeshDetail::Coarse, MeshDetail::Tiny}) {
      Gpu& g = meshes_[Slot(kind, detail)];
      if (g.vao) continue;  // a primitive with one cut only
      const MeshData data = PrimitiveGeometry::Build(kind, detail);
      g.indexCount = int(data.indices.size());
      g.radius = data.boundingRadius;
      glGenVertexArrays(1, &g.vao);
      glBindVertexArray(g.vao);
      glGenBuffers(1, &g.vbo);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(0));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                            reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
      glGenBuffers(1, &g.ibo);
      // The index buffer's binding is stored in the vertex array, so it must be bound while g.vao
      // is. Indices are 16-bit here and in DrawRun, which limits a primitive to 65536 vertices.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint16_t)),
                   data.indices.data(), GL_STATIC_DRAW);
      // Locations 2 to 10 hold the Instance fields. A divisor of 1 moves them on once per instance
      // instead of once per vertex.
      for (GLuint loc = 2; loc <= 10; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
      }
      BindInstances(g, 0);
    }
}

// skyVao_ stays without attributes: the sky makes its corners from gl_VertexID, but a core profile
// still wants a vertex array bound to draw. fxVao_ keeps its three attribute pointers for good, as
// DrawFx refills the same buffer.
void WorldPass::InitEffects() {
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &fxVao_);
  glBindVertexArray(fxVao_);
  glGenBuffers(1, &fxVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
  fxCapacity_ = 4096;
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(fxCapacity_ * sizeof(FxVertex)), nullptr,
               GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                        reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                        reinterpret_cast<const void*>(offsetof(FxVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                        reinterpret_cast<const void*>(offsetof(FxVertex, uv)));
  glBindVertexArray(0);
}

// The size given is a ceiling for later changes of quality. At 0 neither texture nor framebuffer
// is made, and SizeShadowMap then does nothing.
void WorldPass::InitShadowMap(int size) {
  shadowLimit_ = std::max(size, 0);
  if (shadowLimit_ == 0) return;
  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  SetLinearClampSampling();
  // Needed for sampler2DShadow: a lookup compares instead of returning depth and gives 1 where the
  // point is no farther from the sun than the stored surface. With linear filtering a tap can also
  // give shares in between, which softens the edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  SizeShadowMap(std::min(RenderQuality::shadowMapSize, shadowLimit_));
}

// Called from Draw too, so a changed quality setting takes effect on the next view; an unchanged
// size returns at once. With a limit of 1024, a request for 2048 gives 1024. A request for 0 keeps
// the present map.
void WorldPass::SizeShadowMap(int size) {
  size = std::clamp(size, 0, shadowLimit_);
  if (size == shadowSize_ || size == 0 || !shadowFbo_) return;
  // 16-bit depth: the sun's view is an orthographic 200 units deep, so a step is 3 mm, and a
  // software rasteriser clears and reads half the bytes of a 24-bit map.
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // A depth-only framebuffer: with no colour attachment, both drawing to and reading from colour
  // must be switched off for it to count as complete on older GL.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Leaves the default framebuffer bound, not the one bound before, so a caller drawing elsewhere
  // must bind its target again.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowSize_ = complete ? size : 0;  // drawn without shadows rather than not at all
  // With the limit at 0 later calls return early, and a failed setup is not tried again in each
  // frame.
  if (!complete) shadowLimit_ = 0;
}

// Points the per-instance attributes at element `first` of the shared buffer, so a draw can start
// in the middle of it without a base-instance call. The model matrix takes four locations, one per
// column. The mesh's vertex array stays bound, ready for the draw.
void WorldPass::BindInstances(const Gpu& mesh, std::size_t first) {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const std::size_t base = first * sizeof(Instance);
  auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
  for (int c = 0; c < 4; ++c)
    glVertexAttribPointer(GLuint(2 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          at(offsetof(Instance, model) + std::size_t(c) * sizeof(glm::vec4)));
  glVertexAttribPointer(6, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        at(offsetof(Instance, normal0)));
  glVertexAttribPointer(7, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        at(offsetof(Instance, normal1)));
  glVertexAttribPointer(8, 3, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        at(offsetof(Instance, normal2)));
  glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), at(offsetof(Instance, color)));
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        at(offsetof(Instance, emission)));
}

// Draws `count` copies of a slot's mesh from consecutive entries of instances_, with whatever
// program and state are set. An empty range costs no GL call. A mesh of 36 indices drawn 10 times
// adds 120 triangles to the statistics.
void WorldPass::DrawRun(std::size_t slot, std::size_t first, std::size_t count) {
  if (count == 0) return;
  const Gpu& g = meshes_[slot];
  BindInstances(g, first);
  glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr, GLsizei(count));
  ++stats_.drawCalls;
  stats_.triangles += g.indexCount / 3 * int(count);
}

// Runs after OrderInstances and before the first DrawRun. Growing by half again keeps a slowly
// filling scene from raising the capacity each frame: 1500 instances against room for 1024 make it
// 2250.
void WorldPass::UploadInstances() {
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (instances_.size() > instanceCapacity_)
    instanceCapacity_ = instances_.size() + instances_.size() / 2;
  // A fresh store each time: the driver need not wait for the last camera's draws.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_ * sizeof(Instance)), nullptr,
               GL_STREAM_DRAW);
  if (!instances_.empty())
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances_.size() * sizeof(Instance)),
                    instances_.data());
}

// Builds an Item for each mesh this camera draws. Meshes outside the view are kept, because they
// may still cast shadows into it; OrderInstances does the culling for each use.
void WorldPass::Collect(const Camera& camera, const DrawRegistry& registry, int screenH) {
  items_.clear();
  const glm::vec3 eye = camera.GetTransform().Position();
  const glm::vec3 forward = camera.GetTransform().Forward();
  // Pixels per world unit one unit ahead of the eye (perspective) or anywhere (orthographic).
  const bool ortho = camera.Orthographic();
  // On a screen 1080 pixels high, an orthographic size of 5 gives 108 pixels per unit. A 60 degree
  // perspective gives about 935 at distance 1, to be divided by the depth further on.
  const float pxPerUnit =
      ortho ? float(screenH) / (2.0f * std::max(camera.OrthographicSize(), 1e-4f))
            : float(screenH) / (2.0f * std::tan(glm::radians(camera.FieldOfView()) * 0.5f));
  for (const MeshRenderer* m : registry.Meshes()) {
    if (!camera.Draws(m->GetObject())) continue;
    const Material& mat = m->GetMaterial();
    if (mat.color.a <= 0.001f) continue;
    Item it;
    it.instance.model = m->ModelMatrix();
    const glm::mat3 linear(it.instance.model);
    // Must come before the inverse below, which would divide by a determinant of zero.
    if (std::abs(glm::determinant(linear)) < 1e-12f) continue;  // scaled to nothing
    // The inverse transpose keeps normals at right angles to their surface under uneven scaling.
    // The lengths it leaves are put right by the normalize in the fragment shader.
    const glm::mat3 normal = glm::inverseTranspose(linear);
    it.instance.normal0 = normal[0], it.instance.normal1 = normal[1],
    it.instance.normal2 = normal[2];
    it.instance.color = mat.color;
    // The fourth component is no brightness but the unlit flag that the fragment shader tests
    // against 0.5.
    it.instance.emission = glm::vec4(mat.emission ? glm::vec3(mat.emissionColor) : glm::vec3(0.0f),
                                     mat.unlit ? 1.0f : 0.0f);
    it.mesh = m->Mesh();
    it.center = glm::vec3(it.instance.model[3]);
    // The longest axis scales the bounding sphere, so a mesh scaled by (1, 3, 2) gets three times
    // its radius. That is generous for the other axes but never cuts the mesh off.
    const float stretch =
        std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
    it.radius = meshes_[Slot(it.mesh, MeshDetail::Fine)].radius * stretch;
    // Distance along the view direction, negative behind the eye. It serves both the choice of
    // detail and the sorting.
    it.depth = glm::dot(it.center - eye, forward);
    // A few pixels wide, a coarser cut does; behind the eye (seen only in shadows), the coarse.
    const float px = ortho                  ? it.radius * pxPerUnit
                     : it.depth > it.radius ? it.radius * pxPerUnit / it.depth
                                            : 1e9f;
    // Behind means the whole sphere is. A mesh around the eye keeps the huge pixel size from above
    // and so counts as large. In the 935 pixel view, a radius of 0.5 at depth 50 comes to about 9
    // pixels.
    const bool behind = !ortho && it.depth < -it.radius;
    // The slot is narrowed to a byte, so kSlots must not grow beyond 256.
    it.slot =
        std::uint8_t(Slot(it.mesh, behind ? MeshDetail::Coarse : PrimitiveGeometry::DetailFor(px)));
    // Alpha up to 0.001 was skipped above, and from 0.999 on a mesh counts as opaque: it writes
    // depth and may cast a shadow.
    it.transparent = mat.color.a < 0.999f;
    // Floors and other flat slabs only take shadows; casting, they would cover the whole map.
    it.slab = std::min({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])}) *
                  (it.mesh == PrimitiveMesh::Plane ? 0.0f : 1.0f) <
              0.06f;
    // Lying down: its thin axis (a plane's normal) points up.
    int thin = 1;
    // A plane's thin axis is always its y. For other meshes the shortest axis wins, and a tie with
    // y keeps y.
    if (it.mesh != PrimitiveMesh::Plane)
      for (int a = 0; a < 3; ++a)
        if (glm::length(linear[a]) < glm::length(linear[thin])) thin = a;
    // 0.9 allows a tilt of about 25 degrees, and the absolute value accepts a slab turned upside
    // down. A thin wall is a slab but not ground, so it casts no shadow and is listed with the
    // bodies.
    it.ground = it.slab && std::abs(glm::normalize(linear[thin]).y) > 0.9f;
    items_.push_back(it);
  }
}

// The first directional light becomes the sun and further ones are ignored; every other light is
// treated as a lamp with a position. pointPos holds the position and, in w, the range.
WorldPass::Lights WorldPass::GatherLights(const DrawRegistry& registry, const Camera& camera,
                                          const glm::mat4& clip) const {
  Lights l;
  // The lamps whose reach touches the view, nearest to the eye first: far ones, or ones
  // behind the camera, would take a place and light nothing on screen.
  const Frustum view(clip);
  const glm::vec3 eye = camera.GetTransform().Position();
  const int most = std::clamp(RenderQuality::pointLights, 0, kMaxPointLights);
  float distance2[kMaxPointLights] = {};
  for (const Light* light : registry.Lights()) {
    const glm::vec3 color = glm::vec3(light->Color()) * light->Intensity();
    if (light->Type() == LightType::Directional) {
      if (l.sun) continue;
      l.sun = true;
      l.sunDir = glm::normalize(light->Direction());
      l.sunColor = color * 0.78f;  // the ambient light makes up the rest of a sunny day
      continue;
    }
    // The shader divides by the range, so it must not reach zero.
    const float range = std::max(light->Range(), 0.01f);
    if (most == 0 || glm::dot(color, color) <= 1e-8f || !view.Sees(light->Position(), range))
      continue;
    const float d2 = glm::dot(light->Position() - eye, light->Position() - eye);
    // A full list takes only a strictly nearer lamp, so at equal distance the earlier one stays.
    // Reading most - 1 is valid because a limit of 0 has already moved on to the next light.
    if (l.points == most && d2 >= distance2[most - 1]) continue;
    // Insertion into the list kept nearest first; the farthest drops off a full list.
    int at = std::min(l.points, most - 1);
    // With room for 2 and squared distances 4 and 9, a lamp at 1 starts at index 1, moves the 4
    // there over the 9, and lands at index 0. The list is then 1, 4 and the count stays 2.
    for (; at > 0 && distance2[at - 1] > d2; --at) {
      distance2[at] = distance2[at - 1];
      l.pointPos[at] = l.pointPos[at - 1];
      l.pointColor[at] = l.pointColor[at - 1];
    }
    distance2[at] = d2;
    l.pointPos[at] = glm::vec4(light->Position(), range);
    l.pointColor[at] = color;
    l.points = std::min(l.points + 1, most);
  }
  // A scene without a directional light gets the palette's sun, so meshes and sky have a valid
  // direction in either case.
  if (!l.sun) {
    l.sun = true;
    l.sunDir = glm::normalize(Palette::kSunDirection);
    l.sunColor = Palette::kSunColor * 0.78f;
  }
  return l;
}

// Returns world to clip space of an orthographic view along the sun's rays. The culling of
// casters, the shadow map and the lit shader must all use this same matrix.
glm::mat4 WorldPass::ShadowMatrix(const Camera& camera, const glm::vec3& sunDir) const {
  // The sun looks at the ground where the camera looks, so shadows are sharpest there.
  const glm::vec3 eye = camera.GetTransform().Position();
  const glm::vec3 forward = camera.GetTransform().Forward();
  glm::vec3 focus = eye + forward * 30.0f;
  // Looking down, the focus is where the view ray meets height 0, at most 60 units away. An eye 10
  // units up with forward.y at -0.5 focuses 20 units ahead.
  if (forward.y < -0.05f) focus = eye + forward * std::min(-eye.y / forward.y, 60.0f);
  // The up vector must not run along the sun's rays, or lookAt has no sideways axis to build from.
  // With the sun almost overhead the x axis takes over.
  const glm::vec3 up = std::abs(sunDir.y) > 0.95f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  glm::mat4 view = glm::lookAtRH(focus - sunDir * kShadowBack, focus, up);
  // Whole texels only: the shadows' edges keep still while the camera travels.
  const float texel = 2.0f * kShadowRadius / float(std::max(shadowSize_, 1));
  const glm::vec4 f = view * glm::vec4(focus, 1.0f);
  const glm::vec2 snap = glm::vec2(f) - glm::floor(glm::vec2(f) / texel) * texel;
  view = glm::translate(glm::mat4(1.0f), glm::vec3(-snap, 0.0f)) * view;
  // The depth range runs from 0.5 to 200 with the focus at 80, so it holds casters up to 79.5
  // units towards the sun and ground 120 units beyond the focus.
  return glm::orthoRH_NO(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 0.5f,
                         kShadowBack * 2.5f) *
         view;
}

// Renders one camera into `target`. It sets the viewport and the GL state it needs, and replaces
// the items and instances of the previous camera.
void WorldPass::Draw(const Camera& camera, const DrawRegistry& registry, unsigned target,
                     int screenW, int screenH) {
  const glm::mat4 clip = ClipFromWorld(camera);
  const bool perspective = !camera.Orthographic();
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, screenW, screenH);
  // glClear obeys the depth mask, so with writing off the depth clear below would do nothing.
  glDepthMask(GL_TRUE);
  const glm::vec4& clear = camera.ClearColor();
  if (camera.Clear() == CameraClear::Color) {
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.Clear() == CameraClear::DepthOnly) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }

  // What to draw, and the sun's view for the shadows.
  const Lights lights = GatherLights(registry, camera, clip);
  // The statistic keeps the highest count among the views, not their sum.
  stats_.pointLights = std::max(stats_.pointLights, lights.points);
  Collect(camera, registry, screenH);
  // May leave the default framebuffer bound, which is one reason the target is bound again further
  // down.
  if (RenderQuality::shadows) SizeShadowMap(RenderQuality::shadowMapSize);
  const bool shadows =
      perspective && shadowSize_ > 0 && lights.sun && RenderQuality::shadows && camera.Shadows();
  // Without shadows the identity is only a placeholder: no casters are listed, and the shader
  // variant has no code that reads it.
  const glm::mat4 lightClip = shadows ? ShadowMatrix(camera, lights.sunDir) : glm::mat4(1.0f);
  OrderInstances(clip, lightClip, shadows);
  UploadInstances();
  LitProgram* bodies = Lit(FeaturesFor(camera, shadows, lights, false));
  LitProgram* ground = Lit(FeaturesFor(camera, shadows, lights, true));
  Mark(RenderPass::Prepare);

  // The shadow map, then the view.
  // A pass that does not run takes no time: what is between goes to the next.
  if (shadows) {
    DrawShadows(lightClip);
    Mark(RenderPass::Shadows);
  }
  // Returns from the shadow map's framebuffer and viewport to the camera's.
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, screenW, screenH);
  // Texture coordinates and depth of the sun's view, 0..1.
  const glm::mat4 toTexture = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                              glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
  for (LitProgram* lit : {bodies, ground})
    if (lit) {
      UseLit(*lit, camera, clip, toTexture * lightClip, lights);
      DrawMeshes(*lit, lit == ground);
    }
  Mark(RenderPass::Meshes);
  // The sky fills only what the meshes left: drawn after them at the far plane.
  if (perspective && camera.Clear() == CameraClear::Color && camera.Sky() &&
      DrawSky(camera, clip, lights, screenW, screenH))
    Mark(RenderPass::Sky);
  // See-through meshes are few and small (hit flashes, glass): the bodies' variant.
  if (bodies && !order_.empty()) {
    UseLit(*bodies, camera, clip, toTexture * lightClip, lights);
    DrawTransparent(*bodies);
    Mark(RenderPass::Transparent);
  }
  // Trails and particles come last: they blend over what is there and write no depth, so a sky or
  // mesh drawn later would paint over them.
  if (DrawFx(camera, registry, clip)) Mark(RenderPass::Effects);
  glBindVertexArray(0);
}

// The clock is optional; without one nothing is timed.
void WorldPass::Mark(RenderPass pass) {
  if (clock_) clock_->Mark(pass);
}

// Lays out instances_ as casters, upright or solid opaque meshes, ground, then see-through meshes,
// the first three grouped by slot. Each slot's entries lie side by side, so one instanced draw
// covers them. A mesh that both casts and is seen appears twice. UploadInstances must follow, as
// the stored first indices refer to this layout.
void WorldPass::OrderInstances(const glm::mat4& clip, const glm::mat4& lightClip, bool shadows) {
  const Frustum view(clip);
  // Near meshes first, so the depth test spares the far ones' shading.
  std::sort(items_.begin(), items_.end(),
            [](const Item& a, const Item& b) { return a.depth < b.depth; });
  // Casters per slot, opaque meshes per slot, then the see-through ones far to near.
  instances_.clear();
  for (std::size_t k = 0; k < kSlots; ++k) {
    casterFirst_[k] = instances_.size();
    for (const Item& it : items_) {
      if (!shadows || it.transparent || it.slab || it.slot != k) continue;
      const glm::vec4 p = lightClip * glm::vec4(it.center, 1.0f);
      // The view is orthographic, so w is 1 and no division is needed. One clip unit is 45 world
      // units: a radius of 9 gives a reach of 1.2, which keeps casters whose centre is outside the
      // map but whose edge is not.
      const float reach = 1.0f + it.radius / kShadowRadius;
      if (std::abs(p.x) <= reach && std::abs(p.y) <= reach) instances_.push_back(it.instance);
    }
    casterCount_[k] = instances_.size() - casterFirst_[k];
  }
  for (bool ground : {false, true})
    for (std::size_t k = 0; k < kSlots; ++k) {
      std::size_t& first = ground ? groundFirst_[k] : opaqueFirst_[k];
      std::size_t& count = ground ? groundCount_[k] : opaqueCount_[k];
      first = instances_.size();
      // Walking the sorted items keeps each slot's range near to far, though slots themselves are
      // not ordered by depth.
      for (const Item& it : items_)
        if (!it.transparent && it.ground == ground && it.slot == k &&
            view.Sees(it.center, it.radius))
          instances_.push_back(it.instance);
      count = instances_.size() - first;
      stats_.instances += int(count);
    }
  order_.clear();
  // order_ holds indices into items_, so items_ must not be sorted or changed again until
  // DrawTransparent is done.
  for (std::uint32_t i = 0; i < items_.size(); ++i)
    if (items_[i].transparent && view.Sees(items_[i].center, items_[i].radius)) order_.push_back(i);
  std::sort(order_.begin(), order_.end(),
            [&](std::uint32_t a, std::uint32_t b) { return items_[a].depth > items_[b].depth; });
  // From here on, entry transparentFirst_ + i is the instance of order_[i]. DrawTransparent counts
  // on the two staying in step.
  transparentFirst_ = instances_.size();
  for (std::uint32_t i : order_) instances_.push_back(items_[i].instance);
  stats_.instances += int(order_.size());
}

// Returns the lowest pixel row the sky has to fill: 0 for the whole screen, screenH for none of
// it. It holds only if the target was cleared to the horizon colour, which Draw checks first.
int WorldPass::SkyBottomRow(const Camera& camera, const glm::mat4& clip, int screenW, int screenH) {
  // Below the horizon the sky is its horizon colour, the camera's clear colour, to a
  // thousandth: the rows under the horizon's lowest point on screen are left as cleared.
  // Three directions along the horizon, across more than the view's width.
  const glm::vec3 forward = camera.GetTransform().Forward();
  const glm::vec3 flat(forward.x, 0.0f, forward.z);
  // Looking almost straight up or down, the level direction is too short to normalise reliably, so
  // the whole screen is drawn.
  if (glm::length(flat) < 0.05f) return 0;
  const glm::vec3 f = glm::normalize(flat);
  const glm::vec3 across(-f.z, 0.0f, f.x);
  // Half the view's width at distance 1 is the tangent times the aspect ratio; twice that leaves
  // room at the sides.
  const float wide = 2.0f * std::tan(glm::radians(camera.FieldOfView()) * 0.5f) * float(screenW) /
                     float(std::max(screenH, 1));
  float lowest = 1e9f;
  for (float side : {-wide, 0.0f, wide}) {
    // A w of 0 makes this a direction, so the camera's position drops out and the point lies on
    // the horizon infinitely far away.
    const glm::vec4 p = clip * glm::vec4(f + across * side, 0.0f);
    if (p.w <= 1e-4f) return 0;  // a horizon point behind the eye: the whole screen
    lowest = std::min(lowest, p.y / p.w);
  }
  // Turns -1..1 into pixels, with two rows to spare. A horizon at 0 on a screen of 1080 rows gives
  // 540 - 2 = 538; one at 1.2, above the screen, is clamped to 1080 and leaves no sky to draw.
  const int row = int(std::floor((lowest * 0.5f + 0.5f) * float(screenH))) - 2;
  return std::clamp(row, 0, screenH);
}

// Fills the pixels no mesh covered, from the horizon row upwards. Returns false without touching
// any state when no sky is in view, so Draw records no time for it.
bool WorldPass::DrawSky(const Camera& camera, const glm::mat4& clip, const Lights& lights,
                        int screenW, int screenH) {
  const int bottom = SkyBottomRow(camera, clip, screenW, screenH);
  if (bottom >= screenH) return false;
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, bottom, screenW, screenH - bottom);
  glEnable(GL_DEPTH_TEST);
  // The sky lies at depth 1 exactly, so GL_LESS would fail against the cleared depth of 1.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  sky_.Use();
  sky_.Set(skyLoc_.invViewProj, glm::inverse(clip));
  sky_.Set(skyLoc_.horizon, glm::vec3(camera.ClearColor()));
  sky_.Set(skyLoc_.zenith, Palette::kSkyZenith);
  sky_.Set(skyLoc_.sunDir, lights.sunDir);
  sky_.Set(skyLoc_.sunGlow, Palette::kSunGlow);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  // A scissor left on would also cut later clears and draws to the sky's rows.
  glDisable(GL_SCISSOR_TEST);
  return true;
}

// Renders the casters' depth as seen from the sun. It expects the instances to be uploaded and
// shadowSize_ to be above 0.
void WorldPass::DrawShadows(const glm::mat4& lightClip) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  // The sun's view is an ordinary right-handed one. Drawing only the faces turned away from
  // the sun keeps lit surfaces from shadowing themselves.
  glEnable(GL_CULL_FACE);
  glFrontFace(FrontFaceFor(false));
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the sun, more on steep faces, so rounding does not
  // make a surface shade itself.
  glPolygonOffset(1.0f, 1.0f);
  depth_.Use();
  depth_.Set(depthViewProj_, lightClip);
  for (std::size_t k = 0; k < kSlots; ++k) DrawRun(k, casterFirst_[k], casterCount_[k]);
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Back faces are culled again for the later steps; DrawTransparent enables culling without
  // choosing a side.
  glCullFace(GL_BACK);
}

// Binds a variant and sets its uniforms for this view. Uniforms belong to a program, so each
// variant needs its own call, and `lights` must be the set the variant was chosen for.
void WorldPass::UseLit(LitProgram& lit, const Camera& camera, const glm::mat4& clip,
                       const glm::mat4& shadowClip, const Lights& lights) {
  const GLProgram& p = lit.program;
  p.Use();
  p.Set(lit.loc.viewProj, clip);
  p.Set(lit.loc.shadowMatrix, shadowClip);
  p.Set(lit.loc.sunDir, lights.sunDir);
  p.Set(lit.loc.sunColor, lights.sunColor);
  p.Set(lit.loc.ambientSky, Palette::kAmbientSky);
  p.Set(lit.loc.ambientGround, Palette::kAmbientGround);
  // With no lamps the variant has no such arrays. Otherwise the count equals the array length
  // compiled into it.
  if (lights.points > 0) {
    glUniform4fv(lit.loc.pointPos, lights.points, &lights.pointPos[0].x);
    glUniform3fv(lit.loc.pointColor, lights.points, &lights.pointColor[0].x);
  }
  p.Set(lit.loc.cameraPos, camera.GetTransform().Position());
  p.Set(lit.loc.fogColor, glm::vec3(camera.ClearColor()));
  p.Set(lit.loc.fog, glm::vec2(Palette::kFogStart, Palette::kFogEnd));
  p.Set(lit.loc.shadowStrength, Palette::kShadowStrength);
  p.Set(lit.loc.shadowTexel, glm::vec2(1.0f / float(std::max(shadowSize_, 1))));
  // The shadow map sits on texture unit 1. Unit 0 is made active again afterwards, so later
  // texture calls do not replace the map by accident.
  p.Set(lit.loc.shadowMap, 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);
}

// `ground` chooses between the two sets of opaque ranges. Depth is tested and written here, which
// the sky and the blended steps build on.
void WorldPass::DrawMeshes(LitProgram& lit, bool ground) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glFrontFace(FrontFaceFor(true));
  glCullFace(GL_BACK);
  lit.program.Use();
  for (std::size_t k = 0; k < kSlots; ++k)
    DrawRun(k, ground ? groundFirst_[k] : opaqueFirst_[k],
            ground ? groundCount_[k] : opaqueCount_[k]);
}

// Needs the uniforms of `lit` set already. The state is set anew because the sky pass may have
// turned culling off.
void WorldPass::DrawTransparent(LitProgram& lit) {
  if (order_.empty()) return;
  lit.program.Use();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glFrontFace(FrontFaceFor(true));
  glEnable(GL_BLEND);
  // Colour is mixed by opacity, while alpha adds up as coverage: half opaque over an empty pixel
  // stores 0.5, where the colour's factors would give 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is tested but not written, so one see-through mesh does not hide another behind it.
  glDepthMask(GL_FALSE);
  // Far to near, one draw per run of the same slot.
  std::size_t runStart = 0;
  // Runs one past the end to close the last run. Slots A, A, B give a draw of two from entry 0 and
  // a draw of one from entry 2. Only neighbours are joined, as regrouping would break the
  // far-to-near order.
  for (std::size_t i = 1; i <= order_.size(); ++i)
    if (i == order_.size() || items_[order_[i]].slot != items_[order_[runStart]].slot) {
      DrawRun(items_[order_[runStart]].slot, transparentFirst_ + runStart, i - runStart);
      runStart = i;
    }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// The corners must go around the quad, since it is split into triangles 0-1-2 and 0-2-3. Six
// vertices are stored because effects are drawn without an index buffer.
void WorldPass::FxQuad(const glm::vec3 p[4], const glm::vec4 c[4], const glm::vec2 uv[4]) {
  for (int k : {0, 1, 2, 0, 2, 3}) fx_.push_back({p[k], c[k], uv[k]});
  ++stats_.fxQuads;
}

// A ribbon through the trail's points to its head, its flat side turned to the camera.
void WorldPass::AddTrail(const TrailRenderer& t, const glm::vec3& eye) {
  const int n = t.PointCount();
  if (n == 0) return;
  const glm::vec3 head = t.Head();
  // Index n stands for the head, which has an age share of 0 and so the trail's starting width and
  // colour.
  auto pointAt = [&](int i) { return i < n ? t.Point(i).position : head; };
  auto shareAt = [&](int i) { return i < n ? t.AgeShare(t.Point(i)) : 0.0f; };
  // The head counts as an extra point only when it has moved away from the last stored one;
  // otherwise the final piece would have no length.
  const int count = glm::distance(t.Point(n - 1).position, head) > 1e-4f ? n + 1 : n;
  glm::vec3 prevL{}, prevR{};
  glm::vec4 prevC{};
  bool started = false;
  for (int i = 0; i < count; ++i) {
    const glm::vec3 p = pointAt(i);
    // The direction at a point runs from its previous to its next neighbour, or to the only one at
    // the ends, so adjoining quads share an edge. A lone point has no direction and draws nothing.
    const glm::vec3 along = pointAt(std::min(i + 1, count - 1)) - pointAt(std::max(i - 1, 0));
    glm::vec3 side = glm::cross(along, eye - p);
    const float len = glm::length(side);
    // No side can be found where the trail points straight at the eye or stands still. The point
    // is skipped and the next good one joins on to the last good one.
    if (len < 1e-6f) continue;
    const float share = shareAt(i);
    // Dividing by len makes the side a unit vector, and the half width then reaches from the
    // centre line to either edge.
    side *= 0.5f * LerpUnclamped(t.Width(), t.EndWidth(), share) / len;
    const glm::vec4 c = glm::mix(t.Color(), t.EndColor(), share);
    if (started) {
      const glm::vec3 ps[4] = {prevL, prevR, p + side, p - side};
      const glm::vec4 cs[4] = {prevC, prevC, c, c};
      const glm::vec2 uv[4] = {{-1, 0}, {1, 0}, {1, 0}, {-1, 0}};
      FxQuad(ps, cs, uv);
    }
    prevL = p - side, prevR = p + side, prevC = c;
    started = true;
  }
}

// Round soft sprites facing the camera.
void WorldPass::AddParticles(const ParticleEffect& e, const glm::vec3& right, const glm::vec3& up) {
  // The list can hold dead particles, which are passed over. The camera's right and up axes span
  // each quad, so one pair of vectors turns all of them to the screen.
  for (const Particle& p : e.Particles()) {
    if (!p.alive) continue;
    const float half = 0.5f * e.SizeOf(p);
    if (half <= 0.0f) continue;
    const glm::vec4 c = e.ColorOf(p);
    const glm::vec3 r = right * half, u = up * half;
    const glm::vec3 ps[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                             p.position - r + u};
    const glm::vec4 cs[4] = {c, c, c, c};
    const glm::vec2 uv[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    FxQuad(ps, cs, uv);
  }
}

// Gathers trails and particles into fx_ and draws them in one call, in the order added and without
// sorting by depth. False means there was nothing to draw and no GL state was touched.
bool WorldPass::DrawFx(const Camera& camera, const DrawRegistry& registry, const glm::mat4& clip) {
  fx_.clear();
  const Transform& view = camera.GetTransform();
  for (const TrailRenderer* t : registry.Trails())
    if (camera.Draws(t->GetObject())) AddTrail(*t, view.Position());
  for (const ParticleEffect* e : registry.Particles())
    if (camera.Draws(e->GetObject()) && e->AliveCount() > 0)
      AddParticles(*e, view.Right(), view.Up());
  if (fx_.empty()) return false;

  glBindVertexArray(fxVao_);
  glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
  if (fx_.size() > fxCapacity_) fxCapacity_ = fx_.size() + fx_.size() / 2;
  // A new store for each view, as in UploadInstances, so the driver need not wait for draws still
  // reading the old one.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(fxCapacity_ * sizeof(FxVertex)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(fx_.size() * sizeof(FxVertex)), fx_.data());
  glEnable(GL_DEPTH_TEST);
  // Effects are hidden behind meshes but do not hide each other. The depth comparison itself is
  // the one set by earlier steps.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  fxProgram_.Use();
  fxProgram_.Set(fxViewProj_, clip);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(fx_.size()));
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  return true;
}

}  // namespace dh
