package com.nolva.ex;

import java.util.ArrayList;
import java.util.List;

/**
 * What the host's classes received, in order: the desktop host's stand-in
 * for the phone's services. Tests read the calls back; the desktop host also
 * echoes them to stderr, the way the phone's classes would write to its log.
 */
public final class HostLog {
    private static final List<String[]> calls = new ArrayList<>();
    private static boolean throwNext = false;
    private static volatile boolean echo = false;

    private HostLog() {}

    /** Records one call: the class and method ("OS.share") followed by its arguments. */
    static synchronized void record(String method, String... args) {
        String[] call = new String[args.length + 1];
        call[0] = method;
        System.arraycopy(args, 0, call, 1, args.length);
        calls.add(call);
        if (echo) System.err.println("I/host: " + String.join(" | ", call));
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("host failure in " + method);
        }
    }

    /** Writes one line to the host's log (stderr) when echoing is on. */
    static void print(String line) {
        if (echo) System.err.println("I/host: " + line);
    }

    /** Echoes every recorded call to stderr from now on (the desktop host turns it on). */
    public static void setEcho(boolean on) {
        echo = on;
    }

    /** Makes the next recorded call throw once it has been recorded. */
    public static synchronized void throwOnNextCall() {
        throwNext = true;
    }

    /** The number of calls recorded so far. */
    public static synchronized int count() {
        return calls.size();
    }

    /** The last call (method, then arguments), or null when there was none. */
    public static synchronized String[] last() {
        return calls.isEmpty() ? null : calls.get(calls.size() - 1).clone();
    }

    /** Every call recorded so far whose method is `method`, oldest first. */
    public static synchronized List<String[]> callsTo(String method) {
        List<String[]> found = new ArrayList<>();
        for (String[] call : calls) {
            if (call[0].equals(method)) found.add(call.clone());
        }
        return found;
    }

    /** Forgets every call and any pending failure. */
    public static synchronized void clear() {
        calls.clear();
        throwNext = false;
    }
}
