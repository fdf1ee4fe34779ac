/*
 * Stores a chapter tree in binary form, reads it back, and implements the resource that owns such
 * a tree. WriteMap and ReadMap handle one map level and take a function for the values, so the
 * three levels are the same code nested through the section and phrase functions. A resource gets
 * its tree either from ReadDescription or from Load, and WriteData calls Load first when the tree
 * is still empty.
 */
#include "engine/foundation/text/text_resource.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/text/text.h"
#include "engine/foundation/xml/xml_node.h"

namespace {

// Each map entry takes at least a name length and a count (or a text length) in the stream.
constexpr std::size_t kMinEntrySize = 8;

// Writes the entry count, then each name followed by its value. It stops at the first failed
// write, and what was written before that stays in the stream.
template <class Map, class WriteValue>
bool WriteMap(cStream& stream, const Map& map, WriteValue writeValue)
{
    if (!stream.WriteU32(static_cast<std::uint32_t>(map.size()))) {
        return false;
    }
    for (const auto& entry : map) {
        if (!WriteString(stream, entry.first) || !writeValue(stream, entry.second)) {
            return false;
        }
    }
    return true;
}

// The mirror of WriteMap. On failure the entries read so far stay in the map; clearing them is
// left to ReadTextTree.
template <class Map, class ReadValue>
bool ReadMap(cStream& stream, Map& map, ReadValue readValue)
{
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, kMinEntrySize)) {
        return false;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string name;
        // The name has to be read before the value, as it picks the entry the value is read into.
        // A name that comes twice reuses its entry.
        if (!ReadString(stream, name) || !readValue(stream, map[name])) {
            return false;
        }
    }
    return true;
}

bool WritePhrases(cStream& stream, const cPhraseMap& phrases)
{
    return WriteMap(stream, phrases, [](cStream& out, const std::u16string& text) { return WriteWString(out, text); });
}

bool WriteSections(cStream& stream, const cSectionMap& sections)
{
    return WriteMap(stream, sections, WritePhrases);
}

bool ReadPhrases(cStream& stream, cPhraseMap& phrases)
{
    return ReadMap(stream, phrases, [](cStream& in, std::u16string& text) { return ReadWString(in, text); });
}

bool ReadSections(cStream& stream, cSectionMap& sections)
{
    return ReadMap(stream, sections, ReadPhrases);
}

// The children of the node whose tag is the given one, in order.
template <class Visit>
void ForEachChild(const cXmlNode* node, const char* tag, Visit visit)
{
    for (const cXmlNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNext()) {
        if (child->GetName() == tag) {
            visit(child);
        }
    }
}

} // namespace

// By this layout a tree with one chapter "a" and no sections takes 13 bytes: 4 for the chapter
// count, 4 + 1 for the name and 4 for the section count.
bool WriteTextTree(cStream& stream, const cTextTree& tree)
{
    return WriteMap(stream, tree, WriteSections);
}

bool ReadTextTree(cStream& stream, cTextTree& tree)
{
    tree.clear();
    if (!ReadMap(stream, tree, ReadSections)) {
        // Damage at a deeper level can leave chapters partly filled, so the whole tree is dropped.
        tree.clear();
        return false;
    }
    return true;
}

std::string ExpandLineBreaks(const std::string& text)
{
    std::string result = text;
    ReplaceAll(result, "\\n", "\n");
    return result;
}

cTextResource::cTextResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

bool cTextResource::Load()
{
    // An empty tree is the sole mark of "not loaded yet", so a source whose valid tree has no
    // chapters is read again on each call.
    if (!m_tree.empty()) {
        return true;
    }
    cMemoryStream data;
    if (!GetSource().ReadAll(data) || !ReadTextTree(data, m_tree)) {
        LOG_ERROR("text resource %s is damaged", GetName().c_str());
        return false;
    }
    return true;
}

void cTextResource::Register()
{
    RegisterTyped(this);
}

void cTextResource::Unregister()
{
    UnregisterTyped(this);
}

bool cTextResource::WriteData(cStream& out)
{
    // An archive entry's tree is only there once it was loaded.
    if (m_tree.empty()) {
        Load();
    }
    return WriteTextTree(out, m_tree);
}

// Walks exactly three levels by tag and adds to the tree without clearing it; a phrase already
// there is overwritten. Once anything is in the tree, Load no longer reads the source. The lambdas
// may capture the maps by reference because ForEachChild runs them before it returns.
void cTextResource::ReadDescription(cXmlNode* node)
{
    ForEachChild(node, "chapter", [this](const cXmlNode* chapter) {
        cSectionMap& sections = m_tree[GetXmlAttribute(chapter, "name", "default")];
        ForEachChild(chapter, "section", [&sections](const cXmlNode* section) {
            cPhraseMap& phrases = sections[GetXmlAttribute(section, "name", "default")];
            ForEachChild(section, "phrase", [&phrases](const cXmlNode* phrase) {
                phrases[GetXmlAttribute(phrase, "name", "def")] =
                    Utf8ToWide(ExpandLineBreaks(GetXmlAttribute(phrase, "text", "def")));
            });
        });
    });
}

void RegisterTextResource()
{
    cResourceManager::Instance().RegisterType(cTextResource::kType, &CreateResourceOf<cTextResource>);
}
