package com.nolva.ex;

import java.io.BufferedReader;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.stream.Stream;

/**
 * The game library driven from the Java side, as a phone's host drives it.
 * One scenario per run (ctest starts each in a JVM of its own, with
 * -Xcheck:jni): java com.nolva.ex.HostTests SCENARIO. Exit status 0 on success.
 */
public final class HostTests {
    private static final String HELP_TEXT =
            "It makes me crazy! I can't pass the level! Who can help me to link all the stars!";
    private static final String RESULT_TEXT = "Zoze stars in the sky, find the beautiful constellation by your"
            + " finger. Get this unique game for free!";
    private static final int FPS = 60;

    private static final List<String> failures = new ArrayList<>();
    private static final List<Path> folders = new ArrayList<>();
    private static String scenario = "";

    private HostTests() {}

    public static void main(String[] args) throws Exception {
        if (args.length != 1) {
            System.err.println("usage: HostTests start-once|window|autoplay|share-texts|set-rank|background"
                    + "|destroy-first|version|signal");
            System.exit(2);
        }
        scenario = args[0];
        try {
            switch (args[0]) {
                case "start-once" -> startOnce();
                case "window" -> window();
                case "autoplay" -> autoplay();
                case "share-texts" -> shareTexts();
                case "set-rank" -> setRank();
                case "background" -> background();
                case "destroy-first" -> destroyFirst();
                case "version" -> version();
                case "signal" -> signal();
                default -> fail("unknown scenario " + args[0]);
            }
        } finally {
            for (Path folder : folders) deleteTree(folder);
        }
        for (String failure : failures) System.err.println("FAILED: " + failure);
        System.err.println(failures.isEmpty() ? "PASSED " + args[0] : failures.size() + " check(s) failed");
        // Exit at once: the game's objects live until the process ends.
        Runtime.getRuntime().halt(failures.isEmpty() ? 0 : 1);
    }

    // ---- scenarios -------------------------------------------------------------

    /** The library loads, JNI_OnLoad runs, then the start entry runs once, with the activity's own JNIEnv and object. */
    private static void startOnce() throws Exception {
        Run run = runHost(List.of("ENGINE_LOG=debug"), "--headless", "--frames", "30", "--data-dir", newFolder());
        check(run.status == 0, "the host exits 0, not " + run.status + "\n" + run.output);
        int onLoad = run.firstLine("D/JavaHost: JNI_OnLoad");
        int entry = run.firstLine("D/main: engine_start_entry");
        check(onLoad >= 0 && entry > onLoad, "JNI_OnLoad comes before the start entry\n" + run.output);
        check(run.count("D/main: engine_start_entry") == 1, "the start entry runs once\n" + run.output);
        int handOver = run.firstLine("start entry with the host's JNIEnv");
        check(handOver >= 0 && handOver < entry && !run.lines.get(handOver).contains("(nil)"),
                "the start entry gets a real JNIEnv and activity\n" + run.output);

        // In this process: a bad option starts nothing, a second activity
        // cannot start the game again, and a thread other than the game's is refused.
        System.loadLibrary("nolva_sky");
        GameActivity activity = new GameActivity();
        String data = newFolder();
        check(activity.onCreate(args("--headless", "--no-such-option")) == 2, "a bad option starts nothing (2)");
        check(activity.onCreate(args("--headless", "--data-dir", data)) == -1, "the game starts");
        activity.step(5);
        Run second = runHost(List.of(), "--headless", "--frames", "5", "--data-dir", data);
        check(second.status == 3, "a second host on the same data folder exits 3, not " + second.status);
        long frames = activity.framesDrawn();
        check(frames == 5, "5 frames drawn, not " + frames);
        check(new GameActivity().onCreate(args("--headless")) == 1, "a second start is refused");
        check(activity.run() == 1, "a headless game opens no window");
        activity.backKey();
        int[] fromOther = new int[1];
        Thread other = new Thread(() -> fromOther[0] = activity.step(10));
        other.start();
        other.join();
        check(fromOther[0] == 1 && activity.framesDrawn() == frames, "another thread cannot step the game");
        activity.onDestroy();
        check(new GameActivity().onCreate(args("--headless")) == 1, "no new start after the end either");
    }

    /** In a window: nativeRun opens it, launches the game once and draws it. */
    private static void window() throws Exception {
        Path shot = Path.of(newFolder(), "home.png");
        Run run = runHost(List.of("ENGINE_LOG=debug"), "--frames", "30", "--screenshot", shot.toString(),
                "--data-dir", newFolder());
        check(run.status == 0, "the windowed host exits 0, not " + run.status + "\n" + tail(run.output));
        check(run.count("D/main: engine_start_entry") == 1, "the start entry runs once\n" + tail(run.output));
        check(Files.isRegularFile(shot) && Files.size(shot) > 1000, "the last frame is saved as " + shot);
    }

