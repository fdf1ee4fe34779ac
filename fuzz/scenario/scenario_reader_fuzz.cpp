// Reads arbitrary bytes as a location's scenario, then walks every state's tree as the game does apart from running
// it: the hint walk, a save and its restore (which must read back exactly what was written), the reset and the
// delete. Trees of any depth must come through.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/foundation/xml/xml_node.h"
#include "game/scenario/game_logic.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cXmlDocument document;
    if (!document.LoadFromBytes(reinterpret_cast<const char*>(data), size)) {
        return 0;
    }
    cGameLogic logic(nullptr, nullptr, nullptr);
    logic.LoadStatesFrom(document.GetRoot());
    for (const cXmlNode* element = document.GetRoot().GetFirstChild(); element != nullptr;
         element = element->GetNext()) {
        logic.SelectState(GetXmlAttribute(element, "name", std::string()));
        cCommand* root = logic.GetState("");
        if (root == nullptr) {
            continue;
        }
        std::vector<sHintCandidate> hints;
        ResetHintQuery();
        root->CollectHints(hints, false);
        logic.SetResumeCommand(root);
        cMemoryStream saved;
        root->SaveState(saved);
        saved.Seek(0, cStream::kSeekBegin);
        if (!root->LoadState(saved) || saved.Remaining() != 0) {
            std::abort();
        }
        ResetCommandTree(root);
    }
    return 0;
}
