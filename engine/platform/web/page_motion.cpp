#include "page_motion.h"

#include <emscripten.h>

namespace engine::web {
namespace {

// clang-format off
EM_JS(int, js_reduced_motion, (), {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
});
// clang-format on

}  // namespace

bool pageAsksLessMotion() { return js_reduced_motion() != 0; }

}  // namespace engine::web
