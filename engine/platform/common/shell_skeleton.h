// The one order in which every shell sets the engine's back ends up and
// takes them down again: the desktop window, the headless runner, the
// browser, and the Java host through the first two. A shell makes its own
// back ends and hands them over; the skeleton installs them, launches the
// game and, at the end, tears everything down and says whether progress was
// lost.
//
// Set-up: the data directory's lock (taken by the shell first, so that a
// second copy touches nothing), the view and its graphics device, audio,
// the files' writable path, the settings store, the clipboard; then the
// game's start entry and its launch hook.
// Teardown: the scenes and textures (while the view's GL context is still
// current), the application, the clipboard, the store's last flush and its
// count of values it could not save, audio, the device, the view; the lock
// goes last.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "data_dir.h"
#include "engine/app_description.h"
#include "engine/audio.h"
#include "engine/clipboard.h"
#include "engine/graphics.h"
#include "engine/qr_code.h"
#include "engine/ref.h"
#include "engine/settings.h"
#include "engine/view.h"

namespace engine {

/// What a shell plugs into the skeleton; everything is owned from then on.
struct ShellBackEnds {
    /// The data directory's lock, already held (null: none, as in tests).
    std::unique_ptr<DataDirLock> lock;
    /// The director's view; a game asking for a view of its own gets this one, retitled.
    RefPtr<View> view;
    std::unique_ptr<GraphicsDevice> device;
    /// The engine's audio while the run lasts (null: the built-in recording one).
    std::unique_ptr<AudioEngine> audio;
    /// Silences audio the shell keeps beyond the run (the desktop's device); may be null.
    std::function<void()> stopAudio;
    /// Folder for the files the game writes ("" leaves the path unset).
    std::string writablePath;
    /// The settings store (null: an in-memory one).
    std::unique_ptr<SettingsStore> store;
    /// The system's clipboard (null: an in-memory one).
    std::unique_ptr<Clipboard> clipboard;
    /// The platform's QR codes (null: none).
    std::unique_ptr<QrEncoder> qrEncoder;
};

class ShellSkeleton {
public:
    /// Installs `backEnds` in the set-up order.
    explicit ShellSkeleton(ShellBackEnds backEnds);
    /// Tears down, unless tearDown() did already.
    ~ShellSkeleton();
    ShellSkeleton(const ShellSkeleton&) = delete;
    ShellSkeleton& operator=(const ShellSkeleton&) = delete;

    /// Points the file lookup at `app`'s files (when it names them), runs its
    /// start entry with `env` and `thiz`, then its launch hook. False (logged)
    /// when the entry made no application or the launch hook failed.
    bool launch(const AppDescription& app, void* env = nullptr, void* thiz = nullptr);

    /// Tears down in the order above, once: 1 when settings values could not
    /// be saved and are lost, else 0.
    int tearDown();

    /// The shell's view and device, until tearDown().
    View& view() const { return *backEnds_.view; }
    GraphicsDevice& device() const { return *backEnds_.device; }

private:
    ShellBackEnds backEnds_;
    bool tornDown_ = false;
    int status_ = 0;
};

}  // namespace engine
