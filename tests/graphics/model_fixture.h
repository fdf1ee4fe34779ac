#pragma once
// Model files written by the model writer into a temporary folder and registered as model resources.

#include "engine/foundation/resources/resource_manager.h"
#include "engine/graphics/model_resource.h"
#include "engine/platform/image.h"
#include "test_support.h"
#include "tools/model_writer/model_file_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace graphics_test {

// A 4 x 4 picture of one colour, as PNG bytes.
inline std::vector<std::uint8_t> SolidPng(std::uint32_t argb)
{
    platform::image::sImage image;
    image.width = image.height = 4;
    image.pixels.assign(16, argb);
    std::vector<std::uint8_t> png;
    EXPECT_TRUE(platform::image::WritePng(image, png));
    return png;
}

class cModelFiles
{
public:
    cModelFiles() { RegisterModelResource(); }
    ~cModelFiles()
    {
        for (cResource* resource : m_resources) {
            while (resource->GetRefCount() > 0) {
                resource->DecRef();
            }
            resource->Unregister();
            delete resource;
        }
    }
    cModelFiles(const cModelFiles&) = delete;
    cModelFiles& operator=(const cModelFiles&) = delete;

    // Writes the file and registers it under the name; any extension kind works the same way.
    void AddFile(const std::string& name, const std::string& extension, const std::vector<std::uint8_t>& bytes)
    {
        std::string path = (m_dir.Path() / (name + "." + extension)).string();
        qd7test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        cResource* resource =
            cResourceManager::Instance().CreateResourceByExtension(extension, name, cResourceSource(path));
        ASSERT_NE(resource, nullptr);
        resource->Register();
        m_resources.push_back(resource);
    }
    void Add(const std::string& name, const model_writer::sModelFile& file) { AddFile(name, "model", Bytes(file)); }

    static std::vector<std::uint8_t> Bytes(const model_writer::sModelFile& file)
    {
        cMemoryStream stream;
        model_writer::WriteModelFile(stream, file);
        return stream.Detach();
    }

private:
    qd7test::TempDir m_dir;
    std::vector<cResource*> m_resources;
};

// The position of vertex i in vertex bytes of the stride.
inline cVector3d PositionAt(const std::uint8_t* bytes, std::uint32_t stride, std::uint32_t i)
{
    float xyz[3];
    std::memcpy(xyz, bytes + std::size_t{i} * stride, sizeof(xyz));
    return {xyz[0], xyz[1], xyz[2]};
}

} // namespace graphics_test
