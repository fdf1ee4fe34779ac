// Compiles scene descriptions and shows compiled scenes as XML.
//
//   scene_compiler compile <description file> <output folder>
//       writes <output folder>/<scene name>.scene for every scene_resource in the description file; a scene
//       name that would leave the output folder (absolute, or with a ".." part) fails the run, exit code 1
//   scene_compiler dump <compiled scene>
//       prints the compiled scene as a resource element; unregistered types print as "object"

#include "engine/foundation/io/stream.h"
#include "engine/foundation/math/math_helpers.h"
#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource_manager.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/foundation/xml/xml_node.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/scene_resource.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

void SetAttribute(cXmlNode& element, const std::string& name, const std::string& value)
{
    element.AddAttribute(name)->SetValue(value);
}

std::string Floats(std::initializer_list<float> values)
{
    std::string text;
    for (float value : values) {
        if (!text.empty()) {
            text += ' ';
        }
        text += FloatToString(value);
    }
    return text;
}

// The node as an element of its type; the walk is capped as the reader caps nesting.
void NodeToXml(const sSceneNode& node, cXmlNode& element, int depth)
{
    SetAttribute(element, "name", node.name);
    if (node.shaderRequirement == 1 || node.shaderRequirement == 2) {
        SetAttribute(element, "shader_req", node.shaderRequirement == 1 ? "must_be" : "must_not_be");
    }
    if (!(node.localMatrix == cMatrix())) {
        SetAttribute(element, "local", MatrixToString(node.localMatrix));
    }
    if (!node.model.empty()) {
        SetAttribute(element, "model", node.model);
    }
    if (!node.motion.empty()) {
        SetAttribute(element, "motion", node.motion);
    }
    if (!node.enable) {
        SetAttribute(element, "enable", "0");
    }
    if (!node.visible) {
        SetAttribute(element, "visible", "0");
    }
    if (!(node.color == sColor{1.0F, 1.0F, 1.0F, 1.0F})) {
        SetAttribute(element, "color", Floats({node.color.a, node.color.r, node.color.g, node.color.b}));
    }
    for (const sSceneProperty& property : node.properties) {
        SetAttribute(element, property.name, property.value);
    }
    for (const sSceneSpeed& speed : node.speeds) {
        auto* animation = new cXmlNode("animation");
        SetAttribute(*animation, "name", speed.name);
        SetAttribute(*animation, "speed", FloatToString(speed.speed));
        element.AddChild(animation);
    }
    for (const sSceneClip& clip : node.clips) {
        auto* motion = new cXmlNode("add_motion");
        SetAttribute(*motion, "name", clip.name);
        SetAttribute(*motion, "first", FloatToString(clip.first));
        SetAttribute(*motion, "last", FloatToString(clip.last));
        SetAttribute(*motion, "length", FloatToString(clip.length));
        SetAttribute(*motion, "target", clip.target);
        SetAttribute(*motion, "loop", clip.loop ? "1" : "0");
        element.AddChild(motion);
    }
    if (depth >= kMaxSceneDepth) {
        return;
    }
    for (const sSceneNode& child : node.children) {
        std::string keyword = GetTypeKeyword(child.typeIndex);
        auto* childElement = new cXmlNode(keyword.empty() ? "object" : keyword);
        element.AddChild(childElement);
        NodeToXml(child, *childElement, depth + 1);
    }
}

// A name that would put its file outside the output folder: an absolute path, or one with a ".." part.
// Both slashes count, as data names use either.
bool LeavesFolder(const std::string& name)
{
    if (!name.empty() && (name.front() == '/' || name.front() == '\\')) {
        return true;
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.compare(start, end - start, "..") == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

int Compile(const std::string& description, const std::string& folder)
{
    std::vector<cResource*> resources;
    if (!cResourceManager::Instance().LoadDescription(description, resources)) {
        return 1;
    }
    std::vector<std::unique_ptr<cResource>> owned(resources.begin(), resources.end());
    // Every name is checked before any file is written.
    for (const auto& resource : owned) {
        if (resource->GetType() == cSceneResource::kType && LeavesFolder(resource->GetName())) {
            std::fprintf(stderr, "scene name \"%s\" leads out of the output folder; nothing written\n",
                         resource->GetName().c_str());
            return 1;
        }
    }
    int written = 0;
    for (const auto& resource : owned) {
        if (resource->GetType() != cSceneResource::kType) {
            continue;
        }
        const std::string path = folder + "/" + resource->GetName() + ".scene";
        cFileStream file(path, FILE_MODE_CREATE_ALWAYS, FILE_ACCESS_WRITE);
        if (!file.IsOpen() || !resource->WriteData(file)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("%d scene(s) compiled\n", written);
    return 0;
}

int Dump(const std::string& path)
{
    cFileStream file(path);
    sSceneNode root;
    if (!file.IsOpen() || !ReadSceneNode(file, root)) {
        std::fprintf(stderr, "%s is no compiled scene\n", path.c_str());
        return 1;
    }
    cXmlDocument document("resources");
    auto* resource = new cXmlNode("resource");
    document.GetRoot().AddChild(resource);
    SetAttribute(*resource, "type", cSceneResource::kType);
    NodeToXml(root, *resource, 0);
    std::fputs(document.SaveToString().c_str(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    cObjectManager::Instance();
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "compile" && argc == 4) {
        return Compile(argv[2], argv[3]);
    }
    if (command == "dump" && argc == 3) {
        return Dump(argv[2]);
    }
    std::fprintf(stderr, "usage: scene_compiler compile <description file> <output folder>\n"
                         "       scene_compiler dump <compiled scene>\n");
    return 2;
}
