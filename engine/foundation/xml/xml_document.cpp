/*
 * Loads an XML document from bytes, a stream or a file into a node tree and writes it back as
 * text. Input that can be read ends up in LoadFromBytes, which parses it with cXmlReader and swaps
 * the result into m_root. Both Save forms begin with SaveToString, which runs WriteNode over the
 * root. A failed load leaves the root without content and the reason in m_error; a parsed but
 * incomplete one is described in m_cutAt.
 */
#include "engine/foundation/xml/xml_document.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/xml/xml_reader.h"
#include "engine/platform/fs.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Writes the start tag; true when the element has content and so needs a closing tag.
bool WriteStartTag(std::string& out, const cXmlNode& node)
{
    out += '<';
    out += node.GetName();
    for (const cXmlNode* attribute = node.GetFirstAttribute(); attribute != nullptr; attribute = attribute->GetNext()) {
        out += ' ';
        out += attribute->GetName();
        out += "=\"";
        out += XmlEscape(attribute->GetValue());
        out += '"';
    }
    // Attributes do not count as content: an element with neither children nor text is closed at
    // once, as in <a x="1"/>, and the caller must not write a closing tag for it.
    if (node.GetFirstChild() == nullptr && node.GetValue().empty()) {
        out += "/>";
        return false;
    }
    out += '>';
    // The element's own text comes directly after the start tag, ahead of any children.
    out += XmlEscape(node.GetValue());
    return true;
}

// Where an input that ran out ended: its last line and length, and what was still open there.
std::string DescribeEnd(const char* data, std::size_t size, const std::string& openElement, bool anyElement)
{
    const auto lines = std::count(data, data + size, '\n');
    std::string where = "line " + std::to_string(lines + 1) + " (byte " + std::to_string(size) + "), ";
    if (!openElement.empty()) {
        return where + "inside <" + openElement + ">";
    }
    return where + (anyElement ? "after the top element" : "before any element");
}
} // namespace

std::string XmlEscape(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            result += "&amp;";
            break;
        // A line feed is written as a carriage return and line feed pair, while raw carriage
        // returns are dropped below. Both "\n" and "\r\n" therefore give one pair.
        case '\n':
            result += "&#xD;&#xA;";
            break;
        case '\r':
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
            break;
        }
    }
    return result;
}

cXmlDocument::cXmlDocument() : m_root("default") {}

cXmlDocument::cXmlDocument(const std::string& rootName) : m_root(rootName) {}

cXmlDocument::~cXmlDocument() = default;

// The old content and messages go first, so a failed parse cannot leave data from an earlier load
// behind.
bool cXmlDocument::LoadFromBytes(const char* data, std::size_t size)
{
    m_root.Clear();
    m_error.clear();
    m_cutAt.clear();
    cXmlReader reader(data, size);
    std::unique_ptr<cXmlNode> top = reader.Parse();
    if (!top) {
        m_error = reader.GetError();
        return false;
    }
    if (reader.WasCut()) {
        // Has to run before the swap, which replaces the name of top with that of the old root.
        // Null data counts as zero bytes, so DescribeEnd does not read through it.
        m_cutAt = DescribeEnd(data, data != nullptr ? size : 0, reader.GetOpenElement(), !top->GetName().empty());
    }
    // Exchanges contents only, so the root object stays where it is and a reference from GetRoot
    // remains valid. The former name leaves with top.
    m_root.Swap(*top);
    return true;
}

void cXmlDocument::WarnIfCut(const std::string& fileName) const
{
    if (!m_cutAt.empty()) {
        LOG_WARNING("XML file %s is cut short: it ends at %s; what it holds up to there is used", fileName.c_str(),
                    m_cutAt.c_str());
    }
}

void cXmlDocument::WriteNode(std::string& out, const cXmlNode& node, const std::string& indent)
{
    // An explicit stack instead of recursion, so a deeply nested tree cannot exhaust the stack. Each line's
    // indent is written from its depth, capped, so the text grows linearly with the tree.
    struct sFrame
    {
        const cXmlNode* node;
        // The child to write next; null once all children are done and the closing tag is due.
        const cXmlNode* nextChild;
    };
    auto writeIndent = [&out, &indent](std::size_t depth) {
        out += indent;
        out.append(std::min(depth, kMaxIndentDepth), '\t');
    };
    // Holds the elements whose start tag is written and whose closing tag is not. Its size is
    // therefore the depth of the next child, and its size minus one the depth of the element on
    // top.
    std::vector<sFrame> open;
    writeIndent(0);
    if (WriteStartTag(out, node)) {
        open.push_back({&node, node.GetFirstChild()});
    }
    while (!open.empty()) {
        sFrame& frame = open.back();
        if (frame.nextChild != nullptr) {
            const cXmlNode* child = frame.nextChild;
            // Advanced before the push below, which may reallocate the vector and leave frame
            // dangling.
            frame.nextChild = child->GetNext();
            out += '\n';
            writeIndent(open.size());
            if (WriteStartTag(out, *child)) {
                open.push_back({child, child->GetFirstChild()});
            }
            continue;
        }
        // Only an element with children gets its closing tag on a line of its own. Text alone
        // gives "<a>x</a>", while a child b gives "<a>", then a tab and "<b/>", then "</a>".
        if (frame.node->GetFirstChild() != nullptr) {
            out += '\n';
            writeIndent(open.size() - 1);
        }
        out += "</";
        out += frame.node->GetName();
        out += '>';
        open.pop_back();
    }
}

std::string cXmlDocument::SaveToString() const
{
    std::string out = kDeclaration;
    WriteNode(out, m_root, std::string());
    return out;
}

bool cXmlDocument::Load(cStream& stream)
{
    std::vector<std::uint8_t> bytes;
    // Rewound first, so the stream's current position does not affect the result.
    stream.Seek(0, cStream::kSeekBegin);
    if (!stream.ReadAll(bytes)) {
        // LoadFromBytes is not reached on this path, so the old state is reset here.
        m_root.Clear();
        m_cutAt.clear();
        m_error = "cannot read the whole stream";
        return false;
    }
    return LoadFromBytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool cXmlDocument::Load(const std::string& path)
{
    cFileStream file(path, FILE_MODE_OPEN_EXISTING, FILE_ACCESS_READ, FILE_ACCESS_READ);
    if (!file.IsOpen()) {
        m_root.Clear();
        m_error = "cannot open";
        LOG_WARNING("XML file %s %s", path.c_str(), m_error.c_str());
        return false;
    }
    // Picks the stream overload, which sets m_error on failure; the path is known only here, so
    // the logging is done here.
    if (!Load(file)) {
        LOG_WARNING("XML file %s is not valid: %s", path.c_str(), m_error.c_str());
        return false;
    }
    WarnIfCut(path);
    return true;
}

bool cXmlDocument::Save(cStream& stream) const
{
    const std::string text = SaveToString();
    // Cut before writing, so a shorter document leaves no tail of the old content.
    stream.SetSize(0);
    stream.Seek(0, cStream::kSeekBegin);
    return stream.Write(text.data(), text.size()) == text.size();
}

bool cXmlDocument::Save(const std::string& path) const
{
    // Written beside the target and renamed over it, so a failed write never leaves half a file.
    const std::string text = SaveToString();
    if (!platform::fs::WriteFileAtomic(path, text.data(), text.size())) {
        LOG_WARNING("XML file %s cannot be written", path.c_str());
        return false;
    }
    return true;
}
