#pragma once
// The "xml" kind: a parsed XML document. Unloading keeps the document, so a parsed resource stays parsed.

#include "engine/foundation/resources/resource.h"
#include "engine/foundation/xml/xml_document.h"

class cXmlResource : public cResource
{
public:
    static constexpr const char* kType = "xml";
    static constexpr const char* kLookupType = "xml";

    cXmlResource(const std::string& name, const cResourceSource& source);

    // False only when the source gives no data; a syntax error is logged and leaves the document empty.
    bool Load() override;
    bool Unload() override { return true; }
    void Register() override;
    void Unregister() override;
    std::string GetType() const override { return kType; }

    cXmlDocument& GetDocument() { return m_document; }

private:
    cXmlDocument m_document;
};
