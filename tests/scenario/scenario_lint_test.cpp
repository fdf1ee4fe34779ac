// Lint of the sample game's scenarios: every command tag is a keyword of the factory, and every object a
// command names exists in the scene of its location. The reader itself skips unknown tags silently, so a typo
// would otherwise only show as a puzzle that never reacts. A scene object that is neither described, ignored nor
// searched for starts hidden, so one that no `show` names would never be seen.

#include "engine/foundation/xml/xml_document.h"
#include "engine/foundation/xml/xml_node.h"
#include "game/scenario/command_factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Loads a folder's resource descriptions and scenarios into memory, walks each scenario's command
// tree and gathers one text line per mismatch. The cScenarioLint constructor fills the maps of
// scenes, hidden objects and scenarios, and Check then takes the scenarios in turn, with
// m_location naming the current one and m_shown collecting the names its show commands mention.
// CheckChildren recurses through the tags, CheckCommand decides which items hold object names, and
// CheckObject looks them up. Check adds to m_problems without emptying it, so a second call would
// report the same lines again.
std::string Attribute(const cXmlNode& element, const char* name)
{
    const cXmlNode* attribute = element.FindAttribute(name);
    return attribute != nullptr ? attribute->GetValue() : std::string();
}

// The values of an item's attributes other than "name", in order.
std::vector<std::string> Values(const cXmlNode& item)
{
    std::vector<std::string> values;
    // A value's position in this list is what the table in CheckNamedItems refers to: mouse_over
    // with a="ghost" gives {"ghost"}, so "ghost" is value 0 whatever its attribute is called.
    for (const cXmlNode* attribute = item.GetFirstAttribute(); attribute != nullptr; attribute = attribute->GetNext()) {
        if (attribute->GetName() != "name") {
            values.push_back(attribute->GetValue());
        }
    }
    return values;
}

// Takes direct children only and keeps document order, which CheckNamedItems relies on when it
// picks the last item.
std::vector<const cXmlNode*> Items(const cXmlNode& element)
{
    std::vector<const cXmlNode*> items;
    for (const cXmlNode* child = element.GetFirstChild(); child != nullptr; child = child->GetNext()) {
        if (child->GetName() == "item") {
            items.push_back(child);
        }
    }
    return items;
}

class cScenarioLint
{
public:
    // Reads every scene of the resource descriptions and every scenario of the folder.
    explicit cScenarioLint(const fs::path& folder)
    {
        // The directory's order is unspecified, so a scenario may be met before its scene. Nothing
        // is compared here; Check runs once both kinds are loaded.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".resource") {
                ReadScenes(entry.path());
            } else if (extension == ".xml") {
                auto document = std::make_unique<cXmlDocument>();
                // An xml file that does not load or has another root is passed over. The file's
                // stem becomes the location's name and has to equal the scene's name: room.xml
                // belongs to the scene "room".
                if (document->Load(entry.path().string()) && document->GetRoot().GetName() == "scenario") {
                    scenarios[entry.path().stem().string()] = std::move(document);
                }
            }
        }
    }

    // One line per problem.
    std::vector<std::string> Check()
    {
        // The map is sorted by name, so the problems come out in the same order whatever order the
        // files were read in.
        for (const auto& [location, document] : scenarios) {
            m_location = location;
            if (scenes.count(location) == 0) {
                Problem("no scene of that name");
            }
            // The root's children are the states. Their own tags are not looked up in the factory,
            // only the commands beneath them.
            for (const cXmlNode* state = document->GetRoot().GetFirstChild(); state != nullptr;
                 state = state->GetNext()) {
                CheckChildren(*state, 0);
            }
            // A direct child that is neither described, ignored nor searched for starts hidden and disabled.
            for (const std::string& name : startsHidden[location]) {
                if (m_shown.count(name) == 0) {
                    Problem("'" + name + "' starts hidden and no 'show' names it");
                }
            }
            // Names are collected per location; a leftover here would excuse an object of the same
            // name in the next one.
            m_shown.clear();
        }
        return m_problems;
    }

    // Scene name to the names of its objects at every depth; the test's room holds both "door" and
    // "knob".
    std::map<std::string, std::set<std::string>> scenes;
    // Direct children only: "knob" inside "door" is not listed here, while "door" is.
    std::map<std::string, std::vector<std::string>> startsHidden;
    // Owns the parsed documents, since the walk works on raw node pointers into them.
    std::map<std::string, std::unique_ptr<cXmlDocument>> scenarios;

