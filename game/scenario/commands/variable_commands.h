#pragma once
// The scenario's variables: texts kept per location in the saved game. set_variables assigns them, and the
// condition compare_variable compares them with numbers, texts or other variables.

#include "game/scenario/command.h"
#include "game/scenario/commands/object_commands.h"

#include <string>
#include <vector>

// The variable's text in the current saved game ("location.name" reaches another location). A missing variable
// is made empty; without a saved game the text is a scratch one.
std::string& ScenarioVariable(const std::string& name);
// The text without one leading "#": a name with and without it names the same variable.
std::string VariableName(const std::string& text);

// One comparison "left operator right" of a compare_variable item.
struct sComparison
{
    enum eKind
    {
        KIND_VARIABLE = 0,
        KIND_NUMBER = 1,
        KIND_TEXT = 2,
    };
    enum eOperator
    {
        OP_UNKNOWN = -1,
        OP_EQUAL = 0,
        OP_NOT_EQUAL = 1,
        OP_LESS = 2,
        OP_LESS_EQUAL = 3,
        OP_GREATER = 4,
        OP_GREATER_EQUAL = 5,
    };
    std::string left;
    int leftKind = KIND_TEXT;
    std::string right;
    int rightKind = KIND_TEXT;
    int op = OP_UNKNOWN;
};

// Digits and "." only, with at least one digit: a sign makes the text a text.
bool IsNumberText(const std::string& text);
// Splits the expression at its run of "!<=>" and classifies both operands.
sComparison ParseComparison(const std::string& expression);
// An unknown operator never holds.
bool TestComparison(const sComparison& comparison);

class cSetVariablesCmd : public cCommand
{
public:
    using cCommand::cCommand;
    void LoadItem(const cXmlNode& item) override;
    void Start() override;
    int Update() override { return RUN_DONE; }
    std::string GetKeyword() const override { return "set_variables"; }

    struct sAssignment
    {
        std::string variable;
        std::string value;
    };
    std::vector<sAssignment> assignments;
};

class cCompareVariableCmd : public cConditionCmd
{
public:
    using cConditionCmd::cConditionCmd;
    void LoadItem(const cXmlNode& item) override;
    std::string GetKeyword() const override { return "compare_variable"; }

    // True without comparisons; otherwise every comparison must hold.
    bool Test() override;

    std::vector<sComparison> comparisons;
};
