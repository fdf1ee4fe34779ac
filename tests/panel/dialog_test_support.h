#pragma once
// A "strings" resource written for a test, and a dialog held running, for the tests of what a dialog blocks.

#include "game/panel/dialog_manager.h"
#include "scene/scene_fixture.h"

#include <memory>
#include <string>

namespace dialog_test {

// The dialogs' groups: the body of the "dialogs" group of a "strings" document.
inline std::unique_ptr<scene_test::cTempResource> Strings(const std::string& groups)
{
    const std::string xml =
        R"(<?xml version="1.0" encoding="utf-8"?><group><group name="dialogs">)" + groups + "</group></group>";
    return std::make_unique<scene_test::cTempResource>("xml", "strings",
                                                       std::vector<std::uint8_t>(xml.begin(), xml.end()));
}

// One phrase of the cat, group "test", dialog "talk".
inline const char* const kOnePhrase = R"(<g name="test"><d name="talk"><p name="cat" text="Hello"/></d></g>)";

// Shows the manager and starts the cat's phrase: the dialog runs until the manager hides.
inline void HoldDialog(cDialogManager& dialogs)
{
    dialogs.Show();
    dialogs.StartDialog("test", "talk");
}

} // namespace dialog_test
