#pragma once
// One hidden-object search of the hidden-object panel: its kind, its name and the objects still to find. Its
// window, find list and drawing are not built yet; what it has found lives in its saved record.

#include <string>
#include <vector>

class cGameObject;
struct sIspyRecord;

class cIspyControl
{
public:
    cIspyControl(std::string controlType, std::string controlName)
        : type(std::move(controlType)), name(std::move(controlName))
    {}

    // Appends the object unless it is listed already.
    void AddObject(cGameObject* object);
    // The search's record in the current saved game, or null.
    sIspyRecord* FindRecord() const;

    std::string type;
    std::string name;
    // The objects still to find, in the order added.
    std::vector<cGameObject*> objects;
};
