/*
 * Puts the finished picture into the window's framebuffer. Init builds the program and the vertex
 * array once, and Show then uses them each time it has to scale. Show clears the bars first, then
 * copies or draws over them, and leaves framebuffer 0 bound.
 */
#include "platform/render/internal/PicturePresenter.h"

#include "platform/render/internal/GLApi.h"

#include "platform/render/Viewport.h"
#include "platform/render/internal/Palette.h"

namespace dh {

namespace {

const char* kFragment = R"(in vec2 vUv;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uPicture, vUv).rgb, 1.0); }
)";

}  // namespace

PicturePresenter::~PicturePresenter() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool PicturePresenter::Init() {
  if (!program_.Build("present", kFullViewportVertex, kFragment)) return false;
  program_.Use();
  program_.Set(program_.Location("uPicture"), 0);
  // Holds no attributes, but a core profile draws nothing without a vertex array bound.
  glGenVertexArrays(1, &vao_);
  return true;
}

void PicturePresenter::Show(unsigned pictureFbo, unsigned texture, int width, int height,
                            const Viewport& output) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // An 800 x 600 area at x 100 in a 1000 x 600 drawable leaves bars, so the whole drawable is
  // cleared; an area over every pixel makes that needless.
  const bool covered = output.x <= 0 && output.y <= 0 &&
                       output.x + output.width >= output.drawableWidth &&
                       output.y + output.height >= output.drawableHeight;
  if (!covered) {
    glViewport(0, 0, output.drawableWidth, output.drawableHeight);
    glClearColor(Palette::kBars.r, Palette::kBars.g, Palette::kBars.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (output.width == width && output.height == height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, pictureFbo);
    glBlitFramebuffer(0, 0, width, height, output.x, output.y, output.x + width, output.y + height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    glViewport(output.x, output.y, output.width, output.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace dh