    /** The whole map through the Java host: 110 levels, 330 stars, exit status 0. */
    private static void autoplay() throws Exception {
        Run run = runHost(List.of(), "--headless", "--autoplay", "--data-dir", newFolder());
        check(run.status == 0, "autoplay exits 0, not " + run.status + "\n" + tail(run.output));
        check(run.count("I/autoplay: won 110 levels with 330 stars") == 1, "110 levels won with 330 stars\n"
                + tail(run.output));
    }

    /**
     * The share texts of the answer dialog and the result screen reach OS
     * exactly, with the test build's web link, which holds a character
     * outside the basic multilingual plane.
     */
    private static void shareTexts() {
        String link = TestConfig.WEB_LINK;
        check(link.codePointCount(0, link.length()) < link.length(), "the test link holds a supplementary character");
        System.loadLibrary(TestConfig.TEST_LIBRARY);
        GameActivity game = new GameActivity();
        check(game.onCreate(args("--headless", "--data-dir", newFolder())) == -1, "the game starts");
        toFirstLevel(game);

        // The answer button (top right), then "ask for help".
        game.tap(290, 538);
        seconds(game, 0.8);
        game.tap(160, 284 - 100);
        seconds(game, 0.5);
        List<String[]> shares = HostLog.callsTo("OS.share");
        check(shares.size() == 1, "one help share, not " + shares.size());
        if (shares.size() == 1) checkText(shares.get(0)[1], HELP_TEXT + " " + link, "help share");

        // Spot 1: the last ring first, each to its answer; done; then share on the result screen.
        game.drag(101.3f, 168.325f, 275f, 395.5f, 8);
        game.drag(91.95f, 302.875f, 71.5f, 128.5f, 8);
        seconds(game, 2);
        game.tap(160, 543);
        seconds(game, 0.7 + 1.2);
        game.tap(160 + 60, 284 - 70);
        seconds(game, 0.2);
        List<String[]> withImage = HostLog.callsTo("OS.shareWithImage");
        check(withImage.size() == 1, "one result share, not " + withImage.size());
        if (withImage.size() == 1) {
            check(withImage.get(0)[1].equals("share.jpg"), "the image is share.jpg, not " + withImage.get(0)[1]);
            checkText(withImage.get(0)[2], RESULT_TEXT + " " + link, "result share");
        }
        // Found where the library found the game's files, beside itself.
        Path image = Path.of(OS.imagePath("share.jpg"));
        check(image.isAbsolute() && Files.isRegularFile(image), "the shared image is a file: " + image);
        game.onDestroy();
    }

