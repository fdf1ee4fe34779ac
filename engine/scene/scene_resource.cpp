/*
 * Builds trees of sSceneNode from XML elements or from a compiled binary stream, and writes them
 * back in the binary form. Load and ReadDescription both finish a new tree before they replace the
 * held one, then index every node under its slash-joined path for FindNode. The index holds plain
 * pointers into the tree, so the two are always replaced or dropped together. ReadNode and
 * WriteSceneNode describe the same layout field by field, and a change to one needs the same
 * change in the other.
 */
#include "engine/scene/scene_resource.h"

#include "engine/foundation/core/log.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/xml/xml_node.h"
#include "engine/scene/object_manager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The smallest encoded sizes, so that a count is never trusted beyond the bytes left.
constexpr std::size_t kMinNodeSize = 4 * 4 + 48 + 2 + 4 * 4 + 4 + 16;
constexpr std::size_t kMinSpeedSize = 4 + 4;
constexpr std::size_t kMinPropertySize = 4 + 4;
// This makes 21 bytes: one for the loop flag, twelve for three floats and four for each of two
// empty strings. With 100 bytes left, no more than 4 clips can fit.
constexpr std::size_t kMinClipSize = 1 + 3 * 4 + 4 + 4;

bool ReadMatrix(cStream& stream, cMatrix& matrix)
{
    float values[16];
    // The stream holds only a 4x3 part, so the current values are copied in first and the elements
    // it does not carry keep them. The matrix itself is written only after a successful read.
    std::copy(&matrix.m[0][0], &matrix.m[0][0] + 16, values);
    if (!ReadMatrix4x3(stream, values)) {
        return false;
    }
    std::copy(values, values + 16, &matrix.m[0][0]);
    return true;
}

bool WriteMatrix(cStream& stream, const cMatrix& matrix)
{
    float values[16];
    std::copy(&matrix.m[0][0], &matrix.m[0][0] + 16, values);
    return WriteMatrix4x3(stream, values);
}

// A clip whose length is not finite would make its object's matrix NaN; it is left out with a log line.
bool IsPlayableClip(const sSceneClip& clip)
{
    if (std::isfinite(clip.length)) {
        return true;
    }
    LOG_ERROR("scene clip[%s] has a length that is not a finite number; the clip is refused\n", clip.name.c_str());
    return false;
}

bool ReadBool(cStream& stream, bool& value)
{
    std::uint8_t byte = 0;
    if (!stream.ReadU8(byte)) {
        return false;
    }
    value = byte != 0;
    return true;
}

