#pragma once
// One hidden-object search of the hidden-object panel: its name and window, the location objects still to find,
// opening and closing, the click test, the found reaction, hints and completion. The kinds decide how the list
// looks and what a found object does; what the search has found lives in its saved record.

#include "engine/foundation/core/delegate.h"

#include <map>
#include <string>
#include <vector>

class cGameObject;
class cIspyPanel;
struct sIspyRecord;
struct sMoveElement;

using tIspyBindMap = std::map<std::string, cGameObject*>;

class cIspyControl
{
public:
    cIspyControl(std::string controlName, cIspyPanel* panel);
    // Cuts the delegates that mover elements may still hold, so a later end calls and draws nothing.
    virtual ~cIspyControl();
    cIspyControl(const cIspyControl&) = delete;
    cIspyControl& operator=(const cIspyControl&) = delete;

    virtual std::string GetType() const = 0;
    virtual void Update(float /*dt*/) {}
    // Once, right after "enable" made the control.
    virtual void Prepare() {}
    // True when the object joined the remaining list.
    virtual bool AddObject(cGameObject* object);
    // Sets the found bit of every item of the object's name.
    virtual void MarkFound(cGameObject* object);
    virtual void Bind(const tIspyBindMap& /*objects*/) {}
    virtual void Open();
    virtual void Close();
    virtual void HandleInput() {}

    // The first saved record of this type and name, its found bits evened out to its item names; null when none.
    sIspyRecord* FindRecord() const;
    void RemoveRecord();
    // Replaces the best object with a nearer remaining one under the cursor; true when it did.
    bool HitTest(cGameObject*& best);
    void OnObjectFound(cGameObject* object);
    bool ShowHint();
    bool IsComplete() const;
    void CompleteAll();
    bool CanRemove();

    const std::string& Name() const { return name; }
    cGameObject* Window() const { return window; }
    bool IsClosing() const { return closing; }

    // The objects still to find, in order.
    std::vector<cGameObject*> objects;

protected:
    // The panel's control window of this control's name; logs when there is none.
    void TakeWindow(const std::string& windowName);
    // The location form holding the object, when a main location runs; the kinds fade and count only then.
    static cGameObject* LocationFormOf(cGameObject* object);
    // Appends the name with a clear bit unless the record lists it; nothing without a record.
    void RecordItem(const std::string& item);
    // Takes a free find page (logging when none is) and hangs the window under it, or under nothing, which takes
    // it out of the scene so the search runs unseen. The page, or null.
    cGameObject* HangUnderFreePage(int& pageNumber);
    void OnFoundMoveDone(sMoveElement* element);
    // Every mover element whose callback is one of this control's loses its callback and its model.
    void CutMoverElements();

    cDelegateRef<sMoveElement*> foundDelegate;
    cIspyPanel* panel;
    cGameObject* window = nullptr;
    std::string name;
    bool closing = false;
};

// Plays the motion and the animation of that name on the object, when there is one.
void PlayIspyClip(cGameObject* object, const std::string& clip);
bool IsIspyClipPlaying(cGameObject* object, const std::string& clip);
