// The OpenGL ES 2.0 device (GL headers stay in the .cpp). Needs the context current.
#pragma once

#include <memory>

#include "engine/render/Device.h"

namespace engine::render::gles2 {

std::unique_ptr<Device> createDevice();

}  // namespace engine::render::gles2
