/*
 * Turns three options into a starting scene or a run that prints and stops. "--progress" and
 * "--yes" fill the shared request, which progressStart reads to open the progress scene or bring
 * the code in at once. In the second case the result travels through an Outcome shared with a
 * driver, so progressStart has to run before that driver's first frame. "--progress-code" leaves
 * the request alone: its driver reads the player's data and prints.
 */
#include "app/progress_options.h"

#include <cstdio>
#include <string>
#include <utility>

#include "bridge/build_settings.h"
#include "data/progress_code.h"
#include "data/user_data.h"
#include "engine/driver.h"
#include "engine/log.h"
#include "engine/running_page.h"
#include "home/home_page.h"
#include "progress_move/progress_scene.h"
#include "progress_move/progress_words.h"

namespace start {

namespace {

// Ends a scripted run once the game has done what it was asked, with its status.
class OutcomeDriver : public engine::InputDriver {
public:
    explicit OutcomeDriver(std::shared_ptr<Outcome> outcome) : outcome_(std::move(outcome)) {}
    void beforeFrame(uint64_t) override {
        // Already true when progressStart has handled a code. Still false on the first frame means
        // that no progress start took place, so "--yes" had nothing to act on and the run ends
        // with status 2.
        if (outcome_->done) return;
        outcome_->done = true;
        std::fprintf(stderr, "--yes goes with --progress CODE: there is nothing to bring in\n");
        outcome_->status = 2;
    }
    bool finished() const override { return outcome_->done; }
    int exitCode() const override { return outcome_->status; }

private:
    std::shared_ptr<Outcome> outcome_;
};

// Prints the progress code, and its link where there is a page, and ends the run.
class PrintCodeDriver : public engine::InputDriver {
public:
    void beforeFrame(uint64_t) override {
        if (done_) return;
        done_ = true;
        const std::string code = encodeProgressCode(UserData::getInstance()->getProgressSnapshot());
        const std::string link = progress_move::progressLink(progressPageAddress(), code);
        std::printf("%s\n", code.c_str());
        // A link equal to the code adds nothing, so the output is then one line instead of two.
        if (link != code) std::printf("%s\n", link.c_str());
        std::fflush(stdout);
    }
    bool finished() const override { return done_; }

private:
    bool done_ = false;
};

}  // namespace

std::string progressPageAddress() {
    // A page links to itself, wherever it is hosted; a program to the page its build names.
    const std::string& running = engine::runningPageAddress();
    return running.empty() ? webPage() : running;
}

std::vector<engine::AppOption> progressOptions(const std::shared_ptr<Request>& request) {
    using Value = engine::AppOption::Value;
    engine::AppOption progress;
    progress.name = "--progress";
    progress.value = Value::Optional;
    progress.valueName = "CODE";
    progress.help =
        "starts in \"Move my progress\"; with a code or link, shows what it brings first (a page: #progress)";
    progress.take = [request](const std::string& value, std::string& error) {
        // With "--sky CODE" taken first, the claim fails and the request is emptied, so the sky is
        // dropped along with this option.
        if (!claim(*request, Request::Kind::Progress, "--progress", error)) {
            *request = Request{};
            return false;
        }
        // Kept undecoded, unlike a "--sky" code: a damaged one passes here and is refused only
        // when it is used.
        request->progress = value;
        return true;
    };
    // A link shows what its code would bring, and brings nothing without the player's "Bring it".
    progress.fromPageAddress = true;
    progress.shortcut = "Move my progress";

    engine::AppOption yes;
    yes.name = "--yes";
    yes.help = "with --progress CODE: brings it in without asking, prints what it brought and stops";
    yes.windowless = true;
    // Claims no starting place, so it can stand before or after "--progress".
    yes.take = [request](const std::string&, std::string&) {
        request->bringWithoutAsking = true;
        return true;
    };
    // Picked up while the options are built, because firstScene later swaps the request for a
    // fresh one with an Outcome of its own.
    std::shared_ptr<Outcome> outcome = request->outcome;
    yes.startDriver = [outcome](const std::string&) { return std::make_unique<OutcomeDriver>(outcome); };

    engine::AppOption printCode;
    printCode.name = "--progress-code";
    printCode.help = "prints the progress code, and its link on the next line where there is one, and stops";
    printCode.windowless = true;
    printCode.startDriver = [](const std::string&) { return std::make_unique<PrintCodeDriver>(); };
    return {progress, printCode, yes};
}

namespace {

// "--progress CODE --yes": brings the code in at once; the outcome says how it went.
void bringWithoutAsking(const Request& asked) {
    Outcome& outcome = *asked.outcome;
    // Set before anything can fail, so a refused code ends the run as well; the status stays 0
    // unless the code is refused.
    outcome.done = true;
    const std::optional<std::string> code = progress_move::pastedProgressCode(asked.progress);
    ProgressSnapshot snapshot;
    // Printed as it stands when the text holds no code, since the check below then skips the
    // decoding that could replace it.
    std::string reason = "no progress code given";
    if (!code || !decodeProgressCode(*code, snapshot, reason)) {
        std::fprintf(stderr, "--progress: the code is refused: %s\n", reason.c_str());
        outcome.status = 2;
        return;
    }
    UserData* data = UserData::getInstance();
    // Copied before bringProgress runs, so the sentence can compare against the progress as it
    // was.
    const ProgressSnapshot here = data->getProgressSnapshot();
    const ProgressBringing plan = data->bringProgress(snapshot);
    std::printf("%s\n", progress_move::bringingSentence(plan, here).c_str());
    std::fflush(stdout);
}

}  // namespace

engine::Scene* progressStart(const Request& asked) {
    if (asked.bringWithoutAsking) {
        bringWithoutAsking(asked);
        return HomePage::createScene();
    }
    ENGINE_LOGI("progress", "starting in the progress scene");
    // Left without a value for a bare "--progress", which tells the scene that no code came with
    // the start.
    std::optional<std::string> incoming;
    if (!asked.progress.empty()) incoming = asked.progress;
    return progress_move::ProgressLayer::createScene(progressPageAddress(), std::move(incoming));
}

}  // namespace start
