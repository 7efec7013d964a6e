#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/internal/GLProgram.h"
#include "platform/render/internal/PassClock.h"
#include "platform/render/internal/PrimitiveGeometry.h"

namespace dh {

class Camera;
class DrawRegistry;
class ParticleEffect;
class TrailRenderer;

// What a camera's pass drew, for the frame statistics.
struct WorldPassStats {
  int drawCalls = 0;
  int instances = 0;    // meshes drawn (shadow casters not counted)
  int fxQuads = 0;      // trail segments and particles
  int triangles = 0;    // of the meshes, shadow casters included
  int pointLights = 0;  // lamps lighting the view (the most of any camera)
};

// The 3D drawing of one camera into a framebuffer: its clear, a shadow map from the sun, the
// scene's primitives (instanced: one draw per primitive and cut for all its opaque meshes,
// near to far, bodies before the ground they stand on; round ones a few pixels wide in a
// coarser cut) lit by the sun and the nearest lamps, with fog, the sky where they left the
// picture empty, then see-through meshes far to near, trails and particles. Only what lies on a
// layer of the camera's culling mask and inside its view is drawn. The lit shader is compiled per
// set of features the frame needs (RenderQuality, the lamps in view, the kind of camera).
class WorldPass {
 public:
  WorldPass() = default;
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  // Needs a current GL context; builds the primitives' buffers and the shaders (the lit
  // shader's variants for the current RenderQuality; others on first use).
  bool Init(int shadowMapSize);
  // `target` is the framebuffer the camera draws into, `screenW` x `screenH` pixels.
  void Draw(const Camera& camera, const DrawRegistry& registry, unsigned target, int screenW,
            int screenH);
  const WorldPassStats& Stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }
  // Where the passes' times go while profiling (the renderer's clock; none by default).
  void SetClock(PassClock* clock) { clock_ = clock; }

  // World to OpenGL clip space for a camera. The game's view is left-handed (the camera
  // looks along +Z); this is the one place where it meets OpenGL, whose clip space the
  // camera's own matrices already target: only the winding of front faces flips (the
  // drawing culls with FrontFaceFor in the .cpp).
  static glm::mat4 ClipFromWorld(const Camera& camera);

 private:
  struct Instance {
    glm::mat4 model;
    glm::vec3 normal0, normal1, normal2;  // the normal matrix' columns
    glm::vec4 color;
    glm::vec4 emission;  // rgb glow; a: 1 when unlit
  };
  struct Item {
    Instance instance;
    glm::vec3 center;
    float radius;
    float depth;
    PrimitiveMesh mesh;
    std::uint8_t slot;  // the primitive at its cut (Slot)
    bool transparent;
    bool slab;    // flat: takes shadows, casts none
    bool ground;  // a flat slab lying down (floors, roads): grained, no rim, drawn last
  };
  struct Gpu {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    float radius = 1.0f;
  };
  struct FxVertex {
    glm::vec3 pos;
    glm::vec4 color;
    glm::vec2 uv;
  };
  static constexpr int kMaxPointLights = 4;
  struct Lights {
    glm::vec3 sunDir;
    glm::vec3 sunColor;
    bool sun = false;
    int points = 0;
    glm::vec4 pointPos[kMaxPointLights];  // w: range
    glm::vec3 pointColor[kMaxPointLights];
  };
  // What one compiled variant of the lit shader computes.
  struct LitFeatures {
    bool shadows = false;
    int grain = 0;   // noise layers, 0..2
    int points = 0;  // point lights, 0..kMaxPointLights
    bool rim = false;
    bool fog = false;
    std::size_t Key() const;
  };
  struct LitProgram {
    GLProgram program;
    bool tried = false;
    struct {
      int viewProj, shadowMatrix, sunDir, sunColor, ambientSky, ambientGround, pointPos, pointColor,
          cameraPos, fogColor, fog, shadowStrength, shadowTexel, shadowMap;
    } loc{};
  };
  static constexpr std::size_t kLitVariants = 2 * 3 * (kMaxPointLights + 1) * 2 * 2;
  // A primitive at one cut: boxes and planes have only the fine one.
  static constexpr std::size_t kCuts = 3;
  static constexpr std::size_t kSlots = 5 * kCuts;
  static std::size_t Slot(PrimitiveMesh mesh, MeshDetail detail);

