// Values fixed when the game is built.
#pragma once

/// The analytics application key (32 hexadecimal digits).
const char* analyticsAppKey();
/// The game's web link, used in share texts.
const char* webLink();
/// The address of the page where the browser build is hosted, which opens a sky given after "#sky="; "" when the
/// build names none.
const char* webPage();
