#pragma once
// Pieces the scene's pixel tests share: flat pictures placed in the tree, and the manager's camera looking along
// +z at a screen with y up.

#include "engine/scene/camera_object.h"
#include "engine/scene/model_controller.h"
#include "engine/scene/object_manager.h"
#include "graphics/model_fixture.h"

#include <gtest/gtest.h>

namespace scene_test {

// A geometry object of the model at depth z with its local colour.
inline cGeometryObject* Picture(const char* name, cGameObject* parent, const char* model, float z, sColor color)
{
    auto* picture = new cGeometryObject(name, parent);
    picture->SetModel(model);
    cMatrix m;
    m.MakeTranslation(0, 0, z);
    picture->transform.SetLocalMatrix(m);
    picture->transform.SetLocalColor(color);
    return picture;
}

// The manager's camera over width x height world units, without depth test: the order of drawing alone decides
// what shows.
inline cCamera& UseScreenCamera(float width, float height)
{
    cCamera& camera = cObjectManager::Instance().camera->GetCamera();
    camera.SetOrtho(0, 0, width, height, 1, 2000);
    camera.EnableDepth(false);
    cMatrix placement;
    placement.MakeTranslation(0, 0, -1000);
    camera.SetWorldMatrix(placement);
    return camera;
}

// The white texture and the pictures "full", "left" (its left half) and "corner" (its lower right sixteenth) of
// a screen of width x height, under the screen camera of that size.
inline void AddPictures(graphics_test::cModelFiles& files, float width, float height)
{
    files.AddFile("white", "png", graphics_test::SolidPng(0xFFFFFFFF));
    files.Add("full", model_writer::FlatPicture(0, 0, width, height, "white.png"));
    files.Add("left", model_writer::FlatPicture(0, 0, width / 2, height, "white.png"));
    files.Add("corner", model_writer::FlatPicture(width * 3 / 4, 0, width / 4, height / 4, "white.png"));
    UseScreenCamera(width, height);
}

} // namespace scene_test
