package com.nolva.ex;

import java.io.File;

/**
 * The share sheet and the store rating page. On the desktop a share is
 * written to the host's log (with the image's path) and, when the host was
 * asked to, handed to the system's mail handler; rating opens the game's
 * web page.
 */
public final class OS {
    private static final String[] ASSET_FOLDERS = {"gfx", "sfx"};

    private OS() {}

    public static void share(String text) {
        HostLog.record("OS.share", text);
        SystemHandler.share(text);
    }

    public static void shareWithImage(String image, String text) {
        HostLog.record("OS.shareWithImage", image, text);
        String path = imagePath(image);
        HostLog.print("share image: " + path);
        SystemHandler.share(text + "\n" + path);
    }

    public static void rate() {
        HostLog.record("OS.rate");
        SystemHandler.openLink(BuildConfig.WEB_LINK);
    }

    /** Where the game's image named by its bare file name lies, or the name itself when it is not found. */
    static String imagePath(String image) {
        if (image == null) return "";
        String root = GameActivity.assetRoot();
        if (root == null) return image;
        for (String folder : ASSET_FOLDERS) {
            File file = new File(new File(root, folder), image);
            if (file.isFile()) return file.getAbsolutePath();
        }
        return image;
    }
}
