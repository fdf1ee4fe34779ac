#pragma once
// The picture find list: a window of its own under one of the panel's find pages, with a picture (silhouette) of
// each object to find. A found object fades out of the location while a copy of its picture flies to its place in
// the list, or to the page's tab when the page is not shown.

#include "game/panel/ispy_control.h"

class cPicIspyControl : public cIspyControl
{
public:
    static constexpr float kFlightSeconds = 0.8F;
    static constexpr float kTabFadeSeconds = 0.5F;

    cPicIspyControl(const std::string& controlName, cIspyPanel* panel);

    std::string GetType() const override { return "pic"; }
    void Prepare() override;
    void Bind(const tIspyBindMap& objects) override;
    void Open() override;
    void MarkFound(cGameObject* object) override;

    int PageNumber() const { return m_page; }

private:
    void OnArrive(sMoveElement* element);
    void OnArriveAtTab(sMoveElement* element);

    int m_page = -1;
    cDelegateRef<sMoveElement*> m_arrival;
    cDelegateRef<sMoveElement*> m_tabArrival;
};
