// The qd7 executable: fixes the working directory, then hands over to the game's main routine.

#include "engine/foundation/app/win32_application.h"
#include "game/shell/game_main.h"

#include <string>

int main(int argc, char** argv)
{
    sStartInfo info;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (!info.commandLine.empty()) {
            info.commandLine += ' ';
        }
        // Quoting keeps a word with blanks whole through SplitCommandLine.
        bool quote = word.empty() || word.find_first_of(" \t\r\n") != std::string::npos;
        info.commandLine += quote ? "\"" + word + "\"" : word;
    }
    info.singleInstance = true;
    ApplyWorkingDirectoryRule();
    return GameMain(info);
}
