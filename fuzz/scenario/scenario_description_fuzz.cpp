// Reads arbitrary bytes as a scenario. Each state's command tree that was read must save a state that loads
// back, using every byte, and saves the same bytes again.

#include "engine/foundation/io/stream.h"
#include "engine/foundation/resources/resource.h"
#include "engine/foundation/xml/xml_document.h"
#include "game/scenario/command.h"
#include "game/scenario/game_logic.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

// Parses the input as XML, builds one game logic from its root, then takes the states by name
// through save, load and second save. The load goes into the same tree that was saved, and any
// mismatch aborts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cXmlDocument document;
    if (!document.LoadFromBytes(reinterpret_cast<const char*>(data), size)) {
        return 0;
    }
    cGameLogic logic(nullptr, nullptr, nullptr);
    logic.LoadStatesFrom(document.GetRoot());
    // A set, so a name that several elements share is checked once.
    std::set<std::string> names;
    for (const cXmlNode* element = document.GetRoot().GetFirstChild(); element != nullptr;
         element = element->GetNext()) {
        names.insert(GetXmlAttribute(element, "name", ""));
    }
    for (const std::string& name : names) {
        cCommand* root = logic.GetState(name);
        // Names come from every child of the root, so a lookup may find no state.
        if (root == nullptr) {
            continue;
        }
        cMemoryStream saved;
        root->SaveState(saved);
        // Loading from a copy leaves the saved bytes intact for the comparison below.
        cMemoryStream stream(std::vector<std::uint8_t>(saved.GetData(), saved.GetData() + saved.GetSize()));
        logic.SetResumeCommand(nullptr);
        if (!root->LoadState(stream) || stream.Tell() != saved.GetSize()) {
            std::abort();
        }
        cMemoryStream again;
        root->SaveState(again);
        // Sizes go first: std::equal reads as many bytes from the second buffer as the first
        // holds.
        if (again.GetSize() != saved.GetSize() ||
            !std::equal(saved.GetData(), saved.GetData() + saved.GetSize(), again.GetData())) {
            std::abort();
        }
    }
    return 0;
}
