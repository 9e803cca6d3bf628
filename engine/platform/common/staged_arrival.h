// The shipped files a shell receives in stages while the game runs (a page
// fetches them in the background): which files each stage brings, which
// stages are there, and the work waiting for them. The shell marks stages
// as they arrive and, at the start of each frame, runs the work whose
// stages are all there, in the order it was asked for. While a change the
// player waits for is held, the shell holds the player's input and shows what
// is left (onHold).
#pragma once

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/file_arrival.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace engine {

class StagedArrival : public FileArrival {
public:
    struct Stage {
        std::string name;
        std::vector<std::string> files;  // full paths
        bool there = false;
    };

    /// The stages in the order they arrive.
    explicit StagedArrival(std::vector<Stage> stages);

    /// Marks stage `index` as there (its files are in place); an index out of range is ignored.
    void arrived(size_t index);
    /// Runs the work whose stages are all there, in the order it was asked for.
    void runArrived();
    /// Whether stage `index` is there (false out of range).
    bool hasArrived(size_t index) const { return index < stages_.size() && stages_[index].there; }
    /// True while a change the player waits for is held.
    bool isHolding() const { return holds_ > 0; }
    /// Told the name of the stage a hold waits for when holding starts, and "" when it ends.
    std::function<void(const std::string& stage)> onHold;

    bool isComing(const std::string& path) const override;
    void whenThere(const std::string& stage, Node* owner, std::function<void()> then) override;
    void holdUntilThere(const std::string& stage, std::function<void()> then) override;

private:
    struct Waiting {
        size_t stage;  // the last stage it needs
        RefPtr<Node> owner;
        std::function<void()> then;
        bool holds;
    };

    /// Where `name` is in the list; stages_.size() when no stage has it (logged once).
    size_t indexOf(const std::string& name);
    bool thereUpTo(size_t index) const;
    void wait(const std::string& stage, Node* owner, std::function<void()> then, bool holds);

    std::vector<Stage> stages_;
    std::set<std::string> coming_;  // the files of the stages not there yet
    std::vector<Waiting> waiting_;
    size_t holds_ = 0;
    std::set<std::string> unknownReported_;
};

}  // namespace engine
