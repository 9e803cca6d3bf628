#include "web_audio.h"

#include <emscripten.h>

#include <string>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine::web {
namespace {

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(int, js_audio_init, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    const a = { ctx: new Context(), buffers: new Map(), waiting: new Map(), music: null, nextId: 1 };
    Module.webAudio = a;
    // A refused resume leaves the game silent until the next gesture, never stopped.
    const resume = () => { if (a.ctx.state !== 'running') a.ctx.resume().catch(() => {}); };
    for (const type of ['pointerdown', 'touchend', 'keydown'])
        window.addEventListener(type, resume, { capture: true });
    a.load = (path, then) => {
        if (a.buffers.has(path)) { if (then) then(a.buffers.get(path)); return; }
        if (a.waiting.has(path)) { if (then) a.waiting.get(path).push(then); return; }
        a.waiting.set(path, then ? [then] : []);
        let bytes;
        try { bytes = FS.readFile(path); } catch (e) { console.error('web audio: cannot read ' + path); return; }
        a.ctx.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
            .then(buffer => {
                a.buffers.set(path, buffer);
                for (const f of a.waiting.get(path)) f(buffer);
                a.waiting.delete(path);
            }, () => { console.error('web audio: cannot decode ' + path); a.waiting.delete(path); });
    };
    a.startMusic = () => {
        const m = a.music;
        if (!m || m.source || m.paused || !m.buffer) return;
        const source = a.ctx.createBufferSource();
        source.buffer = m.buffer;
        source.loop = m.loop;
        source.connect(a.ctx.destination);
        source.start(0, m.offset % m.buffer.duration);
        m.source = source;
        m.startedAt = a.ctx.currentTime - m.offset;
    };
    a.haltMusic = () => {
        const m = a.music;
        if (!m || !m.source) return;
        m.offset = a.ctx.currentTime - m.startedAt;
        m.source.stop();
        m.source.disconnect();
        m.source = null;
    };
    return 1;
});
// clang-format on

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_audio_preload, (const char* path), { Module.webAudio.load(UTF8ToString(path)); });
// clang-format on

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_audio_music_play, (const char* path, int loop), {
    const a = Module.webAudio;
    a.haltMusic();
    const m = { path: UTF8ToString(path), loop: !!loop, offset: 0, paused: false, source: null, buffer: null };
    a.music = m;
    a.load(m.path, buffer => { if (a.music === m) { m.buffer = buffer; a.startMusic(); } });
});
// clang-format on

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_audio_music_stop, (), {
    const a = Module.webAudio;
    a.haltMusic();
    a.music = null;
});
// clang-format on

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_audio_music_pause, (), {
    const a = Module.webAudio;
    a.haltMusic();
    if (a.music) a.music.paused = true;
});
// clang-format on

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(void, js_audio_music_resume, (), {
    const a = Module.webAudio;
    if (!a.music) return;
    a.music.paused = false;
    a.startMusic();
});
// clang-format on

// JavaScript inside: the C++ layout would break it.
// clang-format off
EM_JS(int, js_audio_effect, (const char* path, int loop, float pitch, float pan, float gain), {
    const a = Module.webAudio;
    const buffer = a.buffers.get(UTF8ToString(path));
    if (a.ctx.state !== 'running' || !buffer) {
        if (!buffer) a.load(UTF8ToString(path));
        return 0;
    }
    const source = a.ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    source.playbackRate.value = pitch;
    const volume = a.ctx.createGain();
    volume.gain.value = gain;
    let last = volume;
    if (pan !== 0 && a.ctx.createStereoPanner) {
        const panner = a.ctx.createStereoPanner();
        panner.pan.value = pan;
        volume.connect(panner);
        last = panner;
    }
    source.connect(volume);
    last.connect(a.ctx.destination);
    source.start();
    return a.nextId++;
});
// clang-format on

class WebAudio;
WebAudio* gLive = nullptr;  // the one in use, for arrivals

class WebAudio : public AudioEngine {
public:
    WebAudio() { gLive = this; }
    ~WebAudio() override { gLive = nullptr; }

    void playBackgroundMusic(const std::string& file, bool loop) override {
        js_audio_music_stop();
        waiting_ = file;
        loop_ = loop;
        playing_ = true;
        paused_ = false;
        startWaiting();
    }
    void stopBackgroundMusic(bool) override {
        js_audio_music_stop();
        waiting_.clear();
        playing_ = paused_ = false;
    }
    void pauseBackgroundMusic() override {
        if (!playing_) return;
        if (waiting_.empty()) js_audio_music_pause();
        paused_ = true;
    }
    void resumeBackgroundMusic() override {
        if (!playing_ || !paused_) return;
        if (waiting_.empty()) js_audio_music_resume();
        paused_ = false;
    }
    /// Starts the tune asked for once its file is found (a missing one is only looked up again).
    void startWaiting() {
        if (waiting_.empty()) return;
        const std::string path = FileUtils::getInstance()->fullPathForFilename(waiting_);
        if (path.empty()) return;
        waiting_.clear();
        js_audio_music_play(path.c_str(), loop_ ? 1 : 0);
        if (paused_) js_audio_music_pause();
    }
    bool isBackgroundMusicPlaying() const override { return playing_ && !paused_; }

    void preloadEffect(const std::string& file) override {
        const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (!path.empty()) js_audio_preload(path.c_str());
    }
    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override {
        const std::string path = FileUtils::getInstance()->fullPathForFilename(file);
        if (path.empty()) return 0;
        return static_cast<unsigned>(js_audio_effect(path.c_str(), loop ? 1 : 0, pitch, pan, gain));
    }

private:
    bool playing_ = false;
    bool paused_ = false;
    std::string waiting_;  // the tune asked for, until its file is found
    bool loop_ = false;
};

}  // namespace

std::unique_ptr<AudioEngine> createWebAudio() {
    if (!js_audio_init()) {
        ENGINE_LOGW("web", "this browser has no Web Audio: the game is silent");
        return nullptr;
    }
    return std::make_unique<WebAudio>();
}

void webAudioFilesArrived() {
    if (gLive) gLive->startWaiting();
}

}  // namespace engine::web
