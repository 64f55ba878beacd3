// How a label places its lines inside its box.
#pragma once

namespace engine::text {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

}  // namespace engine::text
