#pragma once
// Commands read from their element text for a location window, sharing its logic, and run as one walk does.

#include "engine/foundation/xml/xml_document.h"
#include "game/scenario/command.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace scenariotest {

template <class T>
std::unique_ptr<T> ReadCommand(const std::string& text, cLocationForm* owner)
{
    cXmlDocument document;
    EXPECT_TRUE(document.LoadFromBytes(text.data(), text.size())) << text;
    auto command = std::make_unique<T>(owner);
    command->SetLogic(owner->logic.get());
    EXPECT_TRUE(command->LoadXml(document.GetRoot())) << text;
    return command;
}

// Start and Update, as one walk does for a command that is not in progress.
inline int Walk(cCommand& command)
{
    command.Start();
    return command.Update();
}

} // namespace scenariotest
