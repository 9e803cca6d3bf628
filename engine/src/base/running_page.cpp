/*
 * Keeps one process-wide string, empty until set; a reference obtained earlier shows later changes
 * too.
 */
#include "engine/running_page.h"

#include <utility>

namespace engine {
namespace {

std::string& address() {
    static std::string gAddress;
    return gAddress;
}

}  // namespace

const std::string& runningPageAddress() { return address(); }

void setRunningPageAddress(std::string page) { address() = std::move(page); }

}  // namespace engine