private:
    void ReadScenes(const fs::path& path)
    {
        cXmlDocument document;
        // A failed ASSERT returns from the enclosing function, which must be void, so it could not
        // stand in the constructor. Only this file is abandoned; the constructor goes on to the
        // next.
        ASSERT_TRUE(document.Load(path.string())) << path;
        for (const cXmlNode* resource = document.GetRoot().GetFirstChild(); resource != nullptr;
             resource = resource->GetNext()) {
            if (Attribute(*resource, "type") == "scene_resource") {
                // Indexing creates the entry even for a scene without objects, so such a scene
                // still counts as existing.
                CollectNames(*resource, scenes[Attribute(*resource, "name")], 0);
                for (const cXmlNode* child = resource->GetFirstChild(); child != nullptr; child = child->GetNext()) {
                    if (Attribute(*child, "tooltip") != "true" && Attribute(*child, "ignore") != "true" &&
                        Attribute(*child, "ispy") != "true") {
                        startsHidden[Attribute(*resource, "name")].push_back(Attribute(*child, "name"));
                    }
                }
            }
        }
    }
    void CollectNames(const cXmlNode& element, std::set<std::string>& names, int depth)
    {
        ASSERT_LT(depth, 64);
        for (const cXmlNode* child = element.GetFirstChild(); child != nullptr; child = child->GetNext()) {
            names.insert(Attribute(*child, "name"));
            CollectNames(*child, names, depth + 1);
        }
    }

    void Problem(const std::string& text) { m_problems.push_back(m_location + ": " + text); }

    // A plain name must be an object of the location's scene; of a dotted path the last part must be an
    // object of some scene (the head picks a location, a child, "self", "root" or "parent").
    void CheckObject(const std::string& keyword, const std::string& path)
    {
        // Splits at the last dot: "other.knob" gives "knob", which passes as soon as one scene has
        // a knob, even if nothing is called "other".
        const std::size_t dot = path.rfind('.');
        const std::string name = dot == std::string::npos ? path : path.substr(dot + 1);
        bool found = false;
        if (dot == std::string::npos) {
            // The count comes first because indexing an absent location would add an empty scene
            // to the map.
            found = scenes.count(m_location) != 0 && scenes[m_location].count(name) != 0;
        } else {
            for (const auto& scene : scenes) {
                found = found || scene.second.count(name) != 0;
            }
        }
        if (!found) {
            Problem("'" + keyword + "' names the missing object '" + path + "'");
        }
    }

    void CheckCommand(const cXmlNode& command)
    {
        const std::string& keyword = command.GetName();
        const std::vector<const cXmlNode*> items = Items(command);
        if (keyword == "show" || keyword == "hide" || keyword == "enable" || keyword == "disable" ||
            keyword == "isvisible" || keyword == "isenabled") {
            for (const cXmlNode* item : items) {
                // An item named "fade" is an option of the command, not an object, so it is
                // neither looked up nor counted as shown.
                if (Attribute(*item, "name") != "fade") {
                    CheckObject(keyword, Attribute(*item, "name"));
                    if (keyword == "show") {
                        // The name is kept as written and compared with plain names in Check, so a
                        // dotted path does not count as showing the object.
                        m_shown.insert(Attribute(*item, "name"));
                    }
                }
            }
        } else if (keyword == "click") {
            // The commands inside a click carry the clicked object in "result". Only that
            // attribute is checked here; CheckChildren visits the same commands later for their
            // own items.
            for (const cXmlNode* child = command.GetFirstChild(); child != nullptr; child = child->GetNext()) {
                if (child->GetName() != "item" && !Attribute(*child, "result").empty()) {
                    CheckObject(keyword, Attribute(*child, "result"));
                }
            }
        } else if (keyword == "special" || keyword == "command" || keyword == "ispy" || keyword == "debug") {
            CheckNamedItems(keyword, items);
        }
    }

    // Which values of a kind name objects: the first, the second, or all.
    void CheckNamedItems(const std::string& keyword, const std::vector<const cXmlNode*>& items)
    {
        // The number is the index of the value that names an object, and -1 means each value does.
        // For "command/event" it is the second value, index 1.
        static const std::map<std::string, int> kFirst = {
            {"special/mouse_over", 0},    {"special/output", 0},      {"special/set_var", 0},
            {"special/click", 0},         {"special/add_parent", -1}, {"command/add_to_cursor", 0},
            {"command/remove_cursor", 0}, {"command/fly_start", 0},   {"command/event", 1},
            {"ispy/add_item", -1},        {"ispy/pick_up", 0},        {"debug/object", 0},
        };
        // special and command act on their last item only; ispy and debug on every one.
        std::vector<const cXmlNode*> acting = items;
        // With "inc" followed by "mouse_over" only the latter is examined. The empty test guards
        // back(), which needs at least one item.
        if ((keyword == "special" || keyword == "command") && !items.empty()) {
            acting = {items.back()};
        }
        for (const cXmlNode* item : acting) {
            auto found = kFirst.find(keyword + "/" + Attribute(*item, "name"));
            // Kinds missing from the table, such as "special/inc", have no value treated as an
            // object name.
            if (found == kFirst.end()) {
                continue;
            }
            const std::vector<std::string> values = Values(*item);
            for (std::size_t i = 0; i < values.size(); ++i) {
                // The index is cast to int so that it compares with the signed table entry. An
                // item with too few values matches nothing and yields no problem.
                if (found->second < 0 || static_cast<int>(i) == found->second) {
                    CheckObject(keyword, values[i]);
                }
            }
        }
    }

    void CheckChildren(const cXmlNode& parent, int depth)
    {
        // Bounds the recursion on deeply nested input. It reports instead of asserting, so the
        // rest of the scenario is still checked.
        if (depth > 64) {
            Problem("nested deeper than 64 levels");
            return;
        }
        for (const cXmlNode* child = parent.GetFirstChild(); child != nullptr; child = child->GetNext()) {
            if (child->GetName() == "item") {
                continue;
            }
            if (!cCommandFactory::Instance().registry.Has(child->GetName())) {
                Problem("unknown command '" + child->GetName() + "'");
                // Skips the whole subtree, so one mistyped tag gives one line and not further ones
                // for what it contains.
                continue;
            }
            CheckCommand(*child);
            CheckChildren(*child, depth + 1);
        }
    }

    // Set by Check before each walk; it prefixes each problem and selects the scene in which plain
    // names are looked up.
    std::string m_location;
    std::set<std::string> m_shown;
    std::vector<std::string> m_problems;
};

