#pragma once
// The command line: the build's version text and the options that change how the game starts.

#include <functional>
#include <string>
#include <vector>

class cGameStart;

// The build date and time, e.g. "Nov 10 2009 17:37:57".
std::string VersionString();

// The archive compression that "-pack" anywhere in the command line asks for: 2 (stored), 0 (zlib) when
// "-compress" is there too, or -1 when nothing is to be packed.
int PackCompression(const std::string& commandLine);

// Looks at the first word only. True when an option has itself shown a window, so no loader is started.
// "-location" and "-load" fill the handler slot with a call of StartGame on the game. An option without its
// value is logged and ignored.
bool HandleOptions(const std::vector<std::string>& words, cGameStart& game, std::function<void()>& handler);

// Shows the scene of that name as a plain window and plays the track on it as animation and motion clip when
// one is given; false when nothing could be shown.
bool ShowFormWindow(const std::string& scene, const std::string& track);

// Creates the victory overlay and starts the mini-game of that keyword under the camera; false when the keyword
// names no game.
bool StartMiniGameOption(const std::string& keyword);
