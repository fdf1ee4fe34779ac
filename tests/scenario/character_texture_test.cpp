// A character whose texture the device cannot hold draws with the smaller "_low" texture.

#include "engine/graphics/material_controller.h"
#include "engine/graphics/model.h"
#include "engine/graphics/resource_texture.h"
#include "engine/graphics/texture.h"
#include "engine/platform/image.h"
#include "game/scenario/character_object.h"
#include "graphics/graphics_fixture.h"
#include "scene/scene_fixture.h"

#include <memory>

namespace {

// Builds materials on PNG files of known size and checks which texture UseLowTextureIfNeeded
// leaves in stage 0 under a given limit. The test passes the same material list first with a limit
// the texture meets and then with a smaller one, so those two calls must keep their order.
// GoogleTest takes ownership of the environment registered here, and nothing reads the variable,
// which exists so that the registration runs before main.
[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new graphics_test::cReleaseDevice);

// Each pixel gets the same value because the test looks only at sizes. A failed encode is reported
// here, yet the bytes are still returned.
std::vector<std::uint8_t> Png(int width, int height)
{
    platform::image::sImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF808080U);
    std::vector<std::uint8_t> file;
    EXPECT_TRUE(platform::image::WritePng(image, file));
    return file;
}

class CharacterTextureTest : public graphics_test::GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        RegisterTextureResource();
    }
    // One material with a single texture name, so the texture lands in stage 0, the stage the test
    // reads.
    static std::vector<cMaterialController> Materials(const std::string& texture)
    {
        sModelMaterial material;
        material.textureNames = {texture};
        return {cMaterialController(material)};
    }
};

TEST_F(CharacterTextureTest, ATooLargeTextureGivesWayToItsLowTextureWhenOneExists)
{
    scene_test::cTempResource big("png", "skin", Png(2048, 1024));
    scene_test::cTempResource low("png", "skin_low", Png(64, 32));
    scene_test::cTempResource alone("png", "cloak", Png(2048, 1024));

    std::vector<cMaterialController> materials = Materials("skin");
    ASSERT_NE(materials[0].GetStageTexture(0), nullptr);
    ASSERT_EQ(materials[0].GetStageTexture(0)->GetDesc().width, 2048);
    cResourcePtr<cTextureResource> chosen;
    // A width equal to the limit still fits, so the choice stays empty and the material is
    // untouched.
    UseLowTextureIfNeeded(materials, 2048, chosen);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(materials[0].GetStageTexture(0)->GetDesc().width, 2048);

    // Now 2048 exceeds 1024 while the height of 1024 does not, so the width alone is enough to
    // switch to the low texture.
    UseLowTextureIfNeeded(materials, 1024, chosen);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->GetName(), "skin_low");
    EXPECT_EQ(materials[0].GetStageTexture(0), chosen->GetTexture());
    EXPECT_EQ(materials[0].GetStageTexture(0)->GetDesc().width, 64);

    // Without a low texture the large one stays.
    std::vector<cMaterialController> cloak = Materials("cloak");
    cResourcePtr<cTextureResource> none;
    UseLowTextureIfNeeded(cloak, 1024, none);
    EXPECT_FALSE(none);
    EXPECT_EQ(cloak[0].GetStageTexture(0)->GetDesc().width, 2048);

    // No materials: nothing to choose.
    std::vector<cMaterialController> empty;
    UseLowTextureIfNeeded(empty, 1024, none);
    EXPECT_FALSE(none);
}

} // namespace
