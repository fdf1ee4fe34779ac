#pragma once
// The "text_resource" kind: a chapter -> section -> phrase tree of UTF-16 texts, filled from its description
// element or, for archive entries, from its binary form on first reference.

#include "engine/foundation/resources/resource.h"

#include <map>
#include <string>

using cPhraseMap = std::map<std::string, std::u16string>;
using cSectionMap = std::map<std::string, cPhraseMap>;
using cTextTree = std::map<std::string, cSectionMap>;

// Binary form: u32 chapter count, each chapter a name (u32 byte length, bytes) and u32 section count, each
// section a name and u32 phrase count, each phrase a name and a UTF-16 text (u32 unit count, units
// little-endian); maps in key order. Reading replaces the tree; on damage it is left empty and the result is
// false.
bool WriteTextTree(cStream& stream, const cTextTree& tree);
bool ReadTextTree(cStream& stream, cTextTree& tree);

// Every backslash-n pair becomes a line feed.
std::string ExpandLineBreaks(const std::string& text);

class cTextResource : public cResource
{
public:
    static constexpr const char* kType = "text_resource";
    static constexpr const char* kLookupType = "text_resource";

    cTextResource(const std::string& name, const cResourceSource& source);

    // A tree already filled (from the description) is kept; otherwise the binary form is read from the
    // source. False, with a log line, when the source holds no valid tree.
    bool Load() override;
    bool Unload() override { return true; }
    void Register() override;
    void Unregister() override;
    bool WriteData(cStream& out) override;
    void ReadDescription(cXmlNode* node) override;
    std::string GetType() const override { return kType; }

    const cTextTree& GetTree() const { return m_tree; }

private:
    cTextTree m_tree;
};

// Enters the "text_resource" kind in the resource manager.
void RegisterTextResource();
