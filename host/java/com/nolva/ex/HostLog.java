package com.nolva.ex;

import java.util.ArrayList;
import java.util.List;

/** What the test host's classes received, in order, for the native tests to read back. */
public final class HostLog {
    private static final List<String[]> calls = new ArrayList<>();
    private static boolean throwNext = false;

    private HostLog() {}

    /** Records one call: the class and method ("OS.share") followed by its arguments. */
    static synchronized void record(String method, String... args) {
        String[] call = new String[args.length + 1];
        call[0] = method;
        System.arraycopy(args, 0, call, 1, args.length);
        calls.add(call);
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("host failure in " + method);
        }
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

    /** Forgets every call and any pending failure. */
    public static synchronized void clear() {
        calls.clear();
        throwNext = false;
    }
}
