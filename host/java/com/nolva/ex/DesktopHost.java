package com.nolva.ex;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

/**
 * The desktop stand-in for the phone's system: loads the game library, makes
 * the activity and hands control to the native side.
 *
 *   java -Djava.library.path=DIR com.nolva.ex.DesktopHost [--headless] [--autoplay] [--data-dir D] ...
 *
 * Every option but the host's own goes to the game (see its --help). In a
 * window the native side opens the SDL window and takes the input, as the
 * host's view would on a phone; headless, this class steps the frames.
 * Host options: --share-opens (a share starts the mail program); --version
 * is answered here, from the build's settings.
 * The system property nolva.library names another build of the library.
 *
 * SIGINT and SIGTERM shut the VM down: the game is asked to stop after its
 * frame, ends its run as at any other end (the last flush included), and the
 * process exits with the run's status, as the game's own program does.
 */
public final class DesktopHost {
    private static final int FRAMES_PER_STEP = 60;
    /** How long a signal waits for the game to finish its frame and flush. */
    private static final long STOP_WAIT_SECONDS = 30;

    private static final CountDownLatch ended = new CountDownLatch(1);
    private static volatile GameActivity running;
    private static volatile int finalStatus = 1;

    private DesktopHost() {}

    public static void main(String[] args) {
        Runtime.getRuntime().addShutdownHook(new Thread(DesktopHost::stopOnShutdown, "nolva-stop"));
        finalStatus = run(args);
        ended.countDown();
        System.exit(finalStatus);
    }

    /** Runs the game with the command line `args`; the exit status. */
    static int run(String[] args) {
        boolean headless = false;
        boolean shareOpens = false;
        boolean endsByItself = false;
        List<String> gameArgs = new ArrayList<>();
        for (String arg : args) {
            if (arg.equals("--version")) {
                System.out.println(BuildConfig.NAME + " " + BuildConfig.VERSION);
                return 0;
            }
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
        // From here to the process's end a signal waits for the game's own end.
        running = activity;
        int status = activity.onCreate(gameArgs.toArray(new String[0]));
        if (status >= 0) return status;
        if (headless) {
            do {
                status = activity.step(FRAMES_PER_STEP);
            } while (status < 0);
        } else {
            status = activity.run();
        }
        int end = activity.onDestroy();
        return status != 0 ? status : end;
    }

    /**
     * The VM shuts down. After main's own System.exit there is nothing to do;
     * on a signal the game stops, and the process ends with its status once
     * main has torn it down (halt: exit would wait for this very hook).
     */
    private static void stopOnShutdown() {
        GameActivity activity = running;
        if (ended.getCount() == 0 || activity == null) return;
        activity.requestStop();
        try {
            if (ended.await(STOP_WAIT_SECONDS, TimeUnit.SECONDS)) Runtime.getRuntime().halt(finalStatus);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }
}
