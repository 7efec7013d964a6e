#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/render/internal/GLProgram.h"
#include "platform/core/MathUtil.h"
#include "platform/render/MeshRenderer.h"

namespace dh {

class Camera;
class DrawRegistry;
class ParticleEffect;
class TrailRenderer;

// What a camera's pass drew, for the frame statistics.
struct WorldPassStats {
  int drawCalls = 0;
  int instances = 0;  // meshes drawn (shadow casters not counted)
  int fxQuads = 0;    // trail segments and particles
};

// The 3D drawing of one camera into a framebuffer: its clear, a shadow map from the sun, the
// scene's primitives (instanced: one draw per primitive for all its opaque meshes, near to
// far) with lights and fog, the sky where they left the picture empty, then see-through
// meshes far to near, trails and particles. Only what lies on a layer of the camera's
// culling mask and inside its view is drawn.
class WorldPass {
 public:
  WorldPass() = default;
  ~WorldPass();
  WorldPass(const WorldPass&) = delete;
  WorldPass& operator=(const WorldPass&) = delete;

  // Needs a current GL context; builds the primitives' buffers and the shaders.
  bool Init(int shadowMapSize);
  // `target` is the framebuffer the camera draws into, `screenW` x `screenH` pixels.
  void Draw(const Camera& camera, const DrawRegistry& registry, unsigned target, int screenW,
            int screenH);
  const WorldPassStats& Stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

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
    bool transparent;
    bool slab;  // flat: takes shadows, casts none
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
  struct Lights {
    glm::vec3 sunDir;
    glm::vec3 sunColor;
    bool sun = false;
    int points = 0;
    glm::vec4 pointPos[4];
    glm::vec3 pointColor[4];
  };

  void InitMeshes();
  void InitEffects();
  void InitShadowMap(int size);
  void Collect(const Camera& camera, const DrawRegistry& registry);
  Lights GatherLights(const DrawRegistry& registry) const;
  glm::mat4 ShadowMatrix(const Camera& camera, const glm::vec3& sunDir) const;
  void DrawShadows(const glm::mat4& lightClip);
  void DrawSky(const Camera& camera, const glm::mat4& clip, const Lights& lights);
  void DrawMeshes(const Camera& camera, const glm::mat4& clip, const glm::mat4& shadowClip,
                  bool shadows, const Lights& lights);
  void DrawTransparent();
  void DrawFx(const Camera& camera, const DrawRegistry& registry, const glm::mat4& clip);
  // Fills instances_ in drawing order and the ranges of each pass.
  void OrderInstances(const glm::mat4& clip, const glm::mat4& lightClip, bool shadows);
  void FxQuad(const glm::vec3 p[4], const glm::vec4 c[4], const glm::vec2 uv[4]);
  void AddTrail(const TrailRenderer& trail, const glm::vec3& eye);
  void AddParticles(const ParticleEffect& effect, const glm::vec3& right, const glm::vec3& up);
  // Uploads instances_ and points the mesh's per-instance attributes at `first`.
  void UploadInstances();
  void BindInstances(const Gpu& mesh, std::size_t first);
  void DrawRun(PrimitiveMesh mesh, std::size_t first, std::size_t count);

  std::array<Gpu, 5> meshes_{};
  GLProgram lit_, depth_, sky_, fxProgram_;
  struct {
    int viewProj, shadowMatrix, sunDir, sunColor, ambientSky, ambientGround, pointCount, pointPos,
        pointColor, cameraPos, fogColor, fog, shadowOn, shadowStrength, shadowTexel, shadowMap;
  } litLoc_{};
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
  int shadowSize_ = 0;

  // Reused every frame: nothing here allocates once the scene has been seen.
  std::vector<Item> items_;
  std::vector<Instance> instances_;
  std::vector<std::uint32_t> order_;
  std::vector<FxVertex> fx_;
  // Instances' ranges per primitive: shadow casters, then opaque meshes.
  std::array<std::size_t, 5> casterFirst_{}, casterCount_{}, opaqueFirst_{}, opaqueCount_{};
  std::size_t transparentFirst_ = 0;
  WorldPassStats stats_;
};

}  // namespace dh
