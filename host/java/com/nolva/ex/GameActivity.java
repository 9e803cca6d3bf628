package com.nolva.ex;

import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.Map;

/**
 * The host's activity. On a phone it owns the window and calls the native
 * side from its lifecycle; here DesktopHost plays the system's part. The
 * native methods are the engine's platform layer in libnolva_sky, bound to
 * this class when the library loads: the game's start entry runs with this
 * object and the caller's JNIEnv, in nativeInit (headless) or in nativeRun
 * once the window exists. Every call after onCreate must come from the
 * thread that made it (the engine's main thread), but requestStop.
 */
public final class GameActivity {
    /** The back key, as the engine numbers it. */
    public static final int KEY_BACK = 6;

    private static final int TOUCH_DOWN = 0;
    private static final int TOUCH_MOVE = 1;
    private static final int TOUCH_UP = 2;

    private static final Map<String, String> strings = new HashMap<>();
    private static volatile String assetRoot;

    public GameActivity() {}

    /** Sets the answer for `key` (null removes it, so the host answers null). */
    public static synchronized void putString(String key, String value) {
        if (value == null) {
            strings.remove(key);
        } else {
            strings.put(key, value);
        }
    }

    /** The localised string for `key`, or null; the desktop host has only the strings put here. */
    public static synchronized String getNativeStr(String key) {
        HostLog.record("GameActivity.getNativeStr", key);
        return strings.get(key);
    }

    /** Loads a native library; a library linked into the program is found by its JNI_OnLoad_ name. */
    public static void loadNativeLibrary(String name) {
        System.loadLibrary(name);
    }

    /**
     * Starts the native side with the game program's options ("--headless",
     * "--autoplay", "--data-dir D", ...). Headless, the game is launched here;
     * in a window, run() launches it once the window exists. Returns -1 when
     * the game is ready, else the status to exit with (after --help or a bad
     * option, or when the native side cannot start).
     */
    public int onCreate(String[] args) {
        int status = nativeInit(args);
        byte[] root = nativeAssetRoot();
        if (root != null) assetRoot = new String(root, StandardCharsets.UTF_8);
        return status;
    }

    /** The folder of the game's files, as the native side found it from its library; null until then. */
    static String assetRoot() {
        return assetRoot;
    }

    /** In a window: opens it, launches the game and runs frames until it closes; the exit status. */
    public int run() {
        return nativeRun();
    }

    /** Headless: runs up to `frames` frames; -1 while the run goes on, else its exit status. */
    public int step(int frames) {
        return nativeStep(frames);
    }

    /** Touches in design units: 320 wide, origin at the bottom left. */
    public void touchDown(float x, float y) {
        nativeTouch(TOUCH_DOWN, x, y);
    }

    public void touchMove(float x, float y) {
        nativeTouch(TOUCH_MOVE, x, y);
    }

    public void touchUp(float x, float y) {
        nativeTouch(TOUCH_UP, x, y);
    }

    /** Down, one frame, up, one frame. */
    public void tap(float x, float y) {
        touchDown(x, y);
        step(1);
        touchUp(x, y);
        step(1);
    }

    /** Down at (x0, y0), a move each frame for `frames` frames to (x1, y1), up. */
    public void drag(float x0, float y0, float x1, float y1, int frames) {
        touchDown(x0, y0);
        step(1);
        int n = Math.max(frames, 1);
        for (int i = 1; i <= n; ++i) {
            float t = (float) i / n;
            touchMove(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
            step(1);
        }
        touchUp(x1, y1);
        step(1);
    }

    /** Presses and releases the back key. */
    public void backKey() {
        nativeKey(KEY_BACK);
    }

    /** The activity goes to the background: the frame loop and the music stop. */
    public void onPause() {
        nativePause();
    }

    /** The activity comes back: the frame loop and the music go on. */
    public void onResume() {
        nativeResume();
    }

    /** Frames the engine has drawn since the launch (none while paused). */
    public long framesDrawn() {
        return nativeFramesDrawn();
    }

    /** Whether the game's background music is playing. */
    public boolean isMusicPlaying() {
        return nativeMusicPlaying();
    }

    /** Any thread: the game ends its run after the current frame (the VM is shutting down). */
    public void requestStop() {
        nativeRequestStop();
    }

    /**
     * Ends the game: its scenes go, the saved progress is flushed. Returns the
     * run's final exit status (1 when progress could not be saved). Before
     * onCreate there is nothing to end, and nothing happens.
     */
    public int onDestroy() {
        return nativeDestroy();
    }

    private native int nativeInit(String[] args);

    private native int nativeRun();

    private native int nativeStep(int frames);

    private native void nativeTouch(int action, float x, float y);

    private native void nativeKey(int keyCode);

    private native void nativePause();

    private native void nativeResume();

    private native long nativeFramesDrawn();

    private native boolean nativeMusicPlaying();

    private native void nativeRequestStop();

    private native int nativeDestroy();

    private static native byte[] nativeAssetRoot();
}