    /**
     * Eight host threads report ranks at once while frames run; the last report is kept whole. Each
     * reporter sends half its reports, then waits for a frame that began after every reporter's first
     * half: frames run in the midst of the reports, however the threads are scheduled.
     */
    private static void setRank() throws Exception {
        System.loadLibrary(TestConfig.TEST_LIBRARY);
        // The host may report before the game starts: GameCenter exists from the load on.
        GooglePlay.reportRank((7L << 32) | 12345L);
        check(HostProbe.rank() == 12345, "a rank before the start is kept (low 32 bits), not " + HostProbe.rank());

        GameActivity game = new GameActivity();
        check(game.onCreate(args("--headless", "--autoplay", "--data-dir", newFolder())) == -1, "the game starts");
        final int threads = 8;
        final int reports = 20000;
        CountDownLatch ready = new CountDownLatch(threads);
        CountDownLatch go = new CountDownLatch(1);
        CountDownLatch halfway = new CountDownLatch(threads);
        CountDownLatch frameRan = new CountDownLatch(1);
        List<Thread> reporters = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            final long high = (long) (t + 1) << 32;
            final long base = (t + 1) * 1_000_000L;
            Thread reporter = new Thread(() -> {
                ready.countDown();
                try {
                    go.await();
                    for (int i = 0; i < reports / 2; ++i) GooglePlay.reportRank(high | (base + i));
                    halfway.countDown();
                    frameRan.await();
                } catch (InterruptedException e) {
                    return;
                }
                for (int i = reports / 2; i < reports; ++i) GooglePlay.reportRank(high | (base + i));
            });
            reporter.start();
            reporters.add(reporter);
        }
        ready.await();
        go.countDown();
        long framesBefore = game.framesDrawn();
        halfway.await();
        int status = game.step(1);
        frameRan.countDown();
        while (reporters.stream().anyMatch(Thread::isAlive) && status < 0) status = game.step(1);
        for (Thread reporter : reporters) reporter.join();
        check(status < 0, "the game runs on while the host reports (status " + status + ")");
        check(game.framesDrawn() > framesBefore, "frames ran meanwhile");
        int rank = HostProbe.rank();
        boolean someLast = false;
        for (int t = 1; t <= threads; ++t) someLast |= rank == t * 1_000_000 + reports - 1;
        check(someLast, "the rank is one thread's last report, not " + rank);
        GooglePlay.reportRank(-3);
        check(HostProbe.rank() == -3, "a negative rank is kept");
        seconds(game, 1);
        game.onDestroy();
    }

    /** Background from the host stops the frames and the music; foreground resumes both. */
    private static void background() {
        System.loadLibrary("nolva_sky");
        GameActivity game = new GameActivity();
        // The options cross as standard UTF-8: the store lands in this very folder.
        Path data = Path.of(newFolder(), "sky \uD83C\uDF0C");
        check(game.onCreate(args("--headless", "--data-dir", data.toString())) == -1, "the game starts");
        seconds(game, 1);
        check(Files.isRegularFile(data.resolve("settings.sqlite")), "the settings store is in " + data);
        check(game.isMusicPlaying(), "the home page plays its music");
        long drawn = game.framesDrawn();
        game.onPause();
        seconds(game, 2);
        check(game.framesDrawn() == drawn, "no frame is drawn in the background (" + (game.framesDrawn() - drawn) + ")");
        check(!game.isMusicPlaying(), "the music is paused in the background");
        game.onPause();  // a second pause changes nothing
        game.onResume();
        seconds(game, 1);
        check(game.framesDrawn() == drawn + FPS, "frames run again in the foreground");
        check(game.isMusicPlaying(), "the music plays again in the foreground");
        game.onDestroy();
    }

    /** A destroy before any start ends nothing: the game still starts, and runs. */
    private static void destroyFirst() {
        System.loadLibrary("nolva_sky");
        GameActivity early = new GameActivity();
        check(early.onDestroy() == 0, "a destroy before any start is ignored");
        GameActivity game = new GameActivity();
        check(game.onCreate(args("--headless", "--data-dir", newFolder())) == -1, "the game starts after it");
        check(game.step(5) == -1, "and runs");
        check(game.framesDrawn() == 5, "5 frames drawn, not " + game.framesDrawn());
        check(game.onDestroy() == 0, "the end of a run that saved everything is 0");
        check(game.step(1) == 0, "a finished run reports its status");
    }

    /** One version: the host's, from its build settings, and the library's answer to the same option. */
    private static void version() throws Exception {
        String expected = "nolva-sky " + TestConfig.VERSION;
        Run host = runHost(List.of(), "--version");
        check(host.status == 0 && host.output.equals(expected + "\n"), "the host prints \"" + expected + "\", not\n"
                + host.output);
        Run help = runHost(List.of(), "--headless", "--help");
        check(help.status == 0 && help.output.contains("--version"), "the library answers --help\n" + help.output);
        System.loadLibrary("nolva_sky");
        check(new GameActivity().onCreate(args("--version")) == 0, "the library answers --version at once (0)");
    }

    /**
     * SIGTERM and SIGINT end the run after its frame, as in the game's program:
     * 1 when the autoplayer had not finished, 0 for a player's window. The
     * signal comes once the run shows it is under way: the autoplayer's first
     * level in the analytics log, the window's first frame in the output.
     */
    private static void signal() throws Exception {
        record Case(String what, List<String> args, int status, String sign) {}
        for (Case c : List.of(
                new Case("the autoplayer, headless", List.of("--headless", "--autoplay"), 1, "\"missionBegin\""),
                new Case("a player's window", List.of(), 0, "first frame shown"))) {
            Path data = Path.of(newFolder(), "data");
            List<String> hostArgs = new ArrayList<>(c.args());
            hostArgs.addAll(List.of("--data-dir", data.toString()));
            Process process = startHost(List.of("SDL_AUDIODRIVER=dummy", "NOLVA_ANALYTICS_LOG=analytics.jsonl"),
                    hostArgs.toArray(new String[0]));
            StringBuffer output = new StringBuffer();
            Thread reader = new Thread(() -> {
                try (BufferedReader lines = process.inputReader(StandardCharsets.UTF_8)) {
                    for (String line; (line = lines.readLine()) != null;) output.append(line).append('\n');
                } catch (IOException e) {
                    output.append("reading the output: ").append(e).append('\n');
                }
            });
            reader.start();
            Path log = data.resolve("analytics.jsonl");
            boolean underWay = false;
            for (int i = 0; i < 3000 && !underWay && process.isAlive(); ++i) {
                underWay = output.indexOf(c.sign()) >= 0
                        || (Files.exists(log) && Files.readString(log).contains(c.sign()));
                if (!underWay) Thread.sleep(20);
            }
            check(underWay, c.what() + ": shows \"" + c.sign() + "\" before the signal\n" + tail(output.toString()));
            process.toHandle().destroy();  // SIGTERM; Process.destroy would close its output too
            int status = process.waitFor();
            reader.join();
            Run run = collected(output.toString(), status);
            check(run.status == c.status(), c.what() + ": exits " + c.status() + ", not " + run.status + "\n"
                    + tail(run.output));
            check(!run.output.contains("lost"), c.what() + ": nothing lost\n" + tail(run.output));
            check(c.status() == 0 || run.output.contains("stopped after"), c.what() + ": the game stopped itself\n"
                    + tail(run.output));
        }
    }

    // ---- playing ---------------------------------------------------------------

    /** Home page, a touch to the map, a tap on spot 1: its game scene is running. */
    private static void toFirstLevel(GameActivity game) {
        seconds(game, 0.6);
        game.tap(160, 100);
        seconds(game, 1.2 + 0.6);
        game.tap(150, 88);
        seconds(game, 1.2);
    }

    private static void seconds(GameActivity game, double seconds) {
        game.step((int) Math.ceil(seconds * FPS));
    }

    // ---- the host as a child process -------------------------------------------

    private static final class Run {
        int status;
        String output;
        List<String> lines;

        int firstLine(String needle) {
            for (int i = 0; i < lines.size(); ++i) {
                if (lines.get(i).contains(needle)) return i;
            }
            return -1;
        }

        int count(String needle) {
            return (int) lines.stream().filter(line -> line.contains(needle)).count();
        }
    }

    /** Runs DesktopHost in a JVM of its own, with this one's options and `env` added; stdout and stderr merged. */
    private static Run runHost(List<String> env, String... hostArgs) throws IOException, InterruptedException {
        return finish(startHost(env, hostArgs));
    }

    /** Starts DesktopHost in a JVM of its own, as runHost does. */
    private static Process startHost(List<String> env, String... hostArgs) throws IOException {
        List<String> command = new ArrayList<>();
        command.add(ProcessHandle.current().info().command().orElse("java"));
        command.add("-Xcheck:jni");
        command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
        command.add("-cp");
        command.add(System.getProperty("java.class.path"));
        command.add("com.nolva.ex.DesktopHost");
        command.addAll(Arrays.asList(hostArgs));
        ProcessBuilder builder = new ProcessBuilder(command).redirectErrorStream(true);
        for (String pair : env) {
            int eq = pair.indexOf('=');
            builder.environment().put(pair.substring(0, eq), pair.substring(eq + 1));
        }
        return builder.start();
    }

    /** Waits for a host started by startHost and collects what it printed. */
    private static Run finish(Process process) throws IOException, InterruptedException {
        String output = new String(process.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        return collected(output, process.waitFor());
    }

    /** A finished host's run from its output and exit status. */
    private static Run collected(String output, int status) {
        Run run = new Run();
        run.output = output;
        run.status = status;
        run.lines = Arrays.asList(run.output.split("\n"));
        check(run.count("in native method") == 0, "checked JNI finds no misuse in the host\n" + tail(run.output));
        return run;
    }

    // ---- checks ----------------------------------------------------------------

    private static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    private static void checkText(String got, String expected, String what) {
        check(expected.equals(got), what + ": expected\n  " + codePoints(expected) + "\ngot\n  " + codePoints(got));
    }

    private static String codePoints(String text) {
        if (text == null) return "null";
        StringBuilder out = new StringBuilder(text).append("\n  ");
        text.codePoints().skip(Math.max(0, text.codePointCount(0, text.length()) - 12))
                .forEach(c -> out.append(String.format("U+%04X ", c)));
        return out.toString();
    }

    private static String tail(String output) {
        String[] lines = output.split("\n");
        return String.join("\n", Arrays.copyOfRange(lines, Math.max(0, lines.length - 20), lines.length));
    }

    private static String[] args(String... args) {
        return args;
    }

    /** A folder named after the scenario, in the build's temporary folder (java.io.tmpdir), removed at the end. */
    private static String newFolder() {
        try {
            Path folder = Files.createTempDirectory("jvm." + scenario + "-");
            folders.add(folder);
            return folder.toString();
        } catch (IOException e) {
            throw new IllegalStateException(e);
        }
    }

    private static void deleteTree(Path folder) {
        try (Stream<Path> paths = Files.walk(folder)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        } catch (IOException ignored) {
            // A temporary folder left behind is harmless.
        }
    }

    private static void fail(String what) {
        failures.add(what);
    }
}
