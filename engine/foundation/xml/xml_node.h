#pragma once
// One element or one attribute of an XML tree. An element owns its children and its attributes, each kept
// in document order as a list through the sibling links.

#include <string>

class cXmlNode
{
public:
    explicit cXmlNode(const std::string& name = std::string());
    // Clears the node and unlinks it from its parent, so deleting a linked node leaves no dangling link.
    virtual ~cXmlNode();
    cXmlNode(const cXmlNode&) = delete;
    cXmlNode& operator=(const cXmlNode&) = delete;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    // An attribute's text, or an element's text content.
    const std::string& GetValue() const { return m_value; }
    void SetValue(const std::string& value) { m_value = value; }

    // For an attribute, the element that holds it.
    cXmlNode* GetParent() const { return m_parent; }
    cXmlNode* GetNext() const { return m_next; }
    cXmlNode* GetPrev() const { return m_prev; }
    cXmlNode* GetFirstChild() const { return m_firstChild; }
    cXmlNode* GetFirstAttribute() const { return m_firstAttribute; }

    // Appends an attribute with an empty value; the caller sets the value.
    cXmlNode* AddAttribute(const std::string& name);
    // Takes the node (and ownership of it) from its old parent and appends it to the children.
    void AddChild(cXmlNode* node);
    // Parts separated by '\': each part but the last reuses the first child of that name, creating it when
    // missing; the last part always appends a new child, which is returned.
    cXmlNode* AddChildByPath(const std::string& path);
    // Follows the first child of each part's name; an empty path gives the first child. Null when missing.
    cXmlNode* FindChild(const std::string& path) const;
    cXmlNode* FindAttribute(const std::string& name) const;
    // Exchanges name, value, children and attributes; the links of the two nodes themselves stay.
    void Swap(cXmlNode& other);
    // Deletes every child and attribute; the name and value stay.
    void Clear();

private:
    void Append(cXmlNode* node, bool attribute);
    cXmlNode* FindChildNamed(const std::string& name) const;
    // Takes this node out of its parent's child or attribute list.
    void Unlink();
    void AdoptLists();

    std::string m_name;
    std::string m_value;
    cXmlNode* m_parent = nullptr;
    cXmlNode* m_next = nullptr;
    cXmlNode* m_prev = nullptr;
    cXmlNode* m_firstChild = nullptr;
    cXmlNode* m_firstAttribute = nullptr;
    // The list ends, so that appending stays cheap for elements with many children.
    cXmlNode* m_lastChild = nullptr;
    cXmlNode* m_lastAttribute = nullptr;
    bool m_isAttribute = false;
};
