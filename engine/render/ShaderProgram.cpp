// ShaderProgram: building through the device, uniform lookup with a per-name cache, setters.
#include "engine/render/ShaderProgram.h"

namespace engine::render {

// The object is new and still unbuilt when build() runs as part of the return expression;
// build()'s result then decides whether the caller gets the program or null.
ShaderProgram* ShaderProgram::createWithSource(const std::string& vertexSource,
                                               const std::string& fragmentSource) {
    auto* program = new ShaderProgram();
    program->vertexSource_ = vertexSource;
    program->fragmentSource_ = fragmentSource;
    return core::autoreleasedOrNull(program, program->build());
}

// Deletes the program only when there is one and a device still exists, so a program that outlives
// the device makes no call on it.
ShaderProgram::~ShaderProgram() {
    if (id_ && Device::current()) Device::current()->deleteProgram(id_);
}

bool ShaderProgram::build() {
    Device* device = Device::current();
    if (!device) return false;
    id_ = device->createProgram(vertexSource_, fragmentSource_);
    // Locations belong to one linked program, so the cache must not survive into a new one. Serial
    // 0 matches no projection, because the renderer counts from 1, so the next comparison sees
    // u_MVP as not yet set.
    locations_.clear();
    projectionSerial_ = 0;
    if (!id_) return false;
    mvpLocation_ = getUniformLocation("u_MVP");
    textureLocation_ = getUniformLocation("u_texture");
    // A sampler's value is stored in the program, so unit 0 is set just once per build. use()
    // comes first because uniforms go to the program in use.
    if (textureLocation_ >= 0) {
        use();
        device->setUniformInt(textureLocation_, 0);
    }
    return true;
}

// A location of -1 is cached as well, so an unknown name is looked up once. Without a program or
// device, -1 is returned uncached and a later call can still find the name.
int ShaderProgram::getUniformLocation(const std::string& name) {
    if (!id_ || !Device::current()) return -1;
    auto it = locations_.find(name);
    if (it != locations_.end()) return it->second;
    int location = Device::current()->uniformLocation(id_, name);
    locations_.emplace(name, location);
    return location;
}

void ShaderProgram::use() {
    if (Device::current()) Device::current()->useProgram(id_);
}

void ShaderProgram::setUniform(int location, float value) {
    if (location < 0) return;
    use();
    Device::current()->setUniform(location, &value, 1);
}

void ShaderProgram::setUniform(int location, float x, float y) {
    if (location < 0) return;
    use();
    float v[2] = {x, y};
    Device::current()->setUniform(location, v, 2);
}

void ShaderProgram::setUniform(int location, const core::Color4F& value) {
    if (location < 0) return;
    use();
    float v[4] = {value.r, value.g, value.b, value.a};
    Device::current()->setUniform(location, v, 4);
}

void ShaderProgram::setUniform(int location, const core::Mat4& value) {
    if (location < 0) return;
    use();
    Device::current()->setUniformMatrix(location, value);
}

void ShaderProgram::setUniformInt(int location, int value) {
    if (location < 0) return;
    use();
    Device::current()->setUniformInt(location, value);
}

void ShaderProgram::setBuiltinUniforms(const core::Mat4& modelViewProjection) {
    use();
    setUniform(mvpLocation_, modelViewProjection);
    // A custom command's matrix is not the projection the renderer remembers.
    projectionSerial_ = 0;
}

// Clears the id without deleting anything, so the destructor will not delete an id from the lost
// context.
void ShaderProgram::forgetGpuObjects() {
    id_ = 0;
    locations_.clear();
}

// The sources are kept as members for this rebuild, which also looks up the built-in locations
// again. If it fails, id_ stays 0 and lookups return -1.
void ShaderProgram::recreateGpuObjects() {
    build();
}

}  // namespace engine::render
