/*
 * Looks up controls inside the message boxes by scene path, and readies texts, boxes and keyboard
 * for menu tests. The lookups give null while their box does not exist.
 */
#include "shell/front_end_fixture.h"

#include "game/profile/edit_box_window.h"

namespace qd7shell {

cGameObject* FrontEndTest::EditBoxChild(const std::string& control)
{
    return Box(GetEditBox(), "window_profile_small_q/" + control);
}

cGameObject* FrontEndTest::YesNoChild(const std::string& control)
{
    return Box(GetMessageBoxYesNo(), "window_profile_small/" + control);
}

cGameObject* FrontEndTest::OkChild(const std::string& control)
{
    return Box(GetMessageBoxOk(), "window_profile_small/" + control);
}

bool FrontEndTest::EditBoxShown()
{
    return GetEditBox() != nullptr && GetEditBox()->bag.visible;
}

int FrontEndTest::EditBoxState()
{
    return GetEditBox() != nullptr ? GetEditBox()->state : -1;
}

} // namespace qd7shell

#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/xml/xml_resource.h"
#include "engine/scene/editbox_object.h"
#include "engine/scene/text_object.h"

namespace qd7shell {

void MenuTest::SetUp()
{
    FrontEndTest::SetUp();
    const std::string path = std::string(QD7_SOURCE_DIR) + "/sample/localization/front_texts.xml";
    cResource* texts =
        cResourceManager::Instance().CreateResourceByExtension("xml", "front_texts", cResourceSource(path));
    // Registered only around LoadTexts, since cResourcePtr is given the name and not the pointer.
    texts->Register();
    cTextManager::Instance().LoadTexts(cResourcePtr<cXmlResource>("front_texts"));
    texts->Unregister();
    delete texts;
    CreateMessageBoxes();
    // A box waiting to be attached joins the tree in an update, so one frame runs before the test
    // body.
    Frame(0.01f);
}

void MenuTest::TearDown()
{
    // The input manager outlives the test, so keys left down would reach the next one.
    Keys() = sInputState();
    FrontEndTest::TearDown();
}

// The first type that matches decides; null or an object of another type gives "?", which can be
// told from an empty text.
std::u16string MenuTest::TextOf(cGameObject* object)
{
    if (auto* text = dynamic_cast<cTextObject*>(object)) {
        return text->text->text;
    }
    if (auto* item = dynamic_cast<cMenuItemObject*>(object)) {
        return item->text->text;
    }
    if (auto* field = dynamic_cast<cEditboxObject*>(object)) {
        return field->text;
    }
    return u"?";
}

} // namespace qd7shell