  void InitMeshes();
  void InitEffects();
  void InitShadowMap(int size);
  // Texels per side of the shadow map, within the renderer's limit; reallocated on a change.
  void SizeShadowMap(int size);
  // The variant, built on first use; nullptr when it does not build.
  LitProgram* Lit(const LitFeatures& features);
  LitFeatures FeaturesFor(const Camera& camera, bool shadows, const Lights& lights,
                          bool ground) const;
  void Collect(const Camera& camera, const DrawRegistry& registry, int screenH);
  Lights GatherLights(const DrawRegistry& registry, const Camera& camera,
                      const glm::mat4& clip) const;
  glm::mat4 ShadowMatrix(const Camera& camera, const glm::vec3& sunDir) const;
  void DrawShadows(const glm::mat4& lightClip);
  // The lowest screen row the sky can show in (0: all of it).
  static int SkyBottomRow(const Camera& camera, const glm::mat4& clip, int screenW, int screenH);
  // False when no sky shows.
  bool DrawSky(const Camera& camera, const glm::mat4& clip, const Lights& lights, int screenW,
               int screenH);
  void UseLit(LitProgram& lit, const Camera& camera, const glm::mat4& clip,
              const glm::mat4& shadowClip, const Lights& lights);
  void DrawMeshes(LitProgram& lit, bool ground);
  void DrawTransparent(LitProgram& lit);
  // False when there were none.
  bool DrawFx(const Camera& camera, const DrawRegistry& registry, const glm::mat4& clip);
  // Fills instances_ in drawing order and the ranges of each pass.
  void OrderInstances(const glm::mat4& clip, const glm::mat4& lightClip, bool shadows);
  void FxQuad(const glm::vec3 p[4], const glm::vec4 c[4], const glm::vec2 uv[4]);
  void AddTrail(const TrailRenderer& trail, const glm::vec3& eye);
  void AddParticles(const ParticleEffect& effect, const glm::vec3& right, const glm::vec3& up);
  // Uploads instances_ and points the mesh's per-instance attributes at `first`.
  void UploadInstances();
  void BindInstances(const Gpu& mesh, std::size_t first);
  void DrawRun(std::size_t slot, std::size_t first, std::size_t count);
  void Mark(RenderPass pass);

  std::array<Gpu, kSlots> meshes_{};
  std::array<LitProgram, kLitVariants> lit_{};
  GLProgram depth_, sky_, fxProgram_;
  int depthViewProj_ = -1;
  struct {
    int invViewProj, horizon, zenith, sunDir, sunGlow;
  } skyLoc_{};
  int fxViewProj_ = -1;
  unsigned instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  unsigned skyVao_ = 0;
  unsigned fxVao_ = 0, fxVbo_ = 0;
  std::size_t fxCapacity_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;   // now
  int shadowLimit_ = 0;  // the most (RendererDef::shadowMapSize; 0 when it cannot be had)

  // Reused every frame: nothing here allocates once the scene has been seen.
  std::vector<Item> items_;
  std::vector<Instance> instances_;
  std::vector<std::uint32_t> order_;
  std::vector<FxVertex> fx_;
  // Instances' ranges per slot: shadow casters, then opaque meshes standing up (bodies), then
  // the opaque ground.
  std::array<std::size_t, kSlots> casterFirst_{}, casterCount_{}, opaqueFirst_{}, opaqueCount_{},
      groundFirst_{}, groundCount_{};
  std::size_t transparentFirst_ = 0;
  WorldPassStats stats_;
  PassClock* clock_ = nullptr;
};

}  // namespace dh
