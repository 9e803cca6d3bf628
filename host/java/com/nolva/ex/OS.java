package com.nolva.ex;

/** Test host: the share sheet and the store rating page. */
public final class OS {
    private OS() {}

    public static void share(String text) {
        HostLog.record("OS.share", text);
    }

    public static void shareWithImage(String image, String text) {
        HostLog.record("OS.shareWithImage", image, text);
    }

    public static void rate() {
        HostLog.record("OS.rate");
    }
}
