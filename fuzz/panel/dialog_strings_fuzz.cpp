// Reads arbitrary bytes as the dialogs' "strings" document and takes its groups, dialogs and phrases as the dialog
// manager does. Every phrase read names a speaker the list holds.

#include "engine/foundation/xml/xml_document.h"
#include "game/panel/dialog_manager.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    cXmlDocument document;
    if (!document.LoadFromBytes(reinterpret_cast<const char*>(data), size)) {
        return 0;
    }
    cDialogTable table;
    std::vector<std::string> speakers;
    ReadDialogStrings(document.GetRoot(), table, speakers);
    for (const auto& [group, dialogs] : table) {
        for (const auto& [dialog, phrases] : dialogs) {
            for (const sDialogPhrase& phrase : phrases) {
                if (std::find(speakers.begin(), speakers.end(), phrase.speaker) == speakers.end()) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
