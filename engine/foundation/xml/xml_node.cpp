/*
 * Implements an XML tree in which each node owns its children and its attributes. Both are
 * cXmlNode objects in doubly linked lists, with the list ends held by the parent. Append and
 * Unlink do the linking, and m_isAttribute tells which of the two lists a node is in. Clear
 * deletes what a node owns, so a node handed to a parent must come from new. Descendants are found
 * or built by names joined with a backslash.
 */
#include "engine/foundation/xml/xml_node.h"

#include <utility>
#include <vector>

namespace {
const char kPathSeparator = '\\';
}

cXmlNode::cXmlNode(const std::string& name) : m_name(name) {}

// Clear removes what the node owns, then Unlink takes the node out of its parent's list, so
// deleting a node directly leaves no dangling pointer in the parent or siblings.
cXmlNode::~cXmlNode()
{
    Clear();
    Unlink();
}

// Links the node at the end of one list. Its old links are overwritten, so it must not be in a
// list already. The references to the list ends let the same code serve children and attributes.
void cXmlNode::Append(cXmlNode* node, bool attribute)
{
    cXmlNode*& first = attribute ? m_firstAttribute : m_firstChild;
    cXmlNode*& last = attribute ? m_lastAttribute : m_lastChild;
    node->m_parent = this;
    node->m_isAttribute = attribute;
    node->m_next = nullptr;
    node->m_prev = last;
    if (last != nullptr) {
        last->m_next = node;
    } else {
        first = node;
    }
    last = node;
}

// Does nothing for a node without a parent. When an only child is removed, both neighbours are
// null, so first and last of the parent become null as well.
void cXmlNode::Unlink()
{
    cXmlNode* parent = m_parent;
    if (parent == nullptr) {
        return;
    }
    cXmlNode*& first = m_isAttribute ? parent->m_firstAttribute : parent->m_firstChild;
    cXmlNode*& last = m_isAttribute ? parent->m_lastAttribute : parent->m_lastChild;
    if (m_prev != nullptr) {
        m_prev->m_next = m_next;
    } else {
        first = m_next;
    }
    if (m_next != nullptr) {
        m_next->m_prev = m_prev;
    } else {
        last = m_prev;
    }
    m_parent = nullptr;
    m_next = nullptr;
    m_prev = nullptr;
}

// Does not look for an existing attribute of that name; with duplicates, FindAttribute returns the
// earliest. The new node belongs to this one.
cXmlNode* cXmlNode::AddAttribute(const std::string& name)
{
    cXmlNode* attribute = new cXmlNode(name);
    Append(attribute, true);
    return attribute;
}

// Takes ownership of the node, moving it from its present parent if it has one.
void cXmlNode::AddChild(cXmlNode* node)
{
    if (node == nullptr || node == this) {
        return;
    }
    // Must come before Append, which overwrites the links while the old neighbours would still
    // point at the node.
    node->Unlink();
    Append(node, false);
}

cXmlNode* cXmlNode::FindChildNamed(const std::string& name) const
{
    for (cXmlNode* child = m_firstChild; child != nullptr; child = child->m_next) {
        if (child->m_name == name) {
            return child;
        }
    }
    return nullptr;
}

// Reuses or creates each node on the way but always creates the last one: calling it twice with
// "a\b\c" gives one "a", one "b" and two "c".
cXmlNode* cXmlNode::AddChildByPath(const std::string& path)
{
    cXmlNode* node = this;
    std::size_t start = 0;
    for (std::size_t separator = path.find(kPathSeparator); separator != std::string::npos;
         separator = path.find(kPathSeparator, start)) {
        const std::string part = path.substr(start, separator - start);
        cXmlNode* child = node->FindChildNamed(part);
        if (child == nullptr) {
            child = new cXmlNode(part);
            node->Append(child, false);
        }
        node = child;
        start = separator + 1;
    }
    cXmlNode* created = new cXmlNode(path.substr(start));
    node->Append(created, false);
    return created;
}

// Follows the first match at each level and does not go back: if only the second of two "a"
// children holds a "b", "a\b" gives null.
cXmlNode* cXmlNode::FindChild(const std::string& path) const
{
    const cXmlNode* node = this;
    std::size_t start = 0;
    for (;;) {
        // An empty path, or an empty rest after a separator, asks for the first child.
        if (start == path.size()) {
            return node->m_firstChild;
        }
        const std::size_t separator = path.find(kPathSeparator, start);
        if (separator == std::string::npos) {
            return node->FindChildNamed(path.substr(start));
        }
        cXmlNode* found = node->FindChildNamed(path.substr(start, separator - start));
        if (found == nullptr) {
            return nullptr;
        }
        node = found;
        start = separator + 1;
    }
}

cXmlNode* cXmlNode::FindAttribute(const std::string& name) const
{
    for (cXmlNode* attribute = m_firstAttribute; attribute != nullptr; attribute = attribute->m_next) {
        if (attribute->m_name == name) {
            return attribute;
        }
    }
    return nullptr;
}

// Nodes taken over by a swap still name the former owner as parent, and Unlink would then change
// the list ends of the wrong node.
void cXmlNode::AdoptLists()
{
    for (cXmlNode* child = m_firstChild; child != nullptr; child = child->m_next) {
        child->m_parent = this;
    }
    for (cXmlNode* attribute = m_firstAttribute; attribute != nullptr; attribute = attribute->m_next) {
        attribute->m_parent = this;
    }
}

// Trades name, value and both lists, but not parent, siblings or m_isAttribute, so each node keeps
// its place in its own tree.
void cXmlNode::Swap(cXmlNode& other)
{
    if (&other == this) {
        return;
    }
    std::swap(m_name, other.m_name);
    std::swap(m_value, other.m_value);
    std::swap(m_firstChild, other.m_firstChild);
    std::swap(m_lastChild, other.m_lastChild);
    std::swap(m_firstAttribute, other.m_firstAttribute);
    std::swap(m_lastAttribute, other.m_lastAttribute);
    AdoptLists();
    other.AdoptLists();
}

void cXmlNode::Clear()
{
    // Deleted without recursion, so a deeply nested tree cannot exhaust the stack.
    std::vector<cXmlNode*> pending;
    // Queues a whole list and empties its ends. The nodes' own m_next links stay, as the loop
    // needs them.
    auto take = [&pending](cXmlNode*& first, cXmlNode*& last) {
        for (cXmlNode* node = first; node != nullptr; node = node->m_next) {
            pending.push_back(node);
        }
        first = nullptr;
        last = nullptr;
    };
    take(m_firstChild, m_lastChild);
    take(m_firstAttribute, m_lastAttribute);
    while (!pending.empty()) {
        cXmlNode* node = pending.back();
        pending.pop_back();
        // With its lists taken first, the node's destructor finds nothing to clear, so nesting
        // does not deepen the calls.
        take(node->m_firstChild, node->m_lastChild);
        take(node->m_firstAttribute, node->m_lastAttribute);
        // Makes Unlink in the destructor return at once. Otherwise it would write to siblings or a
        // parent that may already be deleted.
        node->m_parent = nullptr;
        delete node;
    }
}
