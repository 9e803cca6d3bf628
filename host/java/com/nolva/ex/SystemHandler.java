package com.nolva.ex;

import java.io.IOException;
import java.net.URLEncoder;
import java.nio.charset.StandardCharsets;

/**
 * Hands links and shares to the desktop's own handler (xdg-open), the way the
 * phone's classes start an intent. Off unless the desktop host turns it on,
 * so tests and headless runs never start a browser or a mail program.
 */
final class SystemHandler {
    private static volatile boolean links = false;
    private static volatile boolean shares = false;

    private SystemHandler() {}

    /** `openLinks`: rate opens the web page; `openShares`: a share opens the mail program. */
    static void configure(boolean openLinks, boolean openShares) {
        links = openLinks;
        shares = openShares;
    }

    /** Opens `uri` (the game's web page) when links are on. */
    static void openLink(String uri) {
        if (links) open(uri);
    }

    /** Starts a mail holding `text` when shares are on. */
    static void share(String text) {
        if (shares) open(mailto("Nolva Sky", text));
    }

    /** A mailto: link with the given subject and body (UTF-8, percent-encoded). */
    static String mailto(String subject, String body) {
        return "mailto:?subject=" + encode(subject) + "&body=" + encode(body);
    }

    private static String encode(String text) {
        // Form encoding writes a space as '+', which a mail program would keep.
        return URLEncoder.encode(text, StandardCharsets.UTF_8).replace("+", "%20");
    }

    private static void open(String uri) {
        try {
            new ProcessBuilder("xdg-open", uri).inheritIO().start();
        } catch (IOException e) {
            HostLog.print("no system handler for " + uri + ": " + e.getMessage());
        }
    }
}
