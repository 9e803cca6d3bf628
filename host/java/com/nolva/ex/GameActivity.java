package com.nolva.ex;

import java.util.HashMap;
import java.util.Map;

/** Test host: the activity, with the localised strings the native side asks for. */
public final class GameActivity {
    private static final Map<String, String> strings = new HashMap<>();

    private GameActivity() {}

    /** Sets the answer for `key` (null removes it, so the host answers null). */
    public static synchronized void putString(String key, String value) {
        if (value == null) {
            strings.remove(key);
        } else {
            strings.put(key, value);
        }
    }

    public static synchronized String getNativeStr(String key) {
        HostLog.record("GameActivity.getNativeStr", key);
        return strings.get(key);
    }

    /** Loads a native library; a library linked into the program is found by its JNI_OnLoad_ name. */
    public static void loadNativeLibrary(String name) {
        System.loadLibrary(name);
    }
}
