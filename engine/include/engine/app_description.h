// AppDescription: what a game tells a platform shell about itself. A shell
// (desktop window, headless, browser, the library a Java host loads) knows
// no game: the game's own entry point fills this in and hands it to a shell.
//
// A game may add options to the shells' own (see platform/common's
// shell_options.h for those): each one either starts an input driver once the
// game has launched, or hands its value to the game, which reads it when it
// launches. The usage text lists them with the shells' options.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/driver.h"

namespace engine {

/// One option a game adds to the command line of its shells.
struct AppOption {
    /// Whether a value follows: none, always ("--sky CODE"), or maybe ("--daily [DATE]").
    enum class Value { None, Required, Optional };

    /// "--autoplay"
    std::string name;
    Value value = Value::None;
    /// How the usage names the value ("CODE").
    std::string valueName;
    /// The option's line in the usage.
    std::string help;
    /// Makes the driver the option starts, once the game has launched (it may
    /// read the game's state); null for an option that starts none.
    DriverFactory startDriver;
    /// Whether a page's address may ask for it ("#name=value", "#name"): only
    /// an option that cannot spend or make the player's progress. A page
    /// refuses the others and says so.
    bool fromPageAddress = false;
    /// The name of a shortcut to the option in an installed page ("Sky of the
    /// day"), for one a page's address may ask for without a value; "" for none.
    std::string shortcut;
    /// Takes the option's value ("" for none) while the shell reads its options,
    /// before the game launches; the game keeps it where its start entry or
    /// launch hook reads it (shared by the description's copies). False with
    /// `error` refuses it as a bad option. Null for an option that sets nothing.
    std::function<bool(const std::string& value, std::string& error)> take;
    /// Whether the option's run needs no window (it prints and stops): the shell runs it headless.
    bool windowless = false;
    /// What a page tells the player when a link's value for it is refused
    /// (take's error goes to the console); "" for the page's general words.
    std::string refusedWords;
};

/// Shipped files that a shell may deliver after the game has started (a page
/// fetches the later stages in the background, in their order).
struct AssetStage {
    std::string name;
    /// Bare file names ("map_end.png"; an alias's name brings its file) and
    /// patterns ("map_*.png", "*"). A file that a stage names exactly belongs to
    /// it, any other to the first stage with a pattern that matches it.
    std::vector<std::string> files;
};

struct AppDescription {
    /// Short name, as the game is installed ("my-game"): `--version` prints
    /// "<name> <version>", installed files live under share/games/<name>.
    std::string name;
    /// "1.0.0"
    std::string version;
    /// Window or page title.
    std::string title;
    /// Folder of the player's data under the platform's data home (e.g. "my-game").
    std::string dataFolderName;
    /// Folder of the shipped files (images, sounds). Empty: a program's shell
    /// finds it from where the program is (platform/common/asset_location.h).
    std::string assetRoot;
    /// False for a program that ships no files (the engine's demo draws its own).
    bool shipsFiles = true;
    /// JNI class path of the Java host's activity ("com/example/GameActivity"),
    /// whose native methods the Java host's shell binds when the library loads.
    std::string hostActivityClass;
    /// The game's start entry: makes its Application object. `env` is the
    /// host's JNIEnv* and `thiz` its activity object, both null without a Java host.
    /// The shell calls it once its back ends exist, then applicationDidFinishLaunching.
    std::function<void(void* env, void* thiz)> start;
    /// Images of the first screen, which a shell may decode while it makes its window.
    std::vector<std::string> firstImages;
    /// The shipped files in stages, the first one there before the game starts
    /// (with the asset manifest); empty: every file from the start.
    std::vector<AssetStage> assetStages;
    /// The game's own command-line options, after the shells' in the usage.
    std::vector<AppOption> options;
    /// Asked once every option is taken: false with `why` (one line, for the
    /// player) when the game cannot start as they ask for a reason that is no
    /// fault of theirs (the device's clock gives a day that has no puzzle). A
    /// program then exits 1; a page says why and starts as without its
    /// address's options. Null: it always can.
    std::function<bool(std::string& why)> checkStart;
};

}  // namespace engine