// Reads one node depth first: its own strings, matrix and flags, then the whole subtree of each
// child, and only then its speeds, properties, clips, shader requirement and colour. Any failure
// below ends the whole read, as the position in the stream is lost.
bool ReadNode(cStream& stream, sSceneNode& node, int depth)
{
    // The root has depth 0, so depths 0 to 64 are accepted and 65 is refused. Unlike the XML
    // reader, which skips just the element that is too deep, this refuses the whole scene.
    if (depth > kMaxSceneDepth) {
        LOG_ERROR("scene node nested deeper than %i levels refused\n", kMaxSceneDepth);
        return false;
    }
    std::string keyword;
    if (!ReadString(stream, node.name) || !ReadString(stream, keyword) || !ReadString(stream, node.model) ||
        !ReadString(stream, node.motion) || !ReadMatrix(stream, node.localMatrix) || !ReadBool(stream, node.visible) ||
        !ReadBool(stream, node.enable)) {
        return false;
    }
    // An unknown keyword gets no fallback to "object" here, as it does in ReadObjectElement.
    node.typeIndex = GetTypeIndex(keyword);
    std::uint32_t count = 0;
    if (!stream.ReadCount(count, kMinNodeSize)) {
        return false;
    }
    node.children.resize(count);
    for (sSceneNode& child : node.children) {
        if (!ReadNode(stream, child, depth + 1)) {
            return false;
        }
    }
    if (!stream.ReadCount(count, kMinSpeedSize)) {
        return false;
    }
    node.speeds.resize(count);
    for (sSceneSpeed& speed : node.speeds) {
        if (!ReadString(stream, speed.name) || !stream.ReadF32(speed.speed)) {
            return false;
        }
    }
    if (!stream.ReadCount(count, kMinPropertySize)) {
        return false;
    }
    node.properties.resize(count);
    for (sSceneProperty& property : node.properties) {
        if (!ReadString(stream, property.name) || !ReadString(stream, property.value)) {
            return false;
        }
    }
    if (!stream.ReadCount(count, kMinClipSize)) {
        return false;
    }
    // Filled one by one, not resized like the lists above, because a refused clip leaves no entry.
    // Each clip is read to its end before it is judged, so the next one starts at the right byte.
    node.clips.clear();
    node.clips.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        sSceneClip clip;
        if (!ReadBool(stream, clip.loop) || !stream.ReadF32(clip.first) || !stream.ReadF32(clip.last) ||
            !stream.ReadF32(clip.length) || !ReadString(stream, clip.target) || !ReadString(stream, clip.name)) {
            return false;
        }
        if (IsPlayableClip(clip)) {
            node.clips.push_back(std::move(clip));
        }
    }
    std::uint32_t shader = 0;
    // The colour is stored with alpha first, then red, green and blue.
    if (!stream.ReadU32(shader) || !stream.ReadF32(node.color.a) || !stream.ReadF32(node.color.r) ||
        !stream.ReadF32(node.color.g) || !stream.ReadF32(node.color.b)) {
        return false;
    }
    node.shaderRequirement = static_cast<int>(shader);
    return true;
}

// The match is exact and case-sensitive: "True" or "yes" count as false.
bool IsTrue(const std::string& text)
{
    return text == "1" || text == "true";
}

// A missing attribute and an empty one look the same to the caller; where the difference matters,
// as for an animation's speed, FindAttribute is asked directly.
std::string Attribute(const cXmlNode* element, const char* name)
{
    const cXmlNode* attribute = element->FindAttribute(name);
    return attribute != nullptr ? attribute->GetValue() : std::string();
}

void ReadClipElement(const cXmlNode* element, sSceneNode& node)
{
    sSceneClip clip;
    clip.loop = IsTrue(Attribute(element, "loop"));
    clip.first = StringToFloat(Attribute(element, "first"));
    clip.last = StringToFloat(Attribute(element, "last"));
    clip.length = StringToFloat(Attribute(element, "length"));
    clip.name = Attribute(element, "name");
    clip.target = Attribute(element, "target");
    if (IsPlayableClip(clip)) {
        node.clips.push_back(std::move(clip));
    }
}

