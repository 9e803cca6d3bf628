// The process's one application object.
#include "engine/application.h"

#include <utility>

namespace engine {
namespace {
Application* g_application = nullptr;
}  // namespace

Application::Application() { g_application = this; }

Application::~Application() {
    // An older object dying must not clear the pointer to a newer one.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

// The pointer is cleared before the delete, so getInstance() returns null while the destructor
// runs.
void Application::destroyInstance() { delete std::exchange(g_application, nullptr); }

}  // namespace engine
