#pragma once
// The localized texts: every user-visible phrase as UTF-16, found by a key "chapter\section\phrase".

#include "engine/foundation/core/singleton.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/foundation/text/text_resource.h"

#include <string>

class cXmlNode;
class cXmlResource;

class cTextManager : public Singletone<cTextManager>
{
public:
    // Registers the "text_resource" kind.
    cTextManager();

    // The phrase of the key, or a shared empty text when any level is missing. The phrase follows the last
    // '\', the section the one before it, and the chapter is the rest; missing levels are "default".
    const std::u16string& GetText(const std::string& key) const;
    const std::u16string& FindPhrase(const std::string& chapter, const std::string& section,
                                     const std::string& phrase) const;
    // Merges the texts of the document into the tree; a phrase already present is replaced.
    void LoadTexts(const cResourcePtr<cXmlResource>& resource);

    const cTextTree& GetTree() const { return m_tree; }

private:
    void ReadChapters(const cXmlNode* texts);
    void ReadPhrases(const cXmlNode* node, cPhraseMap& phrases);

    cTextTree m_tree;
};