// Fills the node from one element. Attributes with a field of their own go there, and every other
// attribute is kept as a property in document order, so a misspelt name ends up among the
// properties without a message.
void ReadObjectElement(const cXmlNode* element, sSceneNode& node, int depth)
{
    node.typeIndex = GetTypeIndex(element->GetName());
    if (node.typeIndex < 0) {
        // An unknown tag becomes a plain object, and the tag's own text is not kept.
        node.typeIndex = GetTypeIndex("object");
    }
    for (const cXmlNode* a = element->GetFirstAttribute(); a != nullptr; a = a->GetNext()) {
        const std::string& name = a->GetName();
        const std::string& value = a->GetValue();
        if (name == "name") {
            node.name = value;
        } else if (name == "shader_req") {
            node.shaderRequirement = value == "must_be" ? 1 : value == "must_not_be" ? 2 : 0;
        } else if (name == "local") {
            ParseMatrix(value, node.localMatrix);
        } else if (name == "model") {
            node.model = value;
        } else if (name == "motion") {
            node.motion = value;
            // Only the motion name is lowered; the model name keeps its case. The characters pass
            // as unsigned because tolower is undefined for negative values.
            std::transform(node.motion.begin(), node.motion.end(), node.motion.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        } else if (name == "enable") {
            node.enable = IsTrue(value);
        } else if (name == "visible") {
            node.visible = IsTrue(value);
        } else if (name == "color") {
            float argb[4] = {1.0F, 1.0F, 1.0F, 1.0F};
            ScanFloats(value, argb, 4);
            // The text gives alpha first, while sColor takes it last. The values 0.5, 1, 0, 0
            // become red 1, green 0, blue 0 and alpha 0.5.
            node.color = {argb[1], argb[2], argb[3], argb[0]};
        } else {
            node.properties.push_back({name, value});
        }
    }
    for (const cXmlNode* child = element->GetFirstChild(); child != nullptr; child = child->GetNext()) {
        // These two tags describe the node itself and are read at any depth; every other tag is a
        // child object and falls under the depth limit.
        if (child->GetName() == "add_motion") {
            ReadClipElement(child, node);
        } else if (child->GetName() == "animation") {
            const cXmlNode* speed = child->FindAttribute("speed");
            node.speeds.push_back(
                {Attribute(child, "name"), speed != nullptr ? StringToFloat(speed->GetValue()) : 1.0F});
        } else if (depth >= kMaxSceneDepth) {
            LOG_ERROR("scene element %s nested deeper than %i levels; skipped\n", child->GetName().c_str(),
                      kMaxSceneDepth);
        } else {
            node.children.emplace_back();
            // The reference to the new child stays valid during the recursion, which grows only
            // the child's own lists and not this one.
            ReadObjectElement(child, node.children.back(), depth + 1);
        }
    }
}

} // namespace

bool ReadSceneNode(cStream& stream, sSceneNode& node)
{
    sSceneNode read;
    if (!ReadNode(stream, read, 0)) {
        return false;
    }
    node = std::move(read);
    return true;
}

bool WriteSceneNode(cStream& stream, const sSceneNode& node)
{
    // After the first failed write, ok stays false and the short-circuit skips all later writes.
    // What was already written remains in the stream.
    bool ok = WriteString(stream, node.name) && WriteString(stream, GetTypeKeyword(node.typeIndex)) &&
              WriteString(stream, node.model) && WriteString(stream, node.motion) &&
              WriteMatrix(stream, node.localMatrix) && stream.WriteU8(node.visible ? 1 : 0) &&
              stream.WriteU8(node.enable ? 1 : 0) && stream.WriteU32(static_cast<std::uint32_t>(node.children.size()));
    for (const sSceneNode& child : node.children) {
        ok = ok && WriteSceneNode(stream, child);
    }
    ok = ok && stream.WriteU32(static_cast<std::uint32_t>(node.speeds.size()));
    for (const sSceneSpeed& speed : node.speeds) {
        ok = ok && WriteString(stream, speed.name) && stream.WriteF32(speed.speed);
    }
    ok = ok && stream.WriteU32(static_cast<std::uint32_t>(node.properties.size()));
    for (const sSceneProperty& property : node.properties) {
        ok = ok && WriteString(stream, property.name) && WriteString(stream, property.value);
    }
    ok = ok && stream.WriteU32(static_cast<std::uint32_t>(node.clips.size()));
    for (const sSceneClip& clip : node.clips) {
        ok = ok && stream.WriteU8(clip.loop ? 1 : 0) && stream.WriteF32(clip.first) && stream.WriteF32(clip.last) &&
             stream.WriteF32(clip.length) && WriteString(stream, clip.target) && WriteString(stream, clip.name);
    }
    return ok && stream.WriteU32(static_cast<std::uint32_t>(node.shaderRequirement)) && stream.WriteF32(node.color.a) &&
           stream.WriteF32(node.color.r) && stream.WriteF32(node.color.g) && stream.WriteF32(node.color.b);
}

