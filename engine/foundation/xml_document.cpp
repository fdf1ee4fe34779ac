/*
 * Loads an XML tree from memory or a file and writes it back as indented text. Load gathers the
 * file's bytes and hands them to LoadFromBytes, which runs cXmlReader and moves the result into
 * m_root; Save writes what SaveToString builds from the declaration and WriteNode. A failed load
 * leaves its reason in m_error and returns false. XmlEscape is applied to values, not to names, on
 * the way out.
 */
#include "engine/foundation/xml_document.h"

#include "engine/foundation/log.h"
#include "engine/foundation/xml_reader.h"
#include "engine/platform/fs.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Writes the start tag; true when the element has content and so needs a closing tag.
bool WriteStartTag(std::string& out, const cXmlNode& node, const std::string& indent)
{
    out += indent;
    out += '<';
    out += node.GetName();
    for (const cXmlNode* attribute = node.GetFirstAttribute(); attribute != nullptr; attribute = attribute->GetNext()) {
        out += ' ';
        out += attribute->GetName();
        out += "=\"";
        out += XmlEscape(attribute->GetValue());
        out += '"';
    }
    // An element with text but no children still needs its closing tag, so both must be missing
    // for the short form.
    if (node.GetFirstChild() == nullptr && node.GetValue().empty()) {
        out += "/>";
        return false;
    }
    out += '>';
    out += XmlEscape(node.GetValue());
    return true;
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
        // A line feed becomes a pair and a carriage return is dropped, so "a\r\nb" and "a\nb" both
        // give "a&#xD;&#xA;b".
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

bool cXmlDocument::LoadFromBytes(const char* data, std::size_t size)
{
    // Clearing first means that a failed parse leaves no child or attribute of the earlier
    // document.
    m_root.Clear();
    m_error.clear();
    cXmlReader reader(data, size);
    std::unique_ptr<cXmlNode> top = reader.Parse();
    if (!top) {
        m_error = reader.GetError();
        return false;
    }
    // m_root keeps its address and takes over the contents; what it held goes away with top.
    m_root.Swap(*top);
    return true;
}

void cXmlDocument::WriteNode(std::string& out, const cXmlNode& node, const std::string& indent)
{
    // An explicit stack instead of recursion, so a deeply nested tree cannot exhaust the stack.
    struct sFrame
    {
        const cXmlNode* node;
        const cXmlNode* nextChild;
        std::string indent;
    };
    std::vector<sFrame> open;
    if (WriteStartTag(out, node, indent)) {
        open.push_back({&node, node.GetFirstChild(), indent});
    }
    while (!open.empty()) {
        sFrame& frame = open.back();
        if (frame.nextChild != nullptr) {
            const cXmlNode* child = frame.nextChild;
            // Advanced before the push below, which may move the frames and leave the reference
            // dangling; the continue keeps it from being used after that.
            frame.nextChild = child->GetNext();
            std::string childIndent = frame.indent + '\t';
            out += '\n';
            if (WriteStartTag(out, *child, childIndent)) {
                open.push_back({child, child->GetFirstChild(), std::move(childIndent)});
            }
            continue;
        }
        // Only children put the closing tag on its own line: text alone gives "<a>x</a>", while a
        // child b gives "<a>", then a tab and "<b/>", then "</a>".
        if (frame.node->GetFirstChild() != nullptr) {
            out += '\n';
            out += frame.indent;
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
    // No line feed follows the last tag, so the text ends in ">".
    return out;
}

bool cXmlDocument::Load(const std::string& path)
{
    platform::fs::File file;
    if (!file.Open(path, platform::fs::eOpenMode::OpenExisting, false)) {
        m_root.Clear();
        m_error = "cannot open: " + file.LastError();
        LOG_WARNING("XML file %s %s", path.c_str(), m_error.c_str());
        return false;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        // A negative count is an error and zero is the end of the file; a short read just adds
        // fewer bytes.
        const std::int64_t count = file.Read(buffer, sizeof(buffer));
        if (count < 0) {
            m_root.Clear();
            m_error = "cannot read: " + file.LastError();
            LOG_WARNING("XML file %s %s", path.c_str(), m_error.c_str());
            return false;
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    if (!LoadFromBytes(bytes.data(), bytes.size())) {
        LOG_WARNING("XML file %s is not valid: %s", path.c_str(), m_error.c_str());
        return false;
    }
    return true;
}

bool cXmlDocument::Save(const std::string& path) const
{
    platform::fs::File file;
    if (!file.Open(path, platform::fs::eOpenMode::CreateAlways, true)) {
        LOG_WARNING("XML file %s cannot be written: %s", path.c_str(), file.LastError().c_str());
        return false;
    }
    const std::string text = SaveToString();
    // A short write counts as a failure too.
    if (file.Write(text.data(), static_cast<std::int64_t>(text.size())) != static_cast<std::int64_t>(text.size())) {
        LOG_WARNING("XML file %s cannot be written: %s", path.c_str(), file.LastError().c_str());
        return false;
    }
    return true;
}
