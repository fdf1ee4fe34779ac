#pragma once
// The text find list: the game panel's own text strip ("ispy_text_parent") with one row per display name, a count
// after names that several objects share, and a crossing-out when a row's objects are all found. It takes no find
// page; the panel's strip slides away while it is open.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_resource.h"
#include "game/panel/ispy_control.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class cTextIspyControl : public cIspyControl
{
public:
    cTextIspyControl(const std::string& controlName, cIspyPanel* panel);
    ~cTextIspyControl() override;

    std::string GetType() const override { return "text"; }
    bool AddObject(cGameObject* object) override;
    void MarkFound(cGameObject* object) override;
    void Bind(const tIspyBindMap& objects) override;
    void Open() override;
    void Close() override;
    // Called for every row crossed out.
    virtual bool OnRowComplete(cGameObject* /*row*/) { return true; }

    // The rows show the counts in order; further names are counted but not shown.
    void RefreshRows();

    const std::vector<cGameObject*>& Rows() const { return m_rows; }
    // Display name -> objects still to find; 0 just completed, -1 crossed out.
    const std::map<std::u16string, int>& Counts() const { return m_counts; }

private:
    std::u16string DisplayName(const cGameObject* object) const;

    // Without the panel's text strip the search runs unseen in a window of its own that hangs nowhere.
    std::unique_ptr<cGameObject> m_unseenWindow;
    std::vector<cGameObject*> m_rows;
    std::map<std::u16string, int> m_counts;
    cResourcePtr<cSoundResource> m_changeSound;
    cResourcePtr<cSoundResource> m_crossingSound;
};
