#pragma once
// Scene descriptions: a tree of nodes read from XML or from the compiled binary form, with a path index.

#include "engine/foundation/math/color.h"
#include "engine/foundation/math/matrix.h"
#include "engine/foundation/resources/resource.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class cStream;
class cXmlNode;

// Deeper descriptions are cut with a log line, on reading and on building.
constexpr int kMaxSceneDepth = 64;

struct sSceneClip
{
    std::string name;
    float first = 0.0F;
    float last = 0.0F;
    float length = 0.0F;
    std::string target;
    bool loop = false;
};

struct sSceneSpeed
{
    std::string name;
    float speed = 1.0F;
};

struct sSceneProperty
{
    std::string name;
    std::string value;
};

struct sSceneNode
{
    std::string name;
    int typeIndex = -1;
    std::string model;
    std::string motion;
    cMatrix localMatrix;
    bool visible = true;
    bool enable = true;
    int shaderRequirement = 0; // 0 any device, 1 shaders only, 2 no shaders only
    sColor color{1.0F, 1.0F, 1.0F, 1.0F};
    std::vector<sSceneNode> children;
    std::vector<sSceneSpeed> speeds;
    std::vector<sSceneProperty> properties;
    std::vector<sSceneClip> clips;
};

// The compiled form of one node and its subtree. Reading refuses (false, node unchanged) data that ends
// early, counts the data cannot hold, and nesting beyond kMaxSceneDepth.
bool ReadSceneNode(cStream& stream, sSceneNode& node);
bool WriteSceneNode(cStream& stream, const sSceneNode& node);
// Builds a node tree from object elements; the element itself becomes the node (tag = type keyword).
void ReadSceneElement(const cXmlNode* element, sSceneNode& node);

class cSceneResource : public cResource
{
public:
    static constexpr const char* kType = "scene_resource";
    static constexpr const char* kLookupType = "scene";

    cSceneResource(const std::string& name, const cResourceSource& source);
    ~cSceneResource() override;

    bool Load() override;
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    bool WriteData(cStream& out) override;
    void ReadDescription(cXmlNode* node) override;
    std::string GetType() const override { return kType; }

    const sSceneNode* GetRoot() const { return m_root.get(); }
    const sSceneNode* FindNode(const std::string& path) const;
    static void ReportMissingObject(const std::string& path);

private:
    void BuildPathIndex(const sSceneNode& node, const std::string& prefix);

    std::unique_ptr<sSceneNode> m_root;
    std::unordered_map<std::string, const sSceneNode*> m_paths;
};

cResource* CreateSceneResource(const std::string& name, const cResourceSource& source);
// Whether the scene description is registered; asks without the log line of a missing resource.
bool SceneExists(const std::string& name);
void RegisterSceneResource();
