package com.nolva.ex;

/** Test build only: reads back what the native side keeps for the host. */
final class HostProbe {
    private HostProbe() {}

    /** The rank GameCenter holds. */
    static native int rank();
}
