/*
 * Provides the default used until another instance is installed: no file is on its way, so
 * callbacks run at once, before the call returns.
 */
#include "engine/file_arrival.h"

namespace engine {

namespace {

// Not owned: an installed object must outlive its use here; null brings back the default.
FileArrival* installed = nullptr;

FileArrival& builtIn() {
    static FileArrival everythingThere;
    return everythingThere;
}

}  // namespace

FileArrival* FileArrival::getInstance() { return installed ? installed : &builtIn(); }

void FileArrival::setInstance(FileArrival* arrival) { installed = arrival; }

bool FileArrival::isComing(const std::string&) const { return false; }

void FileArrival::whenThere(const std::string&, Node*, std::function<void()> then) {
    if (then) then();
}

void FileArrival::holdUntilThere(const std::string&, std::function<void()> then) {
    if (then) then();
}

}  // namespace engine
