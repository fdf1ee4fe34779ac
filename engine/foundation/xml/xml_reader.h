#pragma once
// The tokenizer and parser of the XML subset that the description files use and the writer produces:
// elements, double-quoted attributes, text directly after an opening tag, comments, the declaration and a
// leading UTF-8 signature. Reads byte by byte; the end of the input ends every step, so no input can hang it.

#include "engine/foundation/xml/xml_node.h"

#include <cstddef>
#include <memory>
#include <string>

class cXmlReader
{
public:
    cXmlReader(const char* data, std::size_t size);

    // The top element, or null on a syntax error (GetError tells which). Running out of input is not an
    // error: what was read so far is returned, also with elements still open.
    std::unique_ptr<cXmlNode> Parse();
    const std::string& GetError() const { return m_error; }
    // After a parse that returned a node: whether the input ran out before the document was complete (no
    // element at all, an element still open, or the end inside a tag, comment or declaration), and the
    // innermost element then still open ("" when none was).
    bool WasCut() const { return m_cut; }
    const std::string& GetOpenElement() const { return m_openElement; }

private:
    bool ReadChar();
    // False when the input ends with the token, which is then never used.
    bool NextToken();
    // Skips tokens up to and including ">"; false when the input ends first.
    bool SkipPastClose();
    // Skips the rest of a comment whose opening token is current, through "-->"; false when the input ends.
    bool SkipComment();
    std::string ReadQuoted();
    std::string ReadText();
    std::unique_ptr<cXmlNode> Fail(const char* format, const std::string& argument);
    // Ends a parse at the end of the input; midConstruct when it came inside a tag, comment or declaration.
    std::unique_ptr<cXmlNode> EndOfInput(std::unique_ptr<cXmlNode> top, const cXmlNode* open, bool midConstruct);

    const char* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
    std::string m_token;
    char m_char = 0;
    // Whether m_char holds a byte not yet used; false once the input is exhausted.
    bool m_haveChar = false;
    std::string m_error;
    bool m_cut = false;
    std::string m_openElement;
};

// Entities as the writer produces them, each decoded once in a single pass: "&amp;amp;" gives "&amp;".
std::string XmlDecodeText(const std::string& text);      // "&amp;", "&quot;"
std::string XmlDecodeAttribute(const std::string& text); // also "&#xA;" removed and "&#xD;" to a line feed