void ReadSceneElement(const cXmlNode* element, sSceneNode& node)
{
    ReadObjectElement(element, node, 0);
}

cSceneResource::cSceneResource(const std::string& name, const cResourceSource& source) : cResource(name, source) {}

cSceneResource::~cSceneResource() = default;

bool cSceneResource::Load()
{
    cMemoryStream stream;
    if (!GetSource().ReadAll(stream)) {
        // With no data to read, loading still succeeds if a tree is already held, such as one
        // built by ReadDescription.
        return m_root != nullptr;
    }
    auto root = std::make_unique<sSceneNode>();
    if (!ReadSceneNode(stream, *root)) {
        LOG_ERROR("scene[%s] damaged data refused\n", GetName().c_str());
        // The previous tree and its index are still in place here, as nothing has been replaced
        // yet.
        return false;
    }
    // Cleared before the old tree is freed by the next line, since its entries point into that
    // tree.
    m_paths.clear();
    m_root = std::move(root);
    BuildPathIndex(*m_root, std::string());
    return true;
}

bool cSceneResource::Unload()
{
    // A tree is dropped only if the source has a stream or a path to load it from again. One built
    // from a description alone is kept, and the call still reports success.
    if (GetSource().HasStream() || !GetSource().GetPath().empty()) {
        m_paths.clear();
        m_root.reset();
    }
    return true;
}

void cSceneResource::Register()
{
    RegisterTyped(this);
}

void cSceneResource::Unregister()
{
    UnregisterTyped(this);
}

bool cSceneResource::WriteData(cStream& out)
{
    if (m_root != nullptr) {
        return WriteSceneNode(out, *m_root);
    }
    return cResource::WriteData(out);
}

void cSceneResource::ReadDescription(cXmlNode* element)
{
    // The root is made up here: a plain object named after the resource, with the element's
    // children below it. In a resource "menu", a child "ok" is therefore found as "menu/ok". A
    // null element leaves the root alone.
    auto root = std::make_unique<sSceneNode>();
    root->name = GetName();
    root->typeIndex = GetTypeIndex("object");
    if (element != nullptr) {
        for (const cXmlNode* child = element->GetFirstChild(); child != nullptr; child = child->GetNext()) {
            root->children.emplace_back();
            ReadObjectElement(child, root->children.back(), 1);
        }
    }
    m_paths.clear();
    m_root = std::move(root);
    BuildPathIndex(*m_root, std::string());
}

void cSceneResource::BuildPathIndex(const sSceneNode& node, const std::string& prefix)
{
    const std::string path = prefix.empty() ? node.name : prefix + "/" + node.name;
    // emplace keeps the first entry, so of siblings with equal names only the first can be found
    // by path.
    m_paths.emplace(path, &node);
    for (const sSceneNode& child : node.children) {
        BuildPathIndex(child, path);
    }
}

// The path must start with the root's name. The returned pointer is valid until the tree is next
// loaded, described anew or unloaded.
const sSceneNode* cSceneResource::FindNode(const std::string& path) const
{
    auto found = m_paths.find(path);
    if (found == m_paths.end()) {
        ReportMissingObject(path);
        return nullptr;
    }
    return found->second;
}

void cSceneResource::ReportMissingObject(const std::string& path)
{
    LOG_INFO("object[%s] not found\n", path.c_str());
}

bool SceneExists(const std::string& name)
{
    cResourceManager& resources = cResourceManager::Instance();
    // Held while the registry is searched, so that it cannot change under the lookup.
    cLockGuard guard(resources.GetLock());
    return cResourceManager::GetRegistry<cSceneResource>().count(name) != 0;
}

cResource* CreateSceneResource(const std::string& name, const cResourceSource& source)
{
    return new cSceneResource(name, source);
}

void RegisterSceneResource()
{
    cResourceManager::Instance().RegisterType(cSceneResource::kType, &CreateSceneResource);
}
