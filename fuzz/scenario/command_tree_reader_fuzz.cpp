// Reads arbitrary bytes as the saved command tree of a fixed scenario state. A tree that reads must have used
// exactly as many bytes as the same tree writes.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/xml/xml_document.h"
#include "game/scenario/game_logic.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

cGameLogic& Logic()
{
    static cGameLogic* logic = [] {
        auto* made = new cGameLogic(nullptr, nullptr, nullptr);
        const std::string text = "<scenario><state name=\"main\"><click><hide result=\"key\"><sound/></hide></click>"
                                 "<show/><delay><state/></delay></state></scenario>";
        cXmlDocument document;
        document.LoadFromBytes(text.data(), text.size());
        made->LoadStatesFrom(document.GetRoot());
        return made;
    }();
    return *logic;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cGameLogic& logic = Logic();
    cCommand* root = logic.GetState("main");
    cMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    logic.SetResumeCommand(nullptr);
    if (!root->LoadState(stream)) {
        return 0;
    }
    cMemoryStream written;
    root->SaveState(written);
    if (written.GetSize() != stream.Tell()) {
        std::abort();
    }
    return 0;
}
