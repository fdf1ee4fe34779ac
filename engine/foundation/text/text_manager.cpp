/*
 * Builds the tree of localized phrases from XML documents and looks phrases up by key. LoadTexts
 * finds the "texts" elements, ReadChapters opens a map for each chapter and section, and
 * ReadPhrases fills it. GetText splits a key into its three names and leaves the search to
 * FindPhrase. Lookups return references into m_tree, so a later load that replaces a phrase
 * changes the text behind a reference already handed out.
 */
#include "engine/foundation/text/text_manager.h"

#include "engine/foundation/text/text.h"
#include "engine/foundation/xml/xml_node.h"
#include "engine/foundation/xml/xml_resource.h"

#include <vector>

namespace {

const std::u16string& EmptyText()
{
    // Allocated once and never freed, so a returned reference stays valid even while static
    // objects are being destroyed.
    static const std::u16string* empty = new std::u16string();
    return *empty;
}

// The text of a phrase element: line breaks as the texts write them, as the XML reader delivers them.
std::u16string PhraseText(const cXmlNode* phrase)
{
    std::string text = ExpandLineBreaks(GetXmlAttribute(phrase, "text", "def"));
    // XmlEscape writes a line feed as the pair "&#xD;&#xA;". The first half becomes the break and
    // the second is dropped, so "a&#xD;&#xA;b" ends up with one line feed, not two.
    ReplaceAll(text, "&#xD;", "\n");
    ReplaceAll(text, "&#xA;", "");
    return Utf8ToWide(text);
}

} // namespace

cTextManager::cTextManager()
{
    RegisterTextResource();
}

const std::u16string& cTextManager::GetText(const std::string& key) const
{
    std::string chapter = "default";
    std::string section = "default";
    std::string phrase = key;
    // For example, "a\b\c\d" gives phrase "d", section "c" and chapter "a\b", while "main\title"
    // gives phrase "title", section "main" and chapter "default".
    const std::size_t last = key.rfind('\\');
    if (last != std::string::npos) {
        phrase = key.substr(last + 1);
        const std::string rest = key.substr(0, last);
        const std::size_t split = rest.rfind('\\');
        if (split != std::string::npos) {
            chapter = rest.substr(0, split);
            section = rest.substr(split + 1);
        } else {
            section = rest;
        }
    }
    return FindPhrase(chapter, section, phrase);
}

const std::u16string& cTextManager::FindPhrase(const std::string& chapter, const std::string& section,
                                               const std::string& phrase) const
{
    // Uses find instead of the index operator, which would add an empty chapter for each unknown
    // key and cannot be called on a const map.
    auto foundChapter = m_tree.find(chapter);
    if (foundChapter == m_tree.end()) {
        return EmptyText();
    }
    auto foundSection = foundChapter->second.find(section);
    if (foundSection == foundChapter->second.end()) {
        return EmptyText();
    }
    auto foundPhrase = foundSection->second.find(phrase);
    return foundPhrase != foundSection->second.end() ? foundPhrase->second : EmptyText();
}

void cTextManager::LoadTexts(const cResourcePtr<cXmlResource>& resource)
{
    if (!resource) {
        return;
    }
    const cXmlNode* group = resource->GetDocument().GetRoot().FindChild("group");
    if (group == nullptr) {
        return;
    }
    for (const cXmlNode* child = group->GetFirstChild(); child != nullptr; child = child->GetNext()) {
        // Only the name attribute decides here, not the tag. Several matching elements are all
        // merged into the same tree.
        if (GetXmlAttribute(child, "name", std::string()) == "texts") {
            ReadChapters(child);
        }
    }
}

void cTextManager::ReadChapters(const cXmlNode* texts)
{
    for (const cXmlNode* chapter = texts->GetFirstChild(); chapter != nullptr; chapter = chapter->GetNext()) {
        if (chapter->GetName() != "group") {
            continue;
        }
        // The index operator returns an existing chapter or creates it, which is what merges
        // documents. An unnamed chapter goes to "default", where GetText looks for keys without a
        // chapter.
        cSectionMap& sections = m_tree[GetXmlAttribute(chapter, "name", "default")];
        for (const cXmlNode* section = chapter->GetFirstChild(); section != nullptr; section = section->GetNext()) {
            if (section->GetName() == "group") {
                ReadPhrases(section, sections[GetXmlAttribute(section, "name", "default")]);
            }
        }
    }
}

void cTextManager::ReadPhrases(const cXmlNode* node, cPhraseMap& phrases)
{
    // Nested groups are walked in document order with an explicit stack: a texts file may nest them to any depth.
    std::vector<const cXmlNode*> pending{node->GetFirstChild()};
    while (!pending.empty()) {
        const cXmlNode* child = pending.back();
        if (child == nullptr) {
            pending.pop_back();
            continue;
        }
        // The cursor moves to the next sibling before a nested list is pushed, so the walk resumes
        // after the group once that list is done.
        pending.back() = child->GetNext();
        if (child->GetName() == "group") {
            // The name of a nested group is not used: its phrases land in the same section map. An
            // empty group pushes null, which the next turn pops.
            pending.push_back(child->GetFirstChild());
        } else if (child->GetName() == "phrase") {
            phrases[GetXmlAttribute(child, "name", "def")] = PhraseText(child);
        }
    }
}
