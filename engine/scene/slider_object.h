#pragma once
// A slider: an integer value between min and max set by dragging its thumb child along its tracker child
// (or its own box); the drag holds the modal stack so that the rest of the scene gets no input meanwhile.

#include "engine/scene/game_object.h"

class cModelController;

class cSliderObject : public cGameObject
{
public:
    cSliderObject(const std::string& name, cGameObject* parent);
    ~cSliderObject() override;
    void OnLoaded() override;
    bool HandleInput() override;
    void OnEnableChanged() override;
    void Update(float dt) override;
    const char* GetTypeName() const override { return "slider"; }
    // The only way the value changes: clamped to [min, max], the thumb moved, on_change fired once.
    void SetValue(int v);
    // Some range to drag over along the slider's axis; a wide thumb or a missing box gives none.
    bool CanDrag() const;

    cModelController* model = nullptr;
    cGameObject* tracker = nullptr;
    cGameObject* thumb = nullptr;
    cVector3d start;
    cVector3d range;
    cVector3d previousOffset;
    bool firing = false;
    int value = 0;
    int min = 0;
    int max = 100;
    cAxisAlignedBox trackBox;
    bool vertical = false;
    bool grabbed = false;

private:
    // max - min, in double: the span of the widest int bounds does not fit an int.
    double Span() const { return static_cast<double>(max) - min; }
    void SetGrabbed(bool on);
    void GetCur(int& out) { out = value; }
    void SetCur(int v) { SetValue(v); }
    void SetMin(int v);
    void SetMax(int v);
};
