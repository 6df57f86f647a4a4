/*
 * Draws simple lit solids and unlit ribbons and points with a single OpenGL shader program. The
 * constructor needs a current context with its functions loaded; it builds the program, uploads
 * the unit meshes and prepares one buffer that is refilled for changing geometry. Begin comes
 * first in a frame, since it binds the program that the later uniform calls write to and sets the
 * view. Solids then go through Draw with a model matrix, while ribbons and points pass through
 * DrawDynamic in world coordinates.
 */
#include "frontend/Renderer.h"

#include <GL/glew.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>
#include <stdexcept>
#include <string>

namespace frontend {
namespace {

// Attribute locations 0 and 1 must agree with the glVertexAttribPointer calls in the constructor
// and in Upload.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormal;
uniform float uPointSize;
out vec3 vNormal;
void main() {
  vNormal = uNormal * aNormal;
  gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
  gl_PointSize = uPointSize;
})";

// One light from above and slightly behind; unlit shapes keep their colour.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform float uLit;
out vec4 fragColor;
void main() {
  if (uLit < 0.5) { fragColor = uColor; return; }
  float diffuse = max(dot(normalize(vNormal), normalize(vec3(0.35, 1.0, -0.45))), 0.0);
  fragColor = vec4(uColor.rgb * (0.35 + 0.65 * diffuse), uColor.a);
})";

unsigned Compile(unsigned kind, const char* source) {
  const unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  int ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    // The exception leaves the Renderer constructor, carrying the driver's log cut to what the
    // buffer holds.
    throw std::runtime_error(std::string("shader does not compile: ") + log);
  }
  return shader;
}

// A vertex is six floats, position then normal. Upload's stride and the division by 6 in BoxMesh
// depend on this.
void Push(std::vector<float>& v, engine::Vec3 p, engine::Vec3 n) {
  v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
}

// Builds a cube of side 1 about the origin. The faces share no vertices, because a corner needs a
// different normal on each of its three sides: 6 faces of 4 give 24 vertices and 36 indices.
void BoxMesh(std::vector<float>& v, std::vector<unsigned>& idx) {
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {-1.0f, 1.0f}) {
      engine::Vec3 n(0.0f);
      n[axis] = sign;
      engine::Vec3 a(0.0f), b(0.0f);
      // The other two axes span the face. For axis 0 and sign 1, c is (0.5, 0, 0), a lies along y
      // and b along z, so the first corner is (0.5, -0.5, -0.5).
      a[(axis + 1) % 3] = 0.5f;
      b[(axis + 2) % 3] = 0.5f;
      const unsigned base = static_cast<unsigned>(v.size() / 6);
      const engine::Vec3 c = n * 0.5f;
      Push(v, c - a - b, n);
      Push(v, c + a - b, n);
      Push(v, c + a + b, n);
      Push(v, c - a + b, n);
      // The order is the same for both signs, so opposite faces wind in opposite directions. That
      // relies on Begin turning face culling off.
      idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
}

constexpr int kSegments = 20;

