// A GLSL ES 1.00 program built from source strings. Attributes are bound before linking:
// "a_position" 0, "a_texCoord" 1, "a_color" 2. The built-in uniforms are "u_MVP" (set by the
// renderer for batched quads, by setBuiltinUniforms in custom commands) and "u_texture"
// (unit 0). Uniform setters act at once, so call them from a custom command or when no
// frame is being drawn; values are not kept across a lost context.
#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Device.h"
#include "engine/render/GpuResource.h"

namespace engine::render {

class ShaderProgram : public core::Ref, public GpuResource {
  public:
    // Null, with a GlShaderFailed log line, when the sources do not compile or link.
    static ShaderProgram* createWithSource(const std::string& vertexSource,
                                           const std::string& fragmentSource);
    ~ShaderProgram() override;

    // -1 for a name the program does not use.
    int getUniformLocation(const std::string& name);
    void use();
    void setUniform(int location, float value);
    void setUniform(int location, float x, float y);
    void setUniform(int location, const core::Color4F& value);
    void setUniform(int location, const core::Mat4& value);
    void setUniformInt(int location, int value);
    template <typename... Args>
    void setUniform(const std::string& name, Args... args) {
        setUniform(getUniformLocation(name), args...);
    }
    // Uses the program and sets u_MVP and u_texture.
    void setBuiltinUniforms(const core::Mat4& modelViewProjection);

    // For the renderer: which projection u_MVP last received, so it is not set again per draw.
    unsigned getProjectionSerial() const { return projectionSerial_; }
    void setProjectionSerial(unsigned serial) { projectionSerial_ = serial; }
    int getMvpLocation() const { return mvpLocation_; }
    GpuId gpuId() const { return id_; }

    void forgetGpuObjects() override;
    void recreateGpuObjects() override;

  private:
    ShaderProgram() = default;
    bool build();

    std::string vertexSource_, fragmentSource_;
    GpuId id_ = 0;
    int mvpLocation_ = -1;
    int textureLocation_ = -1;
    unsigned projectionSerial_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine::render
