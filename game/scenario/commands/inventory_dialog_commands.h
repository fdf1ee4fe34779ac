#pragma once
// The commands of the inventory and of dialogs: giving and taking items, the held-item condition, playing a
// dialog and waiting for its end, and moving one speaker's phrases into another speaker's window.

#include "game/scenario/commands/object_commands.h"

#include <string>
#include <vector>

// "name#count": the name before the first "#" and the number after it; count 1 without "#".
class cInventoryItemCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    int Update() override { return RUN_DONE; }

    std::string itemName;
    int count = 0;
};

// Adds the item, flying in from the clicked object.
class cAddInventoryCmd : public cInventoryItemCmd
{
public:
    using cInventoryItemCmd::cInventoryItemCmd;
    void Start() override;
    std::string GetKeyword() const override { return "addinventory"; }
    void PlanHints(cHintWalk& walk) override;
};

class cDropInventoryCmd : public cInventoryItemCmd
{
public:
    using cInventoryItemCmd::cInventoryItemCmd;
    void Start() override;
    std::string GetKeyword() const override { return "dropinventory"; }
};

// True while every "name#count" is held at least count times (count 0, without "#": held at all).
class cIsInInventoryCmd : public cConditionCmd
{
public:
    using cConditionCmd::cConditionCmd;
    void LoadItem(const cXmlNode& item) override;
    bool Test() override;
    std::string GetKeyword() const override { return "isininventory"; }

    std::vector<std::string> itemNames;
    std::vector<int> counts;
};

// Plays a dialog of the window's group with the window disabled, and waits until no dialog runs.
class cDialogCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override { dialogName = ItemName(item); }
    void Start() override;
    int Update() override;
    std::string GetKeyword() const override { return "dialog"; }

    std::string dialogName;
};

// Later dialogs show the first speaker's phrases in the last speaker's window.
class cChangeDialogCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override { names.push_back(ItemName(item)); }
    void Start() override;
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return "changedialog"; }

    std::vector<std::string> names;
};
