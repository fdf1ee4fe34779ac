/*
 * Splits comparison texts into operands and an operator, assigns scenario variables, and tests
 * conditions on them. Conditions are parsed once at load, while the variables are read again at
 * each test, so a result follows the current saved game. Both commands go through
 * ScenarioVariable, which hands out a reference into the current profile, or a shared scratch text
 * when there is no profile.
 */
#include "game/scenario/commands/variable_commands.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/xml/xml_node.h"
#include "game/profile/game_profile.h"
#include "game/scenario/commands/command_services.h"

namespace {

constexpr const char* kOperatorCharacters = "!<=>";

// The index in the table is the returned code, so the table must keep the order of the OP_ values
// 0 to 5: "<=" is found at 3, which is OP_LESS_EQUAL. A single "=" matches nothing and gives
// OP_UNKNOWN.
int OperatorCode(const std::string& text)
{
    static const char* const kOperators[] = {"==", "!=", "<", "<=", ">", ">="};
    for (int i = 0; i < 6; ++i) {
        if (text == kOperators[i]) {
            return i;
        }
    }
    return sComparison::OP_UNKNOWN;
}

// Changes its argument: the "#" of a variable is removed here, so later lookups use the bare name.
// "#door" becomes "door" with KIND_VARIABLE, while "12" stays as it is with KIND_NUMBER.
int OperandKind(std::string& operand)
{
    if (operand.empty()) {
        return sComparison::KIND_TEXT;
    }
    if (operand[0] == '#') {
        operand.erase(0, 1);
        return sComparison::KIND_VARIABLE;
    }
    return IsNumberText(operand) ? sComparison::KIND_NUMBER : sComparison::KIND_TEXT;
}

template <class T>
bool Compare(const T& a, const T& b, int op)
{
    switch (op) {
    case sComparison::OP_EQUAL:
        return a == b;
    case sComparison::OP_NOT_EQUAL:
        return a != b;
    case sComparison::OP_LESS:
        return a < b;
    case sComparison::OP_LESS_EQUAL:
        return a <= b;
    case sComparison::OP_GREATER:
        return a > b;
    case sComparison::OP_GREATER_EQUAL:
        return a >= b;
    default:
        return false;
    }
}

// Returns a copy, because without a profile two lookups would otherwise refer to the same scratch
// text.
std::string OperandValue(const std::string& operand, int kind)
{
    return kind == sComparison::KIND_VARIABLE ? ScenarioVariable(operand) : operand;
}

} // namespace

std::string VariableName(const std::string& text)
{
    return !text.empty() && text[0] == '#' ? text.substr(1) : text;
}

std::string& ScenarioVariable(const std::string& name)
{
    if (cGameProfile* profile = GetCurrentGameProfile()) {
        return profile->GetVariable(name);
    }
    // Cleared on each call, so a text written without a profile is gone at the next lookup and
    // reads give "".
    static std::string scratch;
    scratch.clear();
    return scratch;
}

bool IsNumberText(const std::string& text)
{
    bool digit = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '.') {
            return false;
        }
    }
    // A lone "." or an empty text has no digit and is therefore not a number.
    return digit;
}

sComparison ParseComparison(const std::string& expression)
{
    // Both searches are capped at the text's length, so a missing operator leaves the whole text
    // on the left and an empty operator. In "#door >= 2" the operator starts at 6 and ends at 8,
    // which gives "#door ", ">=" and " 2".
    const std::size_t opStart = std::min(expression.find_first_of(kOperatorCharacters), expression.size());
    const std::size_t opEnd = std::min(expression.find_first_not_of(kOperatorCharacters, opStart), expression.size());
    sComparison comparison;
    comparison.left = expression.substr(0, opStart);
    std::string op = expression.substr(opStart, opEnd - opStart);
    comparison.right = expression.substr(opEnd);
    // Trimming has to come before the operands are classified: a blank in front would hide the "#"
    // or make a number count as text.
    TrimString(comparison.left);
    TrimString(op);
    TrimString(comparison.right);
    comparison.leftKind = OperandKind(comparison.left);
    comparison.rightKind = OperandKind(comparison.right);
    comparison.op = OperatorCode(op);
    if (comparison.op == sComparison::OP_UNKNOWN) {
        LOG_WARNING("compare_variable: '%s' has no known operator; the comparison never holds.\n", expression.c_str());
    }
    return comparison;
}

bool TestComparison(const sComparison& comparison)
{
    const std::string left = OperandValue(comparison.left, comparison.leftKind);
    const std::string right = OperandValue(comparison.right, comparison.rightKind);
    if (comparison.op == sComparison::OP_UNKNOWN) {
        return false;
    }
    // One numeric side is enough to compare as numbers. A variable's content is examined here and
    // not at load, since it can change between tests. With "10" and "9" the numeric test says 10
    // is greater, where a text comparison would put "10" first.
    const bool numeric = comparison.leftKind == sComparison::KIND_NUMBER || IsNumberText(left) ||
                         comparison.rightKind == sComparison::KIND_NUMBER || IsNumberText(right);
    if (numeric) {
        return Compare(StringToFloat(left), StringToFloat(right), comparison.op);
    }
    return Compare(left, right, comparison.op);
}

void cSetVariablesCmd::LoadItem(const cXmlNode& item)
{
    assignments.push_back({VariableName(AttributeText(item, "name")), AttributeText(item, "arg")});
}

void cSetVariablesCmd::Start()
{
    // Assignments run in the order of the items, so a later one that reads a variable sees what an
    // earlier one has just written.
    for (const sAssignment& assignment : assignments) {
        // Copied first: the source may be the variable assigned.
        const std::string value = !assignment.value.empty() && assignment.value[0] == '#'
                                      ? ScenarioVariable(VariableName(assignment.value))
                                      : assignment.value;
        ScenarioVariable(assignment.variable) = value;
    }
}

void cCompareVariableCmd::LoadItem(const cXmlNode& item)
{
    comparisons.push_back(ParseComparison(AttributeText(item, "name")));
}

bool cCompareVariableCmd::Test()
{
    for (const sComparison& comparison : comparisons) {
        if (!TestComparison(comparison)) {
            return false;
        }
    }
    return true;
}
