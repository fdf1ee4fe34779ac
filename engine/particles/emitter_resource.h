#pragma once
// The "emitter" kind: emitter files, each one or more track sets, a texture, the emitter's name and a loop
// flag.

#include "engine/foundation/resources/resource.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/resource_texture.h"
#include "engine/particles/track_set.h"

#include <memory>
#include <string>
#include <vector>

class cEmitterData
{
public:
    // Replaces the content with the file's. A damaged file (a count that does not fit, an unknown track,
    // refused keys, a short string) is refused with a log line and leaves the data empty. The texture is
    // looked up only once everything else was read.
    bool Read(cStream& stream);

    const std::vector<std::unique_ptr<cTrackSet>>& GetTrackSets() const { return m_trackSets; }
    const cResourcePtr<cTextureResource>& GetTexture() const { return m_texture; }
    const std::string& GetTextureName() const { return m_textureName; }
    const std::string& GetEmitterName() const { return m_emitterName; }
    bool GetLoop() const { return m_loop; }

    // The writer's side: the file layout of the given sets and fields.
    static bool Write(cStream& stream, const std::vector<const cTrackSet*>& sets, const std::string& texture,
                      const std::string& emitterName, bool loop);

private:
    void Clear();

    std::vector<std::unique_ptr<cTrackSet>> m_trackSets;
    cResourcePtr<cTextureResource> m_texture;
    std::string m_textureName;
    std::string m_emitterName;
    bool m_loop = false;
};

class cEmitterResource : public cResource
{
public:
    static constexpr const char* kType = "emitter";
    static constexpr const char* kLookupType = "emitter";

    cEmitterResource(const std::string& name, const cResourceSource& source);
    ~cEmitterResource() override;

    // A source that cannot be read keeps the data held before; a damaged file leaves no data.
    bool Load() override;
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    std::string GetType() const override { return kType; }

    // Null while unloaded or after a damaged file.
    cEmitterData* GetData() const { return m_data.get(); }

private:
    std::unique_ptr<cEmitterData> m_data;
};

cResource* CreateEmitterResource(const std::string& name, const cResourceSource& source);
// The "emitter" kind and its extension "emitter".
void RegisterEmitterResource();
