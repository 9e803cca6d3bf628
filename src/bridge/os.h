// The host's phone services reached from the game: share sheet, store rating
// and localised strings. Without a host (the desktop game) each does nothing.
#pragma once

class OS {
public:
    /// Opens the host's share sheet with `text` (UTF-8).
    static void share(const char* text);
    /// Opens the share sheet with the image file `image` and `text` (UTF-8).
    static void shareWithImage(const char* image, const char* text);
    /// Opens the store's rating page.
    static void rate();
    /// The host's localised string for `key`: a malloc'd UTF-8 C string the
    /// caller frees, or null when the host has none (or answers "").
    static char* getLocalizationString(const char* key);
    /// Not offered by the host: does nothing.
    static void openURL(const char* url);
    /// Not offered by the host: does nothing.
    static void showLoading(bool show);
    /// Not offered by the host: does nothing.
    static void hideLoading();
};