// The radius is 1, not the diameter, so a position is also its own normal and a scale factor is
// directly a radius.
void SphereMesh(std::vector<float>& v, std::vector<unsigned>& idx) {
  const float pi = std::numbers::pi_v<float>;
  for (int ring = 0; ring <= kSegments; ++ring) {
    const float phi = pi * static_cast<float>(ring) / kSegments;
    // The last column repeats the first at the full turn, so the index pattern needs no
    // wrap-around. This makes 21 vertices to a ring.
    for (int seg = 0; seg <= kSegments; ++seg) {
      const float theta = 2 * pi * static_cast<float>(seg) / kSegments;
      const engine::Vec3 p(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      Push(v, p, p);
    }
  }
  for (unsigned ring = 0; ring < kSegments; ++ring) {
    for (unsigned seg = 0; seg < kSegments; ++seg) {
      // b is the vertex one ring further on. Ring 1, segment 2 gives a = 1 * 21 + 2 = 23 and b =
      // 44.
      const unsigned a = ring * (kSegments + 1) + seg, b = a + kSegments + 1;
      idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  }
}

// Radius 1 and height 1 along y, with open ends; in Capsule the spheres close them.
void CylinderMesh(std::vector<float>& v, std::vector<unsigned>& idx) {
  const float pi = std::numbers::pi_v<float>;
  for (unsigned seg = 0; seg <= kSegments; ++seg) {
    const float theta = 2 * pi * static_cast<float>(seg) / kSegments;
    const engine::Vec3 n(std::cos(theta), 0.0f, std::sin(theta));
    Push(v, n + engine::Vec3(0, -0.5f, 0), n);
    Push(v, n + engine::Vec3(0, 0.5f, 0), n);
    // The final column adds vertices but no quad. The last quad starts at 38 and uses 38 to 41,
    // the end of the 42 vertices.
    if (seg < kSegments) {
      const unsigned a = seg * 2;
      idx.insert(idx.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
  }
}

}  // namespace

Renderer::Renderer() {
  program_ = glCreateProgram();
  const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // The shaders are still attached, so OpenGL just marks them and frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  modelLoc_ = glGetUniformLocation(program_, "uModel");
  viewProjLoc_ = glGetUniformLocation(program_, "uViewProjection");
  normalLoc_ = glGetUniformLocation(program_, "uNormal");
  colorLoc_ = glGetUniformLocation(program_, "uColor");
  litLoc_ = glGetUniformLocation(program_, "uLit");
  pointSizeLoc_ = glGetUniformLocation(program_, "uPointSize");

  std::vector<float> v;
  std::vector<unsigned> idx;
  BoxMesh(v, idx);
  box_ = Upload(v, idx);
  // Upload has copied the data to the GPU, and the next mesh must number its vertices from 0
  // again.
  v.clear(), idx.clear();
  SphereMesh(v, idx);
  sphere_ = Upload(v, idx);
  v.clear(), idx.clear();
  CylinderMesh(v, idx);
  cylinder_ = Upload(v, idx);

  glGenVertexArrays(1, &dynamicVao_);
  glGenBuffers(1, &dynamicVbo_);
  glBindVertexArray(dynamicVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vec3), nullptr);
  // Attribute 1 has no array in this layout, so the shader reads this constant normal instead.
  glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
  glBindVertexArray(0);
}

// The OpenGL context must still be current here.
Renderer::~Renderer() {
  for (Mesh* m : {&box_, &sphere_, &cylinder_}) {
    glDeleteVertexArrays(1, &m->vao);
    glDeleteBuffers(1, &m->vbo);
    glDeleteBuffers(1, &m->ebo);
  }
  glDeleteVertexArrays(1, &dynamicVao_);
  glDeleteBuffers(1, &dynamicVbo_);
  glDeleteProgram(program_);
}

Renderer::Mesh Renderer::Upload(const std::vector<float>& vertices, const std::vector<unsigned>& indices) {
  Mesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glGenBuffers(1, &mesh.ebo);
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
               GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound at this point and stay bound until
  // the index buffer is set. Draw can then bind the vertex array alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  // The normal starts after three floats, at byte 12 of the 24-byte vertex.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  mesh.indexCount = static_cast<int>(indices.size());
  return mesh;
}

void Renderer::Begin(int width, int height, const engine::Mat4& viewProjection) {
  glViewport(0, 0, width, height);
  glClearColor(0.55f, 0.68f, 0.80f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // shapes are closed and few; winding is not worth a rule
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_PROGRAM_POINT_SIZE);
  glDepthMask(GL_TRUE);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjLoc_, 1, GL_FALSE, glm::value_ptr(viewProjection));
}

void Renderer::Draw(const Mesh& mesh, const engine::Mat4& model, engine::Color color) {
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, such as
  // a capsule's stretched body.
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(modelLoc_, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix3fv(normalLoc_, 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4fv(colorLoc_, 1, glm::value_ptr(color));
  glUniform1f(litLoc_, 1.0f);
  glBindVertexArray(mesh.vao);
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
}

void Renderer::Box(const engine::Mat4& model, engine::Color color) { Draw(box_, model, color); }
void Renderer::Sphere(const engine::Mat4& model, engine::Color color) { Draw(sphere_, model, color); }
void Renderer::Cylinder(const engine::Mat4& model, engine::Color color) { Draw(cylinder_, model, color); }

void Renderer::Capsule(const engine::Mat4& pose, float radius, float height, engine::Color color) {
  // The height includes both round ends: height 2 and radius 0.5 leave a body of 1. A height below
  // twice the radius puts both spheres at the centre.
  const float body = std::max(height - 2 * radius, 0.0f);
  Cylinder(glm::scale(pose, engine::Vec3(radius, body, radius)), color);
  for (float end : {-0.5f, 0.5f}) {
    // The scale stands on the right and so acts on the mesh first. The offset along the axis is
    // therefore not multiplied by the radius.
    Sphere(glm::scale(glm::translate(pose, engine::Vec3(0, end * body, 0)), engine::Vec3(radius)), color);
  }
}

// Points are already in world space, hence the identity model. The normal matrix is left as it
// was, since unlit colours do not use it.
void Renderer::DrawDynamic(const std::vector<engine::Vec3>& points, unsigned mode, engine::Color color) {
  if (points.empty()) return;
  const engine::Mat4 identity(1.0f);
  glUniformMatrix4fv(modelLoc_, 1, GL_FALSE, glm::value_ptr(identity));
  glUniform4fv(colorLoc_, 1, glm::value_ptr(color));
  glUniform1f(litLoc_, 0.0f);
  glBindVertexArray(dynamicVao_);
  // A vertex array does not restore the GL_ARRAY_BUFFER binding, so the buffer is bound explicitly
  // for the upload.
  glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
  // Allocates new storage at each call, so the size can vary and earlier draws keep the data they
  // were given.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(engine::Vec3)), points.data(),
               GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(points.size()));
}

// Turns a path into a flat band facing the eye, with two strip vertices per point. Fewer than two
// points have no direction and draw nothing.
void Renderer::Ribbon(const std::vector<engine::Vec3>& points, float width, engine::Vec3 eye, engine::Color color) {
  if (points.size() < 2) return;
  std::vector<engine::Vec3> strip;
  strip.reserve(points.size() * 2);
  for (size_t i = 0; i < points.size(); ++i) {
    // The direction runs from the previous point to the next, which smooths the bends. At the ends
    // the point itself stands in for the missing neighbour.
    const engine::Vec3 along = points[std::min(i + 1, points.size() - 1)] - points[i == 0 ? 0 : i - 1];
    engine::Vec3 side = glm::cross(along, eye - points[i]);
    const float length = glm::length(side);
    // Half the width goes to either side: 0.2 gives an offset of 0.1. Where points coincide or the
    // path heads straight at the eye, the cross product vanishes, and the band narrows to nothing
    // there instead of dividing by zero.
    side = length > 1e-6f ? side * (0.5f * width / length) : engine::Vec3(0.0f);
    strip.push_back(points[i] - side);
    strip.push_back(points[i] + side);
  }
  DrawDynamic(strip, GL_TRIANGLE_STRIP, color);
}

void Renderer::Points(const std::vector<engine::Vec3>& points, float size, engine::Color color) {
  // The size is in pixels and takes effect because Begin enables GL_PROGRAM_POINT_SIZE.
  glUniform1f(pointSizeLoc_, size);
  DrawDynamic(points, GL_POINTS, color);
}

// Depth testing stays on, so shapes drawn with writing off are still hidden by nearer ones but do
// not hide what comes after them.
void Renderer::SetDepthWrite(bool write) { glDepthMask(write ? GL_TRUE : GL_FALSE); }

}  // namespace frontend
