/*
 * Keeps one handler per element name and calls the one that matches a node. The sibling and child
 * walks both end in Dispatch, so the rules for skipping nodes are the same for all three.
 */
#include "engine/foundation/xml/xml_handler_map.h"

void cXmlHandlerMap::SetHandler(const std::string& name, const Handler& handler)
{
    m_handlers[name] = handler;
}

void cXmlHandlerMap::Dispatch(cXmlNode* node) const
{
    if (node == nullptr) {
        return;
    }
    const auto found = m_handlers.find(node->GetName());
    if (found == m_handlers.end()) {
        return;
    }
    // A copy keeps the delegate alive should the handler replace itself.
    const Handler handler = found->second;
    InvokeDelegate(handler, node);
}

void cXmlHandlerMap::DispatchSiblings(cXmlNode* node) const
{
    // The next sibling is read after the handler returns, so a handler must not delete or unlink
    // its node; siblings it appends are visited too.
    for (; node != nullptr; node = node->GetNext()) {
        Dispatch(node);
    }
}

void cXmlHandlerMap::DispatchChildren(cXmlNode* node) const
{
    if (node != nullptr) {
        DispatchSiblings(node->GetFirstChild());
    }
}
