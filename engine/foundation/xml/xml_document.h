#pragma once
// An XML document: one root element, read with cXmlReader and written in a fixed format (a declaration
// line, one element per line indented by tabs, line feeds, no line feed after the root's closing tag).

#include "engine/foundation/xml/xml_node.h"

class cStream;

#include <cstddef>
#include <string>

class cXmlDocument
{
public:
    // The root is named "default".
    cXmlDocument();
    explicit cXmlDocument(const std::string& rootName);
    virtual ~cXmlDocument();
    cXmlDocument(const cXmlDocument&) = delete;
    cXmlDocument& operator=(const cXmlDocument&) = delete;

    cXmlNode& GetRoot() { return m_root; }
    const cXmlNode& GetRoot() const { return m_root; }

    // Clears the root and parses the bytes. On success the root takes the top element's name, value,
    // attributes and children. On a syntax error the root stays empty (keeping its name), GetError tells
    // why, and the result is false.
    bool LoadFromBytes(const char* data, std::size_t size);
    // The declaration and the root.
    std::string SaveToString() const;

    // The same over a whole stream, read from its beginning.
    bool Load(cStream& stream);
    // The same over a whole file; failures are logged with the path.
    bool Load(const std::string& path);
    // Cuts the stream to zero length, then writes the document; false on a short write.
    bool Save(cStream& stream) const;
    // Replaces the file as a whole; false (and logged) when it cannot be written completely.
    bool Save(const std::string& path) const;

    const std::string& GetError() const { return m_error; }
    // After a load that parsed: empty when the document was complete, else where its input ran out, as
    // "line 3 (byte 57), inside <b>". What was read up to there is in the root all the same.
    const std::string& GetCutAt() const { return m_cutAt; }
    // One warning naming the file when the last load ran out of input before the document was complete.
    void WarnIfCut(const std::string& fileName) const;

    // Lines of elements nested deeper than this are indented as this level; the reader ignores indentation.
    static constexpr std::size_t kMaxIndentDepth = 64;

    // Writes the node and its subtree, each line starting with the indent plus one tab per level (at most
    // kMaxIndentDepth).
    static void WriteNode(std::string& out, const cXmlNode& node, const std::string& indent);

private:
    cXmlNode m_root;
    std::string m_error;
    std::string m_cutAt;
};

// The escaped form of an attribute value or element text: "&", line feed and '"' become entities and
// carriage returns are dropped. "<", ">" and "'" stay as they are.
std::string XmlEscape(const std::string& text);
