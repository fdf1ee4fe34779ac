#pragma once
// The collect find list: a window under a find page with one object per category, whose counters "left",
// "total" and "total_location" say how many of the category are still to find, in all and in this location.

#include "game/panel/ispy_control.h"

#include <map>
#include <string>

// The category of an object: its "ispy"/"collect" text, or "default" when it has none.
std::u16string IspyCategory(const cGameObject* object);
std::u16string IspyCategory(const std::string& item);

class cCollectIspyControl : public cIspyControl
{
public:
    struct sCounts
    {
        int left = 0;
        int inLocation = 0;
        int total = 0;
    };

    cCollectIspyControl(const std::string& controlName, cIspyPanel* panel);

    std::string GetType() const override { return "collect"; }
    bool AddObject(cGameObject* object) override;
    void MarkFound(cGameObject* object) override;
    void Bind(const tIspyBindMap& objects) override;
    void Open() override;

    void AddItem(const std::string& item, cGameObject* object, bool found);
    void Refresh();
    const std::map<std::u16string, sCounts>& Counters() const { return m_counters; }

private:
    int m_page = -1;
    std::map<std::u16string, sCounts> m_counters;
};
