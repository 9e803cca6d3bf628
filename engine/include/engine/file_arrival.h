// Shipped files that arrive while the game runs. A page in a browser starts
// with the files of the game's first stage (AppDescription::assetStages) and
// fetches the later stages in the background, in their order; a program or a
// test has every file from the start, which is what the built-in instance
// says.
//
// The file lookup asks isComing about each path it tries: a file on its way is
// neither found nor missing (nothing is logged; a texture asked for meanwhile
// is a placeholder until the next lookup finds the file). So whatever shows
// files waits for their stage first: whenThere for work of its own (a
// preload), holdUntilThere for a change the player waits for (a new screen).
#pragma once

#include <functional>
#include <string>

namespace engine {

class Node;

class FileArrival {
public:
    virtual ~FileArrival() = default;
    /// The installed instance (the built-in one, with every file there, until a shell sets another).
    static FileArrival* getInstance();
    /// Installs `arrival` (not owned; null restores the built-in one).
    static void setInstance(FileArrival* arrival);

    /// Whether the file at `path` (a full path) is on its way: not there yet, but expected.
    virtual bool isComing(const std::string& path) const;

    /// Runs `then` once the stage named `stage` and every stage before it are
    /// there: at once when they are, else on the main thread at the start of a
    /// later frame. `owner` (may be null) is retained meanwhile, and `then` is
    /// dropped when the owner has left the running scene by then. A name no
    /// stage has counts as there (logged).
    virtual void whenThere(const std::string& stage, Node* owner, std::function<void()> then);

    /// As whenThere, for a change the player waits for: the player's touches
    /// and keys are held meanwhile, and the shell shows what is left to come.
    virtual void holdUntilThere(const std::string& stage, std::function<void()> then);
};

}  // namespace engine
