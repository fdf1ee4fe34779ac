/*
 * Turns a byte buffer into a tree of cXmlNode with one byte of lookahead. Parse runs a four-state
 * machine: NextToken hands it words and single delimiters, while ReadQuoted and ReadText take the
 * raw bytes of values from the same position. They share m_char and m_haveChar, so each step must
 * leave m_char on the first byte it has not used. A syntax error ends in Fail and drops the tree;
 * the end of the input ends in EndOfInput, which keeps it. Entities are decoded on whole values
 * after they are read.
 */
#include "engine/foundation/xml/xml_reader.h"

#include "engine/foundation/text/text.h"

#include <cstdio>
#include <cstring>
#include <utility>

namespace {
bool IsWhiteSpace(char c)
{
    // A zero byte counts as white space, so zero padding between tokens is skipped.
    return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Line feed and carriage return are not delimiters: written right after a name they join its token.
bool IsDelimiter(char c)
{
    return c == '<' || c == '>' || c == '=' || c == '/' || c == '"' || c == ' ' || c == '\t';
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

struct sEntity
{
    const char* text;
    const char* replacement;
};

template <std::size_t N>
std::string Decode(const std::string& text, const sEntity (&entities)[N])
{
    // An '&' that starts no listed entity is copied as it is, and an entity cut short by the end
    // of the text does not match.
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        bool replaced = false;
        if (text[i] == '&') {
            for (const sEntity& entity : entities) {
                const std::size_t length = std::strlen(entity.text);
                if (text.compare(i, length, entity.text) == 0) {
                    result += entity.replacement;
                    i += length;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            result += text[i++];
        }
    }
    return result;
}

const sEntity kTextEntities[] = {{"&amp;", "&"}, {"&quot;", "\""}};
// XmlEscape writes a line feed as the pair "&#xD;&#xA;"; dropping one half and mapping the other
// turns the pair back into a single line feed.
const sEntity kAttributeEntities[] = {{"&amp;", "&"}, {"&quot;", "\""}, {"&#xA;", ""}, {"&#xD;", "\n"}};

// Names what the next token may be: "<", what follows it, the name after "</", or, inside a start
// tag, an attribute name, "/" or ">".
enum class eState
{
    TagExpected,
    AfterOpen,
    ClosingTag,
    InTag,
};
} // namespace

std::string XmlDecodeText(const std::string& text)
{
    return Decode(text, kTextEntities);
}

std::string XmlDecodeAttribute(const std::string& text)
{
    return Decode(text, kAttributeEntities);
}

cXmlReader::cXmlReader(const char* data, std::size_t size) : m_data(data), m_size(data != nullptr ? size : 0)
{
    m_token.reserve(1000);
    // Loads the first byte, as NextToken looks at m_char before it reads. The buffer is not
    // copied, so it must outlive the parse.
    ReadChar();
}

bool cXmlReader::ReadChar()
{
    if (m_position >= m_size) {
        m_haveChar = false;
        return false;
    }
    m_char = m_data[m_position++];
    m_haveChar = true;
    return true;
}

bool cXmlReader::NextToken()
{
    m_token.clear();
    while (m_haveChar && IsWhiteSpace(m_char)) {
        ReadChar();
    }
    if (!m_haveChar) {
        return false;
    }
    m_token += m_char;
    if (IsDelimiter(m_char)) {
        ReadChar();
    } else {
        // The delimiter that ends a word stays in m_char and becomes the next token: a="1" gives
        // a, then =.
        while (ReadChar() && !IsDelimiter(m_char)) {
            m_token += m_char;
        }
    }
    return m_haveChar;
}

bool cXmlReader::SkipPastClose()
{
    while (NextToken()) {
        if (m_token == ">") {
            return true;
        }
    }
    return false;
}

bool cXmlReader::SkipComment()
{
    // The opening token already holds the comment's first bytes, up to a delimiter; count its closing dashes.
    int dashes = 0;
    // The limit of 3 keeps the dashes of "!--" itself out of the count: "!----" has two closing
    // dashes, so "<!---->" is complete, while "<!-->" is not.
    for (std::size_t i = m_token.size(); i > 3 && dashes < 2 && m_token[i - 1] == '-'; --i) {
        ++dashes;
    }
    while (m_haveChar) {
        const char c = m_char;
        ReadChar();
        if (c == '>' && dashes >= 2) {
            return true;
        }
        dashes = c == '-' ? dashes + 1 : 0;
    }
    return false;
}

std::string cXmlReader::ReadQuoted()
{
    std::string value;
    while (m_haveChar && m_char != '"') {
        ReadChar();
    }
    if (!m_haveChar) {
        return value;
    }
    // Reads bytes, not tokens, so '<', '>' and spaces inside the quotes belong to the value.
    while (ReadChar() && m_char != '"') {
        value += m_char;
    }
    if (m_haveChar) {
        ReadChar(); // the closing quote
    }
    return value;
}

std::string cXmlReader::ReadText()
{
    std::string text;
    while (m_haveChar && IsWhiteSpace(m_char)) {
        ReadChar();
    }
    // Stops on '<' without using it, so the next token is the "<" that TagExpected needs.
    while (m_haveChar && m_char != '<') {
        text += m_char;
        ReadChar();
    }
    std::string trimmed = text;
    TrimString(trimmed);
    return trimmed;
}

std::unique_ptr<cXmlNode> cXmlReader::Fail(const char* format, const std::string& argument)
{
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), format, argument.c_str());
    m_error = buffer;
    while (!m_error.empty() && m_error.back() == '\n') {
        m_error.pop_back();
    }
    return nullptr;
}

std::unique_ptr<cXmlNode> cXmlReader::EndOfInput(std::unique_ptr<cXmlNode> top, const cXmlNode* open, bool midConstruct)
{
    m_cut = midConstruct || open != nullptr || top->GetName().empty();
    m_openElement = open != nullptr ? open->GetName() : std::string();
    return top;
}

std::unique_ptr<cXmlNode> cXmlReader::Parse()
{
    m_error.clear();
    m_cut = false;
    m_openElement.clear();
    auto top = std::make_unique<cXmlNode>();
    // The innermost open element; null before the first element and again once the top one has
    // closed.
    cXmlNode* current = nullptr;
    eState state = eState::TagExpected;
    while (NextToken()) {
        switch (state) {
        case eState::TagExpected:
            if (m_token == "<") {
                state = eState::AfterOpen;
            } else if (!StartsWith(m_token, "\xEF\xBB\xBF")) {
                return Fail("XmlError::Open tag waiting, but found :%s\n", m_token);
            }
            break;
        case eState::AfterOpen:
            if (StartsWith(m_token, "!--")) {
                if (!SkipComment()) {
                    return EndOfInput(std::move(top), current, true);
                }
                state = eState::TagExpected;
            } else if (m_token == "/") {
                state = eState::ClosingTag;
            } else if (m_token == "?xml") {
                // A token that ends the input is never used, so a last ">" still closes the declaration.
                if (!SkipPastClose()) {
                    return EndOfInput(std::move(top), current, m_token != ">");
                }
                state = eState::TagExpected;
            } else {
                // After the top element has closed, a further top-level element continues the same node.
                if (current == nullptr) {
                    top->SetName(m_token);
                    current = top.get();
                } else {
                    cXmlNode* child = new cXmlNode(m_token);
                    current->AddChild(child);
                    current = child;
                }
                state = eState::InTag;
            }
            break;
        case eState::ClosingTag:
            if (current == nullptr) {
                return Fail("Xml::Closing tag %s without an open element\n", m_token);
            }
            if (m_token != current->GetName()) {
                return Fail("Xml::Looking for name %s but found\n", current->GetName());
            }
            // Steps up before looking for ">", so that "<a></a>" ending the input right there
            // counts "a" as closed.
            current = current->GetParent();
            if (!SkipPastClose()) {
                return EndOfInput(std::move(top), current, m_token != ">");
            }
            state = eState::TagExpected;
            break;
        case eState::InTag:
            if (m_token == "/") {
                if (!NextToken()) {
                    // "/>" as the last bytes closes the element (the writer ends files this way).
                    const bool closed = m_token == ">";
                    return EndOfInput(std::move(top), closed ? current->GetParent() : current, !closed);
                }
                if (m_token != ">") {
                    return Fail("Xml::Missed close branch in node %s\n", current->GetName());
                }
                current = current->GetParent();
                state = eState::TagExpected;
            } else if (m_token == ">") {
                // Text is taken only here, so in "<a>x<b/>y</a>" the "x" becomes the value and the
                // "y" is a syntax error in TagExpected.
                current->SetValue(XmlDecodeText(ReadText()));
                state = eState::TagExpected;
            } else {
                // Added before its value is known, so input that ends here leaves it in the tree
                // with an empty value. A repeated name adds a second attribute.
                cXmlNode* attribute = current->AddAttribute(m_token);
                if (!NextToken()) {
                    return EndOfInput(std::move(top), current, true);
                }
                if (m_token != "=") {
                    return Fail("Xml::Expected '=' but found %s\n", m_token);
                }
                attribute->SetValue(XmlDecodeAttribute(ReadQuoted()));
            }
            break;
        }
    }
    // Reaching the end between tags leaves m_token empty, as in "<a/>" plus a line feed; a token
    // still held here ended the input unused.
    return EndOfInput(std::move(top), current, state != eState::TagExpected || !m_token.empty());
}
