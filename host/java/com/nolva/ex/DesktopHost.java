package com.nolva.ex;

import java.util.ArrayList;
import java.util.List;

/**
 * The desktop stand-in for the phone's system: loads the game library, makes
 * the activity and hands control to the native side.
 *
 *   java -Djava.library.path=DIR com.nolva.ex.DesktopHost [--headless] [--autoplay] [--data-dir D] ...
 *
 * Every option but the host's own goes to the game (see its --help). In a
 * window the native side opens the SDL window and takes the input, as the
 * host's view would on a phone; headless, this class steps the frames.
 * Host options: --share-opens (a share starts the mail program).
 * The system property nolva.library names another build of the library.
 */
public final class DesktopHost {
    private static final int FRAMES_PER_STEP = 60;

    private DesktopHost() {}

    public static void main(String[] args) {
        System.exit(run(args));
    }

    /** Runs the game with the command line `args`; the exit status. */
    static int run(String[] args) {
        boolean headless = false;
        boolean shareOpens = false;
        boolean endsByItself = false;
        List<String> gameArgs = new ArrayList<>();
        for (String arg : args) {
            if (arg.equals("--share-opens")) {
                shareOpens = true;
                continue;
            }
            if (arg.equals("--headless")) headless = true;
            if (arg.equals("--frames") || arg.equals("--script") || arg.startsWith("--autoplay")) endsByItself = true;
            gameArgs.add(arg);
        }
        if (headless && !endsByItself) {
            // Without a window nothing else ends the run, as in the game's own program.
            System.err.println("W/host: --headless without --frames or a driver runs one frame");
            gameArgs.add("--frames");
            gameArgs.add("1");
        }
        HostLog.setEcho(true);
        SystemHandler.configure(!headless, shareOpens);
        System.loadLibrary(System.getProperty("nolva.library", "nolva_sky"));

        GameActivity activity = new GameActivity();
        int status = activity.onCreate(gameArgs.toArray(new String[0]));
        if (status >= 0) return status;
        if (headless) {
            do {
                status = activity.step(FRAMES_PER_STEP);
            } while (status < 0);
        } else {
            status = activity.run();
        }
        activity.onDestroy();
        return status;
    }
}
