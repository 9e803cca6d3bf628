// Values fixed when the game is built.
#pragma once

/// The analytics application key (32 hexadecimal digits).
const char* analyticsAppKey();
/// The game's web link, used in share texts.
const char* webLink();
