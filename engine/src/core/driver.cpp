// The registry of input drivers offered on the command line.
#include "engine/driver.h"

namespace engine {
namespace {

std::vector<DriverOption>& registry() {
    static std::vector<DriverOption> drivers;
    return drivers;
}

}  // namespace

void registerInputDriver(const std::string& option, bool takesArgument, DriverFactory factory) {
    for (auto& d : registry()) {
        if (d.option == option) {
            d = DriverOption{option, takesArgument, std::move(factory)};
            return;
        }
    }
    registry().push_back(DriverOption{option, takesArgument, std::move(factory)});
}

const std::vector<DriverOption>& registeredInputDrivers() { return registry(); }

}  // namespace engine
