// Reads arbitrary bytes as "game_config.xml" and takes its texts, fonts and cursors as the game does.

#include "engine/foundation/xml/xml_document.h"
#include "game/shell/game.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cXmlDocument document;
    if (document.LoadFromBytes(reinterpret_cast<const char*>(data), size)) {
        ReadGameConfig(document.GetRoot());
    }
    return 0;
}
