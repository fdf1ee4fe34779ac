#pragma once
// The commands whose items are a keyword ("name") with values by position: the hidden-object searches, the
// aims journal and diary, and the debug log of objects and variables.

#include "game/scenario/command.h"

#include <string>
#include <utility>
#include <vector>

class cNamedItemsCmd : public cCommand
{
public:
    struct sNamedItem
    {
        std::string name;
        // Every other attribute, in document order; only the values are used, by position.
        std::vector<std::pair<std::string, std::string>> attributes;

        // The value at that position, "" when the item has fewer.
        const std::string& Value(std::size_t index) const;
        // Replaces the name and the values with those of the element.
        void Read(const cXmlNode& item);
    };

    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;

    std::vector<sNamedItem> items;
};

// Opens, fills, selects and closes the searches of the hidden-object panel.
class cIspyCmd : public cNamedItemsCmd
{
public:
    using cNamedItemsCmd::cNamedItemsCmd;
    void LoadItem(const cXmlNode& item) override;
    void Start() override;
    int Update() override { return status; }
    std::string GetKeyword() const override { return "ispy"; }
    void PlanHints(cHintWalk& walk) override;

    bool offersHint = false;
    int status = RUN_DONE;

private:
    void AddItems(const sNamedItem& item);
};

// Adds and completes aims, and keeps the diary's pages.
class cJourneyCmd : public cNamedItemsCmd
{
public:
    using cNamedItemsCmd::cNamedItemsCmd;
    void Start() override;
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return "journey"; }
};

// Writes the flags of objects and the values of variables to the log.
class cDebugCmd : public cNamedItemsCmd
{
public:
    using cNamedItemsCmd::cNamedItemsCmd;
    void Start() override;
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return "debug"; }
};
