#pragma once
// Hands XML elements to handler delegates chosen by the element's name.

#include "engine/foundation/core/delegate.h"
#include "engine/foundation/xml/xml_node.h"

#include <map>
#include <string>

class cXmlHandlerMap
{
public:
    using Handler = cDelegateRef<cXmlNode*>;

    cXmlHandlerMap() = default;

    // Sets or replaces the handler of the element name.
    void SetHandler(const std::string& name, const Handler& handler);
    // Calls the handler of the node's name with the node; names without a handler, and empty handles, are
    // skipped.
    void Dispatch(cXmlNode* node) const;
    // The node and each sibling after it, in order.
    void DispatchSiblings(cXmlNode* node) const;
    // Each child of the node, in order.
    void DispatchChildren(cXmlNode* node) const;

private:
    std::map<std::string, Handler> m_handlers;
};