TEST(ScenarioLint, TheLintFindsUnknownTagsAndMissingObjects)
{
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("qd7-lint-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    {
        // The streams live in their own block so that both files are flushed and closed before the
        // lint reads them.
        std::ofstream scene(folder / "room.resource");
        scene << "<resources><resource name=\"room\" type=\"scene_resource\"><object name=\"door\"><object "
                 "name=\"knob\"/></object></resource></resources>";
        std::ofstream scenario(folder / "room.xml");
        scenario << "<scenario><state name=\"startup\"><show><item name=\"fade\"/><item name=\"knob\"/></show>"
                    "<shwo/><click><hide result=\"door\"><item name=\"window\"/></hide></click>"
                    "<special><item name=\"inc\" a=\"x\"/><item name=\"mouse_over\" a=\"ghost\"/></special>"
                    "<disable><item name=\"other.knob\"/></disable></state></scenario>";
    }
    cScenarioLint lint(folder);
    const std::vector<std::string> problems = lint.Check();
    fs::remove_all(folder);
    // Problems follow the walk through the state, and the hidden objects come last. "door" exists,
    // so the click's result passes, but no show names it; "knob" and "other.knob" are both found.
    const std::vector<std::string> expected = {
        "room: unknown command 'shwo'",
        "room: 'hide' names the missing object 'window'",
        "room: 'special' names the missing object 'ghost'",
        "room: 'door' starts hidden and no 'show' names it",
    };
    EXPECT_EQ(problems, expected);
}

TEST(ScenarioLint, EverySampleScenarioNamesKnownCommandsAndExistingObjects)
{
    cScenarioLint lint(fs::path(QD7_SOURCE_DIR) / "sample" / "data");
    // Without this an empty folder would give no problems and the test would pass having checked
    // nothing.
    ASSERT_FALSE(lint.scenarios.empty()) << "the sample game has no scenario";
    const std::vector<std::string> problems = lint.Check();
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

} // namespace
