// Variables from the scenario: assignments, and comparisons with numbers, texts and other variables.

#include "engine/foundation/xml/xml_document.h"
#include "engine/foundation/xml/xml_node.h"
#include "game/profile/game_profile.h"
#include "game/scenario/command_factory.h"
#include "game/scenario/commands/variable_commands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A command read through the factory from its element text, with a saved game of its own.
class VariableCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.SetName(u"variable command test");
        profile.Activate();
        profile.location = "hall";
    }
    template <class T>
    std::unique_ptr<T> Read(const std::string& text)
    {
        cXmlDocument document;
        EXPECT_TRUE(document.LoadFromBytes(text.data(), text.size()));
        const cXmlNode& element = document.GetRoot();
        std::unique_ptr<cCommand> command(cCommandFactory::Instance().Create(element.GetName(), nullptr));
        EXPECT_NE(command, nullptr);
        EXPECT_TRUE(command->LoadXml(element));
        auto* typed = dynamic_cast<T*>(command.get());
        EXPECT_NE(typed, nullptr) << text;
        command.release();
        return std::unique_ptr<T>(typed);
    }
    std::string& Var(const std::string& name) { return profile.GetVariable(name); }
    bool Compare(const std::string& expression)
    {
        auto command =
            Read<cCompareVariableCmd>("<compare_variable><item name=\"" + expression + "\"/></compare_variable>");
        command->Start();
        EXPECT_EQ(command->outcome, command->Test() ? "true" : "false");
        return command->Test();
    }
    cGameProfile profile;
};

TEST_F(VariableCommandTest, ComparisonTable)
{
    struct sCase
    {
        const char* value; // of the variable "v"; null leaves it missing
        const char* expression;
        bool holds;
    };
    const sCase cases[] = {
        // Numbers compare as numbers once either side is one, not in byte order.
        {"9", "#v >= 10", false},
        {"10.0", "#v >= 10", true},
        {"9", "#v < 10", true},
        {"12", "#v == 12.0", true},
        {"abc", "#v == 0", true}, // a text without a number counts as 0
        // A sign makes an operand a text: only the same characters are equal.
        {"-1", "#v == -1", true},
        {"-1.0", "#v == -1", false},
        {"-1", "#v != -1", false},
        // Texts in byte order; a prefix is the smaller.
        {"ab", "#v < abc", true},
        {"ab", "#v <= ab", true},
        {"b", "#v > abc", true},
        {"b", "#v >= c", false},
        // Unknown operators never hold (the reader keeps "<" and ">" in attributes as they stand).
        {"1", "#v =>< 1", false},
        {"1", "#v", false},
        {"1", "#v ! 1", false},
    };
    for (const sCase& c : cases) {
        Var("v") = c.value;
        EXPECT_EQ(Compare(c.expression), c.holds) << c.value << " " << c.expression;
    }
}

TEST_F(VariableCommandTest, TwoMissingVariablesAreEqualEmptyTextsAndAreMadeEmpty)
{
    EXPECT_EQ(profile.locations["hall"].variables.count("x"), 0U);
    EXPECT_TRUE(Compare("#x == #other.y"));
    EXPECT_EQ(profile.locations["hall"].variables.count("x"), 1U);
    EXPECT_EQ(profile.locations["other"].variables.at("y"), "");
    EXPECT_FALSE(Compare("#x != #other.y"));
}

TEST_F(VariableCommandTest, EveryComparisonMustHoldAndNoneIsTrue)
{
    Var("a") = "3";
    Var("b") = "5";
    auto both = Read<cCompareVariableCmd>(
        "<compare_variable><item name=\"#a < #b\"/><item name=\"#b == 5\"/></compare_variable>");
    EXPECT_TRUE(both->Test());
    Var("b") = "4";
    EXPECT_FALSE(both->Test());
    auto none = Read<cCompareVariableCmd>("<compare_variable/>");
    EXPECT_TRUE(none->Test());

    const sComparison parsed = ParseComparison("  #a\t>=  #hall.b ");
    EXPECT_EQ(parsed.left, "a");
    EXPECT_EQ(parsed.leftKind, sComparison::KIND_VARIABLE);
    EXPECT_EQ(parsed.right, "hall.b");
    EXPECT_EQ(parsed.op, sComparison::OP_GREATER_EQUAL);
    EXPECT_EQ(ParseComparison("7 != x").leftKind, sComparison::KIND_NUMBER);
    EXPECT_EQ(ParseComparison("7 != x").rightKind, sComparison::KIND_TEXT);
    EXPECT_EQ(ParseComparison("7 != ").rightKind, sComparison::KIND_TEXT);

    ::testing::internal::CaptureStderr();
    const sComparison unknown = ParseComparison("#a <> 3");
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("'#a <> 3' has no known operator"), std::string::npos);
    EXPECT_EQ(unknown.op, sComparison::OP_UNKNOWN);
    EXPECT_FALSE(TestComparison(unknown));
}

TEST_F(VariableCommandTest, LaterAssignmentsSeeEarlierOnesAndReachOtherLocations)
{
    auto assign = Read<cSetVariablesCmd>("<set_variables><item name=\"#x\" arg=\"1\"/><item name=\"y\" arg=\"#x\"/>"
                                         "<item name=\"cellar.z\" arg=\"#y\"/><item name=\"w\"/></set_variables>");
    Var("w") = "old";
    assign->Start();
    EXPECT_EQ(Var("x"), "1");
    EXPECT_EQ(Var("y"), "1");
    EXPECT_EQ(profile.locations["cellar"].variables.at("z"), "1");
    EXPECT_EQ(Var("w"), "");
    EXPECT_EQ(assign->Update(), RUN_DONE);
}

} // namespace
